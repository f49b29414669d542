/*
 * Captures the lines the event log emits through a sink and checks their fields and which kinds
 * get through. The sink and the interest are shared by the whole process, so the fixture installs
 * its sink before each test and removes it afterwards.
 */
#include "engine/core/EventLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

class EventLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventLog::setSink([this](const nlohmann::json& line) { lines.push_back(line); });
    }
    // The sink holds this fixture's address, so it must be gone before the fixture is destroyed.
    void TearDown() override { EventLog::setSink(nullptr); }
    std::vector<nlohmann::json> lines;
};

TEST_F(EventLogTest, ALineIsItsFieldsWithTheFrameTheTimeAndItsKind) {
    EventLog::emit("land", {{"column", 2}, {"on", "Block"}});
    EventLog::emit("quit");
    // A field named as one of the three keeps its own value.
    EventLog::emit("odd", {{"event", "mine"}, {"frame", -1}});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "land");
    EXPECT_EQ(lines[0]["column"], 2);
    EXPECT_EQ(lines[0]["on"], "Block");
    EXPECT_TRUE(lines[0].contains("frame") && lines[0].contains("time"));
    // Two fields of its own plus event, frame and time; the bare "quit" below has just those
    // three.
    EXPECT_EQ(lines[0].size(), 5u);
    EXPECT_EQ(lines[1].size(), 3u);
    EXPECT_EQ(lines[2]["event"], "mine");
    EXPECT_EQ(lines[2]["frame"], -1);
}

TEST_F(EventLogTest, AnInterestLetsOnlyItsKindsThroughUntilTheNextSink) {
    EventLog::setInterest(std::vector<std::string>{"score", "record"});
    struct Kind {
        const char* event;
        bool wanted;
    };
    // "scores" and the empty name show that a kind must match whole, not by a shared beginning.
    const Kind kinds[] = {{"score", true}, {"record", true}, {"land", false}, {"spawn", false}, {"", false}, {"scores", false}};
    for (const Kind& k : kinds) {
        EXPECT_EQ(EventLog::wants(k.event), k.wanted) << k.event;
        lines.clear();
        EventLog::emit(k.event, {{"value", 1}});
        EXPECT_EQ(lines.size(), k.wanted ? 1u : 0u) << k.event;
    }
    EventLog::setInterest(std::nullopt);
    EXPECT_TRUE(EventLog::wants("land")) << "no interest: every kind";
    // Narrows the interest again, so that "land" getting through below can only come from the new
    // sink having cleared it.
    EventLog::setInterest(std::vector<std::string>{"score"});
    EventLog::setSink([this](const nlohmann::json& line) { lines.push_back(line); });
    EXPECT_TRUE(EventLog::wants("land")) << "a new sink takes every kind";
    EventLog::setSink(nullptr);
    EXPECT_FALSE(EventLog::wants("score")) << "no sink, no line";
}

}  // namespace
}  // namespace engine
