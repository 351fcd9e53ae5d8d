#pragma once
#include <string>

namespace eld::engine {
class RecordReader;
class TextFields;
}  // namespace eld::engine

namespace eld {

// One line of the research tree: many small levels that cost runes and real time.
struct ResearchData {
    // Tab of the research screen: "finance", "towers", "fusion", "citadel", "spells" or "traps".
    std::string area = "finance";
    std::string id;
    // Heading inside the tab, e.g. a tower's name.
    std::string group;
    std::string display_name;
    std::string icon = "🔷";
    std::string description;
    // Bonus per level: 0.01 is +1 %; negative values make something cheaper.
    double per_level = 0.01;
    int max_level = 20;
    // Runes for the first level; each further level costs cost_growth times more.
    double base_cost = 3.0;
    double cost_growth = 1.15;
    // Durations of the first and the last level; the levels between grow geometrically.
    double first_minutes = 5.0;
    double last_minutes = 2880.0;
    // Research that must have reached level 1 before this one can start.
    std::string requires_id;  // "requires" in the data; the word is reserved in C++20
    // Path of the tower, spell or trap this research makes available; non-empty makes it an unlock.
    std::string unlocks;
    std::string milestone_10;
    std::string milestone_20;

    bool is_unlock() const { return !unlocks.empty(); }
    // Runes for the step from level L to L + 1.
    // The dearest any step may cost; a definition asking more is held to it.
    static constexpr int MAX_COST = 1'000'000'000;
    int cost(int level) const;
    // Seconds of the step from level L to L + 1.
    double seconds(int level) const;
    // Shown bonus at a level: "+7,5 %", "Stufe 3", "frei" / "gesperrt".
    std::string bonus_text(int level) const;

    void load(engine::RecordReader& r);
    // Shows the translated texts to the language's visitor.
    void visit_texts(engine::TextFields& fields);
};

}  // namespace eld
