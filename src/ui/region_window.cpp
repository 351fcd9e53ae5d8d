/*
 * Lets the player choose a stage and a difficulty of one region and hands the choice to on_start.
 * The constructor builds all widgets once; open() then sets the region and calls pick_stage(),
 * which refills the captions from the progress store and ends in pick_difficulty(). The start and
 * endless buttons read _region, _stage and _difficulty only when pressed, so these fields must
 * match what is shown. Resuming takes the stage, the difficulty and the endless flag from the
 * saved round instead.
 */
#include "src/ui/region_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/content_overlay.h"
#include "engine/core/record_reader.h"
#include "engine/core/translation.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "src/enemies/enemy_data.h"
#include "src/map/map_data.h"
#include "src/progression/game_session.h"
#include "src/progression/progress.h"
#include "src/ui/hud_style.h"
#include "src/ui/menu_kit.h"
#include "src/ui/world_map_screen.h"
#include "src/waves/wave_set.h"

namespace eld {

using namespace engine;

namespace {

// The format is translated before it is filled, so a translation must keep the same placeholders
// in the same order. Strings go in through c_str(), and the result holds at most 511 bytes.
std::string fmt(const char* f, auto... args) {
    char buf[512];
    std::snprintf(buf, sizeof buf, HudStyle::tr(f), args...);
    return buf;
}

// The fallback serves twice: for a missing key, and as the default handed to as_int() for a value
// that is present.
int64_t field_int(const CfgValue::Record& r, const char* key, int64_t fallback) {
    const auto it = r.find(key);
    return it == r.end() ? fallback : it->second.as_int(fallback);
}

// Asks only whether the stage's record file is there. Whether the player has unlocked the stage is
// a separate question, answered by Progress.
bool stage_exists(int region, int stage) {
    return content().exists(record_file(GameSession::level_path(region, stage)));
}

}  // namespace

std::function<CfgValue::Record()> RegionWindow::saved_round;

RegionWindow::RegionWindow() : Panel(theme().dialog) {
    name = "RegionWindow";
    padding = Vec2(36.0f, 26.0f);
    visible = false;
    auto* col = add<Column>(18.0f);
    _title = MenuKit::add_title(col, "", 50.0f);
    _title->name = "region_title";
    _stage_row = col->add<Row>(14.0f);
    // Stages count from 1 and the array from 0. _stages has five places, so STAGES must not grow
    // past that without it.
    for (int s = 1; s <= GameSession::STAGES; ++s) {
        auto* b = MenuKit::add_button(_stage_row, "", "stage_" + std::to_string(s));
        b->expand = true;
        MenuKit::set_font(b, 28.0f);
        b->custom_min_size.x = 240.0f;
        b->pressed.connect([this, s] { pick_stage(s); });
        _stages[size_t(s - 1)] = b;
    }
    _text = MenuKit::add_text(col, "", 28.0f);
    _text->name = "region_text";
    _text->custom_min_size = Vec2(1300.0f, 250.0f);
    _text->set_align(HAlign::LEFT, VAlign::TOP);
    _diff_row = col->add<Row>(14.0f);
    for (size_t i = 0; i < GameSession::DIFFICULTIES.size(); ++i) {
        // The handler below keeps its own copy of the id, since this local ends with the loop
        // pass.
        const std::string id = GameSession::DIFFICULTIES[i];
        auto* b = MenuKit::add_button(_diff_row, "", "difficulty_" + id);
        b->expand = true;
        MenuKit::set_font(b, 28.0f);
        b->pressed.connect([this, id] { pick_difficulty(id); });
        _diffs[i] = b;
    }
    auto* actions = col->add<Row>(14.0f);
    _start = MenuKit::add_button(actions, "▶ Start", "start_button", &MenuKit::primary());
    MenuKit::set_font(_start, 36.0f);
    _start->expand = true;
    _resume = MenuKit::add_button(actions, "⏯ Fortsetzen", "resume_button");
    _resume->expand = true;
    _endless = MenuKit::add_button(actions, "∞ Endlos-Modus", "endless_button");
    _endless->expand = true;
    auto* close_button = MenuKit::add_button(actions, "✖", "region_close");
    close_button->custom_min_size.x = MenuKit::TARGET;
    close_button->pressed.connect([this] { close(); });
    // Both handlers hold a copy of this lambda, which captures only the window, so it may go out
    // of scope here. The selection is read at the press, not now.
    const auto start = [this](bool endless) {
        Start s;
        s.region = _region;
        // An endless round is played on the last stage, whichever stage is picked.
        s.stage = endless ? GameSession::STAGES : _stage;
        s.difficulty = _difficulty;
        s.endless = endless;
        if (on_start) on_start(s);
    };
    _start->pressed.connect([start] { start(false); });
    _endless->pressed.connect([start] { start(true); });
    _resume->pressed.connect([this] { _resume_saved(); });
}

// A save without "map" counts as region 0, which open() never selects, and one without "stage"
// counts as the last stage. A save with map 3, stage 2 and wave 7 gives a caption with "Welle 7"
// for (3, 2) and an empty one for (3, 1).
std::string RegionWindow::resume_caption(int region, int stage) {
    const CfgValue::Record info = saved_round_info();
    if (info.empty() || field_int(info, "map", 0) != region || field_int(info, "stage", GameSession::STAGES) != stage)
        return "";
    const int wave = int(field_int(info, "wave", 1));
    return fmt("⏯ Fortsetzen\n(Welle %d)", wave > 0 ? wave : 1);
}

// The save is read again at the press and may be gone by then. The region can come from the window
// because pick_stage() shows the button only when the save's map matches it.
void RegionWindow::_resume_saved() {
    const CfgValue::Record info = saved_round_info();
    if (info.empty()) return;
    Start s;
    s.region = _region;
    const auto diff = info.find("difficulty");
    s.difficulty = diff == info.end() ? "normal" : diff->second.as_text("normal");
    // An id that is not in the difficulty list would be useless to the receiver, so it becomes
    // "normal".
    if (GameSession::difficulty_index(s.difficulty) < 0) s.difficulty = "normal";
    const auto endless = info.find("endless");
    s.endless = endless != info.end() && endless->second.as_bool(false);
    // Follows the same rule as a fresh endless start. Otherwise the saved number is forced into
    // the valid range, so a stored 0 becomes 1.
    s.stage = s.endless ? GameSession::STAGES
                        : std::clamp(int(field_int(info, "stage", GameSession::STAGES)), 1, GameSession::STAGES);
    s.resume = true;
    if (on_start) on_start(s);
}

std::string RegionWindow::stage_caption(int region, int stage) {
    const char* mark = Progress::has_won(region, stage) ? "✅ " : Progress::level_unlocked(region, stage) ? "" : "🔒 ";
    const int stars = Progress::level_stars(region, stage);
    // The total is written out as 12, which matches three stars on each of the four difficulty
    // buttons. It does not follow if either number changes.
    if (stage == GameSession::STAGES) return fmt("%s👑 Boss %d\n⭐ %d/%d", mark, stage, stars, 12);
    return fmt("%sLevel %d\n⭐ %d/%d", mark, stage, stars, 12);
}

std::string RegionWindow::difficulty_caption(int region, int stage, const std::string& id) {
    // Two stars give "★★☆"; the clamp keeps the row at three signs for a stored value out of
    // range.
    const int n = std::clamp(Progress::stars(region, stage, id), 0, 3);
    std::string row;
    for (int i = 0; i < 3; ++i) row += i < n ? "★" : "☆";
    const char* lock = Progress::difficulty_unlocked(region, stage, id) ? "" : "🔒 ";
    return fmt("%s%s\n%s", lock, GameSession::difficulty_name(id).c_str(), row.c_str());
}

std::string RegionWindow::monster_line(int region) {
    // Monsters first met in this region, ordinary ones only, in the order of their files.
    std::string list;
    for (const std::string& f : content().list("data/enemies")) {
        // The length test must come first: size() - 5 is unsigned and would wrap for a shorter
        // name. The suffix is then cut off, so "wolf.json" is loaded as "data/enemies/wolf".
        if (f.size() < 5 || f.substr(f.size() - 5) != ".json") continue;
        const std::string path = "data/enemies/" + f.substr(0, f.size() - 5);
        const auto e = load_record<EnemyData>(path);
        if (!e || e->map != region || e->rank != 0) continue;
        // Keeps the name up to its first comma. Without a comma, find() returns npos and substr()
        // takes the whole name.
        std::string shown = e->display_name.substr(0, e->display_name.find(','));
        if (!list.empty()) list += ", ";
        list += e->icon + " " + shown;
    }
    if (list.empty()) return HudStyle::tr("👹 Monster aus allen Ländern – stärker als zuvor");
    return Translation::fill("👹 Neue Monster: %s", {list});
}

std::string RegionWindow::stage_text(int region, int stage) {
    const auto map = stage_exists(region, stage) ? GameSession::load_level(region, stage) : nullptr;
    if (!map) return "Diese Karte entsteht noch – bald geht die Reise hier weiter.";
    int waves = 0;
    // The count stays 0 when the map names no wave set or the set fails to load.
    if (!map->wave_set.empty())
        if (const auto set = load_record<WaveSet>(map->wave_set)) waves = int(set->waves.size());
    const std::string mechanic = map->mechanic_text.empty() ? std::string(HudStyle::tr("keine")) : map->mechanic_text;
    // The strings made inside this call live until it returns, so their c_str() pointers stay
    // valid while the text is formatted.
    return fmt(
        "%s\n\n✦ Besonderheit: %s\n\n%s\n🌊 %d Wellen · 💰 Startgold %d%s", map->description.c_str(), mechanic.c_str(),
        monster_line(region).c_str(), waves, int(std::lround(map->start_gold)),
        fmt("\n💎 Extrem zum ersten Mal geschafft: +%d Edelsteine", Progress::extreme_gems(region, stage)).c_str());
}

// Switches all controls alike. open() and pick_stage() narrow the endless and resume buttons
// afterwards, so this has to run before them.
void RegionWindow::_show_controls(bool on) {
    _stage_row->visible = on;
    _diff_row->visible = on;
    _start->visible = on;
    _resume->visible = on;
    _endless->visible = on;
}

void RegionWindow::open(int region) {
    _region = std::clamp(region, 1, GameSession::REGIONS);
    visible = true;
    const std::string name = WorldMapScreen::region_name(_region);
    // A locked region shows only its title and the reason, and returns before any stage is picked.
    if (!Progress::map_unlocked(_region)) {
        _title->set_text("🔒 " + name);
        _text->set_text(
            fmt("Gesperrt – schaffe zuerst alle 5 Level von Karte %d (das letzte ist der Boss-Kampf).", _region - 1));
        _show_controls(false);
        return;
    }
    _show_controls(true);
    _title->set_text(fmt("%s %d. %s", WorldMapScreen::PLACES[size_t(_region - 1)].icon, _region, name.c_str()));
    _endless->visible = Progress::map_done(_region);
    // 0 means no stage is picked, so a refused pick below does not leave the former region's stage
    // standing.
    _stage = 0;
    pick_stage(Progress::next_stage(_region));
}

void RegionWindow::close() { visible = false; }

void RegionWindow::pick_stage(int stage) {
    if (stage < 1 || stage > GameSession::STAGES) return;
    if (!Progress::level_unlocked(_region, stage)) {
        // Takes back the button's toggle, as the selection stays where it was.
        _stages[size_t(stage - 1)]->set_toggled(false);
        return;
    }
    _stage = stage;
    // Every button is refreshed, not just the old and new choice, because the region may have
    // changed too.
    for (int st = 1; st <= GameSession::STAGES; ++st) {
        Button* b = _stages[size_t(st - 1)];
        b->set_text(stage_caption(_region, st));
        b->set_enabled(Progress::level_unlocked(_region, st));
        b->style = st == stage ? MenuKit::choice() : MenuKit::button();
        // Assigning a style replaces the font size as well, so it is set again each time.
        b->style.font_size = 28.0f;
    }
    _text->set_text(stage_text(_region, stage));
    for (size_t i = 0; i < _diffs.size(); ++i) {
        const std::string id = GameSession::DIFFICULTIES[i];
        _diffs[i]->set_text(difficulty_caption(_region, stage, id));
        _diffs[i]->set_enabled(Progress::difficulty_unlocked(_region, stage, id));
    }
    // The difficulty is carried over from the last stage and may be locked on this one.
    if (!Progress::difficulty_unlocked(_region, stage, _difficulty)) _difficulty = "normal";
    pick_difficulty(_difficulty);
    // An unlocked stage may still have no map record. Endless depends on the last stage's record,
    // not on the picked one.
    const bool playable = stage_exists(_region, stage);
    _start->set_enabled(playable);
    _endless->set_enabled(stage_exists(_region, GameSession::STAGES));
    const std::string resume = resume_caption(_region, stage);
    _resume->visible = !resume.empty();
    if (!resume.empty()) _resume->set_text(resume);
}

// Unknown ids change nothing. Locks are not tested here: pick_stage() disables locked buttons and
// replaces a locked choice before it calls this.
void RegionWindow::pick_difficulty(const std::string& id) {
    const int index = GameSession::difficulty_index(id);
    if (index < 0) return;
    _difficulty = id;
    for (size_t i = 0; i < _diffs.size(); ++i) {
        _diffs[i]->style = int(i) == index ? MenuKit::choice() : MenuKit::button();
        _diffs[i]->style.font_size = 28.0f;
    }
}

}  // namespace eld
