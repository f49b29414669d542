// Proves that the libraries scripts/web-deps builds link into one program and
// work under node: each test goes through a library's real code path, not
// just a symbol.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <btBulletDynamicsCommon.h>
#include <emscripten.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The pointer owns the surface and frees it with SDL_FreeSurface; it is null if SDL could not make
// one, so callers assert it first. RGBA32 puts the bytes in memory as R, G, B, A on any byte
// order.
SurfacePtr makeSurface(int w, int h) {
  return {SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface};
}

// Steps down by pitch, which counts bytes and may exceed w * 4 when rows are padded. It reads four
// bytes a pixel and checks no bounds, so the surface must be a 32-bit one with x and y inside it.
std::uint32_t pixelAt(const SDL_Surface &s, int x, int y) {
  auto *row = static_cast<const std::uint8_t *>(s.pixels) + y * s.pitch;
  return reinterpret_cast<const std::uint32_t *>(row)[x];
}

TEST(WebDeps, SdlIsTheVersionBuiltAndRuns) {
  SDL_version v;
  SDL_GetVersion(&v);
  EXPECT_EQ(v.major, 2);
  EXPECT_EQ(v.minor, 26);
  ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
  auto s = makeSurface(8, 8);
  ASSERT_TRUE(s);
  SDL_Rect r{2, 2, 3, 3};
  ASSERT_EQ(SDL_FillRect(s.get(), &r, SDL_MapRGBA(s->format, 10, 20, 30, 255)), 0);
  // The rectangle covers 2 to 4 both ways, so (3, 3) is filled while (0, 0) keeps the zero a new
  // surface starts with.
  EXPECT_EQ(pixelAt(*s, 3, 3), SDL_MapRGBA(s->format, 10, 20, 30, 255));
  EXPECT_EQ(pixelAt(*s, 0, 0), 0u);
}

TEST(WebDeps, PngRoundTripThroughLibpngAndZlib) {
  auto s = makeSurface(5, 4);
  ASSERT_TRUE(s);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      SDL_Rect px{x, y, 1, 1};
      // Each pixel differs in red, green and alpha, so swapped axes or a lost alpha show up: (4,
      // 3) gets 200, 180, 7, 251.
      SDL_FillRect(s.get(), &px, SDL_MapRGBA(s->format, x * 50, y * 60, 7, 255 - x));
    }
  std::vector<std::uint8_t> buffer(16384);
  SDL_RWops *out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  // The 0 leaves the stream open, since its position afterwards is the length of the PNG.
  ASSERT_EQ(IMG_SavePNG_RW(s.get(), out, 0), 0) << IMG_GetError();
  const auto size = SDL_RWtell(out);
  SDL_RWclose(out);
  ASSERT_GT(size, 8);

  SDL_RWops *in = SDL_RWFromConstMem(buffer.data(), static_cast<int>(size));
  // The check puts the stream back where it was, so the load below starts at the signature. The
  // load's 1 closes the stream.
  EXPECT_TRUE(IMG_isPNG(in));
  SurfacePtr loaded{IMG_Load_RW(in, 1), SDL_FreeSurface};
  ASSERT_TRUE(loaded) << IMG_GetError();
  // The loader picks its own pixel format; pixelAt needs the layout of the original to compare
  // values.
  SurfacePtr same{SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface};
  ASSERT_TRUE(same);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(pixelAt(*same, x, y), pixelAt(*s, x, y)) << x << "," << y;
}

TEST(WebDeps, TtfRendersWithFreetypeAndHarfbuzz) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  TTF_Font *font = TTF_OpenFont("/font.ttf", 24);
  ASSERT_NE(font, nullptr) << TTF_GetError();
  // Only a build with harfbuzz accepts a script.
  EXPECT_EQ(TTF_SetFontScriptName(font, "Latn"), 0) << TTF_GetError();
  int w = 0, h = 0;
  ASSERT_EQ(TTF_SizeUTF8(font, "Huedrop", &w, &h), 0);
  EXPECT_GT(w, 40);
  EXPECT_GT(h, 10);
  SurfacePtr text{TTF_RenderUTF8_Blended(font, "Huedrop", SDL_Color{255, 255, 255, 255}), SDL_FreeSurface};
  ASSERT_TRUE(text) << TTF_GetError();
  EXPECT_EQ(text->w, w);
  TTF_CloseFont(font);
  TTF_Quit();
}

// The engine mixes every sound itself and hands it to SDL's audio device, as here.
TEST(WebDeps, AudioDevicePlaysThroughWebAudioWithTheJsHelpers) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  // A square wave at full scale, 50 frames a half period.
  want.callback = [](void *, Uint8 *stream, int bytes) {
    auto *samples = reinterpret_cast<std::int16_t *>(stream);
    // i counts samples, not frames: with two interleaved channels, 0 to 99 are low and 100 to 199
    // high, about 441 Hz at 44100.
    for (int i = 0; i < bytes / 2; ++i) samples[i] = (i / 100) % 2 ? 0x7fff : -0x7fff;
  };
  SDL_AudioSpec got{};
  // With no changes allowed, SDL converts for the device itself, and the callback still gets
  // 16-bit stereo.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  ASSERT_NE(device, 0u) << SDL_GetError();
  // SDL's driver calls autoResumeAudioContext, which registers resume listeners.
  EXPECT_GT(EM_ASM_INT({ return globalThis.fakeAudio.listeners; }), 0);
  // A device opens paused and would give silence until this call.
  SDL_PauseAudioDevice(device, 0);
  // The browser's pull goes through dynCall into SDL's callback.
  const double peak = EM_ASM_DOUBLE({ return globalThis.fakeAudio.pull(); });
  EXPECT_GT(peak, 0.1);
  SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST(WebDeps, BulletDropsASphereOntoTheGround) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -10, 0));

  btStaticPlaneShape groundShape(btVector3(0, 1, 0), 0);
  btRigidBody ground(0, nullptr, &groundShape);
  world.addRigidBody(&ground);

  btSphereShape ballShape(0.5f);
  btVector3 inertia;
  ballShape.calculateLocalInertia(1, inertia);
  btDefaultMotionState motion(btTransform(btQuaternion::getIdentity(), btVector3(0, 3, 0)));
  btRigidBody ball(1, &motion, &ballShape, inertia);
  world.addRigidBody(&ball);

  // Three seconds in fixed steps. The ball falls 2.5 in about 0.7 s, and the rest lets it settle
  // with its centre one radius above the plane.
  for (int i = 0; i < 180; ++i) world.stepSimulation(1.0f / 60, 1);
  btTransform t;
  motion.getWorldTransform(t);
  EXPECT_NEAR(t.getOrigin().getY(), 0.5, 0.05);

  // The world holds plain pointers to the bodies, which are destroyed before it as they were
  // declared later, so they must be taken out first.
  world.removeRigidBody(&ball);
  world.removeRigidBody(&ground);
}

TEST(WebDeps, ExceptionsAndHeaderOnlyLibraries) {
  EXPECT_THROW((void)nlohmann::json::parse("{\"a\": "), nlohmann::json::parse_error);
  // Passes only if the program is built with exception catching on, which Emscripten leaves off by
  // default.
  EXPECT_THROW(throw std::runtime_error("thrown and caught under node"), std::runtime_error);
  const auto parsed = nlohmann::json::parse(R"({"drops": [3, 1, 2]})");
  EXPECT_THAT(parsed.at("drops").get<std::vector<int>>(), testing::ElementsAre(3, 1, 2));
  EXPECT_FLOAT_EQ(glm::dot(glm::vec3(1, 2, 3), glm::vec3(4, 5, 6)), 32.0f);
}

}  // namespace
