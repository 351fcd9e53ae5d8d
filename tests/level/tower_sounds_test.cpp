// A tower's build, upgrade and shot sounds go to the screen as that tower's sounds, whether the tower
// has clips of its own or not; the screen gives them the tower's voice.
#include <gtest/gtest.h>

#include "tests/level/round_fixture.h"

namespace eld::test {

TEST_F(RoundTest, BuildUpgradeAndShotAskForTheTowersOwnSounds) {
    // Two kinds with two levels each: an archer with clips of its own, a cannon with none.
    auto own_clips = std::make_shared<TowerData>(*tower("bolt"));
    own_clips->sound_build = "assets/audio/clips/hammer.wav";
    own_clips->sound_upgrade = "assets/audio/clips/bell.wav";
    own_clips->sound_shoot = "assets/audio/clips/twang.wav";
    auto recipes = std::make_shared<TowerData>(*tower("bolt"));
    recipes->id = "cannon";
    recipes->kind = TowerData::CANNON;
    struct Case {
        const char* name;
        std::shared_ptr<const TowerData> data;
    };
    const Case cases[] = {{"recipes only", recipes}, {"own clips", own_clips}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.clear();
        Level level(view, line_setup());
        level.economy.earn(500);
        TowerLogic* t = level.build_tower(c.data, Cell{8, 3});
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(level.upgrade_tower(*t));
        level.spawn(enemy("grunt"), 8.0f);
        for (int i = 0; i < 30 && view.count("tower_sound") < 3; ++i) level.update(Level::STEP);

        std::vector<std::string> whats;
        for (const auto& call : view.calls) {
            if (call.what != "tower_sound") continue;
            EXPECT_EQ(call.object, t);
            whats.push_back(call.text);
        }
        ASSERT_GE(whats.size(), 3u);
        EXPECT_EQ(whats[0], "build");
        EXPECT_EQ(whats[1], "upgrade");
        EXPECT_EQ(whats[2], "shoot");
        // None of them goes out as a plain effect, whose gain and pitch would not be the tower's.
        for (const char* name : {"build", "upgrade", "shoot", "hammer", "twang"}) {
            EXPECT_FALSE(view.has("sound", name)) << name;
        }
        for (const auto& call : view.calls) {
            if (call.what != "sound") continue;
            EXPECT_EQ(call.text.find("clips/"), std::string::npos) << call.text;
        }
    }
}

}  // namespace eld::test
