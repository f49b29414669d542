/*
 * Interface scenes are built through the fixture, and the JSON that ControlReport gives for one
 * path or for the whole scene is compared with what was built. Real taps back this up: a control
 * reported reachable must count a click when its centre is tapped, and one reported unreachable
 * must not. Buttons made with the fixture's helper all add to one clicks counter.
 */
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ControlReport.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace engine::test {
namespace {

// A 540 x 960 screen and canvas: reference pixels are screen pixels.
class ControlReportTest : public UiFixture {
protected:
    int clicks = 0;
};

TEST_F(ControlReportTest, AButtonIsFoundByItsPathWithItsScreenRectangleItsChildrenAndItsLabel) {
    loadCanvas([&](Scene& s, GameObject& canvas) {
        GameObject& panel = element(s, canvas, "Panel", {270, 480}, {400, 400});
        GameObject& ok = button(s, panel, "OK", {100, 50}, {120, 40}, &clicks);
        s.createObject("Label", &ok).addComponent<Text>().text = "<b>OK</b>";
        // Created and destroyed while the canvas is built, so the list of children below must hold
        // Label alone.
        s.createObject("Gone", &ok);
        scene().destroy(scene().require("Gone"));
    });
    const nlohmann::json ok = ControlReport::of("Canvas/Panel/OK");
    EXPECT_EQ(ok["found"], true);
    EXPECT_EQ(ok["path"], "Canvas/Panel/OK");
    // The panel's corner is at (70, 280); the button's centre 100, 50 from it.
    EXPECT_EQ(ok["rect"], nlohmann::json({{"x", 110.0}, {"y", 310.0}, {"width", 120.0}, {"height", 40.0}}));
    EXPECT_EQ(ok["children"], nlohmann::json::array({"Label"}));
    EXPECT_EQ(ok["shown"], true);
    EXPECT_EQ(ok["interactable"], true);
    EXPECT_EQ(ok["reachable"], true);
    // The text sits on the Label child and is reported there, markup included, not on the button.
    EXPECT_FALSE(ok.contains("text"));
    EXPECT_EQ(ControlReport::of("Canvas/Panel/OK/Label")["text"], "<b>OK</b>");

    // What the report says is where a press goes.
    const auto& r = ok["rect"];
    tap({r["x"].get<float>() + r["width"].get<float>() / 2, r["y"].get<float>() + r["height"].get<float>() / 2});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlReportTest, AnUnknownPathIsNotFound) {
    loadCanvas();
    // A trailing slash and an empty path count as unknown too, and comparing the whole object
    // proves the report has no other fields.
    for (const std::string path : {"Nothing", "Canvas/Nothing", "Canvas/", ""})
        EXPECT_EQ(ControlReport::of(path), nlohmann::json({{"path", path}, {"found", false}})) << path;
}

// Each way a control can be out of a player's reach, and what the report says of it.
TEST_F(ControlReportTest, SaysWhetherTheControlShowsAndWhetherAPressAtItsCentreReachesIt) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas capture nothing and get the scene
        // as an argument.
        void (*change)(Scene&);
        // The three answers vary separately: a covered button still shows and is interactable, but
        // a press does not reach it.
        bool shown, interactable, reachable;
    };
    const std::vector<Case> cases = {
        {"as built", [](Scene&) {}, true, true, true},
        {"faded out and shut", [](Scene& s) {
             auto& g = s.require("B").addComponent<CanvasGroup>();
             g.alpha = 0;
             g.interactable = false;
         }, false, false, false},
        {"its parent inactive", [](Scene& s) { s.findPath("Canvas/Holder")->setActive(false); }, false, false, false},
        {"the button switched off", [](Scene& s) { s.require("B").getComponent<Button>()->interactable = false; },
         true, false, false},
        {"covered by a canvas drawn over it", [](Scene& s) {
             // The new root canvas stretches over the screen and sorts above the first, so its
             // button takes the press meant for B.
             GameObject& over = s.createObject("Over");
             over.addComponent<Canvas>().sortingOrder = 5;
             over.addComponent<RectTransform>().stretch();
             over.addComponent<Button>();
         }, true, true, false},
        {"under a see-through cover that takes no pointer", [](Scene& s) {
             GameObject& over = s.createObject("Cover");
             over.addComponent<Canvas>().sortingOrder = 5;
             over.addComponent<RectTransform>().stretch();
             over.addComponent<Button>();
             over.addComponent<CanvasGroup>().blocksRaycasts = false;
         }, true, true, true},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case keeps one case's change from reaching the next.
        loadCanvas([&](Scene& s, GameObject& canvas) {
            // Holder fills the canvas with its corner at (0, 0), so B's centre is (270, 480) on
            // the screen too, where the tap lands.
            GameObject& holder = element(s, canvas, "Holder", {270, 480}, {540, 960});
            button(s, holder, "B", {270, 480}, {100, 100}, &clicks);
        });
        c.change(scene());
        const nlohmann::json report = ControlReport::of("Canvas/Holder/B");
        EXPECT_EQ(report["shown"], c.shown) << c.name;
        EXPECT_EQ(report["interactable"], c.interactable) << c.name;
        EXPECT_EQ(report["reachable"], c.reachable) << c.name;
        // clicks keeps its total from earlier cases, so only the difference counts.
        const int before = clicks;
        tap({270, 480});
        EXPECT_EQ(clicks - before, c.reachable ? 1 : 0) << c.name << ": a tap at its centre";
    }
}

TEST_F(ControlReportTest, TheSceneListsItsButtonsAndCarouselsWithTheirPaths) {
    loadCanvas([&](Scene& s, GameObject& canvas) {
        element(s, canvas, "Picture", {100, 100}, {50, 50});
        GameObject& band = element(s, canvas, "Band", {270, 480}, {540, 400});
        band.addComponent<ScrollSnap>();
        GameObject& page = element(s, band, "Page 1", {270, 200}, {540, 400});
        button(s, page, "Level 1", {100, 100}, {80, 80}, &clicks);
        GameObject& hidden = button(s, canvas, "Hidden", {400, 100}, {80, 80}, &clicks);
        // An inactive button is still listed, marked by its active field.
        hidden.setActive(false);
    });
    const nlohmann::json all = ControlReport::scene();
    EXPECT_EQ(all["scene"], "UI");
    EXPECT_EQ(all["screen"], nlohmann::json({{"width", 540}, {"height", 960}}));
    std::vector<std::string> paths;
    for (const auto& control : all["controls"]) paths.push_back(control["path"]);
    // A parent comes before its children, and siblings keep the order they were built in. Picture
    // and Page 1 have neither a Button nor a ScrollSnap and are left out.
    EXPECT_EQ(paths, (std::vector<std::string>{"Canvas/Band", "Canvas/Band/Page 1/Level 1", "Canvas/Hidden"}));
    EXPECT_EQ(all["controls"][2]["active"], false);
    for (const auto& control : all["controls"])
        EXPECT_EQ(control, ControlReport::of(control["path"].get<std::string>())) << control["path"];
}

}  // namespace
}  // namespace engine::test
