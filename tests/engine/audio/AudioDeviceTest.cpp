#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Tasks.h"
#include "engine/scene/Scene.h"
#include "support/engine/LogCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace engine {
namespace {

AudioClipRef tone(double seconds, int hz = 440) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "tone";
    clip->sampleRate = 22050;
    for (int i = 0; i < int(seconds * clip->sampleRate); ++i)
        clip->samples.push_back(std::int16_t(8000 * std::sin(2 * 3.14159265 * hz * i / clip->sampleRate)));
    return clip;
}

void waitMs(int ms) { SDL_Delay(Uint32(ms)); }

// The dummy driver plays in real time with no sound card, as the design notes found.
class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        device_ = AudioDevice::open();
        if (!device_) GTEST_SKIP() << "SDL does not open even the dummy sound driver here";
    }
    void TearDown() override { AudioDevice::close(); }
    AudioDevice* device_ = nullptr;
};

TEST_F(AudioDeviceTest, APlayIsHeardUntilItEndsOrIsStopped) {
    EXPECT_EQ(AudioDevice::open(), device_) << "opening again gives the open device";
    const AudioClipRef shortClip = tone(0.05), longClip = tone(5.0);
    const long long before = device_->framesMixed();
    const int once = device_->play(shortClip, false, 1.0f);
    const int held = device_->play(longClip, false, 0.5f);
    ASSERT_GE(once, 0);
    ASSERT_GE(held, 0);
    EXPECT_TRUE(device_->isPlaying(held));
    waitMs(400);
    EXPECT_GT(device_->framesMixed(), before) << "nothing went through the mixer";
    EXPECT_FALSE(device_->isPlaying(once)) << "a 50 ms clip still plays after 400 ms";
    EXPECT_TRUE(device_->isPlaying(held));
    device_->stop(held);
    EXPECT_FALSE(device_->isPlaying(held));
}

TEST_F(AudioDeviceTest, ALoopKeepsPlayingPastItsLength) {
    const AudioClipRef clip = tone(0.05);
    const int loop = device_->play(clip, true, 1.0f);
    ASSERT_GE(loop, 0);
    waitMs(300);
    EXPECT_TRUE(device_->isPlaying(loop));
    device_->stop(loop);
    EXPECT_FALSE(device_->isPlaying(loop));
}

TEST_F(AudioDeviceTest, AStaleTicketNeverReachesTheSoundNowOnItsChannel) {
    const AudioClipRef clip = tone(5.0);
    // Fill every channel, free them all, and play again: the new plays reuse the old channels.
    std::vector<int> first;
    for (int i = 0; i < 64; ++i)
        if (int t = device_->play(clip, false, 1.0f); t >= 0) first.push_back(t);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(device_->play(clip, false, 1.0f), -1) << "with every channel busy a play is not heard";
    for (int t : first) device_->stop(t);
    const int now = device_->play(clip, false, 1.0f);
    ASSERT_GE(now, 0);
    for (int t : first) {
        EXPECT_FALSE(device_->isPlaying(t));
        device_->stop(t);
    }
    EXPECT_TRUE(device_->isPlaying(now)) << "stopping an old ticket stopped the new sound";
    device_->stop(-1);
    device_->stop(1 << 30);
    EXPECT_TRUE(device_->isPlaying(now));
}

TEST_F(AudioDeviceTest, EveryVoiceAtFullScaleStaysBelowMinusOneDecibelAtTheOutput) {
    // A square wave at full scale on every voice, all in step: the loudest sum there can be.
    auto square = std::make_shared<AudioClip>();
    square->sampleRate = 44100;
    for (int i = 0; i < 44100; ++i) square->samples.push_back(std::int16_t((i / 50) % 2 ? 32767 : -32768));
    int playing = 0;
    for (int i = 0; i < 64; ++i) playing += device_->play(square, true, 1.0f) >= 0 ? 1 : 0;
    EXPECT_EQ(playing, 24);
    waitMs(400);
    EXPECT_GT(device_->peakMixed(), 0.5f) << "the voices were not heard at all";
    EXPECT_LT(device_->peakMixed(), std::pow(10.0f, -1.0f / 20.0f));
}

TEST_F(AudioDeviceTest, SourcesPlayThroughTheDeviceAndStopWithTheirObject) {
    const AudioClipRef clip = tone(5.0);
    int ticketsSeen = 0;
    {
        Scene scene("Sound");
        auto& source = scene.createObject("Music").addComponent<AudioSource>();
        source.clip = clip;
        source.play();
        EXPECT_TRUE(source.isPlaying());
        ticketsSeen = source.playCount();
    }
    EXPECT_EQ(ticketsSeen, 1);
    // The source went with its scene and stopped its sound: all channels are free again.
    std::vector<int> tickets;
    for (int i = 0; i < 64; ++i)
        if (int t = device_->play(clip, false, 1.0f); t >= 0) tickets.push_back(t);
    EXPECT_EQ(tickets.size(), 24u);
    for (int t : tickets) device_->stop(t);
}

// Opened beside the first frame: what plays meanwhile is heard once the device is open.
TEST(AudioDeviceInBackground, PlaysFromBeforeTheDeviceOpenedAreHeard) {
    AudioDevice::close();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioDevice::openInBackground();
    AudioDevice* device = AudioDevice::current();
    // Without threads the device opens at once, or fails to as the others find.
    if (!device && !Tasks::parallel()) GTEST_SKIP() << "SDL does not open even the dummy sound driver here";
    ASSERT_NE(device, nullptr) << "the device is there at once, opening or not";
    const long long before = device->framesMixed();
    const int held = device->play(tone(5.0), false, 1.0f);
    ASSERT_GE(held, 0);
    waitMs(400);
    if (!AudioDevice::current()) GTEST_SKIP() << "SDL does not open even the dummy sound driver here";
    EXPECT_GT(device->framesMixed(), before) << "nothing went through the mixer";
    EXPECT_GT(device->peakMixed(), 0.1f) << "the tone was not heard";
    EXPECT_TRUE(device->isPlaying(held));
    EXPECT_EQ(AudioDevice::open(), device) << "opening again gives the open device";
    AudioDevice::close();
}

#if GTEST_HAS_DEATH_TEST
// At the end of a run the sound is let go of without waiting for SDL's sound
// thread, which must then never reach the mixer that went: the process ends
// cleanly, with the thread still there and sounds still playing.
TEST(AudioDeviceInBackgroundDeathTest, LettingGoAtTheEndOfTheProcessEndsItCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            AudioDevice::openInBackground();
            if (AudioDevice* device = AudioDevice::current()) {
                for (int i = 0; i < 8; ++i) device->play(tone(5.0, 300 + 50 * i), true, 1.0f);
                waitMs(100);
            }
            AudioDevice::closeForExit();
            // Some buffers' time for the thread to call again, as it may before the process ends.
            waitMs(100);
            if (AudioDevice::current()) std::exit(3);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
#endif

TEST_F(AudioDeviceTest, WhileTheGateSaysNoAnEffectNeverReachesTheDeviceAndTheMusicStillDoes) {
    struct GateOpenAgain {
        ~GateOpenAgain() { AudioSource::setEffectsGate(nullptr); }
    } openAgain;
    // The voices a play takes, seen as the ones left for others.
    auto freeVoices = [&] {
        const AudioClipRef clip = tone(1.0);
        std::vector<int> tickets;
        for (int t = device_->play(clip, false, 0.0f); t >= 0; t = device_->play(clip, false, 0.0f)) tickets.push_back(t);
        for (int t : tickets) device_->stop(t);
        return int(tickets.size());
    };
    const int idle = freeVoices();
    ASSERT_GT(idle, 0);
    bool effectsOn = false;
    AudioSource::setEffectsGate([&] { return effectsOn; });
    Scene scene("Sound");
    auto& effect = scene.createObject("Land").addComponent<AudioSource>();
    effect.clip = tone(5.0);
    auto& music = scene.createObject("BGM").addComponent<AudioSource>();
    music.clip = tone(5.0, 220);
    music.kind = AudioSource::Kind::Music;

    effect.play();
    EXPECT_EQ(freeVoices(), idle) << "an effect took a voice with effects off";
    EXPECT_FALSE(effect.isPlaying());
    EXPECT_EQ(effect.playCount(), 0);

    music.play();
    EXPECT_EQ(freeVoices(), idle - 1) << "the music went silent with the effects";
    EXPECT_TRUE(music.isPlaying());

    // The gate is asked at each play: switched back on, the next effect sounds.
    effectsOn = true;
    effect.play();
    EXPECT_EQ(freeVoices(), idle - 2);
    EXPECT_TRUE(effect.isPlaying());
    EXPECT_EQ(effect.playCount(), 1);
}

TEST(AudioDeviceMissing, NoDeviceMeansSilenceAndOneWarning) {
    AudioDevice::close();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string err;
    {
        test::LogCapture log;
        EXPECT_EQ(AudioDevice::open(), nullptr);
        EXPECT_EQ(AudioDevice::open(), nullptr);
        err = log.err();
    }
    EXPECT_EQ(err.find("no sound"), err.rfind("no sound")) << err;
    EXPECT_NE(err.find("no sound"), std::string::npos) << err;
    EXPECT_EQ(AudioDevice::current(), nullptr);
    // Sources still count their plays, silently.
    Scene scene("Silent");
    auto& source = scene.createObject("Click").addComponent<AudioSource>();
    source.clip = tone(0.1);
    source.play();
    EXPECT_EQ(source.playCount(), 1);
    EXPECT_TRUE(source.isPlaying());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(AudioDeviceMissingInBackground, ADeviceThatDoesNotOpenWarnsOnceAndGoesSilent) {
    AudioDevice::close();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string err;
    {
        test::LogCapture log;
        AudioDevice::openInBackground();
        for (int i = 0; i < 200 && AudioDevice::current(); ++i) waitMs(5);
        EXPECT_EQ(AudioDevice::current(), nullptr) << "a device that failed to open is still current";
        EXPECT_EQ(AudioDevice::current(), nullptr);
        err = log.err();
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Warned once a run: in a run of its own this test sees the warning, after another failure none.
    EXPECT_EQ(err.find("no sound"), err.rfind("no sound")) << err;
}

}  // namespace
}  // namespace engine
