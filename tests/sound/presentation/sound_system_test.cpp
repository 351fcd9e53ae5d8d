/*
 * Starts SoundSystem on the null device and checks that a second start keeps the same mixer, that
 * Sfx plays through it, and that stop disconnects both.
 */
#include "src/sound/presentation/sound_system.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/audio/null_audio_device.h"
#include "src/sound/sfx.h"

namespace eld {
namespace {

class FixedVolumes final : public VolumeStore {
public:
    double get(std::string_view, double fallback) override { return fallback; }
    void set(std::string_view, double) override {}
};

TEST(SoundSystem, ConnectsSfxToTheMixerAndWithoutADeviceToTheNullOne) {
    FixedVolumes volumes;
    Sfx::set_volume_store(&volumes);
    setenv("ELD_AUDIO", "null", 1);
    ASSERT_TRUE(SoundSystem::start());
    unsetenv("ELD_AUDIO");
    engine::AudioMixer* mixer = SoundSystem::mixer();
    ASSERT_NE(mixer, nullptr);
    EXPECT_TRUE(mixer->is_null());
    EXPECT_TRUE(SoundSystem::start());
    EXPECT_EQ(SoundSystem::mixer(), mixer);

    // Music waits for end_frame(), so the log is read after that call.
    Sfx::music("menu");
    Sfx::end_frame();
    auto& null = static_cast<engine::NullAudioDevice&>(mixer->device());
    ASSERT_EQ(null.log().size(), 1u);
    EXPECT_TRUE(null.log()[0].loop);
    // One player per effect voice plus the music player.
    EXPECT_EQ(mixer->player_count(), Sfx::VOICES + 1);

    SoundSystem::stop();
    EXPECT_EQ(SoundSystem::mixer(), nullptr);
    EXPECT_EQ(Sfx::voice_player(0), -1);
    // volumes is a local, so Sfx must let go of the pointer before it dies.
    Sfx::set_volume_store(nullptr);
}

}  // namespace
}  // namespace eld
