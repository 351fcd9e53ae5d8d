/*
 * Drives the static Sfx interface against a real mixer on a null device and reads the device's log
 * of starts to see what played, on which voice and at what pitch, gain and loop setting. The
 * fixture replaces the state that Sfx shares across tests (output, volume store, clock, content
 * root) and resets it afterwards. Most tests call open() first, because nothing sounds in the
 * frame in which the players are made. From then on effects reach the log at once, while music
 * waits for end_frame(). Sounds are mostly told apart by their length.
 */
#include "src/sound/sfx.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <map>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/null_audio_device.h"
#include "engine/core/clock.h"
#include "engine/core/content_overlay.h"
#include "engine/core/content_problems.h"
#include "engine/core/random.h"
#include "src/progression/progress.h"
#include "src/sound/presentation/mixer_audio_out.h"
#include "src/sound/synth.h"
#include "src/towers/tower_data.h"
#include "tests/test_dir.h"

namespace eld {
namespace {

// Leaves the own-clip fields at their defaults, so the sound follows from id, kind, shot and tier
// until a test sets a clip.
TowerSoundInfo info(std::string_view id, int kind, int shot, int tier) {
    TowerSoundInfo t;
    t.id = id;
    t.kind = kind;
    t.shot = shot;
    t.tier = tier;
    return t;
}

// Time in seconds as Sfx sees it. It stands still unless a test adds to it, so sounds requested
// without a step in between count as simultaneous.
double fake_now = 100.0;
double fake_clock() { return fake_now; }

// Keeps volumes in memory, with the map public so that tests can see the exact keys written. A
// missing key returns the caller's fallback, which lets the default volumes show through.
class TestVolumes final : public VolumeStore {
public:
    double get(std::string_view key, double fallback) override {
        auto it = values.find(std::string(key));
        return it == values.end() ? fallback : it->second;
    }
    void set(std::string_view key, double value) override { values[std::string(key)] = value; }
    std::map<std::string, double> values;
};

// Sfx on the engine mixer with the null device, content in a temporary folder, a hand-set clock.
class SfxTest : public ::testing::Test {
protected:
    SfxTest() : _old_root(engine::content().installed_root()) {
        auto device = std::make_unique<engine::NullAudioDevice>();
        // Taken before the device is moved into the mixer, which owns it from then on; the pointer
        // is good for as long as the mixer lives.
        null = device.get();
        mixer = std::make_unique<engine::AudioMixer>(std::move(device));
        out = std::make_unique<MixerAudioOut>(*mixer);
        engine::content().set_installed_root(dir.path());
        engine::look_random().seed(3);
        engine::ContentProblems::clear();
        fake_now = 100.0;
        Sfx::set_clock(&fake_clock);
        Sfx::set_volume_store(&volumes);
        // Connected last, when the clock, the volume store and the content root are already the
        // test's own.
        Sfx::connect(out.get());
    }
    // Sfx was given plain pointers to out and volumes. They are cleared in the body because the
    // members are destroyed right after it, and Sfx outlives each fixture.
    ~SfxTest() override {
        Sfx::connect(nullptr);
        Sfx::set_volume_store(nullptr);
        Sfx::set_clock(nullptr);
        engine::content().set_installed_root(_old_root);
    }
    // Makes the players and lets a frame end, so sounds play from here on.
    void open() {
        // The click is swallowed, since it arrives in the frame that makes the players. Clearing
        // the log lets tests count and index starts from zero.
        Sfx::ui("click");
        Sfx::end_frame();
        null->clear_log();
    }
    // Needs at least one logged start, as back() on an empty log is undefined.
    const engine::NullAudioDevice::Start& last() const { return null->log().back(); }
    double seconds_of(const engine::NullAudioDevice::Start& s) const {
        // Divides by the fixed Sfx rate, so the result is in real seconds just for buffers
        // recorded at that rate.
        return static_cast<double>(null->buffer_frames(s.buffer)) / Sfx::SAMPLE_RATE;
    }
    // The path is relative to the temporary content root. The tone itself does not matter, because
    // tests recognise the file by its duration.
    void add_wav(const std::string& path, double seconds) {
        std::vector<double> b;
        Synth::add_tone(b, 0, seconds, 500, 500, 0.5);
        dir.write(path, SynthSound{Synth::to_pcm(b), false}.wav_bytes());
    }
    // An Ogg Vorbis file of a tone, encoded with libsndfile.
    void add_ogg(const std::string& path, double seconds) {
        std::vector<double> b;
        Synth::add_tone(b, 0, seconds, 500, 500, 0.5);
        const std::vector<int16_t> pcm = Synth::to_pcm(b);
        // Makes the folders on the way to the file, which sf_open() would not do; the empty file
        // is then overwritten.
        dir.write(path, "");
        SF_INFO info{};
        info.channels = 1;
        info.samplerate = Sfx::SAMPLE_RATE;
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        SNDFILE* f = sf_open(dir.file(path).c_str(), SFM_WRITE, &info);
        // A failed ASSERT returns from this helper and not from the calling test, and it needs a
        // function that returns void.
        ASSERT_NE(f, nullptr);
        // With one channel a frame is a single sample, so the sample count can be passed as the
        // frame count.
        sf_writef_short(f, pcm.data(), static_cast<sf_count_t>(pcm.size()));
        sf_close(f);
    }
    // The linear gain expected in the log: bus gain times the sound's own decibels. With a bus
    // gain of 0.8 and -3 dB that is 0.8 * 0.708, about 0.566.
    float sfx_gain(double gain_db) const {
        return mixer->bus_gain("SFX") * engine::AudioMixer::db_to_linear(static_cast<float>(gain_db));
    }

    test::TempDir dir;
    TestVolumes volumes;
    engine::NullAudioDevice* null = nullptr;
    std::unique_ptr<engine::AudioMixer> mixer;
    // Declared after the mixer it is built on, so it is destroyed before it.
    std::unique_ptr<MixerAudioOut> out;

private:
    std::string _old_root;
};

TEST_F(SfxTest, NothingPlaysWithoutOutputNorInTheFramePlayersAreMade) {
    Sfx::connect(nullptr);
    Sfx::fx("explode");
    Sfx::music("menu");
    EXPECT_EQ(Sfx::voice_player(0), -1);
    Sfx::connect(out.get());
    // The first request with an output makes all the players but is itself lost; the log stays
    // empty until a frame has ended.
    Sfx::fx("explode");
    EXPECT_EQ(mixer->player_count(), Sfx::VOICES + 1);
    EXPECT_TRUE(null->log().empty());
    Sfx::end_frame();
    // A full second rules out the minimum gap between equal sounds as a reason for dropping the
    // next request.
    fake_now += 1.0;
    Sfx::fx("explode");
    EXPECT_EQ(null->log().size(), 1u);
}

// An output that has no players to give.
class NoPlayers final : public AudioOut {
public:
    void set_bus(std::string_view, double, bool) override {}
    // Successive calls return 1, 2, 3 and then -1, so the failure comes when some players have
    // already been handed out.
    int create_player(std::string_view) override { return ++asked > 3 ? -1 : asked; }
    int make_sound(const std::vector<int16_t>&, int, bool) override { return 0; }
    int load_sound(std::string_view, std::string*) override { return -1; }
    void play(int, int, double, double, bool) override { ++played; }
    void stop(int) override {}
    int asked = 0;
    int played = 0;
};

TEST_F(SfxTest, AnOutputWithoutPlayersPlaysNothingAndIsNotAskedAgain) {
    NoPlayers none;
    Sfx::connect(&none);
    Sfx::fx("explode");
    Sfx::end_frame();
    // Taken after the failed attempt; an unchanged count at the end shows that neither effects,
    // music nor a new frame tries again.
    const int asked = none.asked;
    Sfx::fx("coin");
    Sfx::music("menu");
    Sfx::end_frame();
    EXPECT_EQ(none.asked, asked);
    EXPECT_EQ(none.played, 0);
    // No voice is reported even though the first three requests for a player succeeded.
    EXPECT_EQ(Sfx::voice_player(0), -1);
}

TEST_F(SfxTest, VoicesAreUsedInTurnAndTheFifteenthCutsTheOldest) {
    open();
    // Each path is different, so the minimum gap drops none of them although the clock stands
    // still. The last request, number VOICES + 1, wraps round to voice 0.
    for (int i = 0; i < Sfx::VOICES + 1; ++i) Sfx::play("fx/n" + std::to_string(i), "hit");
    ASSERT_EQ(null->log().size(), size_t(Sfx::VOICES + 1));
    for (int i = 0; i < Sfx::VOICES; ++i) EXPECT_EQ(null->log()[size_t(i)].voice, Sfx::voice_player(i));
    EXPECT_EQ(last().voice, Sfx::voice_player(0));
    EXPECT_NE(Sfx::music_player(), Sfx::voice_player(0));
    EXPECT_EQ(mixer->bus_send("SFX"), "Master");
}

TEST_F(SfxTest, SameSoundAtSamePitchKeepsAMinimumGap) {
    open();
    Sfx::fx("explode");
    // The steps in this test place the minimum gap above 0.03 s and at no more than 0.045 s.
    fake_now += 0.03;
    Sfx::fx("explode");
    EXPECT_EQ(null->log().size(), 1u);
    fake_now += 0.02;  // 0.05 after the first
    // Had the dropped request counted as a start, this one would come just 0.02 s after it and be
    // dropped too.
    Sfx::fx("explode");
    EXPECT_EQ(null->log().size(), 2u);
    // The dropped request did not move the mark: 0.045 after the second plays again.
    fake_now += 0.045;
    Sfx::fx("explode");
    EXPECT_EQ(null->log().size(), 3u);
    // Different pitches are different keys: two tower kinds shooting in the same instant.
    TowerSoundInfo archer = info("archer", 0, 0, 0);
    TowerSoundInfo frost = info("frost", 2, 0, 0);
    Sfx::tower(archer, "shoot");
    Sfx::tower(frost, "shoot");
    // Both towers use the arrow recipe, at pitch 0.85 for kind 0 and 0.92 for kind 2, so each is
    // heard once. The repeated frost shot is dropped: 3 + 2 = 5 starts.
    Sfx::tower(frost, "shoot");
    EXPECT_EQ(null->log().size(), 5u);
}

TEST_F(SfxTest, FallbackRecipesPitchWobbleAndGains) {
    open();
    struct Case {
        const char* path;
        const char* fallback;
        double seconds;
    };
    // The seconds are the lengths of the fallback recipes, as no files exist here. An unknown
    // recipe name gives a 0.05 s tone instead of silence.
    const Case cases[] = {
        {"ui/coin", "coin", 0.15}, {"traps/bear_trap", "trap", 0.08},       {"spells/frost_nova", "spell", 0.45},
        {"fx/wave", "wave", 0.5},  {"fx/whatever", "no_such_recipe", 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const size_t before = null->log().size();
        Sfx::play(c.path, c.fallback, 1.5, -3.0);
        ASSERT_EQ(null->log().size(), before + 1);
        EXPECT_NEAR(seconds_of(last()), c.seconds, 0.001);
        // The requested pitch wobbles by up to 4 percent either way: 1.5 may become anything from
        // 1.44 to 1.56.
        EXPECT_GE(last().pitch, 1.5f * 0.96f);
        EXPECT_LE(last().pitch, 1.5f * 1.04f);
        EXPECT_NEAR(last().gain, sfx_gain(-3.0), 1e-6);
    }
    // A missing file without a fallback is silent.
    Sfx::play("fx/nothing");
    EXPECT_EQ(null->log().size(), std::size(cases));
    // The same recipe is synthesized once.
    Sfx::ui("coin");
    // Entry 0 is the coin played at pitch 1.5. Pitch is applied when a sound starts, so both
    // requests can share one buffer.
    EXPECT_EQ(last().buffer, null->log()[0].buffer);
    EXPECT_NEAR(last().gain, sfx_gain(Sfx::UI_GAIN_DB), 1e-6);
}

TEST_F(SfxTest, AFileWinsPlaysAtPitchOneAndAMissIsRemembered) {
    add_wav("assets/audio/ui/coin.wav", 0.4);
    open();
    Sfx::play("ui/coin", "coin", 1.5);
    EXPECT_NEAR(seconds_of(last()), 0.4, 0.001);
    // The requested 1.5 is meant for the recipe and is not applied to a file; just the wobble
    // around 1 remains.
    EXPECT_GE(last().pitch, 0.96f);
    EXPECT_LE(last().pitch, 1.04f);
    // Added while running: found only after a restart.
    Sfx::fx("death");
    add_wav("assets/audio/fx/death.wav", 0.7);
    fake_now += 1.0;
    Sfx::fx("death");
    EXPECT_NEAR(seconds_of(last()), Synth::build("death").seconds(), 0.001);
}

TEST_F(SfxTest, DamagedFilesFallBackToTheirRecipeAndAreReported) {
    dir.write("assets/audio/ui/coin.ogg", "OggS but nothing after it");
    add_wav("assets/audio/fx/explode.wav", 0.4);
    // Thirty bytes end inside the header, which takes 44 bytes in a plain WAV file.
    std::string cut = dir.read("assets/audio/fx/explode.wav").substr(0, 30);
    dir.write("assets/audio/fx/explode.wav", cut);
    dir.write("assets/audio/fx/wave.mp3", std::string(3000, '\x5a'));
    open();
    Sfx::ui("coin");
    Sfx::fx("explode");
    Sfx::fx("wave");
    ASSERT_EQ(null->log().size(), 3u);
    // The recipe lengths show that the fallbacks played; the explode file, for one, would have
    // lasted 0.4 s instead of 0.45 s.
    EXPECT_NEAR(seconds_of(null->log()[0]), 0.15, 0.001);
    EXPECT_NEAR(seconds_of(null->log()[1]), 0.45, 0.001);
    EXPECT_NEAR(seconds_of(null->log()[2]), 0.5, 0.001);
    EXPECT_EQ(engine::ContentProblems::all().size(), 3u);
    // Reported once: the failed lookup is cached.
    fake_now += 1.0;
    Sfx::ui("coin");
    EXPECT_EQ(engine::ContentProblems::all().size(), 3u);
}

TEST_F(SfxTest, VolumesAreStoredClampedAndSetTheBuses) {
    EXPECT_DOUBLE_EQ(Sfx::volume("music"), 0.5);
    EXPECT_DOUBLE_EQ(Sfx::volume("sfx"), 0.8);
    EXPECT_DOUBLE_EQ(Sfx::volume("voice"), 0.8);
    open();
    // Volumes are linear and the bus is set to 20 * log10(volume): 0.5 gives -6.0206 dB and 0.8
    // gives -1.9382 dB.
    EXPECT_NEAR(mixer->bus_volume_db("Music"), -6.0206, 1e-3);
    EXPECT_NEAR(mixer->bus_volume_db("SFX"), -1.9382, 1e-3);
    EXPECT_TRUE(mixer->has_bus("Voice"));
    Sfx::set_volume("sfx", 0.0);
    EXPECT_TRUE(mixer->bus_mute("SFX"));
    EXPECT_EQ(volumes.values["vol_sfx"], 0.0);
    // Not zero, but about -61 dB: volumes this small mute the bus as zero does, which has no
    // finite decibel value.
    Sfx::set_volume("sfx", 0.0009);
    EXPECT_TRUE(mixer->bus_mute("SFX"));
    Sfx::set_volume("sfx", 0.5);
    EXPECT_FALSE(mixer->bus_mute("SFX"));
    EXPECT_NEAR(mixer->bus_volume_db("SFX"), -6.02, 0.01);
    // Clamped to 1, which is 0 dB. The -1 below is clamped to 0 and so mutes its bus.
    Sfx::set_volume("music", 7.0);
    EXPECT_DOUBLE_EQ(Sfx::volume("music"), 1.0);
    EXPECT_NEAR(mixer->bus_volume_db("Music"), 0.0, 1e-9);
    Sfx::set_volume("voice", -1.0);
    EXPECT_TRUE(mixer->bus_mute("Voice"));
    // A name that is none of the three volumes is ignored, and nothing is stored for it.
    Sfx::set_volume("loudness", 0.3);
    EXPECT_EQ(volumes.values.count("vol_loudness"), 0u);
    // Sounds on a muted bus still take their voice, silently.
    Sfx::set_volume("sfx", 0.0);
    Sfx::fx("coin");
    EXPECT_EQ(last().gain, 0.0f);
}

TEST_F(SfxTest, VolumesLiveInTheSettingsOfTheProgressStoreByDefault) {
    Progress::reset_for_tests();
    // Without a store of its own, Sfx reads and writes the "settings" section of Progress.
    Sfx::set_volume_store(nullptr);
    EXPECT_DOUBLE_EQ(Sfx::volume("music"), 0.5);
    Sfx::set_volume("music", 0.3);
    EXPECT_DOUBLE_EQ(Progress::get_real("settings", "vol_music", -1.0), 0.3);
    Progress::set_value("settings", "vol_sfx", 0.25);
    EXPECT_DOUBLE_EQ(Sfx::volume("sfx"), 0.25);
    // A stored value that is not a number counts as missing and gives the default of 0.8.
    Progress::set_value("settings", "vol_voice", "loud");
    EXPECT_DOUBLE_EQ(Sfx::volume("voice"), 0.8);
    // Written past set_volume() and its clamp, so the range has to be enforced on reading as well.
    Progress::set_value("settings", "vol_sfx", 3.5);
    EXPECT_DOUBLE_EQ(Sfx::volume("sfx"), 1.0);
}

TEST_F(SfxTest, MusicStartsAtFrameEndLoopsAndIsNotRestarted) {
    open();
    Sfx::music("meadow");
    EXPECT_TRUE(null->log().empty());
    Sfx::end_frame();
    ASSERT_EQ(null->log().size(), 1u);
    EXPECT_EQ(last().voice, Sfx::music_player());
    EXPECT_TRUE(last().loop);
    EXPECT_NEAR(seconds_of(last()), 10.0, 0.001);
    // Music has a fixed -8 dB on top of its bus. At the default volume of 0.5 that makes 0.5 *
    // 0.398, about 0.2.
    EXPECT_NEAR(last().gain, mixer->bus_gain("Music") * engine::AudioMixer::db_to_linear(-8.0f), 1e-6);
    EXPECT_EQ(Sfx::music_playing(), "meadow");
    Sfx::music("meadow");
    Sfx::end_frame();
    EXPECT_EQ(null->log().size(), 1u);
    Sfx::stop_music();
    EXPECT_FALSE(mixer->is_playing(Sfx::music_player()));
    EXPECT_EQ(Sfx::music_playing(), "");
    // Stopping cleared the current name, so the same piece counts as new and starts again.
    Sfx::music("meadow");
    Sfx::end_frame();
    EXPECT_EQ(null->log().size(), 2u);
    EXPECT_EQ(null->log()[1].buffer, null->log()[0].buffer);  // synthesized once
    Sfx::music("boss");
    Sfx::end_frame();
    EXPECT_NEAR(seconds_of(last()), 6.4, 0.001);
}

TEST_F(SfxTest, MusicFilesOggIsLoopedWavKeepsItsOwnSetting) {
    add_wav("assets/audio/music/forest.wav", 1.0);
    add_ogg("assets/audio/music/snow.ogg", 1.5);
    open();
    Sfx::music("forest");
    Sfx::end_frame();
    EXPECT_NEAR(seconds_of(last()), 1.0, 0.001);
    // add_wav() writes a sound whose loop flag is false, and music respects that. The Ogg file
    // below carries no such setting and is looped.
    EXPECT_FALSE(last().loop);
    Sfx::music("snow");
    Sfx::end_frame();
    EXPECT_NEAR(seconds_of(last()), 1.5, 0.05);
    EXPECT_TRUE(last().loop);
}

TEST_F(SfxTest, AFileWithTheWrongExtensionPlaysByItsContent) {
    add_wav("assets/audio/fx/coin.mp3", 0.4);
    add_ogg("assets/audio/fx/death.wav", 0.6);
    open();
    Sfx::fx("coin");
    EXPECT_NEAR(seconds_of(last()), 0.4, 0.001);
    Sfx::fx("death");
    EXPECT_NEAR(seconds_of(last()), 0.6, 0.05);
    // A misleading extension is not treated as a damaged file, so nothing is reported.
    EXPECT_TRUE(engine::ContentProblems::all().empty());
}

TEST_F(SfxTest, TowerSoundsByShotKindPitchByKindAndOwnClips) {
    open();
    struct Case {
        TowerSoundInfo tower;
        const char* what;
        const char* recipe;
        double gain_db;
        double pitch;
    };
    // The shot picks the recipe for "shoot"; other events use the recipe of their own name. Shots
    // play at -7 dB, hits at -9 dB, the rest at 0 dB. Pitch is 0.85 + 0.035 * kind, times 0.92 for
    // the tiers above 0 listed here: light, kind 9 and tier 2, gets (0.85 + 0.315) * 0.92 = 1.165
    // * 0.92.
    const Case cases[] = {
        {info("archer", 0, 0, 0), "shoot", "arrow", -7, 0.85},
        {info("cannon", 1, 1, 0), "shoot", "cannon", -7, 0.885},
        {info("lightning", 4, 4, 0), "shoot", "zap", -7, 0.99},
        {info("wind", 8, 6, 0), "shoot", "gust", -7, 1.13},
        {info("steam", 2, 2, 1), "shoot", "orb", -7, 0.92 * 0.92},
        {info("light", 9, 5, 2), "upgrade", "upgrade", 0, 1.165 * 0.92},
        {info("catapult", 6, 3, 0), "build", "build", 0, 1.06},
        {info("frost", 2, 2, 0), "special", "special", 0, 0.92},
        {info("fire", 3, 3, 0), "hit", "hit", -9, 0.955},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tower.id) + " " + c.what);
        // A value no case expects, so a gain that was never written fails the comparison.
        double gain = 99;
        EXPECT_EQ(Sfx::tower_fallback(c.tower, c.what, &gain), c.recipe);
        EXPECT_EQ(gain, c.gain_db);
        EXPECT_NEAR(Sfx::tower_pitch(c.tower), c.pitch, 1e-9);
        const size_t before = null->log().size();
        Sfx::tower(c.tower, c.what);
        ASSERT_EQ(null->log().size(), before + 1);
        EXPECT_NEAR(seconds_of(last()), Synth::build(c.recipe).seconds(), 0.001);
        EXPECT_NEAR(last().pitch, c.pitch, 0.041 * c.pitch);
        EXPECT_NEAR(last().gain, sfx_gain(c.gain_db), 1e-6);
    }
    // The same recipe sound of the same tower within the minimum gap is dropped; another kind's plays.
    const size_t played = null->log().size();
    Sfx::tower(info("archer", 0, 0, 0), "shoot");
    EXPECT_EQ(null->log().size(), played);
    // Also an arrow, but kind 1 raises the pitch from 0.85 to 0.885, which makes it a different
    // sound for the gap.
    Sfx::tower(info("ballista", 1, 0, 0), "shoot");
    EXPECT_EQ(null->log().size(), played + 1);
    // A file under towers/<id>/<what> wins over the recipe.
    add_wav("assets/audio/towers/poison/shoot.wav", 0.3);
    Sfx::tower(info("poison", 5, 0, 0), "shoot");
    EXPECT_NEAR(seconds_of(last()), 0.3, 0.001);
    // The definition's own clip: at once, pitch 1, 0 dB, no gap.
    add_wav("assets/audio/clips/boom.wav", 0.6);
    TowerSoundInfo own = info("cannon", 1, 1, 0);
    own.sound_shoot = "assets/audio/clips/boom.wav";
    Sfx::tower(own, "shoot");
    Sfx::tower(own, "shoot");
    const auto& log = null->log();
    ASSERT_GE(log.size(), 2u);
    // Two starts of the clip at one clock time show that the minimum gap does not apply to it.
    for (size_t i = log.size() - 2; i < log.size(); ++i) {
        EXPECT_NEAR(seconds_of(log[i]), 0.6, 0.001);
        EXPECT_FLOAT_EQ(log[i].pitch, 1.0f);
        EXPECT_NEAR(log[i].gain, sfx_gain(0.0), 1e-6);
    }
    // A clip that is not there falls back to the recipe.
    own.sound_shoot = "assets/audio/clips/missing.wav";
    // The table has already played the cannon recipe at this pitch and clock time, so without the
    // step the minimum gap would drop the request.
    fake_now += 1.0;
    Sfx::tower(own, "shoot");
    EXPECT_NEAR(seconds_of(last()), Synth::build("cannon").seconds(), 0.001);
}

TEST_F(SfxTest, TowerDefinitionsGiveTheirKindShotTierAndClips) {
    open();
    TowerData data;
    data.id = "frost_fire";
    data.kind = TowerData::FIRE;
    data.shot = TowerData::BEAM;
    data.tier = TowerData::FUSION;
    Sfx::tower(data, "shoot");
    ASSERT_EQ(null->log().size(), 1u);
    EXPECT_NEAR(seconds_of(last()), Synth::build("beam").seconds(), 0.001);
    // FIRE counts as kind 3 and FUSION as a raised tier: 0.955 * 0.92, about 0.879, give or take
    // the wobble.
    EXPECT_NEAR(last().pitch, (0.85 + 0.035 * 3) * 0.92, 0.041);
    add_wav("assets/audio/clips/sizzle.wav", 0.25);
    data.sound_hit = "assets/audio/clips/sizzle.wav";
    Sfx::tower(data, "hit");
    EXPECT_NEAR(seconds_of(last()), 0.25, 0.001);
    EXPECT_FLOAT_EQ(last().pitch, 1.0f);
}

TEST_F(SfxTest, PlaysWhileTheGameIsPaused) {
    open();
    engine::game_clock().set_paused(true);
    Sfx::fx("victory");
    // The game clock is shared by the whole process, so it is released before anything is checked.
    engine::game_clock().set_paused(false);
    EXPECT_EQ(null->log().size(), 1u);
}

}  // namespace
}  // namespace eld
