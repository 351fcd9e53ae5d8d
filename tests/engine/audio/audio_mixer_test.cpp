/*
 * Tests the mixer's buses, players and gains against a null device that logs what it is told to
 * start and moves time only when asked. Bus volumes multiply along the chain up to Master, then
 * with the player's own volume, and the result is read from the device's voices. The last tests
 * choose the device through the environment and run the real OpenAL path without a sound card.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>

#include "engine/audio/null_audio_device.h"
#include "engine/audio/openal_device.h"
#include "engine/core/clock.h"
#include "tests/test_dir.h"

namespace eld::engine {
namespace {

// The samples are a constant level, since these tests look only at length and looping. Rate and
// channels stay at the defaults of PcmSound.
PcmSound tone(int frames, bool loop = false) {
    PcmSound s;
    s.samples.assign(static_cast<size_t>(frames), 1000);
    s.loop = loop;
    return s;
}

// The mixer owns the device; null is a plain pointer to it for looking at the log and voices,
// valid as long as mixer lives.
class AudioMixerTest : public ::testing::Test {
protected:
    AudioMixerTest() {
        auto device = std::make_unique<NullAudioDevice>();
        // Has to be taken before the move, which leaves device empty.
        null = device.get();
        mixer = std::make_unique<AudioMixer>(std::move(device));
    }
    NullAudioDevice* null = nullptr;
    std::unique_ptr<AudioMixer> mixer;
};

TEST_F(AudioMixerTest, BusesAreMadeAtFirstUseAndSendToMaster) {
    EXPECT_TRUE(mixer->has_bus("Master"));
    EXPECT_FALSE(mixer->has_bus("SFX"));
    // Merely asking for the gain creates the bus, as the next line shows.
    EXPECT_FLOAT_EQ(mixer->bus_gain("SFX"), 1.0f);
    EXPECT_TRUE(mixer->has_bus("SFX"));
    EXPECT_EQ(mixer->bus_send("SFX"), "Master");
    EXPECT_EQ(mixer->bus_send("Master"), "");
}

TEST_F(AudioMixerTest, BusGainFollowsDecibelsAlongTheChainAndMutes) {
    mixer->set_bus_volume_db("Music", 20.0f * std::log10(0.5f));
    EXPECT_NEAR(mixer->bus_gain("Music"), 0.5f, 1e-5);
    mixer->set_bus_volume_db("Master", -20.0f);
    // -20 dB is a factor of 0.1, so Music drops from 0.5 to 0.05 and SFX, with no volume of its
    // own, to 0.1.
    EXPECT_NEAR(mixer->bus_gain("Music"), 0.05f, 1e-5);
    EXPECT_NEAR(mixer->bus_gain("SFX"), 0.1f, 1e-5);
    mixer->set_bus_mute("Music", true);
    EXPECT_EQ(mixer->bus_gain("Music"), 0.0f);
    EXPECT_NEAR(mixer->bus_gain("SFX"), 0.1f, 1e-5);
    mixer->set_bus_mute("Master", true);
    EXPECT_EQ(mixer->bus_gain("SFX"), 0.0f);
}

TEST_F(AudioMixerTest, PlayerGainIsBusTimesOwnAndFollowsBusChanges) {
    const int sound = mixer->add_sound(tone(100));
    const int player = mixer->create_player("SFX");
    mixer->set_bus_volume_db("SFX", -6.0f);
    ASSERT_TRUE(mixer->play(player, sound, 1.25f, -6.0f));
    ASSERT_EQ(null->log().size(), 1u);
    // Decibels add where factors multiply: -6 on the bus and -6 on the player make -12 dB, a gain
    // of about 0.25.
    EXPECT_NEAR(null->log()[0].gain, AudioMixer::db_to_linear(-12.0f), 1e-6);
    EXPECT_FLOAT_EQ(null->log()[0].pitch, 1.25f);
    // A volume change reaches a sound that is already playing.
    mixer->set_bus_mute("SFX", true);
    EXPECT_EQ(null->voice(0)->gain, 0.0f);
    mixer->set_bus_mute("SFX", false);
    mixer->set_bus_volume_db("SFX", 0.0f);
    // With the bus back at 0 dB only the player's own -6 dB is left, so the mixer must have
    // remembered it through the mute.
    EXPECT_NEAR(null->voice(0)->gain, AudioMixer::db_to_linear(-6.0f), 1e-6);
}

TEST_F(AudioMixerTest, PlayCutsThePlayersSoundAndLoopsWhenAsked) {
    const int a = mixer->add_sound(tone(100));
    const int b = mixer->add_sound(tone(200, true));
    const int p = mixer->create_player("SFX");
    ASSERT_TRUE(mixer->play(p, a, 1.0f, 0.0f));
    EXPECT_TRUE(mixer->is_playing(p));
    ASSERT_TRUE(mixer->play(p, b, 1.0f, 0.0f));
    EXPECT_EQ(mixer->player_sound(p), b);
    EXPECT_TRUE(null->voice(0)->loop);  // the sound loops by itself
    ASSERT_TRUE(mixer->play(p, a, 1.0f, 0.0f, true));
    EXPECT_TRUE(null->voice(0)->loop);  // forced
    // Forced looping belongs to one play call and must not stick to the player or to the sound.
    ASSERT_TRUE(mixer->play(p, a, 1.0f, 0.0f));
    EXPECT_FALSE(null->voice(0)->loop);
    // One entry for each of the four plays, though all of them used voice 0.
    EXPECT_EQ(null->log().size(), 4u);
    mixer->stop(p);
    EXPECT_FALSE(mixer->is_playing(p));
}

TEST_F(AudioMixerTest, TheNullDeviceEndsSoundsByLengthAndPitchUnlessTheyLoop) {
    const int half_second = mixer->add_sound(tone(11025));
    const int looped = mixer->add_sound(tone(11025, true));
    const int a = mixer->create_player("SFX"), b = mixer->create_player("SFX"), c = mixer->create_player("Music");
    mixer->play(a, half_second, 1.0f, 0.0f);
    mixer->play(b, half_second, 2.0f, 0.0f);
    mixer->play(c, looped, 1.0f, 0.0f);
    // 11025 frames last 0.5 s. At 0.3 s the normal one still plays; at 0.6 s in total only the
    // looped one is left.
    null->advance(0.3);
    EXPECT_TRUE(mixer->is_playing(a));
    EXPECT_FALSE(mixer->is_playing(b));  // twice as fast: over after 0.25 s
    null->advance(0.3);
    EXPECT_FALSE(mixer->is_playing(a));
    EXPECT_TRUE(mixer->is_playing(c));
    EXPECT_NEAR(mixer->sound_seconds(half_second), 0.5, 1e-9);
}

TEST_F(AudioMixerTest, UnknownPlayersSoundsAndBadNumbersChangeNothing) {
    const int s = mixer->add_sound(tone(10));
    const int p = mixer->create_player("SFX");
    // p and s are the only ids handed out so far, so the next number up is unknown. Refused plays
    // must not reach the device log either.
    EXPECT_FALSE(mixer->play(p + 1, s, 1.0f, 0.0f));
    EXPECT_FALSE(mixer->play(p, s + 1, 1.0f, 0.0f));
    EXPECT_FALSE(mixer->play(-1, s, 1.0f, 0.0f));
    EXPECT_TRUE(null->log().empty());
    EXPECT_EQ(mixer->add_sound(PcmSound{}), -1);
    // The play still goes ahead, with pitch and gain replaced by the neutral 1.0.
    ASSERT_TRUE(mixer->play(p, s, NAN, INFINITY));
    EXPECT_FLOAT_EQ(null->log()[0].pitch, 1.0f);
    EXPECT_FLOAT_EQ(null->log()[0].gain, 1.0f);
    mixer->stop(7);
    EXPECT_FALSE(mixer->is_playing(7));
}

TEST_F(AudioMixerTest, PlaysWhileTheGameIsPaused) {
    game_clock().set_paused(true);
    const int p = mixer->create_player("SFX");
    EXPECT_TRUE(mixer->play(p, mixer->add_sound(tone(10)), 1.0f, 0.0f));
    EXPECT_TRUE(mixer->is_playing(p));
    // The game clock is shared by the whole process; left paused, it would disturb tests that run
    // later.
    game_clock().set_paused(false);
}

TEST(AudioMixerOpen, FallsBackToTheNullDeviceSilently) {
    setenv("ELD_AUDIO", "null", 1);
    std::unique_ptr<AudioMixer> mixer = AudioMixer::open();
    unsetenv("ELD_AUDIO");
    ASSERT_TRUE(mixer);
    EXPECT_TRUE(mixer->is_null());
    EXPECT_GE(mixer->create_player("SFX"), 0);
    // No device given at all: the null one as well.
    EXPECT_TRUE(AudioMixer(nullptr).is_null());
}

// OpenAL Soft's wave-file writer stands in for a sound card, so the OpenAL path runs on machines
// without one (CI) and nothing is heard.
TEST(OpenAlDevice, BuffersVoicesAndLoopsThroughOpenAl) {
    test::TempDir dir;
    dir.write("alsoft.conf", "[general]\ndrivers = wave\n[wave]\nfile = " + dir.file("out.wav") + "\n");
    // Set before the device is opened, so that OpenAL Soft finds this configuration, and cleared
    // right after so later tests do not inherit it.
    setenv("ALSOFT_CONF", dir.file("alsoft.conf").c_str(), 1);
    std::string problem;
    std::unique_ptr<OpenAlDevice> device = OpenAlDevice::open(&problem);
    unsetenv("ALSOFT_CONF");
    // A machine where OpenAL cannot open a device skips the test instead of failing it.
    if (!device) GTEST_SKIP() << "OpenAL opened no device: " << problem;
    EXPECT_FALSE(device->is_null());
    PcmSound s = tone(2205, true);
    s.loop_start = 100;
    s.loop_end = 2000;
    const int looped = device->upload(s);
    const int plain = device->upload(tone(2205));
    const int voice = device->make_voice();
    ASSERT_GE(looped, 0);
    ASSERT_GE(plain, 0);
    ASSERT_GE(voice, 0);
    device->start(voice, looped, 1.5f, 0.5f, true);
    EXPECT_TRUE(device->is_playing(voice));
    // Starts on a voice that is still looping, so the device has to replace the running sound with
    // the plain one.
    device->start(voice, plain, 1.0f, 2.0f, false);
    EXPECT_TRUE(device->is_playing(voice));
    device->set_gain(voice, 0.0f);
    device->stop(voice);
    EXPECT_FALSE(device->is_playing(voice));
    EXPECT_EQ(device->upload(PcmSound{}), -1);
    // An unknown sound number leaves the voice silent, and asking about an unknown voice simply
    // answers no.
    device->start(voice, 99, 1.0f, 1.0f, false);
    EXPECT_FALSE(device->is_playing(voice));
    EXPECT_FALSE(device->is_playing(99));
}

}  // namespace
}  // namespace eld::engine
