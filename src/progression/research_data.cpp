/*
 * Works out the price, duration and shown bonus of a research level from its definition, and reads
 * that definition from a record. Price and duration grow geometrically and are computed on each
 * call. They rely on load() having replaced values out of range, such as a growth factor or a
 * duration of 0.
 */
#include "src/progression/research_data.h"

#include <cmath>

#include "engine/core/record_reader.h"
#include "engine/core/translation.h"
#include "src/progression/progression_text.h"

namespace eld {

// With base 3 and growth 1.15, level 0 costs 3 and level 10 costs 12 (12.14 rounded). Negative
// levels count as 0.
int ResearchData::cost(int level) const {
    double c = base_cost * std::pow(cost_growth, std::max(level, 0));
    // Tested before the conversion, since an infinite or huge real does not fit an int.
    if (!std::isfinite(c) || c > double(MAX_COST)) return MAX_COST;
    return int(std::llround(std::max(c, 0.0)));
}

double ResearchData::seconds(int level) const {
    // A single level has no steps to grow over, and the exponent below would divide by zero.
    if (max_level <= 1) return first_minutes * 60.0;
    // Twenty levels have 19 steps between them, so 5 to 2880 minutes runs from 300 seconds at
    // level 0 to 172800 at level 19.
    double growth = std::pow(last_minutes / first_minutes, 1.0 / double(max_level - 1));
    return first_minutes * 60.0 * std::pow(growth, std::max(level, 0));
}

std::string ResearchData::bonus_text(int level) const {
    if (is_unlock()) return ProgressionText::t(level >= 1 ? "frei" : "gesperrt");
    if (per_level == 0.0) return ProgressionText::fill("Stufe %d", level);
    // Percent to one decimal: 0.015 at level 5 is 0.075, shown as 7.5.
    double v = std::round(per_level * level * 1000.0) / 10.0;
    if (v == 0.0) v = 0.0;  // no "-0"
    // The language's decimal mark and percent style: "+2,5 %" in German, "+2.5%" in English.
    const int digits = std::fabs(v - std::round(v)) < 1e-9 ? 0 : 1;
    return ProgressionText::fill("%s %%", (v >= 0 ? "+" : "") + engine::Translation::decimal(v, digits));
}

// Each field passes its current value as the fallback.
void ResearchData::load(engine::RecordReader& r) {
    area = r.text("area", area);
    id = r.text("id", id);
    group = r.text("group", group);
    display_name = r.text("display_name", display_name);
    icon = r.text("icon", icon);
    description = r.text("description", description);
    per_level = r.number("per_level", per_level);
    max_level = r.integer("max_level", max_level);
    base_cost = r.number("base_cost", base_cost);
    cost_growth = r.number("cost_growth", cost_growth);
    first_minutes = r.number("first_minutes", first_minutes);
    last_minutes = r.number("last_minutes", last_minutes);
    requires_id = r.text("requires", requires_id);
    unlocks = r.text("unlocks", unlocks);
    milestone_10 = r.text("milestone_10", milestone_10);
    milestone_20 = r.text("milestone_20", milestone_20);
    // Values that would make levels free, endless or negative are content mistakes.
    if (id.empty()) r.problem("id", "missing research id");
    if (max_level < 1) {
        r.problem("max_level", "must be at least 1");
        max_level = 1;
    }
    // Negated comparisons also catch values that are not a number.
    if (!(base_cost >= 0.0)) {
        r.problem("base_cost", "must not be negative");
        base_cost = 3.0;
    }
    if (!(cost_growth > 0.0)) {
        r.problem("cost_growth", "must be above 0");
        cost_growth = 1.15;
    }
    if (!(first_minutes > 0.0)) {
        r.problem("first_minutes", "must be above 0");
        first_minutes = 5.0;
    }
    if (!(last_minutes > 0.0)) {
        r.problem("last_minutes", "must be above 0");
        // Relies on first_minutes having been corrected above.
        last_minutes = first_minutes;
    }
}

void ResearchData::visit_texts(engine::TextFields& fields) {
    fields.text(group);
    fields.text(display_name);
    fields.text(description);
    fields.text(milestone_10);
    fields.text(milestone_20);
}

}  // namespace eld
