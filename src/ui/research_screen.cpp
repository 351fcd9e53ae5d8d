/*
 * Shows the research slots and the cards of one area, and turns button presses into calls to
 * Research and Progress. Nearly every action ends in rebuild(), which throws away the slot rows
 * and cards and makes them anew from the current state. Between rebuilds, update() counts down to
 * tick(), which only rewrites the remaining times through _slot_labels, unless a level has
 * finished. open() gives the screen its UiRoot, which close() and the reset dialog need.
 */
#include "src/ui/research_screen.h"

#include <cmath>
#include <cstdio>

#include "engine/core/translation.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/confirm_dialog.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/toggle_button.h"
#include "engine/ui/ui_root.h"
#include "src/progression/progress.h"
#include "src/progression/progression_text.h"
#include "src/progression/research.h"
#include "src/ui/hud_style.h"
#include "src/ui/menu_kit.h"
#include "src/ui/menu_screen.h"

namespace eld {

using namespace engine;

namespace {

constexpr float ROW_H = 96.0f;
constexpr float TEXT = 28.0f;

std::string T(const char* source) { return ProgressionText::t(source); }

// Works on a copy of the theme's panel style, so the theme itself stays as it is.
BoxStyle card_style() {
    BoxStyle s = theme().panel;
    s.radius = 14.0f;
    s.border = 1.0f;
    s.fill = Color(0.16f, 0.11f, 0.13f, 0.92f);
    s.fill_bottom.a = -1.0f;
    return s;
}

Panel* card_panel(Control* parent) {
    auto* p = parent->add<Panel>(card_style());
    p->padding = Vec2(22.0f, 10.0f);
    // A drag on a card's text scrolls the list.
    p->mouse_filter = MouseFilter::IGNORE;
    return p;
}

// Every button gets the height ROW_H. The tabs pass a width of 0 and expand to share their row
// instead.
Button* small_button(Control* parent, const std::string& text, const std::string& name, float width,
                     const ButtonStyle* style = nullptr) {
    auto* b = MenuKit::add_button(parent, text, name, style);
    MenuKit::set_font(b, TEXT);
    b->custom_min_size = Vec2(width, ROW_H);
    return b;
}

}  // namespace

std::string ResearchScreen::time_text(double seconds) {
    // A value that is not finite counts as 0, tested first because clamping a NaN gives no usable
    // number. The upper bound keeps the casts to long long and int in range. Rounding up means a
    // level with 0.2 s left shows 1 s, not 0.
    const double clamped = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 1.0e12) : 0.0;
    const long long s = static_cast<long long>(std::ceil(clamped));
    // The two largest units are shown, and the rest is cut off: 97200 s gives "1 T 3 Std". From
    // ten minutes on the seconds are dropped, so 754 s gives "12 Min", while 599 s gives "9 Min 59
    // s".
    if (s >= 86400) return HudStyle::fmt("%d T %d Std", int(s / 86400), int((s % 86400) / 3600));
    if (s >= 3600) return HudStyle::fmt("%d Std %d Min", int(s / 3600), int((s % 3600) / 60));
    if (s >= 600) return HudStyle::fmt("%d Min", int(s / 60));
    if (s >= 60) return HudStyle::fmt("%d Min %d s", int(s / 60), int(s % 60));
    return HudStyle::fmt("%d s", int(s));
}

// The level passed in is the one already reached, so the line names level + 1 as the one in
// progress. The group stands in front only for entries that have one and are not unlocks.
std::string ResearchScreen::slot_text(int slot, double left, const ResearchData& d, int level) {
    (void)slot;
    const std::string time = time_text(left);
    if (!d.group.empty() && !d.is_unlock())
        return HudStyle::fmt("⏳ %s %s: %s → Stufe %d  ·  noch %s", d.icon.c_str(), d.group.c_str(),
                             d.display_name.c_str(), level + 1, time.c_str());
    return HudStyle::fmt("⏳ %s %s → Stufe %d  ·  noch %s", d.icon.c_str(), d.display_name.c_str(), level + 1,
                         time.c_str());
}

std::string ResearchScreen::card_text(const ResearchData& d) {
    const int lv = Research::level(d.id);
    std::string out;
    // The break goes before each added line, so the text never ends in an empty one.
    const auto line = [&out](const std::string& text) {
        out += '\n';
        out += text;
    };
    if (d.is_unlock()) {
        out = HudStyle::fmt("%s %s – %s", d.icon.c_str(), d.display_name.c_str(),
                            lv >= 1 ? T("✅ frei").c_str() : T("🔒 gesperrt").c_str());
        if (!d.description.empty()) line(d.description);
    } else {
        out = HudStyle::fmt("%s %s  ·  Stufe %d/%d  ·  %s", d.icon.c_str(), d.display_name.c_str(), lv, d.max_level,
                            d.description.c_str());
        // The next bonus is asked for only below the maximum, so bonus_text() never gets a level
        // beyond it.
        if (lv < d.max_level)
            line(HudStyle::fmt("Bonus: %s → %s", d.bonus_text(lv).c_str(), d.bonus_text(lv + 1).c_str()));
        else
            line(HudStyle::fmt("Bonus: %s (Maximum)", d.bonus_text(lv).c_str()));
    }
    // At level 12 the first milestone is ticked and the second still open. An empty milestone text
    // gives no line.
    const std::pair<int, const std::string*> milestones[2] = {{10, &d.milestone_10}, {20, &d.milestone_20}};
    for (const auto& [at, text] : milestones)
        if (!text->empty()) line(HudStyle::fmt("%s%s", lv >= at ? "✅ " : "◇ ", text->c_str()));
    if (d.id == "citadel_start")
        line(HudStyle::fmt("Jetzt: Partie beginnt auf Stufe %d", Research::citadel_start_level()));
    // cost(lv) and seconds(lv) belong to the step from lv to lv + 1, so there is nothing to show
    // at the maximum. The reason added here is the one that disables the button in _card().
    if (lv < d.max_level) {
        const std::string reason = Research::block_reason(d.id);
        const std::string why = reason.empty() ? std::string() : HudStyle::fmt("  ·  %s", reason.c_str());
        line(HudStyle::fmt("Kosten: 🔷 %d  ·  Dauer: %s%s", d.cost(lv), time_text(d.seconds(lv)).c_str(), why.c_str()));
    }
    return out;
}

ResearchScreen::ResearchScreen() {
    name = "ResearchScreen";
    set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    mouse_filter = MouseFilter::STOP;
    MenuKit::add_backdrop(this, 0.92f);
    auto* panel = MenuKit::add_panel(this);
    panel->set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    panel->set_offsets(30.0f, 24.0f, -30.0f, -24.0f);
    panel->padding = Vec2(30.0f, 20.0f);
    auto* col = panel->add<Column>(14.0f);

    // Title, wallet, the two test helpers and the way back.
    auto* top = col->add<Row>(18.0f);
    auto* title = MenuKit::add_title(top, TITLE, 52.0f);
    title->set_align(HAlign::LEFT);
    _wallet = MenuKit::add_text(top, "", 32.0f);
    _wallet->name = "research_wallet";
    _wallet->wrap = false;
    _wallet->expand = true;
    _wallet->set_color(theme().gold_light);
    auto* add = small_button(top, "🧪 +500 Runen", "research_add_runes", 300.0f);
    add->pressed.connect([this] {
        // The batch lives to the end of the handler, so both credits fall into it.
        Progress::Batch batch;
        Progress::add_runes(500);
        Progress::add_gems(20);
        rebuild();
    });
    auto* all = top->add<ToggleButton>("🔓 Alles frei (Test)", Research::test_all_unlocked());
    all->name = "research_all_free";
    all->label().set_size(TEXT);
    all->style.font_size = TEXT;
    all->custom_min_size = Vec2(400.0f, ROW_H);
    all->toggled_changed.connect([this](bool on) {
        Progress::set_value("test", "all_unlocked", on);
        rebuild();
    });
    auto* back = small_button(top, "◀ Zurück", "research_back", 250.0f);
    back->pressed.connect([this] { close(); });

    auto* tabs = col->add<Row>(12.0f);
    // Buttons are stored in the order of AREAS, because choose_area() matches the two by index.
    for (const Area& a : AREAS) {
        auto* b = small_button(tabs, a.tab, std::string("research_tab_") + a.id, 0.0f);
        b->expand = true;
        const std::string id = a.id;
        b->pressed.connect([this, id] { choose_area(id); });
        _tabs.push_back(b);
    }
    _slots = col->add<Column>(8.0f);
    _scroll = col->add<ScrollContainer>();
    _scroll->name = "research_list";
    _scroll->expand = true;
    _list = _scroll->add<Column>(10.0f);

    // What the player had finished while away is booked and counts as seen now.
    Research::update();
    Research::mark_seen();
    // Has to come last: it uses the tabs, the scroll container, the wallet and both columns.
    // Coming after update(), the first build already shows the levels just booked.
    choose_area("finance");
}

// The root takes ownership of the screen, so only a plain pointer is kept and returned. _root is
// set before the push; while it is null, close() and _ask_reset() do nothing.
ResearchScreen* ResearchScreen::open(UiRoot& root) {
    auto screen = std::make_unique<ResearchScreen>();
    ResearchScreen* raw = screen.get();
    raw->_root = &root;
    // Only the back key is reported as handled; for other events the handler returns false.
    root.push_layer(std::move(screen), true, [raw](const InputEvent& e) {
        if (!MenuScreen::is_back_key(e)) return false;
        raw->close();
        return true;
    });
    return raw;
}

// _root is cleared first, so a second call, even from a listener of closed, returns at once. The
// signal goes out while the screen is still a layer. Removal comes last and uses the local
// pointer, since the screen may not outlive it.
void ResearchScreen::close() {
    if (!_root) return;
    UiRoot* root = _root;
    _root = nullptr;
    closed.emit();
    root->remove_layer(this);
}

// An id that is not in AREAS marks no tab, and the list shows only entries of exactly that area.
void ResearchScreen::choose_area(const std::string& area) {
    _area = area;
    for (size_t i = 0; i < _tabs.size(); ++i) {
        const bool chosen = AREAS[i].id == area;
        _tabs[i]->style = chosen ? MenuKit::choice() : MenuKit::button();
        _tabs[i]->style.font_size = TEXT;
        // Dark text on the gold of the chosen tab reads without an outline.
        _tabs[i]->label().set_outline(chosen ? 0.0f : MenuKit::button().outline, MenuKit::button().outline_color);
    }
    // A new area starts at the top. rebuild() alone does not reset the scroll position, so an
    // action on a card further down does not ask for a jump.
    _scroll->set_scroll(Vec2(0.0f));
    rebuild();
}

// Also runs inside handlers of buttons that it discards, so a handler should not touch its row or
// card after this call.
void ResearchScreen::rebuild() {
    _wallet->set_text(Translation::fill(
        "🔷 %s Runen    💎 %s", {Translation::number(Progress::runes()), Translation::number(Progress::gems())}));
    _build_slots();
    _build_list();
}

void ResearchScreen::_build_slots() {
    _slots->clear_children();
    // The old labels belong to the rows just cleared. Left in place, these pointers would let
    // tick() write to discarded widgets.
    _slot_labels[0] = _slot_labels[1] = nullptr;
    const auto records = Research::active();
    // _slot_labels has two places, so slots() must not exceed 2.
    for (int slot = 0; slot < Research::slots(); ++slot) {
        auto* row = card_panel(_slots)->add<Row>(14.0f);
        auto* label = MenuKit::add_text(row, "", TEXT);
        label->name = "slot_" + std::to_string(slot + 1) + "_text";
        label->expand = true;
        label->set_align(HAlign::LEFT);
        label->custom_min_size.y = ROW_H;
        // Running records fill the slots from the front; the rows after them are shown as free.
        if (slot >= int(records.size())) {
            label->set_text(HudStyle::fmt("Forschungsplatz %d: frei – wähle unten eine Forschung", slot + 1));
            label->set_color(theme().text_dim);
            continue;
        }
        const ResearchRecord& r = records[size_t(slot)];
        const ResearchData* d = Research::entry(r.id);
        // A record whose research is unknown keeps an empty row. Its label stays null, so tick()
        // passes over it.
        if (!d) continue;
        _slot_labels[slot] = label;
        label->set_text(slot_text(slot, Research::remaining(r), *d, Research::level(r.id)));
        const std::string prefix = "slot_" + std::to_string(slot + 1);
        if (Research::can_undo(r)) {
            auto* undo = small_button(row, T("↩ Rückgängig"), prefix + "_undo", 260.0f);
            // The handlers keep the slot number, not the record, because the local list of records
            // is gone when they run.
            undo->pressed.connect([this, slot] {
                Research::undo(slot);
                rebuild();
            });
        }
        auto* gems = small_button(row, HudStyle::fmt("💎 %d Sofort", Research::gem_cost(r)), prefix + "_gems", 240.0f,
                                  &MenuKit::primary());
        MenuKit::set_font(gems, TEXT);
        gems->pressed.connect([this, slot] {
            // A level finished by hand here is already in front of the player, so it counts as
            // seen.
            if (Research::finish_with_gems(slot)) Research::mark_seen();
            rebuild();
        });
        auto* video = small_button(row, T("📺 −30 Min (Test)"), prefix + "_video", 300.0f);
        video->pressed.connect([this, slot] {
            Research::speed_up_video(slot);
            Research::mark_seen();
            rebuild();
        });
    }
}

void ResearchScreen::_build_list() {
    _list->clear_children();
    bool first = true;
    std::string group;
    for (const auto& e : Research::entries()) {
        if (e->area != _area) continue;
        // A heading is set whenever the group differs from the card before: groups A, A, B give
        // headings above the first and third card. Entries of one group must therefore stand
        // together, or the heading repeats. The flag gives the first card a heading even if its
        // group is empty.
        if (first || e->group != group) {
            auto* heading = MenuKit::add_title(_list, e->group, 36.0f);
            heading->set_align(HAlign::LEFT);
            first = false;
            group = e->group;
        }
        _card(*e);
    }
}

void ResearchScreen::_card(const ResearchData& d) {
    auto* panel = card_panel(_list);
    panel->name = "card_" + d.id;
    auto* row = panel->add<Row>(18.0f);
    auto* text = MenuKit::add_text(row, card_text(d), TEXT);
    text->name = "card_text_" + d.id;
    text->expand = true;
    text->set_align(HAlign::LEFT, VAlign::CENTER);
    auto* buttons = row->add<Column>(8.0f);
    buttons->fill_cross = false;
    const int lv = Research::level(d.id);
    // The two buttons depend on the level alone: at 0 there is nothing to reset, at the maximum
    // nothing to research, and in between both appear.
    if (lv < d.max_level) {
        auto* start = small_button(buttons, T("🔬 Erforschen"), "research_start_" + d.id, 330.0f, &MenuKit::primary());
        MenuKit::set_font(start, TEXT);
        start->set_enabled(Research::block_reason(d.id).empty());
        const std::string id = d.id;
        start->pressed.connect([this, id] {
            // A refused start changes nothing on the screen, so it is not rebuilt.
            if (Research::start(id)) rebuild();
        });
    }
    if (lv >= 1) {
        auto* reset = small_button(buttons, T("↺ Zurücksetzen"), "research_reset_" + d.id, 330.0f);
        const std::string reason = Research::reset_block_reason(d.id);
        reset->set_enabled(reason.empty());
        // The reason stands under the button: a phone shows no tooltips.
        if (!reason.empty()) {
            auto* why = MenuKit::add_text(buttons, reason, 22.0f);
            why->set_color(theme().text_dim);
            why->custom_min_size.x = 330.0f;
        }
        const std::string id = d.id;
        reset->pressed.connect([this, id] { _ask_reset(id); });
    }
    // Dimmed while the research it builds on is missing.
    if (!Research::requirement_missing(d.id).empty()) panel->modulate = Color(0.62f, 0.62f, 0.62f, 1.0f);
}

// Needs the root for the dialog and a known entry for its text; without either, nothing is asked.
// The refund shown is worked out now, while the reset itself runs only on confirmation.
void ResearchScreen::_ask_reset(const std::string& id) {
    const ResearchData* d = Research::entry(id);
    if (!_root || !d) return;
    // Carries the id from the question to the answer; both answers clear it.
    _reset_id = id;
    const std::string text = HudStyle::fmt(
        "%s %s zurücksetzen?\nDu bekommst nur %lld von %lld Runen zurück (60 %%).\nWirklich zurücksetzen?",
        d->icon.c_str(), d->display_name.c_str(), static_cast<long long>(Research::reset_refund(id)),
        static_cast<long long>(std::llround(Research::spent(id))));
    auto* dialog = ConfirmDialog::open(*_root, T("↺ Zurücksetzen"), text, T("Zurücksetzen"), T("Abbrechen"));
    dialog->name = "research_reset_dialog";
    dialog->ok_button().name = "research_reset_confirm";
    dialog->cancel_button().name = "research_reset_cancel";
    dialog->confirmed.connect([this] {
        // The id is used before it is cleared, and the rebuild then shows the new level and
        // wallet.
        Research::reset(_reset_id);
        _reset_id.clear();
        rebuild();
    });
    dialog->canceled.connect([this] { _reset_id.clear(); });
}

// Finds the label by the name _build_slots() gave it, and returns an empty text when no current
// row has it.
std::string ResearchScreen::slot_caption(int slot) {
    // Rows of an earlier build may still wait to be freed.
    const std::string wanted = "slot_" + std::to_string(slot + 1) + "_text";
    for (const auto& row : _slots->children()) {
        if (row->queued_for_free()) continue;
        if (auto* label = dynamic_cast<Label*>(row->find(wanted))) return label->text();
    }
    return {};
}

void ResearchScreen::tick() {
    // A finished level changes the slots, the cards and their buttons, so everything is built
    // anew. Otherwise only label texts change, and the buttons stay as they are.
    if (!Research::update().empty()) {
        Research::mark_seen();
        rebuild();
        return;
    }
    const auto records = Research::active();
    for (int slot = 0; slot < Research::slots(); ++slot) {
        // Free slots and unknown records have no label, and the list of records is read afresh and
        // may be shorter than at the last rebuild.
        if (!_slot_labels[slot] || slot >= int(records.size())) continue;
        const ResearchRecord& r = records[size_t(slot)];
        if (const ResearchData* d = Research::entry(r.id))
            _slot_labels[slot]->set_text(slot_text(slot, Research::remaining(r), *d, Research::level(r.id)));
    }
}

void ResearchScreen::update(float dt) {
    _tick_left -= dt;
    if (_tick_left > 0.0f) return;
    // Starts from the full interval and does not carry over the excess, so a frame of 1.7 s gives
    // one tick, not three.
    _tick_left = TICK_SECONDS;
    tick();
}

}  // namespace eld
