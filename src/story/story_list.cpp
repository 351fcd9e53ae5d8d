/*
 * Reads the "scenes" of a record into the story's list, reporting and dropping entries whose id is
 * empty or already taken, and hands the kept scenes to the translation visitor.
 */
#include "src/story/story_list.h"

#include <set>

#include "engine/core/record_reader.h"
#include "engine/core/translation.h"

namespace eld {

void StoryList::load(engine::RecordReader& r) {
    std::set<std::string> seen;
    auto items = r.objects("scenes");
    for (auto& item : items) {
        auto scene = std::make_shared<StoryScene>();
        scene->load(item);
        if (scene->id.empty()) {
            item.problem("id", "a scene without an id is ignored");
            continue;
        }
        // insert() gives false in second when the id is already in the set.
        if (!seen.insert(scene->id).second) {
            r.problem("scenes", "scene \"" + scene->id + "\" appears twice; the later entry is ignored");
            continue;
        }
        scenes.push_back(std::move(scene));
    }
}

void StoryList::visit_texts(engine::TextFields& fields) {
    for (auto& item : scenes)
        if (item) item->visit_texts(fields);
}

}  // namespace eld
