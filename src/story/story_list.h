#pragma once
#include <memory>
#include <vector>

#include "src/story/story_scene.h"

namespace eld {

// Every story scene ("data/story/story"); the order is the chronicle's.
struct StoryList {
    std::vector<std::shared_ptr<StoryScene>> scenes;

    void load(engine::RecordReader& r);
};

}  // namespace eld
