#pragma once
#include <memory>
#include <vector>

#include "src/progression/research_data.h"

namespace eld {

// The whole research tree ("data/research/research"); its order is the screen's display order.
struct ResearchList {
    std::vector<std::shared_ptr<ResearchData>> entries;

    void load(engine::RecordReader& r);
    // Shows the translated texts to the language's visitor.
    void visit_texts(engine::TextFields& fields);
};

}  // namespace eld
