// Every field the renderer reads, of every drawable, changed on its own in a
// frame that is otherwise the last one again: the window must see a new frame
// (the signature changes) and draw it where it changed (the damage holds it),
// so that the picture kept on screen is the one drawn whole.
#include "RenderFixture.h"

#include "engine/core/DrawHash.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Raster.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"

#include <functional>
#include <optional>

namespace engine::test {
namespace {

// The screen, the kept target and every draw share this size; the pixel vectors can only be
// compared because of that.
constexpr int width = 90, height = 160;

// Each call makes a new sprite under the same name, so a row that swaps one picture for another
// changes the sprite and its colour but not its name.
SpriteRef dot(Color color) {
    Raster r(8, 8);
    r.roundedRect({0, 0}, {8, 8}, 3, color);
    return r.toSprite("dot");
}

// Something of every drawable, each where the others do not cover it.
struct Drawables {
    // These pointers own nothing. They are null until build() runs and hold only as long as the
    // scene it filled and the objects in it.
    Camera* camera = nullptr;
    GameObject* block = nullptr;
    MeshRenderer* mesh = nullptr;
    // Shared with the mesh, so an edit made through this pointer reaches the block. The row that
    // gives the mesh another material leaves this one pointing at the old.
    std::shared_ptr<Material> material;
    SpriteRenderer* sprite = nullptr;
    ParticleSystem* sparks = nullptr;
    Canvas* front = nullptr;
    Canvas* back = nullptr;
    GameObject* label = nullptr;
    Text* text = nullptr;
    CanvasGroup* group = nullptr;
    GameObject* button = nullptr;
    Image* image = nullptr;
    Button* press = nullptr;
    ScrollSnap* carousel = nullptr;
    EventSystem* events = nullptr;

    void build(Scene& s) {
        GameObject& cam = s.createObject("Camera");
        // The block, the sprite and the sparks stand at z 0, 50 units away, so the rows that set
        // the near plane to 0.5 and the far plane to 500 keep them in view.
        cam.setPosition({0, 0, 50});
        camera = &cam.addComponent<Camera>();
        events = &s.createObject("Events").addComponent<EventSystem>();

        block = &s.createObject("Block");
        block->setLocalPosition({-3, 5, 0});
        block->setLocalScale(glm::vec3(2.5f));
        mesh = &block->addComponent<MeshRenderer>();
        material = std::make_shared<Material>(Material{"m", Color::rgb255(121, 168, 225)});
        material->face = dot(Color{1, 1, 1, 0.8f});
        // Stops halfway across the picture, which leaves the rows room to move the window to 0.5
        // to 1 or to cut it down to 0.2.
        material->faceMax = {0.5f, 0.5f};
        mesh->material = material;

        GameObject& flat = s.createObject("Sprite");
        flat.setLocalPosition({3, 5, 0});
        sprite = &flat.addComponent<SpriteRenderer>();
        sprite->sprite = dot(Color{1, 0.8f, 0.2f, 1});
        sprite->size = {2, 2};

        GameObject& burst = s.createObject("Sparks");
        burst.setLocalPosition({0, 1.5f, 0});
        sparks = &burst.addComponent<ParticleSystem>();
        // Set before play() starts the burst. The row where sparks grow changes the settings
        // without playing again, so it expects the new size to show on a burst that has already
        // started.
        sparks->settings.speed = 0.0f;
        sparks->play();

        // Two canvases over one spot: which is in front shows.
        auto canvas = [&](const char* name, int order, Color color) {
            GameObject& root = s.createObject(name);
            Canvas& c = root.addComponent<Canvas>();
            c.sortingOrder = order;
            root.addComponent<RectTransform>().stretch();
            GameObject& patch = s.createObject("Patch", &root);
            auto& rect = patch.addComponent<RectTransform>();
            rect.anchorMin = rect.anchorMax = {0, 0};
            // Both canvases put their patch at this same place and size, so the two overlap
            // completely.
            rect.anchoredPosition = {90, 120};
            rect.sizeDelta = {120, 120};
            patch.addComponent<Image>().color = color;
            return std::pair<Canvas*, GameObject*>{&c, &root};
        };
        // Red at order 1 lies under half-transparent green at order 2, so the spot shows a blend.
        // When a row sets the front canvas to order 0, the opaque red comes out on top and hides
        // the green.
        back = canvas("Back", 1, Color{1, 0, 0, 1}).first;
        // The label, the button and the carousel all hang under this root, so a change to the
        // front canvas's order or reference size reaches them too.
        auto [frontCanvas, root] = canvas("Front", 2, Color{0, 1, 0, 0.5f});
        front = frontCanvas;

        label = &s.createObject("Label", root);
        auto& labelRect = label->addComponent<RectTransform>();
        labelRect.anchorMin = labelRect.anchorMax = {0, 0};
        labelRect.anchoredPosition = {270, 420};
        // Much wider than two digits at this font size, so a change of alignment has room to move
        // the text.
        labelRect.sizeDelta = {500, 150};
        text = &label->addComponent<Text>();
        text->text = "12";
        text->fontSize = 120;
        // Sits on the label's own object, so fading the group has to fade the text beside it.
        group = &label->addComponent<CanvasGroup>();

        button = &s.createObject("Button", root);
        auto& buttonRect = button->addComponent<RectTransform>();
        buttonRect.anchorMin = buttonRect.anchorMax = {0, 0};
        buttonRect.anchoredPosition = {400, 120};
        buttonRect.sizeDelta = {150, 150};
        image = &button->addComponent<Image>();
        // Plain white with rounded corners: when a row takes the sprite away the tint stays as it
        // is, and the difference has to come from the shape.
        image->sprite = dot(Color{1, 1, 1, 1});
        image->color = Color{0.3f, 0.6f, 1.0f, 1};
        // Shares the object with the image, so being pressed or turned off has to show in how that
        // image is drawn.
        press = &button->addComponent<Button>();

        // A carousel of two panels, the first one showing.
        GameObject& strip = s.createObject("Carousel", root);
        auto& stripRect = strip.addComponent<RectTransform>();
        stripRect.anchorMin = stripRect.anchorMax = {0, 0};
        stripRect.anchoredPosition = {270, 270};
        stripRect.sizeDelta = {300, 100};
        carousel = &strip.addComponent<ScrollSnap>();
        // Two strongly different colours, so any shift of the strip that brings in the second
        // panel changes pixels.
        for (Color color : {Color{1, 1, 0, 1}, Color{1, 0, 1, 1}}) {
            GameObject& panel = s.createObject("Panel", &strip);
            panel.addComponent<RectTransform>().stretch();
            panel.addComponent<Image>().color = color;
        }
    }
};

// One row of the table: a name, and an edit applied to a scene built afresh for it. No row sees
// another's edit, so rows can be added or reordered freely.
struct Change {
    const char* what;
    std::function<void(Drawables&)> make;
    bool seen = true;  // changes pixels (not only the draws, as a clip plane moved out of reach does)
};

// Adds to the render fixture a target whose pixels survive from one frame to the next. Partial
// redraws pile up in it, and the result can be set against the same scene drawn whole.
class DrawnFieldsTest : public RenderFixture {
protected:
    // The framebuffer is released before the base class tears down what it set up for rendering;
    // left to the destructor, it would go only afterwards. If the test was skipped the optional is
    // empty and the reset does nothing.
    void TearDown() override {
        kept_.reset();
        RenderFixture::TearDown();
    }

    // The frame into the target that keeps its pixels: what it drew and what the target then holds.
    std::vector<FrameDamage::Box> drawChanges(std::vector<std::uint32_t>* pixels) {
        // Binding comes first and the default target is restored last, because both the drawing
        // and the reading back work on whichever framebuffer is bound. An empty result means that
        // nothing was redrawn.
        kept_->bind();
        std::vector<FrameDamage::Box> boxes = renderer_->drawChanges(width, height);
        *pixels = Framebuffer::readPixels(width, height);
        Framebuffer::bindDefault();
        return boxes;
    }

    // Optional because it can only be made once the fixture is set up; the test body creates it.
    std::optional<Framebuffer> kept_;
};

// Each row draws its scene twice, the second time expecting no work, and notes the signature. It
// then makes the edit and asks three things: that the signature differs, that something was
// redrawn, and that the kept target now equals a full drawing.
TEST_F(DrawnFieldsTest, EveryDrawnFieldOfEveryDrawableRedrawsWhereItChanged) {
    // The label's rows need glyphs on screen; with no font their edits could not show.
    if (!renderer_->textAvailable()) GTEST_SKIP() << "no font";
    Screen::setSize(width, height);
    // Some rows also turn the block, so that the field they are about shows in the picture. The
    // two clip plane rows pass false for seen: their signature must change and something must be
    // redrawn, yet the pixels may stay the same.
    const Change changes[] = {
        {"the camera zooms", [](Drawables& d) { d.camera->orthographicSize = 6.0f; }},
        {"the camera's clear colour", [](Drawables& d) { d.camera->clearColor = Color{0.5f, 0.1f, 0.1f, 1}; }},
        {"the camera's near plane", [](Drawables& d) { d.camera->nearClip = 0.5f; }, false},
        {"the camera's far plane", [](Drawables& d) { d.camera->farClip = 500.0f; }, false},
        {"the camera moves", [](Drawables& d) { d.camera->gameObject().setLocalPosition({1, 0, 50}); }},
        {"a block moves", [](Drawables& d) { d.block->setLocalPosition({-2, 5, 0}); }},
        {"a block turns", [](Drawables& d) { d.block->setLocalEulerAngles({0, 0, 30}); }},
        {"a block is scaled", [](Drawables& d) { d.block->setLocalScale({2.5f, 1.5f, 2.5f}); }},
        {"a block vanishes", [](Drawables& d) { d.mesh->enabled = false; }},
        {"a block becomes a quad", [](Drawables& d) { d.block->setLocalEulerAngles({40, 40, 0}); d.mesh->mesh = Mesh::Quad; }},
        {"a block takes another material",
         [](Drawables& d) { d.mesh->material = std::make_shared<Material>(Material{"n", Color{0.9f, 0.2f, 0.2f, 1}}); }},
        {"a material is recoloured", [](Drawables& d) { d.material->color = Color{0.2f, 0.9f, 0.2f, 1}; }},
        {"a material shines otherwise", [](Drawables& d) { d.block->setLocalEulerAngles({20, 30, 0}); d.material->shininess = 2.0f; }},
        {"a material's face picture", [](Drawables& d) { d.material->face = dot(Color{0, 0, 0, 1}); }},
        {"a material's face from elsewhere in its picture", [](Drawables& d) { d.material->faceMin = {0.5f, 0.5f}; d.material->faceMax = {1, 1}; }},
        {"a material's face cut to its corner", [](Drawables& d) { d.material->faceMax = {0.2f, 0.2f}; }},
        {"a block's picture is squashed", [](Drawables& d) { d.mesh->drawScale.y = 0.6f; }},
        {"a block's picture is shifted", [](Drawables& d) { d.mesh->drawOffset.x = 0.3f; }},
        {"a sprite's picture", [](Drawables& d) { d.sprite->sprite = dot(Color{0, 1, 1, 1}); }},
        {"a sprite's tint", [](Drawables& d) { d.sprite->color = Color{1, 1, 1, 0.4f}; }},
        {"a sprite's size", [](Drawables& d) { d.sprite->size = {3, 1}; }},
        {"a burst plays", [](Drawables& d) { d.sparks->play(2.0f, 1.0f); }},
        {"sparks grow", [](Drawables& d) { d.sparks->settings.size = 2.0f; }},
        {"a canvas goes behind another", [](Drawables& d) { d.front->sortingOrder = 0; }},
        {"a canvas's reference size", [](Drawables& d) { d.front->referenceSize = {400, 720}; }},
        {"a canvas goes", [](Drawables& d) { d.back->gameObject().setActive(false); }},
        {"a text changes", [](Drawables& d) { d.text->text = "11"; }},
        {"a text's size", [](Drawables& d) { d.text->fontSize = 90; }},
        {"a text's colour", [](Drawables& d) { d.text->color = Color{1, 0.3f, 0.3f, 1}; }},
        {"a text's alignment", [](Drawables& d) { d.text->align = TextAlign::Left; }},
        {"a text gains a leading icon", [](Drawables& d) { d.text->leadingIcon = dot(Color{1, 0, 0, 1}); }},
        {"a group fades", [](Drawables& d) { d.group->alpha = 0.5f; }},
        {"a label moves", [](Drawables& d) { d.label->getComponent<RectTransform>()->anchoredPosition.x -= 30; }},
        {"a label is hidden", [](Drawables& d) { d.label->setActive(false); }},
        {"an image's tint", [](Drawables& d) { d.image->color = Color{0.25f, 0.25f, 0.25f, 1}; }},
        {"an image's sprite", [](Drawables& d) { d.image->sprite = dot(Color{1, 0, 0, 1}); }},
        {"an image loses its sprite", [](Drawables& d) { d.image->sprite = nullptr; }},
        {"a button is pressed", [](Drawables& d) { d.press->pressed = true; }},
        {"a button is turned off", [](Drawables& d) { d.press->interactable = false; }},
        {"an image is resized", [](Drawables& d) { d.button->getComponent<RectTransform>()->sizeDelta = {100, 150}; }},
        {"a carousel is dragged",
         [](Drawables& d) {
             // A drag from 45 to 20 moves the strip by 25 and is never released, so the frame is
             // drawn in the middle of the gesture.
             d.carousel->beginDrag(45);
             d.carousel->dragTo(20);
         }},
        {"the keyboard's ring",
         [](Drawables& d) {
             // The ring belongs to the event system and not to a field of the button, so it is
             // brought up by feeding a key press through process().
             Input keys;
             keys.beginFrame();
             keys.pressNavigation(Input::Navigation::Next);
             d.events->process(keys);
             // A failed assertion here leaves only this lambda; the test records it and still runs
             // the row's checks.
             ASSERT_TRUE(d.events->focusVisible());
         }},
        {"an object goes",
         [](Drawables& d) {
             // The second call still goes through the button, so it relies on destroy() leaving
             // the object in place until flushDestroyed() runs. From then on the button, image and
             // press pointers must not be used, and nothing after this reads them.
             d.button->scene().destroy(*d.button);
             d.button->scene().flushDestroyed();
         }},
    };
    kept_.emplace(width, height);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        Drawables d;
        // The scene is filled through a reference to d, and the edit below uses the pointers
        // stored there, so d has to be a fresh object in every round.
        loadScene([&d](Scene& s) { d.build(s); }, change.what);
        Scene& scene = *SceneManager::current().activeScene();
        // The target still holds the previous row's picture. Forgetting it makes the next call
        // draw everything instead of only the differences from another scene.
        renderer_->forgetTarget();
        std::vector<std::uint32_t> before, after;
        drawChanges(&before);
        // If an unchanged frame were redrawn anyway, the later check that the change caused
        // drawing would prove nothing. This being an assertion, a failure ends the test for the
        // remaining rows as well.
        ASSERT_TRUE(drawChanges(&before).empty()) << "the same frame again drew something";
        // Taken after both draws, so that only the edit stands between this value and the next
        // one.
        const std::uint64_t signature = FrameSignature::of(scene, width, height);

        change.make(d);
        EXPECT_NE(FrameSignature::of(scene, width, height), signature) << "the window would keep the last frame";
        const std::vector<FrameDamage::Box> boxes = drawChanges(&after);
        EXPECT_FALSE(boxes.empty()) << "the change was not drawn";
        // Compares the whole picture, so damage that is too small fails here through stale pixels.
        // A block moved from x -3 to -2 has to be repainted where it was as well as where it is
        // now.
        EXPECT_EQ(after, draw(width, height).pixels) << "what the kept target holds is not the frame drawn whole";
        // A row whose drawable was covered or off screen would pass the comparison above with two
        // unchanged pictures; this check catches it.
        if (change.seen) {
            EXPECT_NE(after, before) << "the change shows nowhere: the row does not reach the field";
        }
    }
}

}  // namespace
}  // namespace engine::test
