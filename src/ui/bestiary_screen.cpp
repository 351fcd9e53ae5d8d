/*
 * Builds a full-screen layer with a grid of monster cards on the left and a turning figure with
 * its text on the right. The constructor loads the entries once and fills the grid; each card then
 * carries its index into that list, which must therefore keep its order. A tap leads through tap
 * to _show, which replaces the figure, and to detail_text for the words. Progress decides which
 * monsters count as met, and the show-all switch overrides that for display only. Open the screen
 * through open, since close depends on the root stored there.
 */
#include "src/ui/bestiary_screen.h"

#include <algorithm>

#include "engine/render/directional_light.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/preview_view.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/toggle_button.h"
#include "engine/ui/ui_root.h"
#include "src/effects/presentation/shape_kit.h"
#include "src/enemies/enemy_data.h"
#include "src/enemies/enemy_logic.h"
#include "src/enemies/presentation/enemy_view.h"
#include "src/map/path_line.h"
#include "src/progression/progress.h"
#include "src/progression/progression_text.h"
#include "src/ui/codex_source.h"
#include "src/ui/hud_style.h"
#include "src/ui/menu_kit.h"
#include "src/ui/menu_screen.h"

namespace eld {

using namespace engine;

namespace {

constexpr Vec2 CARD{216.0f, 132.0f};
constexpr float SIDE_W = 640.0f;

std::string T(const char* source) { return ProgressionText::t(source); }

// Cuts a title after the comma, so "A, B" becomes "A". Without a comma find returns npos and the
// whole name is kept.
std::string short_name(const std::string& name) { return name.substr(0, name.find(',')); }

}  // namespace

std::string BestiaryScreen::card_text(const EnemyData& d, bool shown) {
    if (!shown) return "?";
    return HudStyle::fmt("%s\n%s", d.icon.c_str(), short_name(d.display_name).c_str());
}

std::string BestiaryScreen::detail_text(const EnemyData& d) {
    // The note can appear only while everything is shown, as tap refuses unmet monsters otherwise.
    const std::string note =
        Progress::knows_monster(d.id) ? std::string() : HudStyle::fmt("  %s", T("(noch nicht begegnet)").c_str());
    // The c_str pointers of the temporaries stay valid until the end of this full expression, so
    // they may be passed on but not stored.
    std::string out = HudStyle::fmt("%s %s%s\n%s\n✦ %s", d.icon.c_str(), d.display_name.c_str(), note.c_str(),
                                    CodexSource::stats_text(d).c_str(), d.description.c_str());
    const auto hints = CodexSource::hints(d);
    if (!hints.empty()) {
        // Together with the line break before each bullet this leaves one blank line above the
        // hints.
        out += "\n";
        for (const std::string& h : hints) {
            out += "\n• ";
            out += h;
        }
    }
    return out;
}

BestiaryScreen::BestiaryScreen()
    : _kit(std::make_unique<ShapeKit>()),
      _route(std::make_shared<PathLine>(std::vector<Vec2>{Vec2(0.0f, 0.0f), Vec2(0.0f, 1.0f)})) {
    name = "BestiaryScreen";
    set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    mouse_filter = MouseFilter::STOP;
    MenuKit::add_backdrop(this, 0.92f);
    auto* panel = MenuKit::add_panel(this);
    panel->set_anchors(0.5f, 0.0f, 0.5f, 1.0f);
    // Both horizontal anchors sit in the middle, so the offsets give a fixed width of 1840 and a
    // margin of 24 at top and bottom.
    panel->set_offsets(-920.0f, 24.0f, 920.0f, -24.0f);
    panel->padding = Vec2(30.0f, 20.0f);
    auto* col = panel->add<Column>(14.0f);

    auto* top = col->add<Row>(18.0f);
    _title = MenuKit::add_title(top, "", 46.0f);
    _title->name = "bestiary_title";
    _title->set_align(HAlign::LEFT);
    _title->expand = true;
    auto* all = top->add<ToggleButton>(T("👁 Alle zeigen (Test)"), false);
    all->name = "bestiary_show_all";
    all->label().set_size(28.0f);
    all->style.font_size = 28.0f;
    all->custom_min_size = Vec2(400.0f, 96.0f);
    all->toggled_changed.connect([this](bool on) { set_show_all(on); });
    auto* back = MenuKit::add_button(top, T("◀ Zurück"), "bestiary_back");
    MenuKit::set_font(back, 28.0f);
    back->custom_min_size = Vec2(250.0f, 96.0f);
    back->pressed.connect([this] { close(); });

    auto* body = col->add<Row>(24.0f);
    body->expand = true;
    auto* scroll = body->add<ScrollContainer>();
    scroll->name = "bestiary_list";
    scroll->expand = true;
    _grid = scroll->add<Grid>(5, 12.0f, 12.0f);
    _grid->name = "bestiary_grid";
    auto* side = body->add<Column>(14.0f);
    side->custom_min_size.x = SIDE_W;
    _preview = side->add<PreviewView>();
    _preview->name = "bestiary_preview";
    _preview->custom_min_size = Vec2(SIDE_W, 520.0f);
    _preview->spin = TURN_SPEED;
    // Looking 0.3 radians down from far enough in front that the tallest figures (a rider on his
    // wolf, a golem) stand whole in the picture.
    constexpr float EYE_Y = 1.6f, EYE_Z = 2.8f;
    // 0.3093 is the tangent of 0.3 radians: over the 2.8 to the figure the line of sight drops by
    // about 0.87, so the camera aims at a height of about 0.73.
    _preview->camera().look_at(Vec3(0.0f, EYE_Y, EYE_Z), Vec3(0.0f, EYE_Y - EYE_Z * 0.3093f, 0.0f));
    Environment& env = _preview->environment();
    env.draw_sky = false;
    // The panel's own colour: the figure stands on the page.
    env.background = Color(0.12f, 0.08f, 0.12f, 1.0f);
    env.sky_top = env.sky_horizon = env.sky_ground = Color(0.7f, 0.7f, 0.8f, 1.0f);
    env.ambient_energy = 0.6f;
    env.glow = true;
    _detail = MenuKit::add_text(side, T(DETAIL_START), 28.0f);
    _detail->name = "bestiary_detail";
    _detail->set_align(HAlign::LEFT, VAlign::TOP);
    _detail->custom_min_size.x = SIDE_W;
    // Has to come after the title and grid are made and before fill, which uses all three.
    _entries = CodexSource::bestiary_entries();
    fill();
}

// Defined here because the header only forward-declares the types held by unique_ptr. Members die
// in reverse order, so the view goes before the logic and the shape kit it was built from.
BestiaryScreen::~BestiaryScreen() = default;

BestiaryScreen* BestiaryScreen::open(UiRoot& root) {
    auto screen = std::make_unique<BestiaryScreen>();
    BestiaryScreen* raw = screen.get();
    raw->_root = &root;
    // The root takes ownership, so raw is only valid until the layer is removed. Keys other than
    // back are reported as not handled.
    root.push_layer(std::move(screen), true, [raw](const InputEvent& e) {
        if (!MenuScreen::is_back_key(e)) return false;
        raw->close();
        return true;
    });
    return raw;
}

void BestiaryScreen::close() {
    if (!_root) return;
    UiRoot* root = _root;
    // Cleared before the signal, so that a listener calling close again finds nothing to do. The
    // removal comes last because it may destroy this screen; no member may be touched after it.
    _root = nullptr;
    closed.emit();
    root->remove_layer(this);
}

// Only the cards and title change; a figure already turning and its text stay, even if its card
// goes back to a question mark.
void BestiaryScreen::set_show_all(bool on) {
    _show_all = on;
    fill();
}

void BestiaryScreen::fill() {
    int met = 0;
    // Counts real encounters, so showing all does not raise the number in the title.
    for (const auto& e : _entries) met += Progress::knows_monster(e->id) ? 1 : 0;
    _title->set_text(HudStyle::fmt("👹 Bestiarium – %d von %d Monstern begegnet", met, int(_entries.size())));
    _grid->clear_children();
    for (size_t i = 0; i < _entries.size(); ++i) {
        const EnemyData& d = *_entries[i];
        const bool open = _show_all || Progress::knows_monster(d.id);
        auto* b = MenuKit::add_button(_grid, card_text(d, open), "monster_" + d.id);
        MenuKit::set_font(b, open ? 24.0f : 44.0f);
        // Long names keep to the card: the grid must not grow past its place.
        b->style.padding = Vec2(8.0f, 8.0f);
        b->custom_min_size = CARD;
        // Mini-bosses and bosses read in gold.
        if (d.rank > 0) b->style.normal.text = b->style.hover.text = b->style.pressed.text = theme().gold_light;
        // Copied into the handler by value, as the loop variable is gone by the time the card is
        // pressed.
        const int index = int(i);
        b->pressed.connect([this, index] { tap(index); });
    }
}

void BestiaryScreen::tap(int index) {
    if (index < 0 || index >= int(_entries.size())) return;
    const auto& d = _entries[size_t(index)];
    // Locked cards can still be pressed. They only name the map where the monster first appears
    // and leave the previous figure in place.
    if (!_show_all && !Progress::knows_monster(d->id)) {
        _detail->set_text(HudStyle::fmt("Noch nicht begegnet (ab Karte %d).", d->map));
        return;
    }
    _show(d);
    _detail->set_text(detail_text(*d));
}

void BestiaryScreen::_show(const std::shared_ptr<const EnemyData>& d) {
    // Only one figure ever turns: the last one goes first, with the light.
    _view.reset();
    Node& world = _preview->world();
    while (!world.children().empty()) world.detach_child(world.children().back().get()).reset();
    // Replaces the old logic, which is allowed only because the view built on it has been reset
    // above.
    _logic = std::make_unique<EnemyLogic>(d, _route, Vec2(0.0f, 50.0f), 1.0f);
    _view = std::make_unique<EnemyView>(*_kit, world, *_logic);
    Node* root = _view->root();
    // Large models are shrunk and small ones keep their size: the factor is 1.4 up to a
    // model_scale of 1 and 0.7 at 2.
    root->scale = Vec3(1.4f / std::max(d->model_scale, 1.0f));
    root->position = Vec3(0.0f, d->flying ? 0.6f : 0.0f, 0.0f);
    // The identity rotation, w first, so each new figure starts from the same facing.
    root->rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Added anew each time, since the loop above has emptied the world, light included.
    auto* sun = world.add<DirectionalLight>();
    sun->shadows = false;
    sun->direction = Vec3(-0.3f, -0.8f, -0.5f);
    _shown = d->id;
}

const std::string& BestiaryScreen::detail() const { return _detail->text(); }
const std::string& BestiaryScreen::title() const { return _title->text(); }

// Counts every direct child of the preview world that is not a light, so it is 0 until a monster
// has been shown.
int BestiaryScreen::figure_count() const {
    int n = 0;
    for (const auto& c : _preview->world().children())
        if (!dynamic_cast<const DirectionalLight*>(c.get())) ++n;
    return n;
}

}  // namespace eld
