/*
 * Shows the tower fusions as a table in an overlay layer. The constructor fills a lookup table
 * from the codex entries and builds one cell per ordered pair of kinds. Captions and the detail
 * line both go through _result() and hide the tower until Progress knows its recipe. Captions are
 * set once during construction, while a tap asks Progress again. Closing reports first and then
 * removes the layer.
 */
#include "src/ui/recipe_book.h"

#include <algorithm>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/ui_root.h"
#include "src/progression/progress.h"
#include "src/progression/progression_text.h"
#include "src/towers/tower_data.h"
#include "src/ui/codex_source.h"
#include "src/ui/hud_style.h"
#include "src/ui/menu_kit.h"
#include "src/ui/menu_screen.h"

namespace eld {

using namespace engine;

namespace {

constexpr int K = TowerData::KIND_COUNT;
constexpr Vec2 CELL{150.0f, 64.0f};

std::string T(const char* source) { return ProgressionText::t(source); }

}  // namespace

RecipeBook::RecipeBook() : _table(size_t(K * K)) {
    name = "RecipeBook";
    const auto all = CodexSource::recipe_entries();
    // A later definition of the same pair replaces the earlier one.
    for (const auto& t : all) {
        const int a = t->recipe[0], b = t->recipe[1];
        // Stored under both orders so a lookup needs no sorting: with ten kinds, the pair 2 and 7
        // fills entries 27 and 72.
        _table[size_t(a * K + b)] = _table[size_t(b * K + a)] = t;
    }
    set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    mouse_filter = MouseFilter::STOP;
    MenuKit::add_backdrop(this, 0.92f);
    auto* panel = MenuKit::add_panel(this);
    panel->set_anchors(0.5f, 0.0f, 0.5f, 1.0f);
    panel->set_offsets(-920.0f, 24.0f, 920.0f, -24.0f);
    panel->padding = Vec2(30.0f, 20.0f);
    auto* col = panel->add<Column>(12.0f);

    int found = 0;
    for (const auto& t : all) found += Progress::knows_recipe(t->id) ? 1 : 0;
    auto* top = col->add<Row>(18.0f);
    // The 55 counts unordered pairs of ten kinds, a kind with itself included: 10 * 11 / 2. The
    // number in brackets is how many recipes the codex lists.
    _title = MenuKit::add_title(
        top, HudStyle::fmt("📖 Rezeptbuch – %d von 55 entdeckt (%d im Spiel)", found, int(all.size())), 46.0f);
    _title->name = "recipe_title";
    _title->set_align(HAlign::LEFT);
    _title->expand = true;
    auto* back = MenuKit::add_button(top, T("◀ Zurück"), "recipe_back");
    MenuKit::set_font(back, 28.0f);
    back->custom_min_size = Vec2(250.0f, 96.0f);
    back->pressed.connect([this] { close(); });

    auto* scroll = col->add<ScrollContainer>(true, true);
    scroll->name = "recipe_table";
    scroll->expand = true;
    // One column more than there are kinds, for the row headings.
    auto* grid = scroll->add<Grid>(K + 1, 6.0f, 6.0f);
    grid->stretch_columns = false;
    const auto heading = [&](const std::string& text) {
        auto* l = MenuKit::add_text(grid, text, 26.0f);
        l->wrap = false;
        l->set_align(HAlign::CENTER);
        l->set_color(theme().gold_light);
        l->custom_min_size = CELL;
    };
    // The empty corner above the row headings; without it the column headings would sit one column
    // too far left.
    heading("");
    for (int b = 0; b < K; ++b) heading(T(TowerData::KIND_NAMES[size_t(b)]));
    for (int a = 0; a < K; ++a) {
        heading(T(TowerData::KIND_NAMES[size_t(a)]));
        for (int b = 0; b < K; ++b) {
            auto* cell =
                MenuKit::add_button(grid, cell_text(a, b), "recipe_" + std::to_string(a) + "_" + std::to_string(b));
            MenuKit::set_font(cell, 20.0f);
            cell->style.padding = Vec2(6.0f, 4.0f);
            // Replaces the touch height add_button() set, so cells match the headings in size.
            cell->custom_min_size = CELL;
            // Only pairs without a fusion are disabled. An undiscovered one stays pressable,
            // because its tap shows a hint.
            if (!_result(a, b)) {
                cell->set_enabled(false);
                continue;
            }
            // The diagonal, where a kind is fused with itself, stands out by its border.
            if (a == b) cell->style.normal.border_color = theme().gold_light;
            cell->pressed.connect([this, a, b] { tap(a, b); });
        }
    }
    _detail = MenuKit::add_text(col, T(DETAIL_START), 28.0f);
    _detail->name = "recipe_detail";
    _detail->set_align(HAlign::LEFT);
    _detail->custom_min_size.y = 80.0f;
}

RecipeBook* RecipeBook::open(UiRoot& root) {
    auto screen = std::make_unique<RecipeBook>();
    RecipeBook* raw = screen.get();
    // close() does nothing without a root, so this is set before the layer and its back key
    // handler go in.
    raw->_root = &root;
    root.push_layer(std::move(screen), true, [raw](const InputEvent& e) {
        if (!MenuScreen::is_back_key(e)) return false;
        raw->close();
        return true;
    });
    return raw;
}

void RecipeBook::close() {
    if (!_root) return;
    UiRoot* root = _root;
    // Cleared before the signal, so a listener that calls close() again returns at the check above
    // instead of removing the layer twice.
    _root = nullptr;
    closed.emit();
    // Comes last, because the root holds the book as a layer and no member may be touched once it
    // is removed.
    root->remove_layer(this);
}

std::shared_ptr<const TowerData> RecipeBook::_result(int a, int b) const {
    // Kinds out of range give the same null as a pair without a fusion, so callers need a single
    // check.
    if (a < 0 || b < 0 || a >= K || b >= K) return nullptr;
    return _table[size_t(a * K + b)];
}

std::string RecipeBook::cell_text(int a, int b) const {
    const auto t = _result(a, b);
    if (!t) return "·";
    if (!Progress::knows_recipe(t->id)) return "?";
    return HudStyle::fmt("%s\n%s", t->icon.c_str(), t->short_name.c_str());
}

void RecipeBook::tap(int a, int b) {
    const auto t = _result(a, b);
    if (!t) return;
    // The hint for an undiscovered recipe names only this pair, not the tower it makes.
    const std::string pair = CodexSource::pair_label(a, b);
    if (Progress::knows_recipe(t->id))
        _detail->set_text(HudStyle::fmt("%s %s (%s): %s", t->icon.c_str(), t->display_name.c_str(), pair.c_str(),
                                        t->effect_text.c_str()));
    else
        _detail->set_text(
            HudStyle::fmt("Noch nicht entdeckt: %s. Fusioniere diese zwei Türme auf Stufe 5!", pair.c_str()));
}

const std::string& RecipeBook::detail() const { return _detail->text(); }
const std::string& RecipeBook::title() const { return _title->text(); }

}  // namespace eld
