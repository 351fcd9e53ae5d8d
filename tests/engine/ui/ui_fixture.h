#pragma once
// Opens the fonts once for the headless UI tests and sets the raster scale.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text_engine.h"

namespace eld::engine::test {

inline void open_fonts(float scale = 1.0f) {
    std::string problem;
    ASSERT_TRUE(text_engine().open(problem)) << problem;
    text_engine().set_scale(scale);
}

}  // namespace eld::engine::test
