// Model files are optional: a miss is cached for the run, level files are looked up each time, and
// the height of a figure never falls below half a unit.
#include "src/effects/presentation/model_library.h"

#include <gtest/gtest.h>

#include "engine/core/content_overlay.h"
#include "engine/render/mesh_node.h"
#include "src/effects/presentation/shape_kit.h"
#include "tests/test_dir.h"

namespace eld {
namespace {

TEST(ModelLibrary, MissIsCachedAndLevelFilesAreLookedUpEachTime) {
    test::TempDir dir;
    const std::string old_root = engine::content().installed_root();
    engine::content().set_installed_root(dir.path());
    EXPECT_EQ(ModelLibrary::find("towers", "no_such_tower", 3), nullptr);
    const int hits = ModelLibrary::cache_hits();
    EXPECT_EQ(ModelLibrary::find("towers", "no_such_tower", 3), nullptr);
    EXPECT_EQ(ModelLibrary::cache_hits(), hits + 1);

    EXPECT_FALSE(ModelLibrary::has_level_model("towers", "no_such_tower", 2));
    dir.write("assets/models/towers/no_such_tower_2.glb", "not a model");
    EXPECT_TRUE(ModelLibrary::has_level_model("towers", "no_such_tower", 2));
    // A broken file is no model: the view builds its shape figure.
    EXPECT_EQ(ModelLibrary::find("towers", "no_such_tower", 2), nullptr);
    engine::content().set_installed_root(old_root);
}

TEST(ModelLibrary, HeightIsTheTopOfTheMeshesAndAtLeastHalfAUnit) {
    ShapeKit kit;
    engine::Node empty;
    EXPECT_FLOAT_EQ(ModelLibrary::height(empty), 0.5f);
    engine::Node low;
    kit.part(&low, ShapeKit::BOX, Vec3(0.0f, 0.15f, 0.0f), Vec3(1.0f, 0.3f, 1.0f), Color(1.0f));
    EXPECT_FLOAT_EQ(ModelLibrary::height(low), 0.5f);
    engine::Node tall;
    auto* pivot = tall.add<engine::Node>();
    pivot->position = Vec3(0.0f, 1.0f, 0.0f);
    kit.part(pivot, ShapeKit::BOX, Vec3(0.0f, 0.5f, 0.0f), Vec3(1.0f), Color(1.0f));
    EXPECT_NEAR(ModelLibrary::height(tall), 2.0f, 1e-4f);
}

}  // namespace
}  // namespace eld
