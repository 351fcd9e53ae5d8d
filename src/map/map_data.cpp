/*
 * Fills a map from its content record, reports what is wrong with it and then bounds the values so
 * that a faulty map still has a size, widths and routes to work with. Reporting comes before
 * bounding, since a clamped value would no longer show its fault. The first route and first portal
 * have fields of their own while the others sit in lists, so route or portal n is entry n - 1
 * there; the accessors hide that shift, and the checks and the repair both use them.
 */
#include "src/map/map_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/record_reader.h"
#include "engine/core/translation.h"

namespace eld {

namespace {

// route_points returns a reference, so its empty answer must be an object that outlives the call.
const std::vector<Vec2> NO_POINTS;

// Names the record key a route came from, for problem messages: route 0 is "path_points", route 3
// is "extra_routes[2]".
std::string route_key(int route) {
    return route == 0 ? std::string("path_points") : "extra_routes[" + std::to_string(route - 1) + "]";
}

std::string fmt(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

// For 300 points with a bound of 256 this reads "has 300 points; at most 256".
std::string at_most(size_t count, int bound, const char* what) {
    return "has " + std::to_string(count) + " " + what + "; at most " + std::to_string(bound);
}

// Keeps the first `bound` entries and never lengthens a list. The bound must not be negative, as
// the cast would turn it into a huge number and nothing would be cut.
template <class T>
void cut(std::vector<T>& list, int bound) {
    if (list.size() > static_cast<size_t>(bound)) list.resize(static_cast<size_t>(bound));
}

}  // namespace

// Returns copies with the main route first, so that the index in the result is the route number.
std::vector<std::vector<Vec2>> MapData::all_routes() const {
    std::vector<std::vector<Vec2>> out;
    out.reserve(extra_routes.size() + 1);
    out.push_back(path_points);
    out.insert(out.end(), extra_routes.begin(), extra_routes.end());
    return out;
}

// The index in the result is the portal number, with portal_pos as 0; route_portal gives numbers
// of this kind.
std::vector<Vec2> MapData::all_portals() const {
    std::vector<Vec2> out;
    out.reserve(extra_portals.size() + 1);
    out.push_back(portal_pos);
    out.insert(out.end(), extra_portals.begin(), extra_portals.end());
    return out;
}

// With two extra routes the valid numbers are 0 to 2; any other number gives the empty list
// instead of reading out of bounds.
const std::vector<Vec2>& MapData::route_points(int route) const {
    if (route == 0) return path_points;
    if (route < 0 || route > static_cast<int>(extra_routes.size())) return NO_POINTS;
    return extra_routes[route - 1];
}

// Falls back to portal 0 for the main route, for a route without an entry and for an entry naming
// no existing portal. With two portals and entries {1, 7}, route 1 uses portal 1 and route 2 uses
// portal 0. Callers can therefore index all_portals with the result unchecked.
int MapData::route_portal(int route) const {
    if (route < 1 || route - 1 >= static_cast<int>(extra_route_portals.size())) return 0;
    int portal = extra_route_portals[route - 1];
    return portal >= 0 && portal < portal_count() ? portal : 0;
}

// Collects all findings instead of stopping at the first, and changes nothing. It runs on values
// as read, before any bound holds, so it may not assume sensible sizes or counts.
std::vector<MapProblem> MapData::problems() const {
    std::vector<MapProblem> out;
    // Needed again for the check that routes stay on the map, which makes no sense with an invalid
    // extent.
    const bool size_ok = size.x > 0 && size.y > 0 && size.x <= MAX_SIDE && size.y <= MAX_SIDE && cell_size > 0.0f;
    if (size.x <= 0 || size.y <= 0 || size.x > MAX_SIDE || size.y > MAX_SIDE)
        out.push_back({"size", "columns and rows must lie between 1 and " + std::to_string(MAX_SIDE)});
    // Written as a negated comparison so that NaN is reported as well; `cell_size <= 0.0f` would
    // let it pass.
    if (!(cell_size > 0.0f)) out.push_back({"cell_size", "must be above 0"});
    if (route_count() > MAX_ROUTES)
        out.push_back({"extra_routes", at_most(route_count(), MAX_ROUTES, "routes in all")});
    // The added 1 stands for the main route, which has no entry in this list.
    if (extra_route_portals.size() + 1 > static_cast<size_t>(MAX_ROUTES))
        out.push_back({"extra_route_portals", at_most(extra_route_portals.size() + 1, MAX_ROUTES, "routes in all")});
    if (portal_count() > MAX_PORTALS)
        out.push_back({"extra_portals", at_most(portal_count(), MAX_PORTALS, "portals in all")});
    if (water_points.size() > static_cast<size_t>(MAX_LINE_POINTS))
        out.push_back({"water_points", at_most(water_points.size(), MAX_LINE_POINTS, "points")});
    const struct {
        const char* key;
        size_t count;
    } features[] = {{"hills", hills.size()},
                    {"crystals", crystals.size()},
                    {"fast_zones", fast_zones.size()},
                    {"slow_zones", slow_zones.size()},
                    {"lava_spots", lava_spots.size()}};
    for (const auto& f : features)
        if (f.count > static_cast<size_t>(MAX_FEATURES))
            out.push_back({f.key, at_most(f.count, MAX_FEATURES, "entries")});
    const struct {
        const char* key;
        float value;
    } widths[] = {
        {"path_width", path_width}, {"water_width", water_width}, {"obstacle_path_margin", obstacle_path_margin}};
    // Both comparisons are false for NaN, so the negated condition reports it too.
    for (const auto& w : widths)
        if (!(w.value >= 0.0f && w.value <= MAX_WIDTH))
            out.push_back({w.key, "must lie between 0 and " + fmt(MAX_WIDTH)});
    // Only the upper bound is tested here; load reports negative counts.
    if (tree_count > MAX_OBSTACLES) out.push_back({"tree_count", "must be at most " + std::to_string(MAX_OBSTACLES)});
    if (rock_count > MAX_OBSTACLES) out.push_back({"rock_count", "must be at most " + std::to_string(MAX_OBSTACLES)});
    if (extra_route_portals.size() > extra_routes.size())
        out.push_back({"extra_route_portals", "has more entries than extra_routes"});
    for (size_t i = 0; i < extra_route_portals.size(); ++i) {
        // Looks at the raw entry, because route_portal would turn a wrong number into 0 and hide
        // it.
        int portal = extra_route_portals[i];
        if (portal < 0 || portal >= portal_count())
            out.push_back({"extra_route_portals[" + std::to_string(i) + "]",
                           "portal " + std::to_string(portal) + " does not exist (portals 0.." +
                               std::to_string(portal_count() - 1) + ")"});
    }

    std::vector<bool> portal_used(portal_count(), false);
    std::vector<Vec2> portals = all_portals();
    for (int r = 0; r < route_count(); ++r) {
        const std::vector<Vec2>& points = route_points(r);
        int portal = route_portal(r);
        // Marked before the test for an empty route, so a portal whose only route is empty is not
        // also reported as having none.
        portal_used[portal] = true;
        if (points.size() > static_cast<size_t>(MAX_LINE_POINTS))
            out.push_back(
                {route_key(r), "route " + std::to_string(r) + " " + at_most(points.size(), MAX_LINE_POINTS, "points")});
        if (points.empty()) {
            out.push_back(
                {route_key(r), "route " + std::to_string(r) + " is empty, so monsters cannot reach the citadel"});
            // The checks below take the first and last point, which an empty route does not have.
            continue;
        }
        float from_portal = glm::length(points.front() - portals[portal]);
        if (from_portal > portal_radius)
            out.push_back({route_key(r), "route " + std::to_string(r) + " starts " + fmt(from_portal) +
                                             " from its portal " + std::to_string(portal) +
                                             ", outside the portal radius " + fmt(portal_radius)});
        if (size_ok) {
            // A map of 30 by 20 cells of size 2 reaches to (60, 40). Points exactly on the edge
            // count as inside.
            const Vec2 extent = Vec2(size) * cell_size;
            for (const Vec2& p : points) {
                if (p.x < 0.0f || p.y < 0.0f || p.x > extent.x || p.y > extent.y) {
                    out.push_back({route_key(r), "route " + std::to_string(r) + " leaves the map at (" + fmt(p.x) +
                                                     ", " + fmt(p.y) + ")"});
                    // One message for a route is enough, even if many of its points lie outside.
                    break;
                }
            }
        }
        // Distance from the citadel's wall, not its centre: an end 5 from the centre with a radius
        // of 3 gives 2. An end inside the wall gives a negative value and passes.
        float to_wall = glm::length(points.back() - citadel_pos) - citadel_radius;
        if (to_wall > ROUTE_END_REACH)
            out.push_back({route_key(r), "route " + std::to_string(r) + " ends " + fmt(to_wall) +
                                             " beyond the citadel wall; it must end just before the citadel"});
    }
    // Runs after the route loop because only then are all used portals marked.
    for (int p = 0; p < portal_count(); ++p)
        if (!portal_used[p])
            out.push_back({p == 0 ? std::string("portal_pos") : "extra_portals[" + std::to_string(p - 1) + "]",
                           "portal " + std::to_string(p) + " has no route"});
    return out;
}

// Brings the values into bounds without reporting anything, so it has to follow problems(). Lists
// are cut before the routes are filled in, because the filling looks up portals by number.
void MapData::_make_safe() {
    // A default-constructed map supplies the standard values for what cannot be kept.
    MapData fallback;
    if (size.x <= 0 || size.y <= 0 || size.x > MAX_SIDE || size.y > MAX_SIDE) size = fallback.size;
    // Infinity is above 0 and would pass the first test, so finiteness is asked separately.
    if (!(cell_size > 0.0f) || !std::isfinite(cell_size)) cell_size = fallback.cell_size;
    // The pairs hold pointers so that the loop writes to the fields themselves. NaN is handled
    // first because std::clamp would return it unchanged; infinity simply becomes MAX_WIDTH.
    for (auto [width, standard] :
         {std::pair{&path_width, fallback.path_width}, std::pair{&water_width, fallback.water_width},
          std::pair{&obstacle_path_margin, fallback.obstacle_path_margin}})
        *width = std::isnan(*width) ? standard : std::clamp(*width, 0.0f, MAX_WIDTH);
    tree_count = std::clamp(tree_count, 0, MAX_OBSTACLES);
    rock_count = std::clamp(rock_count, 0, MAX_OBSTACLES);
    // One less than the maximum, as the main route is kept outside the list; the same goes for the
    // first portal.
    cut(extra_routes, MAX_ROUTES - 1);
    cut(extra_route_portals, MAX_ROUTES - 1);
    cut(extra_portals, MAX_PORTALS - 1);
    cut(path_points, MAX_LINE_POINTS);
    for (auto& route : extra_routes) cut(route, MAX_LINE_POINTS);
    cut(water_points, MAX_LINE_POINTS);
    cut(hills, MAX_FEATURES);
    cut(crystals, MAX_FEATURES);
    cut(fast_zones, MAX_FEATURES);
    cut(slow_zones, MAX_FEATURES);
    cut(lava_spots, MAX_FEATURES);
    // Taken after extra_portals was cut. A route that named a portal now gone gets portal 0 from
    // route_portal, so the index below always fits.
    std::vector<Vec2> portals = all_portals();
    for (int r = 0; r < route_count(); ++r) {
        std::vector<Vec2>& points = r == 0 ? path_points : extra_routes[r - 1];
        // An empty route becomes a straight line from its portal to the citadel, so every route
        // has at least one point after loading.
        if (points.empty()) points = {portals[route_portal(r)], citadel_pos};
    }
}

// Reads all fields first, then judges them. Most single values pass the field's present content as
// the default, so a missing key keeps it; the lists are read without one.
void MapData::load(engine::RecordReader& r) {
    map_name = r.text("map_name", map_name);
    start_gold = r.real("start_gold", start_gold);
    size = r.cell("size", size);
    cell_size = r.real("cell_size", cell_size);
    path_points = r.points("path_points");
    path_width = r.real("path_width", path_width);
    water_points = r.points("water_points");
    water_width = r.real("water_width", water_width);
    portal_pos = r.vec2("portal_pos", portal_pos);
    portal_radius = r.real("portal_radius", portal_radius);
    citadel_pos = r.vec2("citadel_pos", citadel_pos);
    citadel_radius = r.real("citadel_radius", citadel_radius);
    obstacle_seed = r.integer("obstacle_seed", obstacle_seed);
    tree_count = r.integer("tree_count", tree_count);
    rock_count = r.integer("rock_count", rock_count);
    obstacle_path_margin = r.real("obstacle_path_margin", obstacle_path_margin);
    map_index = r.integer("map_index", map_index);
    stage = r.integer("stage", stage);
    enemy_hp_mult = r.real("enemy_hp_mult", enemy_hp_mult);
    storm_name = r.text("storm_name", storm_name);
    hazard_name = r.text("hazard_name", hazard_name);
    description = r.text("description", description);
    mechanic_text = r.text("mechanic_text", mechanic_text);
    theme = r.text("theme", theme);
    mechanic = r.text("mechanic", mechanic);
    wave_set = r.ref_path("wave_set");
    extra_routes = r.point_lists("extra_routes");
    extra_portals = r.points("extra_portals");
    extra_route_portals = r.integers("extra_route_portals");
    hills = r.vec3s("hills");
    crystals = r.points("crystals");
    fast_zones = r.vec3s("fast_zones");
    slow_zones = r.vec3s("slow_zones");
    lava_spots = r.points("lava_spots");

    // Stage and map index are only reported; their values stay as read.
    if (stage < 1 || stage > 5) r.problem("stage", "must lie between 1 and 5");
    if (map_index < 1) r.problem("map_index", "must be 1 or more");
    // The negative counts reported here are later raised to 0 by _make_safe.
    if (tree_count < 0) r.problem("tree_count", "must not be negative");
    if (rock_count < 0) r.problem("rock_count", "must not be negative");
    auto known = [](const auto& ids, const std::string& id) {
        return std::find(ids.begin(), ids.end(), std::string_view(id)) != ids.end();
    };
    // An unknown theme is reported but left in the field, so code that reads it must cope with an
    // unknown name.
    if (!known(THEMES, theme)) r.problem("theme", "unknown theme \"" + theme + "\": drawn as the meadow");
    if (!mechanic.empty() && !known(MECHANICS, mechanic)) {
        r.problem("mechanic", "unknown mechanic \"" + mechanic + "\": the map plays without one");
        // Clearing the name means that after loading the mechanic is either empty or one of
        // MECHANICS.
        mechanic.clear();
    }
    // Must stay ahead of _make_safe, or values out of range would be corrected without a message.
    for (const MapProblem& p : problems()) r.problem(p.key, p.message);
    _make_safe();
}

// Hands over the texts meant for reading. Theme, mechanic and wave_set are left out because they
// are identifiers or paths, and changed wording would no longer match. A new text field of the map
// has to be added here by hand.
void MapData::visit_texts(engine::TextFields& fields) {
    fields.text(map_name);
    fields.text(storm_name);
    fields.text(hazard_name);
    fields.text(description);
    fields.text(mechanic_text);
}

}  // namespace eld
