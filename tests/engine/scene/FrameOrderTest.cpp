/*
 * Drives small behaviours through whole frames and checks the order in which their steps run. The
 * behaviours append lines to one shared journal, loadScene builds the scene and runs the set-ups
 * of active objects, and frame(seconds) then advances one frame. Tests clear the journal between
 * phases so that a comparison covers just the frames in between. The frame length matters: 0.02 s
 * holds one physics step, while a single 0.005 s frame holds none, so its expected lists carry no
 * "fixed" lines.
 */
#include "support/engine/EngineFixture.h"
#include "support/engine/LogCapture.h"

#include "engine/core/EventLog.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::test {
namespace {

// Global, so that behaviours created inside the scene can write to it without being handed a
// reference. It outlives each test, which is why the fixture empties it.
std::vector<std::string> journal;

class Recorder : public Behaviour {
public:
    // The id ends each line this behaviour writes, so lines from several recorders can be told
    // apart.
    explicit Recorder(std::string id) : id_(std::move(id)) {}
    void start() override {
        journal.push_back("start " + id_);
        // The routine waits before its first line, so a set-up that runs inside a frame adds no
        // "routine" line in that same frame.
        startRoutine(tick());
    }
    void update() override { journal.push_back("update " + id_); }
    void fixedUpdate() override { journal.push_back("fixed " + id_); }

private:
    Routine tick() {
        for (;;) {
            co_await nextFrame();
            journal.push_back("routine " + id_);
        }
    }
    std::string id_;
};

class FrameOrderTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Without this, lines from an earlier test in the same process would show up in the
        // comparisons.
        journal.clear();
    }
};

TEST_F(FrameOrderTest, SetUpStepsRunAtLoadAndEachFrameRunsFixedThenUpdateThenRoutinesInCreationOrder) {
    loadScene([](Scene& s) {
        s.createObject("a").addComponent<Recorder>("a");
        s.createObject("b").addComponent<Recorder>("b");
    });
    // No frame has run yet: both set-ups come from loading alone.
    EXPECT_EQ(journal, (std::vector<std::string>{"start a", "start b"}));

    journal.clear();
    frame(0.02);  // exactly one physics step
    // The phases are not interleaved per object: both behaviours finish one phase before either
    // enters the next.
    EXPECT_EQ(journal, (std::vector<std::string>{"fixed a", "fixed b", "update a", "update b", "routine a", "routine b"}));
}

class Spawner : public Behaviour {
public:
    Handle<GameObject> made;
    void update() override {
        // The handle is empty until the first update has made the child, so the spawner acts once
        // and stays silent in later frames.
        if (made) return;
        // The child is created while the update walk is under way, which is the case under test;
        // the handle is reached back through the new component's object.
        made = gameObject().scene().createObject("child").addComponent<Recorder>("new").gameObject().handle();
        journal.push_back("spawned");
    }
};

TEST_F(FrameOrderTest, AnObjectMadeDuringAWalkJoinsTheNextWalkWithItsSetUpFirst) {
    loadScene([](Scene& s) { s.createObject("spawner").addComponent<Spawner>(); });
    journal.clear();
    frame(0.005);
    EXPECT_EQ(journal, (std::vector<std::string>{"spawned"}));
    journal.clear();
    frame(0.005);
    // There is no "routine new" here, because the routine was started by this frame's set-up and
    // first resumes a frame later.
    EXPECT_EQ(journal, (std::vector<std::string>{"start new", "update new"}));
}

class Destroyer : public Behaviour {
public:
    Handle<GameObject> victim;
    void update() override {
        // The handle turns false once the victim is gone, so later frames would not dereference a
        // dead object.
        if (victim) gameObject().scene().destroy(*victim);
    }
};

TEST_F(FrameOrderTest, ADestroyedObjectStopsAtOnceAndGoesAtTheEndOfTheFrame) {
    Handle<GameObject> victim;
    loadScene([&](Scene& s) {
        // Created before the victim, so its update comes first in the walk and the victim's own
        // update is still ahead when it is destroyed.
        auto& d = s.createObject("destroyer").addComponent<Destroyer>();
        GameObject& v = s.createObject("victim");
        v.addComponent<Recorder>("victim");
        // The inner call runs first and makes "child" under the victim; "grandchild" then goes
        // under that, giving a subtree three objects deep.
        s.createObject("grandchild", &s.createObject("child", &v));
        d.victim = v.handle();
        victim = v.handle();
    });
    Scene& scene = *SceneManager::current().activeScene();
    // Taken before the frame so the check is on the difference: victim, child and grandchild make
    // three.
    const std::size_t before = scene.objectCount();
    journal.clear();
    frame(0.005);
    // An empty journal also shows that the victim's routine, started at load, did not resume.
    EXPECT_EQ(journal, std::vector<std::string>{}) << "the victim's update must not run after it was destroyed";
    EXPECT_FALSE(victim.alive());
    EXPECT_EQ(scene.objectCount(), before - 3) << "the victim takes its subtree with it";
    EXPECT_EQ(scene.find("grandchild"), nullptr);
}

class Thrower : public Behaviour {
public:
    void update() override {
        journal.push_back("before");
        std::vector<int> empty;
        // at(3) on an empty vector throws std::out_of_range while the argument is being built, so
        // nothing is pushed and "before" stays the thrower's only line.
        journal.push_back(std::to_string(empty.at(3)));
    }
};

TEST_F(FrameOrderTest, AStepThatThrowsStopsThereAndTheOthersGoOn) {
    loadScene([](Scene& s) {
        s.createObject("thrower").addComponent<Thrower>();
        s.createObject("b").addComponent<Recorder>("b");
    });
    journal.clear();
    // Must exist before the frame runs, since the error line is written during it.
    test::LogCapture log;
    frame(0.005);
    const std::string err = log.err();
    EXPECT_EQ(journal, (std::vector<std::string>{"before", "update b", "routine b"}));
    EXPECT_NE(err.find("Thrower"), std::string::npos) << err;
    EXPECT_NE(err.find("per-frame step"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line per stopped step: " << err;
}

// Throws from the steps it is told to, counting every call.
class Faulty : public Behaviour {
public:
    bool throwInUpdate = false, throwInFixed = false, throwInRoutine = false;
    // Counters go up before the throw, so a step that throws on its first call and is never called
    // again ends at exactly 1.
    int updates = 0, fixedSteps = 0, routineTurns = 0;
    void start() override { startRoutine(turns()); }
    void update() override {
        ++updates;
        // The count in the text tells calls apart: the first gives "no block 1", a repeated one
        // would give "no block 2".
        if (throwInUpdate) throw std::runtime_error("no block " + std::to_string(updates));
    }
    void fixedUpdate() override {
        ++fixedSteps;
        if (throwInFixed) throw std::logic_error("bad step");
    }

private:
    Routine turns() {
        for (;;) {
            co_await nextFrame();
            ++routineTurns;
            if (throwInRoutine) throw std::runtime_error("routine gone wrong");
        }
    }
};

TEST_F(FrameOrderTest, AStepThatThrowsIsReportedOnceAndNotCalledAgainWhileTheRestGoesOn) {
    Faulty* perFrame = nullptr;
    Faulty* physics = nullptr;
    Faulty* routine = nullptr;
    loadScene([&](Scene& s) {
        perFrame = &s.createObject("per-frame").addComponent<Faulty>();
        perFrame->throwInUpdate = true;
        physics = &s.createObject("physics").addComponent<Faulty>();
        physics->throwInFixed = true;
        routine = &s.createObject("routine").addComponent<Faulty>();
        routine->throwInRoutine = true;
        s.createObject("b").addComponent<Recorder>("b");
    });
    journal.clear();
    std::vector<std::string> errors;
    // Keeps only the messages of "error" events; the lambda refers to the local vector errors.
    EventLog::setSink([&](const nlohmann::json& line) {
        if (line.at("event") == "error") errors.push_back(line.at("message").get<std::string>());
    });
    test::LogCapture log;
    constexpr int frameCount = 60;
    for (int i = 0; i < frameCount; ++i) {
        frame(0.02);  // one physics step a frame
        // Asking for the per-frame step again does not bring back one that threw.
        perFrame->resumeUpdates();
    }
    // Detaches the sink before errors goes out of scope, so no later event writes through a dead
    // reference.
    EventLog::setSink(nullptr);

    EXPECT_EQ(perFrame->updates, 1);
    EXPECT_EQ(physics->fixedSteps, 1);
    EXPECT_EQ(routine->routineTurns, 1);
    // Stopping is tracked per step, not per behaviour: the update that threw is stopped while
    // physics on the same behaviour is not.
    EXPECT_TRUE(perFrame->stopped(Behaviour::Step::PerFrame));
    EXPECT_FALSE(perFrame->stopped(Behaviour::Step::Physics));
    // Each faulty behaviour's other steps run on.
    EXPECT_EQ(perFrame->fixedSteps, frameCount);
    EXPECT_EQ(physics->updates, frameCount);
    EXPECT_EQ(routine->updates, frameCount);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "update b"), frameCount);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "fixed b"), frameCount);

    const std::string err = log.err();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << "one line per step that threw: " << err;
    ASSERT_EQ(errors.size(), 3u) << err;
    // Counts messages containing the text, so a result of 1 rules out both a missing and a
    // repeated report.
    const auto reported = [&](const std::string& part) {
        return std::count_if(errors.begin(), errors.end(), [&](const std::string& m) { return m.find(part) != std::string::npos; });
    };
    // A report names the class, the object, the step and the exception's text, in that order.
    EXPECT_EQ(reported("Faulty on \"per-frame\", per-frame step: no block 1"), 1) << err;
    EXPECT_EQ(reported("Faulty on \"physics\", physics step: bad step"), 1) << err;
    EXPECT_EQ(reported("Faulty on \"routine\", routine: routine gone wrong"), 1) << err;
}

TEST_F(FrameOrderTest, InactiveObjectsWaitForTheirSetUpUntilActivated) {
    Handle<GameObject> sleeper;
    loadScene([&](Scene& s) {
        GameObject& parent = s.createObject("parent");
        parent.setActive(false);
        s.createObject("sleeper", &parent).addComponent<Recorder>("sleeper");
        // This handle refers to the parent, not to the object called "sleeper"; activating the
        // parent is what makes the child active.
        sleeper = parent.handle();
    });
    EXPECT_TRUE(journal.empty());
    frame(0.005);
    EXPECT_TRUE(journal.empty());
    sleeper->setActive(true);
    frame(0.005);
    EXPECT_EQ(journal, (std::vector<std::string>{"start sleeper", "update sleeper"}));
}

TEST_F(FrameOrderTest, WaitingSetUpsRunInCreationOrderAndADestroyedOneNeverRuns) {
    Handle<GameObject> first, gone, last;
    loadScene([&](Scene& s) {
        // Only the first entry spells out std::pair; the element type is deduced from it and the
        // other braces convert to it.
        for (auto [name, handle] : {std::pair{"first", &first}, {"gone", &gone}, {"last", &last}}) {
            GameObject& o = s.createObject(name);
            o.setActive(false);
            o.addComponent<Recorder>(name);
            *handle = o.handle();
        }
    });
    Scene& scene = *SceneManager::current().activeScene();
    // Destroyed while its set-up is still waiting, so neither "start gone" nor any other line of
    // it may appear.
    scene.destroy(*gone);
    frame(0.005);
    EXPECT_FALSE(gone.alive());
    // Shown in the opposite order within one frame: set up as they were made.
    last->setActive(true);
    first->setActive(true);
    scene.createObject("new").addComponent<Recorder>("new");
    frame(0.005);
    // All waiting set-ups finish before the first update, and "new", made last, comes last in both
    // groups.
    EXPECT_EQ(journal, (std::vector<std::string>{"start first", "start last", "start new", "update first",
                                                 "update last", "update new"}));
}

// Asleep from its set-up until woken; each wake-up lets it step, and start a short routine.
class Sleeper : public Behaviour {
public:
    explicit Sleeper(std::string id) : id_(std::move(id)) {}
    // Pausing in the set-up means update is not called until wake resumes it.
    void start() override { pauseUpdates(); }
    void update() override { journal.push_back("update " + id_); }
    void wake() {
        resumeUpdates();
        // Each wake starts a fresh routine, which writes one line in a later frame and then ends.
        startRoutine(once());
    }

private:
    Routine once() {
        co_await nextFrame();
        journal.push_back("routine " + id_);
    }
    std::string id_;
};

class Waker : public Behaviour {
public:
    std::vector<Handle<Sleeper>> sleepers;
    // Counts down once per update and wakes the sleepers only on reaching 0: from 2 it goes 1, 0,
    // -1, so the second frame wakes them and later ones do not, until a test sets it again.
    int wakeInFrame = 2;
    void update() override {
        journal.push_back("waker");
        if (--wakeInFrame != 0) return;
        for (auto& s : sleepers) s->wake();
    }
};

// The walks pass over behaviours with nothing to do; one woken in the middle
// of a walk is met in it only where a walk of every behaviour would meet it.
TEST_F(FrameOrderTest, ABehaviourWokenDuringAWalkStepsInItOnlyWhenItComesLater) {
    Waker* waker = nullptr;
    loadScene([&](Scene& s) {
        auto& early = s.createObject("early").addComponent<Sleeper>("early");
        waker = &s.createObject("waker").addComponent<Waker>();
        auto& late = s.createObject("late").addComponent<Sleeper>("late");
        waker->sleepers = {early.handleAs(&early), late.handleAs(&late)};
    });
    journal.clear();
    frame(0.005);
    EXPECT_EQ(journal, (std::vector<std::string>{"waker"}));
    journal.clear();
    frame(0.005);
    // The walk had already passed "early" when the waker ran, but not "late". Both new routines
    // wait for the next frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"waker", "update late"}));
    journal.clear();
    frame(0.005);
    EXPECT_EQ(journal, (std::vector<std::string>{"update early", "waker", "update late", "routine early",
                                                 "routine late"}));
    // Their routines are over; woken again, each steps and runs a routine again, once a walk.
    waker->wakeInFrame = 1;
    journal.clear();
    frame(0.005);
    frame(0.005);
    // In the first frame both are already awake, so waking them adds no second update; the
    // routines it starts write their lines in the second frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"update early", "waker", "update late", "update early", "waker",
                                                 "update late", "routine early", "routine late"}));
}

}  // namespace
}  // namespace engine::test
