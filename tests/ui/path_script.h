/*
 * Picks buildable cells beside a map's route, projects them to screen points for the round's start
 * view, and writes timed input steps as one JSON array. The cells found first feed the projection,
 * and its points suit the calls that press at a position. The script object opens the array when
 * built, each step appends an entry with a trailing comma, and the closing call adds the last
 * entry and the bracket, so it comes last and only once.
 */
#pragma once
// A scripted walk through the campaign's screens: where towers go beside a stage's path, and the
// timed steps (taps by control or point, drags, keys, screenshots) that the script runner plays.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/ui_root.h"
#include "src/input/camera_rig.h"
#include "src/level/presentation/level_screen.h"
#include "src/map/map_data.h"
#include "src/map/map_grid.h"

namespace eld::test {

// Free cells beside the first stretch of the path, where every monster passes in range.
inline std::vector<Cell> cells_beside_path(const MapGrid& grid, int count) {
    std::vector<Cell> out;
    const auto& route = grid.data().path_points;
    // The fraction s runs over point indices, not length: with five points, s = 0.3 gives 1.2, a
    // fifth of the way along segment 1. The route needs at least two points, and fewer than count
    // cells may come back.
    for (float s = 0.3f; s < 0.9f && int(out.size()) < count; s += 0.02f) {
        const size_t seg = std::min(route.size() - 2, size_t(s * float(route.size() - 1)));
        const Vec2 a = route[seg], b = route[seg + 1];
        const Vec2 d = glm::normalize(b - a);
        // Only one side of the route is tried, 2.3 map units from it.
        const Vec2 p = glm::mix(a, b, s * float(route.size() - 1) - float(seg)) + Vec2(-d.y, d.x) * 2.3f;
        const Cell c = grid.ground_to_cell(p);
        bool near_other = false;
        // Offsets of 2 and 1 sum to 3 and are refused, 2 and 2 pass; this also drops repeats of a
        // cell.
        for (const Cell& o : out) near_other |= std::abs(o.x - c.x) + std::abs(o.y - c.y) < 4;
        if (!near_other && grid.is_buildable(c)) out.push_back(c);
    }
    return out;
}

// Where cells lie on a window of that size while the round shows its start view.
inline std::vector<Vec2> cells_in_start_view(const MapGrid& grid, const std::vector<Cell>& cells, int width,
                                             int height) {
    CameraRig rig;
    // The viewport is in interface units, so the projected points are too.
    rig.set_viewport(Vec2(float(width), float(height)) / engine::UiRoot::scale_for(width, height));
    LevelScreen::set_start_view(rig, grid.data());
    std::vector<Vec2> out;
    for (const Cell& c : cells) {
        const Vec2 centre = grid.cell_center(c);
        out.push_back(*rig.world_to_screen(Vec3(centre.x, 0.0f, centre.y)));
    }
    return out;
}

class PathScript {
public:
    std::ostringstream js;
    explicit PathScript(std::string last_shot) : _last_shot(std::move(last_shot)) { js << "[\n"; }
    // Control names go in unescaped, so they must hold no quotes or backslashes.
    void tap(double at, const std::string& control) {
        js << R"({"at": )" << at << R"(, "type": "press", "control": ")" << control << R"("}, {"at": )" << at + 0.04
           << R"(, "type": "release"},)"
           << "\n";
    }
    void tap_at(double at, Vec2 p) {
        js << R"({"at": )" << at << R"(, "type": "press", "x": )" << int(p.x) << R"(, "y": )" << int(p.y)
           << R"(}, {"at": )" << at + 0.04 << R"(, "type": "release"},)"
           << "\n";
    }
    void drag(double at, const std::string& from, Vec2 to) {
        js << R"({"at": )" << at << R"(, "type": "drag", "from": ")" << from << R"(", "to": [)" << int(to.x) << ", "
           << int(to.y) << R"(], "duration": 0.25},)"
           << "\n";
    }
    void wheel(double at, Vec2 p, int dy) {
        js << R"({"at": )" << at << R"(, "type": "wheel", "x": )" << int(p.x) << R"(, "y": )" << int(p.y)
           << R"(, "dy": )" << dy << "},\n";
    }
    void key(double at, const char* name) {
        js << R"({"at": )" << at << R"(, "type": "key", "key": ")" << name << R"("},)"
           << "\n";
    }
    void shot(double at, const std::string& name) {
        js << R"({"at": )" << at << R"(, "type": "screenshot", "name": ")" << name << R"("},)"
           << "\n";
    }
    // No comma follows this screenshot, which keeps the array valid JSON.
    std::string end(double at) {
        js << R"({"at": )" << at << R"(, "type": "screenshot", "name": ")" << _last_shot << R"("}])"
           << "\n";
        return js.str();
    }

private:
    std::string _last_shot;
};

}  // namespace eld::test
