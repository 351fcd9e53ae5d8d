/*
 * Loads five paths through ModuleLoader, each with a fresh Engine and loader, and compares the
 * result, the loaded state and the effect on the engine. A path without a file is MISSING, while a
 * file that is no usable module is BROKEN.
 */
#include "app/module_loader.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/engine.h"

using eld::ModuleLoader;

namespace {
std::string module(const char* kind) { return std::string(ELD_TEST_MODULES) + "/libtest_module_" + kind + ".so"; }
}  // namespace

TEST(ModuleLoader, LoadsAMatchingModuleAndRefusesOthers) {
    struct Case {
        std::string path;
        ModuleLoader::Result result;
        bool touched;
    };
    const Case cases[] = {
        {module("good"), ModuleLoader::Result::LOADED, true},
        {module("other_version"), ModuleLoader::Result::REFUSED, false},
        {module("no_entry"), ModuleLoader::Result::BROKEN, false},
        {module("does_not_exist"), ModuleLoader::Result::MISSING, false},
        {std::string(ELD_SOURCE_DIR) + "/README.md", ModuleLoader::Result::BROKEN, false},
    };
    for (const Case& c : cases) {
        eld::engine::Engine engine;
        ModuleLoader loader;
        std::string problem;
        EXPECT_EQ(loader.load(c.path, engine, &problem), c.result) << c.path;
        // The good module sets the window, so a null one shows that a rejected module left the
        // engine alone.
        EXPECT_EQ(engine.window != nullptr, c.touched) << c.path;
        EXPECT_EQ(loader.loaded(), c.result == ModuleLoader::Result::LOADED);
        if (c.result != ModuleLoader::Result::LOADED) {
            EXPECT_FALSE(problem.empty()) << c.path;
        }
    }
}
