/*
 * Answers the game's questions about story scenes and their speakers from a scene list read from
 * the content and a speaker table built into the code. Scene lookups go through scenes(), which
 * fills a shared cache on first use and keeps it until reload() empties it. Seen flags and the
 * on/off switch are not cached here but go through Progress on each call. should_play() joins the
 * switch, the scene list and the seen flag.
 */
#include "src/story/story.h"

#include <array>

#include "engine/core/content_overlay.h"
#include "engine/core/record_reader.h"
#include "src/progression/progress.h"
#include "src/progression/progression_text.h"
#include "src/story/story_list.h"

namespace eld {

namespace {

struct Speaker {
    const char* id;
    const char* name;
    const char* icon;
    Color color;
};

const std::array<Speaker, 7> SPEAKERS = {{
    {"orlan", "Orlan", "🧙", Color(0.55f, 0.40f, 0.85f, 1.0f)},
    {"jorin", "Jorin", "👦", Color(0.25f, 0.50f, 0.95f, 1.0f)},
    {"pyraxis", "Pyraxis", "🐉", Color(0.85f, 0.20f, 0.15f, 1.0f)},
    {"grak", "Grak", "👺", Color(0.40f, 0.60f, 0.25f, 1.0f)},
    {"ogre", "Ogerkönig", "👹", Color(0.60f, 0.45f, 0.30f, 1.0f)},
    {"lich", "Der Lich", "💀", Color(0.45f, 0.35f, 0.60f, 1.0f)},
    {"worm", "Sandwurm-Mutter", "🪱", Color(0.80f, 0.65f, 0.35f, 1.0f)},
}};

const Speaker* find_speaker(std::string_view id) {
    for (const Speaker& s : SPEAKERS)
        if (id == s.id) return &s;
    return nullptr;
}

struct Loaded {
    // Kept apart from list, so that a load that gave nothing still counts as done.
    bool done = false;
    std::shared_ptr<StoryList> list;
};

Loaded& loaded() {
    static Loaded l;
    return l;
}

}  // namespace

const std::vector<std::shared_ptr<StoryScene>>& Story::scenes() {
    static const std::vector<std::shared_ptr<StoryScene>> none;
    Loaded& l = loaded();
    if (!l.done) {
        // Set whatever the load returns: a missing file is tried once, then the empty list is
        // served until reload().
        l.done = true;
        l.list = engine::load_record<StoryList>(LIST_PATH);
    }
    return l.list ? l.list->scenes : none;
}

std::shared_ptr<const StoryScene> Story::scene(std::string_view id) {
    for (const auto& s : scenes())
        if (s->id == id) return s;
    return nullptr;
}

// The cache gives up its list here, so a reference from scenes() must not be kept across this
// call. A pointer from scene() still keeps its scene alive.
void Story::reload() { loaded() = Loaded{}; }

bool Story::is_seen(std::string_view id) { return Progress::get_bool("story", id, false); }

void Story::mark_seen(std::string_view id) { Progress::set_value("story", id, engine::CfgValue(true)); }

void Story::mark_all_unseen() {
    Progress::Batch batch;
    // Writes false for the ids in the current list; a flag stored for an id no longer in it stays
    // as it was.
    for (const auto& s : scenes()) Progress::set_value("story", s->id, engine::CfgValue(false));
}

bool Story::enabled() { return Progress::get_bool("settings", "story", true); }

void Story::set_enabled(bool on) { Progress::set_value("settings", "story", engine::CfgValue(on)); }

bool Story::should_play(std::string_view id) { return enabled() && scene(id) && !is_seen(id); }

bool Story::is_known_speaker(std::string_view id) { return find_speaker(id) != nullptr; }

std::string Story::speaker_name(std::string_view id) {
    const Speaker* s = find_speaker(id);
    return s ? ProgressionText::t(s->name) : std::string(id);
}

std::string Story::speaker_icon(std::string_view id) {
    const Speaker* s = find_speaker(id);
    return s ? s->icon : UNKNOWN_ICON;
}

Color Story::speaker_color(std::string_view id) {
    const Speaker* s = find_speaker(id);
    return s ? s->color : Color(0.5f, 0.5f, 0.5f, 1.0f);
}

bool Story::is_friend(std::string_view id) { return id == "orlan" || id == "jorin"; }

std::string Story::portrait(std::string_view id, std::string_view mood) {
    if (id.empty()) return {};
    const std::string plain = std::string(PORTRAIT_FOLDER) + std::string(id);
    const std::string names[2] = {plain + "_" + std::string(mood), plain};
    // An empty mood starts at the plain name, since names[0] would end in a bare underscore. For
    // "orlan" and "happy" the four orlan_happy files are tried first, so a mood JPEG wins over a
    // plain PNG.
    for (int n = mood.empty() ? 1 : 0; n < 2; ++n) {
        for (const char* ext : {".png", ".webp", ".jpg", ".jpeg"}) {
            const std::string path = names[n] + ext;
            if (engine::content().exists(path)) return path;
        }
    }
    return {};
}

}  // namespace eld
