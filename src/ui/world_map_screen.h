#pragma once
// The campaign screen: the painted map of Eldara with its ten places joined by a path, the
// region window for picking a stage, and the way back to the start screen.
#include <array>
#include <string>

#include "engine/core/math.h"
#include "src/ui/menu_screen.h"

namespace eld::engine {
class Button;
class Control;
class Label;
class ScreenSwitcher;
class ToggleButton;
struct Rect;
class DrawList;
}  // namespace eld::engine

namespace eld {

class RegionWindow;

class WorldMapScreen : public MenuScreen {
public:
    static constexpr const char* NAME = "scenes/main/world_map";
    // One place on the map: its centre as a share of the screen (y down), icon and disc colour.
    struct Place {
        Vec2 pos;
        const char* icon;
        Color color;
    };
    static const std::array<Place, 10> PLACES;
    static constexpr float PLACE_W = 320.0f;
    static const Color SEA;
    static const Color LAND;

    // The region's name (its boss stage's map name), or "Karte %d" while it has no map yet.
    static std::string region_name(int region);
    static std::string place_caption(int region);
    // The region the hero stands on: the last one played, or the last open one when that is locked.
    static int current_region();
    // Paints sea, island, discs and the dashed path into the rect.
    static void paint(engine::DrawList& list, const engine::Rect& r);

    void back() override;
    RegionWindow* window() const { return _window; }
    // Starts what the region window asked for and opens the round screen.
    void start(int region, int stage, const std::string& difficulty, bool endless, bool resume);

protected:
    void build(engine::Control& screen) override;
    void tick(float dt) override;

private:
    void _refresh_places();
    void _layout_places();
    std::array<engine::Button*, 10> _places{};
    engine::Label* _hero = nullptr;
    engine::Label* _wallet = nullptr;
    engine::Control* _map_layer = nullptr;
    engine::Control* _dimmer = nullptr;
    RegionWindow* _window = nullptr;
    Vec2 _laid_out{0.0f};
};

void register_world_map_screen(engine::ScreenSwitcher& screens);

}  // namespace eld
