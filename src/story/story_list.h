#pragma once
#include <memory>
#include <vector>

#include "src/story/story_scene.h"

namespace eld {

// Every story scene ("data/story/story"); the order is the chronicle's.
struct StoryList {
    std::vector<std::shared_ptr<StoryScene>> scenes;

    void load(engine::RecordReader& r);
    // Shows the translated texts to the language's visitor.
    void visit_texts(engine::TextFields& fields);
};

}  // namespace eld
