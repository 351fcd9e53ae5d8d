/*
 * Loads the research tree's entries, keeping the first of each id, and reports broken references
 * between them.
 */
#include "src/progression/research_list.h"

#include <set>

#include "engine/core/record_reader.h"
#include "engine/core/translation.h"

namespace eld {

void ResearchList::load(engine::RecordReader& r) {
    std::set<std::string> seen;
    auto items = r.objects("entries");
    for (size_t i = 0; i < items.size(); ++i) {
        auto d = std::make_shared<ResearchData>();
        d->load(items[i]);
        // The entry's own load() has already reported the missing id.
        if (d->id.empty()) continue;
        if (!seen.insert(d->id).second) {
            r.problem("entries", "research id \"" + d->id + "\" appears twice; the later entry is ignored");
            continue;
        }
        entries.push_back(std::move(d));
    }
    // A second pass, because an entry may require one listed after it. An unknown requirement is
    // only reported; the entry stays.
    for (const auto& d : entries)
        if (!d->requires_id.empty() && !seen.count(d->requires_id))
            r.problem("entries", "\"" + d->id + "\" requires unknown research \"" + d->requires_id + "\"");
}

void ResearchList::visit_texts(engine::TextFields& fields) {
    for (auto& item : entries)
        if (item) item->visit_texts(fields);
}

}  // namespace eld
