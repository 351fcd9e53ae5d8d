/*
 * Checks how settings travel between the Progress store, the Settings getters and the device. Each
 * test starts on an empty user directory with a recording device attached, changes values through
 * Settings, and then looks at the getters, the recorded requests or the store itself. Values out
 * of range are brought into range on reading, and volumes already on writing.
 */
#include "src/progression/settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/user_files.h"
#include "src/progression/progress.h"
#include "src/progression/settings_target.h"
#include "tests/test_dir.h"

namespace eld {
namespace {

// Records what the settings asked of the device.
class RecordingTarget : public SettingsTarget {
public:
    std::vector<int> fps_caps;
    std::vector<double> scales;
    std::vector<int> vibrations;
    void set_frame_rate_cap(int fps) override { fps_caps.push_back(fps); }
    void set_render_scale(double scale) override { scales.push_back(scale); }
    void vibrate(int ms) override { vibrations.push_back(ms); }
};

class SettingsTest : public ::testing::Test {
protected:
    test::TempDir user;
    RecordingTarget target;
    // The root comes first, as the reload reads from it; in the other order a test would begin
    // with values from the directory used before.
    void SetUp() override {
        engine::UserFiles::set_root(user.path());
        Progress::reload();
        Settings::set_target(&target);
    }
    void TearDown() override {
        // Settings holds a plain pointer to a member of this fixture, so it is detached before the
        // fixture is destroyed.
        Settings::set_target(nullptr);
        Progress::reload();
    }
};

TEST_F(SettingsTest, AnEmptyStoreGivesTheDefaults) {
    EXPECT_EQ(Settings::quality(), Settings::HIGH);
    EXPECT_EQ(Settings::particle_mult(), 1.0);
    EXPECT_EQ(Settings::render_scale(), 1.0);
    EXPECT_EQ(Settings::fps(), 60);
    EXPECT_TRUE(Settings::vibration());
    EXPECT_FALSE(Settings::left_handed());
    EXPECT_TRUE(Settings::story());
    EXPECT_EQ(Settings::lang(), "");
    EXPECT_EQ(Settings::vol_music(), 0.5);
    EXPECT_EQ(Settings::vol_sfx(), 0.8);
    EXPECT_EQ(Settings::vol_voice(), 0.8);
}

TEST_F(SettingsTest, QualityDecidesParticlesAndRenderScale) {
    struct Row {
        int quality;
        double particles, scale;
    };
    for (Row r : {Row{Settings::LOW, 0.3, 0.7}, Row{Settings::MEDIUM, 0.6, 0.85}, Row{Settings::HIGH, 1.0, 1.0}}) {
        Settings::set_quality(r.quality);
        EXPECT_EQ(Settings::particle_mult(), r.particles);
        EXPECT_EQ(Settings::render_scale(), r.scale);
    }
    // Each change was applied at once, and saved.
    EXPECT_EQ(target.scales, (std::vector<double>{0.7, 0.85, 1.0}));
    // The reload drops what is in memory, so LOW can only come from the saved file. HIGH would
    // mean the default had returned.
    Settings::set_quality(Settings::LOW);
    Progress::reload();
    EXPECT_EQ(Settings::quality(), Settings::LOW);
}

TEST_F(SettingsTest, ApplySetsFrameRateAndScale) {
    Settings::set_setting("quality", 1);
    Settings::set_setting("fps", 30);
    Settings::apply();
    // Looks at the latest request only, so it does not matter here whether set_setting itself also
    // reaches the device.
    EXPECT_EQ(target.fps_caps.back(), 30);
    EXPECT_EQ(target.scales.back(), 0.85);
    Settings::set_fps(120);
    EXPECT_EQ(target.fps_caps.back(), 120);
}

TEST_F(SettingsTest, OutOfRangeStoredValuesStayUsable) {
    Settings::set_setting("quality", 7);
    Settings::set_setting("fps", 0);
    Settings::set_setting("vol_music", 4.0);
    Settings::set_setting("vol_sfx", "loud");
    // A quality of 7 ends at the highest step. A rate of 0 becomes 30, the lower bound, not the
    // default 60. A volume of 4.0 is cut to 1.0, and text in place of a number gives the default
    // 0.8.
    EXPECT_EQ(Settings::quality(), Settings::HIGH);
    EXPECT_EQ(Settings::fps(), 30);
    EXPECT_EQ(Settings::vol_music(), 1.0);
    EXPECT_EQ(Settings::vol_sfx(), 0.8);
    EXPECT_TRUE(Settings::set_volume("vol_voice", -2.0));
    // Reads the store past the getter: -2.0 was already saved as 0.0.
    EXPECT_EQ(Progress::get_real("settings", "vol_voice"), 0.0);
    // set_volume accepts volume names only, so it cannot overwrite another setting with a
    // fraction.
    EXPECT_FALSE(Settings::set_volume("quality", 0.5));
    EXPECT_EQ(Settings::quality(), Settings::HIGH);
}

TEST_F(SettingsTest, VibrationOnlyWhileSwitchedOn) {
    Settings::vibrate(40);
    Settings::set_setting("vibration", false);
    Settings::vibrate(80);
    EXPECT_EQ(target.vibrations, std::vector<int>{40});
    Settings::set_target(nullptr);
    // Vibration is switched on again, so that the absent device is what the next call runs into,
    // not the switch.
    Settings::set_setting("vibration", true);
    Settings::vibrate(80);  // no device: nothing to do, no crash
    EXPECT_EQ(target.vibrations, std::vector<int>{40});
}

}  // namespace
}  // namespace eld
