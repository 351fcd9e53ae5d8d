/*
 * Checks how names turn into paths of content files, and that a lookup without a matching file
 * gives no path. The tests add files one at a time, the least preferred first, and ask again after
 * each, so that each new file has to take over from the one before. The fixture points the content
 * root at a temporary directory, where only the existence of a file counts.
 */
#include "src/sound/asset_paths.h"

#include <gtest/gtest.h>

#include "engine/core/content_overlay.h"
#include "tests/test_dir.h"

namespace eld {
namespace {

class AssetPathsTest : public ::testing::Test {
protected:
    // The old root is read before the body replaces it. The destructor puts it back while the
    // temporary directory still exists, as members are destroyed only after its body has run.
    AssetPathsTest() : _old_root(engine::content().installed_root()) {
        engine::content().set_installed_root(dir.path());
    }
    ~AssetPathsTest() override { engine::content().set_installed_root(_old_root); }
    void add(const std::string& path) { dir.write(path, "x"); }
    test::TempDir dir;

private:
    std::string _old_root;
};

TEST_F(AssetPathsTest, ModelsByIdAndLevelThenId) {
    EXPECT_EQ(AssetPaths::model("towers", "archer", 3), std::nullopt);
    add("assets/models/towers/archer.glb");
    EXPECT_EQ(AssetPaths::model("towers", "archer", 3), "assets/models/towers/archer.glb");
    add("assets/models/towers/archer_3.glb");
    // Level 3 now has a file of its own, while levels 2 and 0 have none and keep the plain one.
    EXPECT_EQ(AssetPaths::model("towers", "archer", 3), "assets/models/towers/archer_3.glb");
    EXPECT_EQ(AssetPaths::model("towers", "archer", 2), "assets/models/towers/archer.glb");
    EXPECT_EQ(AssetPaths::model("towers", "archer", 0), "assets/models/towers/archer.glb");
    add("assets/models/heroes/archer.glb");
    // An existing file is not enough: model() serves only the groups it knows, and "heroes" is not
    // one of them.
    EXPECT_EQ(AssetPaths::model("heroes", "archer", 0), std::nullopt);
    add("assets/models/citadel/citadel.glb");
    EXPECT_EQ(AssetPaths::model("citadel", "citadel", 1), "assets/models/citadel/citadel.glb");
}

TEST_F(AssetPathsTest, TerrainTexturesThemeFileFirstThenTheSetFileAsWebp) {
    // The name is built from theme and part, "snow_ground", and tried as png, then webp, then jpg.
    // The third argument names a texture shared between themes, used only when none of these
    // exists.
    EXPECT_EQ(AssetPaths::terrain_texture("snow", "ground", "schneewiese"), std::nullopt);
    add("assets/textures/terrain/schneewiese.png");  // a set file counts only as WebP
    EXPECT_EQ(AssetPaths::terrain_texture("snow", "ground", "schneewiese"), std::nullopt);
    add("assets/textures/terrain/schneewiese.webp");
    EXPECT_EQ(AssetPaths::terrain_texture("snow", "ground", "schneewiese"), "assets/textures/terrain/schneewiese.webp");
    add("assets/textures/terrain/snow_ground.jpg");
    EXPECT_EQ(AssetPaths::terrain_texture("snow", "ground", "schneewiese"), "assets/textures/terrain/snow_ground.jpg");
    add("assets/textures/terrain/snow_ground.webp");
    EXPECT_EQ(AssetPaths::terrain_texture("snow", "ground"), "assets/textures/terrain/snow_ground.webp");
    add("assets/textures/terrain/snow_ground.png");
    EXPECT_EQ(AssetPaths::terrain_texture("snow", "ground"), "assets/textures/terrain/snow_ground.png");
    add("assets/textures/terrain/meadow_tree_2.png");
    // The part may contain an underscore itself, as the pieces are only joined and not split
    // again.
    EXPECT_EQ(AssetPaths::terrain_texture("meadow", "tree_2"), "assets/textures/terrain/meadow_tree_2.png");
}

TEST_F(AssetPathsTest, SoundsTryOggThenWavThenMp3) {
    EXPECT_EQ(AssetPaths::sound("ui/coin"), std::nullopt);
    add("assets/audio/ui/coin.mp3");
    EXPECT_EQ(AssetPaths::sound("ui/coin"), "assets/audio/ui/coin.mp3");
    add("assets/audio/ui/coin.wav");
    EXPECT_EQ(AssetPaths::sound("ui/coin"), "assets/audio/ui/coin.wav");
    add("assets/audio/ui/coin.ogg");
    EXPECT_EQ(AssetPaths::sound("ui/coin"), "assets/audio/ui/coin.ogg");
}

TEST_F(AssetPathsTest, PortraitsByMoodThenSpeaker) {
    add("assets/portraits/orlan.webp");
    EXPECT_EQ(AssetPaths::portrait("orlan", "angry"), "assets/portraits/orlan.webp");
    add("assets/portraits/orlan_angry.jpg");
    EXPECT_EQ(AssetPaths::portrait("orlan", "angry"), "assets/portraits/orlan_angry.jpg");
    // An empty mood goes straight to the speaker's plain portrait. An empty speaker finds nothing,
    // whatever the mood.
    EXPECT_EQ(AssetPaths::portrait("orlan", ""), "assets/portraits/orlan.webp");
    EXPECT_EQ(AssetPaths::portrait("", "angry"), std::nullopt);
}

TEST_F(AssetPathsTest, ShadersAtTheirFixedPaths) {
    EXPECT_EQ(AssetPaths::shader(AssetPaths::GRASS_SHADER), std::nullopt);
    add("assets/shaders/grass.glsl");
    EXPECT_EQ(AssetPaths::shader(AssetPaths::GRASS_SHADER), "assets/shaders/grass.glsl");
    // This one has no extension and lies under materials, so a shader's path cannot be derived
    // from its name by one common pattern.
    add("assets/materials/health_bar");
    EXPECT_EQ(AssetPaths::shader(AssetPaths::HEALTH_BAR_SHADER), "assets/materials/health_bar");
}

TEST_F(AssetPathsTest, NamesLeavingTheContentAreRefused) {
    // "assets/audio/../../secret.ogg" would lead exactly to this file. As it exists, the empty
    // result below must come from the check of the name, not from a failed search.
    dir.write("secret.ogg", "x");
    add("assets/audio/x.ogg");
    EXPECT_EQ(AssetPaths::sound("../../secret"), std::nullopt);
    EXPECT_EQ(AssetPaths::sound("x"), "assets/audio/x.ogg");
    // Covers an empty name, an absolute path, a step upwards, a doubled slash, a backslash, a
    // leading dot and a drive letter. Ordinary relative paths still have to pass.
    for (const char* bad : {"", "/etc/passwd", "a/../b", "a//b", "a\\b", "./a", "c:x"})
        EXPECT_FALSE(AssetPaths::is_safe(bad)) << bad;
    EXPECT_TRUE(AssetPaths::is_safe("assets/audio/ui/coin.ogg"));
}

TEST_F(AssetPathsTest, FileOrFallbackUsesTheFileOnlyWhenItLoads) {
    // The loaders answer with an optional, where empty means that loading failed. file_or then
    // calls the fallback, just as it does when there was no path to begin with, so a damaged file
    // still leaves something to show.
    auto load_ok = [](const std::string& p) { return std::optional<std::string>("loaded " + p); };
    auto load_bad = [](const std::string&) { return std::optional<std::string>(); };
    auto fallback = [] { return std::string("figure"); };
    EXPECT_EQ(AssetPaths::file_or<std::string>(std::string("a.glb"), load_ok, fallback), "loaded a.glb");
    EXPECT_EQ(AssetPaths::file_or<std::string>(std::string("a.glb"), load_bad, fallback), "figure");
    EXPECT_EQ(AssetPaths::file_or<std::string>(std::nullopt, load_ok, fallback), "figure");
}

}  // namespace
}  // namespace eld
