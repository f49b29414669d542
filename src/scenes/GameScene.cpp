#include "engine/app/Engine.h"
#include "engine/app/FrameLoop.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "play/CameraShake.h"
#include "play/ColumnsController.h"
#include "play/DailyRecord.h"
#include "play/DangerWarning.h"
#include "play/GlyphSetting.h"
#include "play/MusicFade.h"
#include "play/PlaySettingsReaction.h"
#include "play/PlayTally.h"
#include "scenes/Art.h"
#include "scenes/BlockTemplate.h"
#include "scenes/CoverBuilder.h"
#include "scenes/GameSceneLayout.h"
#include "scenes/GuideOverlay.h"
#include "scenes/PauseOverlay.h"
#include "scenes/PlayHudBuilder.h"
#include "scenes/PlayLayout.h"
#include "scenes/PlayMemo.h"
#include "scenes/Scenes.h"
#include "scenes/TurnCardBuilder.h"
#include "shell/DailyChallenge.h"
#include "shell/GameManager.h"
#include "shell/Settings.h"

namespace huedrop {

namespace {
using engine::GameObject;
using engine::RectTransform;
namespace layout = gamelayout;

template <class T>
engine::Handle<T> handleOf(T& component) {
    return component.handleAs(&component);
}

RectTransform& fullScreen(GameObject& object) {
    auto& rect = object.addComponent<RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    return rect;
}

RectTransform& placed(GameObject& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    auto& rect = object.addComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

engine::Image& picture(GameObject& object, engine::SpriteRef sprite) {
    auto& image = object.addComponent<engine::Image>();
    image.sprite = std::move(sprite);
    image.raycastTarget = false;
    return image;
}

GameObject& buildCamera(engine::Scene& scene, const layout::Framing& framing) {
    GameObject& object = scene.createObject("Camera");
    object.setPosition({0.0f, framing.height, layout::cameraDistance});
    auto& camera = object.addComponent<engine::Camera>();
    camera.orthographicSize = framing.size;
    camera.farClip = 1000.0f;
    object.addComponent<CameraShake>();
    return object;
}

// Behind the world: a canvas far from the camera holding the theme background.
void buildBackground(engine::Scene& scene) {
    GameObject& bg = scene.createObject("BG");
    auto& canvas = bg.addComponent<engine::Canvas>();
    canvas.sortingOrder = -100;
    canvas.planeDistance = 900.0f;
    fullScreen(bg);
    GameObject& image = scene.createObject("Background", &bg);
    fullScreen(image);
    picture(image, art::background(0));
}

void buildFloor(engine::Scene& scene) {
    GameObject& floor = scene.createObject("Floor");
    floor.setTag("Ground");
    floor.setPosition({0.0f, layout::floorTop - 5.0f, 0.0f});
    // Wide enough to reach the screen edges in a landscape window too.
    floor.setLocalScale({400.0f, 10.0f, 30.0f});
    floor.addComponent<engine::BoxCollider>();
    auto& mesh = floor.addComponent<engine::MeshRenderer>();
    mesh.material = std::make_shared<engine::Material>(engine::Material{"floor", engine::Color::rgb255(60, 64, 82)});

    // The ground below the slab, drawn only: a tall screen sees far below the
    // floor's top, and the slab the blocks land on keeps its own size.
    // Flat and behind the slab, so the slab's lit front edge still reads as the floor.
    GameObject& base = scene.createObject("Floor Base");
    base.setPosition({0.0f, layout::floorTop - 8.0f - 300.0f, -20.0f});
    auto& baseSprite = base.addComponent<engine::SpriteRenderer>();
    baseSprite.sprite = art::icon(art::Icon::White);
    baseSprite.color = engine::Color::rgb255(46, 49, 66);
    baseSprite.size = {400.0f, 600.0f};
}

GameObject& buildGoal(engine::Scene& scene) {
    GameObject& goal = scene.createObject("Goal");
    goal.setPosition({0.0f, layout::goalHeight, 0.0f});
    GameObject& marker = scene.createObject("Marker", &goal);
    auto& sprite = marker.addComponent<engine::SpriteRenderer>();
    sprite.sprite = art::icon(art::Icon::Goal);
    // Across the whole play width and beyond: two-column levels move the marker
    // by half the anchors' shift, and a line wider than the screen reads centred
    // over the columns in both layouts.
    sprite.size = {400.0f, 2.0f};
    sprite.color = engine::Color::clear();
    GameObject& burst = scene.createObject("Burst", &goal);
    auto& particles = burst.addComponent<engine::ParticleSystem>();
    particles.settings.burstCount = 60;
    particles.settings.speed = 30.0f;
    particles.settings.size = 2.0f;
    return goal;
}

GameObject& buildAudio(engine::Scene& scene, const char* name, art::Sound sound, bool loop) {
    GameObject& object = scene.createObject(name);
    auto& source = object.addComponent<engine::AudioSource>();
    source.clip = art::sound(sound);
    source.loop = loop;
    return object;
}

// One tap hint per column strip, near the bottom of the screen.
GameObject& buildHints(engine::Scene& scene, GameObject& canvas, const char* name, int columns) {
    GameObject& group = scene.createObject(name, &canvas);
    fullScreen(group);
    GameObject& hints = scene.createObject("Hints", &group);
    fullScreen(hints);
    hints.addComponent<engine::CanvasGroup>().blocksRaycasts = false;
    for (int i = 0; i < columns; ++i) {
        GameObject& icon = scene.createObject("Tap " + std::to_string(i + 1), &hints);
        const float x = (float(i) + 0.5f) / float(columns);
        placed(icon, {x, 0.85f}, {0.0f, 0.0f}, {96.0f, 96.0f});
        picture(icon, art::icon(art::Icon::Tap));
    }
    return group;
}

// A glow behind every column and one over the danger line, lit as a column nears the overflow.
void buildWarning(engine::Scene& scene, ColumnsController& controller, GameObject& goal) {
    const engine::Color warm = engine::Color{1.0f, 0.36f, 0.3f, 0.0f};
    GameObject& host = scene.createObject("Warning");
    auto& warning = host.addComponent<DangerWarning>();
    warning.columns = handleOf(controller);
    for (int i = 0; i < 3; ++i) {
        // The warning keeps it over its anchor, which a two-column level shifts.
        GameObject& glow = scene.createObject("Glow " + std::to_string(i + 1), &host);
        glow.setPosition({0.0f, layout::goalHeight / 2, -12.0f});
        auto& sprite = glow.addComponent<engine::SpriteRenderer>();
        sprite.sprite = art::icon(art::Icon::Glow);
        sprite.size = {layout::blockEdge * 2.2f, layout::goalHeight + layout::blockEdge};
        sprite.color = warm;
        warning.glows.push_back(handleOf(sprite));
    }
    GameObject& lineGlow = scene.createObject("Warning Glow", &goal);
    lineGlow.setLocalPosition({0.0f, 0.0f, 0.5f});
    auto& line = lineGlow.addComponent<engine::SpriteRenderer>();
    line.sprite = art::icon(art::Icon::Goal);
    line.size = {400.0f, 3.2f};
    line.color = warm;
    warning.lineGlow = handleOf(line);
    warning.warningAudio = handleOf(buildAudio(scene, "warningAudio", art::Sound::Warning, false).requireComponent<engine::AudioSource>());
}

engine::Text& label(engine::Scene& scene, GameObject& parent, const char* name, const std::string& text,
                    glm::vec2 anchor, glm::vec2 position, float size, float width) {
    GameObject& object = scene.createObject(name, &parent);
    placed(object, anchor, position, {width, size * 1.5f});
    auto& t = object.addComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    return t;
}
}  // namespace

void buildGameScene(engine::Scene& scene) {
    PlayMemo::notePlayStart();
    // The day's play draws from the day's own seed, from its first block on, however it was reached.
    if (GameManager::levelParameters)
        if (const auto day = DailyChallenge::dayOf(*GameManager::levelParameters)) {
            engine::Random::seed(DailyChallenge::seed(*day));
            // The phase of the physics steps decides when blocks land, and so the draws after.
            engine::Engine::loop().restartFixedSteps();
        }
    buildGameManager(scene);
    const layout::Framing framing = layout::framingFor(engine::Screen::width(), engine::Screen::height());
    GameObject& camera = buildCamera(scene, framing);
    buildBackground(scene);
    buildFloor(scene);
    GameObject& goal = buildGoal(scene);
    // The music's clip is the theme's, known once the play starts.
    GameObject& bgm = scene.createObject("BGM");
    bgm.addComponent<engine::AudioSource>().loop = true;
    GameObject& breakAudio = buildAudio(scene, "breakAudio", art::Sound::Break, false);
    scene.createObject("EventSystem").addComponent<engine::EventSystem>();

    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    fullScreen(canvas);
    // A plate under the counter and its caption, drawn first: the lightest theme is pale.
    // Opaque, as the plates beside it: the goal line runs behind them on a wide screen.
    GameObject& counterPlate = scene.createObject("Counter Plate", &canvas);
    placed(counterPlate, {0.5f, 0.0f}, {0.0f, 76.0f}, {176.0f, 124.0f});
    picture(counterPlate, art::icon(art::Icon::Panel)).color = art::cardColor;
    // Its box kept to the plate, as every label's to its plate: a label never spills out of its box.
    auto& scoreText = label(scene, canvas, "scoreText", "0", {0.5f, 0.0f}, {0.0f, 54.0f}, 60.0f, 166.0f);
    scoreText.gameObject().requireComponent<RectTransform>().sizeDelta.y = 80.0f;
    // Clear of the counter's plate on the narrowest page (540 wide), with a gap
    // between them: plates that met left a seam where their edges overlapped.
    GameObject& highscoreUI = scene.createObject("highscoreUI", &canvas);
    placed(highscoreUI, {1.0f, 0.0f}, {-92.0f, 60.0f}, {160.0f, 90.0f});
    GameObject& bestPlate = scene.createObject("Plate", &highscoreUI);
    fullScreen(bestPlate);
    picture(bestPlate, art::icon(art::Icon::Panel)).color = art::cardColor;
    auto& bestCaption = label(scene, highscoreUI, "highscoreLabel", "BEST", {0.5f, 0.0f}, {0.0f, 20.0f}, 22.0f, 150.0f);
    auto& highscoreText = label(scene, highscoreUI, "highscoreText", "0", {0.5f, 0.0f}, {0.0f, 55.0f}, 36.0f, 150.0f);
    GameObject& twoColumnsUI = buildHints(scene, canvas, "twoColumnsUI", 2);
    GameObject& threeColumnsUI = buildHints(scene, canvas, "threeColumnsUI", 3);

    GameObject& columns = scene.createObject("Columns");
    for (int i = 0; i < 3; ++i) {
        GameObject& anchor = scene.createObject(std::to_string(i), &columns);
        anchor.setLocalPosition({(float(i) - 1.0f) * layout::columnSpacing, layout::anchorHeight, 0.0f});
    }
    auto& controller = columns.addComponent<ColumnsController>();
    controller.twoColumnsUI = twoColumnsUI.handle();
    controller.threeColumnsUI = threeColumnsUI.handle();
    controller.highscoreUI = highscoreUI.handle();
    controller.Camera = camera.handle();
    controller.Goal = goal.handle();
    controller.Block = blockTemplate();
    const bool glyphs = Settings::isOn(Settings::Switch::Glyphs);
    controller.blueBlock = art::material(art::BlockColor::Blue, glyphs);
    controller.redBlock = art::material(art::BlockColor::Red, glyphs);
    controller.yellowBlock = art::material(art::BlockColor::Yellow, glyphs);
    controller.stoneBlock = art::material(art::BlockColor::Stone, glyphs);
    auto& glyphSetting = columns.addComponent<GlyphSetting>();
    glyphSetting.columns = handleOf(controller);
    for (art::BlockColor color : {art::BlockColor::Blue, art::BlockColor::Red, art::BlockColor::Yellow, art::BlockColor::Stone}) {
        glyphSetting.plain.push_back(art::material(color, false));
        glyphSetting.marked.push_back(art::material(color, true));
    }
    controller.scoreText = handleOf(scoreText);
    controller.highscoreText = handleOf(highscoreText);
    auto& music = bgm.requireComponent<engine::AudioSource>();
    music.kind = engine::AudioSource::Kind::Music;
    music.volume = art::musicVolume;
    music.fadeInSeconds = 1.2f;
    controller.BGM = handleOf(music);
    // Unheard, the source plays no clip: it plays and stops as it would, in silence.
    controller.musicOfTheme = [](int theme) {
        return art::playMusicHeard() ? art::sound(art::musicOf(theme)) : engine::AudioClipRef();
    };
    auto& musicFade = bgm.addComponent<MusicFade>();
    musicFade.columns = handleOf(controller);
    musicFade.gameManager = handleOf(scene.require("GameManager").requireComponent<GameManager>());
    musicFade.music = handleOf(music);
    controller.breakAudio = handleOf(breakAudio.requireComponent<engine::AudioSource>());
    auto& tally = columns.addComponent<PlayTally>();
    tally.columns = handleOf(controller);
    tally.gameManager = handleOf(scene.require("GameManager").requireComponent<GameManager>());
    columns.addComponent<DailyRecord>().columns = handleOf(controller);

    buildPlayHud(canvas, controller, bestCaption);
    followScreenShape(canvas, camera);
    buildWarning(scene, controller, goal);
    UIController& pause = buildPauseOverlay(scene, canvas);
    pause.guide = handleOf(buildGuideOverlay(scene, controller));
    buildTurnCard(scene, &pause);

    // The settings panel over the pause overlay: the play follows its switches at once.
    pause.settings->onChanged = PlaySettingsReaction{handleOf(controller), handleOf(glyphSetting)}.callback();
}

}  // namespace huedrop
