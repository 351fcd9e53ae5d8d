#pragma once
#include <string>

namespace eld {

// A running research level, one per slot, kept in "research_active"/"list" in slot order.
struct ResearchRecord {
    std::string id;
    // Unix seconds.
    double start = 0.0;
    double end = 0.0;
    // Runes paid for this level.
    double cost = 0.0;
};

}  // namespace eld
