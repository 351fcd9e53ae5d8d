/*
 * Turns sound names into plays on an AudioOut. A name is looked up as a content file once, and
 * where none loads a synthesized recipe takes its place; the results are kept as sound ids of the
 * connected output, so connect() drops them all. The calls share one State. Players come into
 * being on the first request, but effects sound only after the next end_frame() has set attached,
 * while music waits in pending_music for that same call. Volumes live in a VolumeStore and are
 * pushed to the buses after a change.
 */
#include "src/sound/sfx.h"

// Index: state and caches, volumes, players and frames, file lookup, play, tower sounds, music.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/content_overlay.h"
#include "engine/core/content_problems.h"
#include "engine/core/random.h"
#include "src/sound/asset_paths.h"
#include "src/sound/music_synth.h"
#include "src/sound/settings_volume_store.h"
#include "src/sound/synth.h"
#include "src/towers/tower_data.h"

namespace eld {

namespace {

// ---- state and caches ----------------------------------------------------------------------

struct TextHash {
    using is_transparent = void;
    // is_transparent here and in std::equal_to<> lets find() take a string_view without building a
    // std::string. The standard guarantees that a string and a view of the same text hash alike.
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using TextMap = std::unordered_map<std::string, V, TextHash, std::equal_to<>>;

// What is known of one sound name: its file (looked up once, a miss too) and when it last
// played at each pitch.
struct NameEntry {
    // Set before the search, so a miss is remembered with file_sound at -1 and the content is not
    // searched again.
    bool looked_up = false;
    int file_sound = -1;
    bool file_is_ogg = false;
    std::vector<std::pair<double, double>> last_played;
};

struct State {
    AudioOut* out = nullptr;
    SettingsVolumeStore settings_store;
    VolumeStore* store = &settings_store;
    double (*now)() = &engine::monotonic_seconds;

    bool players_made = false;
    // The output refused a player once; asking again every call would only pile up voices.
    bool players_failed = false;
    bool attached = false;
    std::array<int, Sfx::VOICES> voices{};
    int music_player = -1;
    int next_voice = 0;

    TextMap<NameEntry> names;
    TextMap<int> synth_cache;
    TextMap<int> music_cache;
    std::string music_name;
    // Music asked for during this frame, started at its end.
    int pending_music = -1;
    bool pending_loop = false;
    // Reused to build sound names without allocating once it has grown.
    std::string scratch;
};

State& state() {
    static State s;
    return s;
}

struct VolumeKind {
    std::string_view kind;
    std::string_view key;
    std::string_view bus;
    double fallback;
};
constexpr std::array<VolumeKind, 3> KINDS{{
    {"music", "vol_music", "Music", 0.5},
    {"sfx", "vol_sfx", "SFX", 0.8},
    {"voice", "vol_voice", "Voice", 0.8},
}};

const VolumeKind* find_kind(std::string_view kind) {
    for (const VolumeKind& k : KINDS)
        if (k.kind == kind) return &k;
    return nullptr;
}

// NaN and both infinities become 0, so a broken stored value gives silence instead of full volume.
double clamp_volume(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

// ---- volumes -------------------------------------------------------------------------------

void apply_volumes(State& s) {
    if (!s.out) return;
    for (const VolumeKind& k : KINDS) {
        const double v = Sfx::volume(k.kind);
        // Linear volume to decibels: 0.5 gives about -6 dB. The floor of 0.001 (-60 dB) keeps
        // log10 away from zero, and a volume at or below it mutes the bus.
        s.out->set_bus(k.bus, 20.0 * std::log10(std::max(v, 0.001)), v <= 0.001);
    }
}

// ---- players and frames ----------------------------------------------------------------------

// Makes the holder's players at first need; false when there is no output or they cannot be made.
bool ensure_players(State& s) {
    if (!s.out || s.players_failed) return false;
    if (s.players_made) return true;
    for (int& v : s.voices) v = s.out->create_player("SFX");
    s.music_player = s.out->create_player("Music");
    // One refusal rules out the whole set: no effect plays on the voices that were made, and the
    // next try comes after connect() has cleared players_failed.
    for (int v : s.voices) s.players_failed = s.players_failed || v < 0;
    if (s.players_failed || s.music_player < 0) {
        s.players_failed = true;
        return false;
    }
    s.players_made = true;
    s.attached = false;
    s.next_voice = 0;
    // connect() sends no volumes, so a new output gets the stored ones here at the latest.
    apply_volumes(s);
    return true;
}

// An effect whose call creates the players still gets false here and is dropped, not delayed.
// music() asks ensure_players() alone because it queues its sound.
bool ready(State& s) { return ensure_players(s) && s.attached; }

int next_voice(State& s) {
    // Round robin without asking whether the voice is still busy: with 14 voices, the fifteenth
    // effect goes to the same player as the first.
    const int v = s.voices[static_cast<size_t>(s.next_voice)];
    s.next_voice = (s.next_voice + 1) % Sfx::VOICES;
    return v;
}

// ---- file lookup -------------------------------------------------------------------------------

NameEntry& entry(State& s, std::string_view name) {
    auto it = s.names.find(name);
    // References into an unordered_map survive later insertions, so callers may hold the entry
    // while others are added; clearing the map in connect() ends them.
    if (it == s.names.end()) it = s.names.emplace(std::string(name), NameEntry{}).first;
    return it->second;
}

// Loads a content file as a sound; a file that is no readable sound is reported once and then
// treated as missing, so its recipe plays instead.
int load_file(State& s, const std::string& path) {
    std::optional<std::string> bytes = engine::content().read(path);
    if (!bytes) return -1;
    std::string problem;
    const int sound = s.out->load_sound(*bytes, &problem);
    if (sound < 0) {
        engine::ContentProblems::report(path, "", "sound not played: " + problem);
        std::fprintf(stderr, "audio: %s: %s\n", path.c_str(), problem.c_str());
    }
    return sound;
}

bool ends_with(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The file of a sound name (below assets/audio/, without extension) or of a content path with
// its extension (a tower's own clip).
void look_up(State& s, NameEntry& e, std::string_view name) {
    if (e.looked_up) return;
    e.looked_up = true;
    std::optional<std::string> path;
    const bool has_extension = ends_with(name, ".ogg") || ends_with(name, ".wav") || ends_with(name, ".mp3");
    if (has_extension) {
        // With an extension the name is used as a content path, after is_safe() and an existence
        // check; a failure here leaves file_sound at -1.
        if (AssetPaths::is_safe(name) && engine::content().exists(name)) path = std::string(name);
    } else {
        path = AssetPaths::sound(name);
    }
    if (!path) return;
    e.file_sound = load_file(s, *path);
    e.file_is_ogg = ends_with(*path, ".ogg");
}

// True when the key name|pitch played less than MIN_GAP ago; otherwise notes this play.
bool too_soon(State& s, NameEntry& e, double pitch) {
    const double now = s.now();
    for (auto& [p, last] : e.last_played) {
        // Exact comparison works because play() passes the pitch before the random wobble; a
        // wobbled value would hardly ever match an entry.
        if (p != pitch) continue;
        // A refused call leaves the time alone, so the gap counts from the last accepted play:
        // with calls at 0, 20, 40 and 60 ms, those at 0 and 60 pass.
        if (now - last < Sfx::MIN_GAP) return true;
        last = now;
        return false;
    }
    e.last_played.emplace_back(pitch, now);
    return false;
}

}  // namespace

// ---- connection ----------------------------------------------------------------------------------

void Sfx::connect(AudioOut* out) {
    State& s = state();
    // The old output is not called, and neither is owned here: the caller must keep the new one
    // alive until the next connect(). The volume store and the clock stay as they were.
    s.out = out;
    s.players_made = false;
    s.players_failed = false;
    s.attached = false;
    s.voices.fill(-1);
    s.music_player = -1;
    s.next_voice = 0;
    s.names.clear();
    s.synth_cache.clear();
    s.music_cache.clear();
    s.music_name.clear();
    s.pending_music = -1;
}

void Sfx::set_volume_store(VolumeStore* store) {
    State& s = state();
    s.store = store ? store : &s.settings_store;
    apply_volumes(s);
}

void Sfx::set_clock(double (*now_seconds)()) { state().now = now_seconds ? now_seconds : &engine::monotonic_seconds; }

void Sfx::end_frame() {
    State& s = state();
    if (!s.out || !s.players_made) return;
    s.attached = true;
    if (s.pending_music >= 0) {
        s.out->play(s.music_player, s.pending_music, 1.0, MUSIC_GAIN_DB, s.pending_loop);
        // Clearing it makes this a single start; otherwise the piece would begin again on the next
        // frame.
        s.pending_music = -1;
    }
}

int Sfx::voice_player(int i) {
    const State& s = state();
    return s.players_made && i >= 0 && i < VOICES ? s.voices[static_cast<size_t>(i)] : -1;
}

int Sfx::music_player() { return state().players_made ? state().music_player : -1; }

// ---- volumes ---------------------------------------------------------------------------------------

double Sfx::volume(std::string_view kind) {
    const VolumeKind* k = find_kind(kind);
    if (!k) return 0.0;
    return clamp_volume(state().store->get(k->key, k->fallback));
}

void Sfx::set_volume(std::string_view kind, double v) {
    const VolumeKind* k = find_kind(kind);
    if (!k) return;
    State& s = state();
    s.store->set(k->key, clamp_volume(v));
    apply_volumes(s);
}

// ---- play ------------------------------------------------------------------------------------------

int Sfx::synth(std::string_view id) {
    State& s = state();
    if (!s.out) return -1;
    auto it = s.synth_cache.find(id);
    if (it != s.synth_cache.end()) return it->second;
    const SynthSound sound = Synth::build(id);
    const int made = s.out->make_sound(sound.samples, SynthSound::SAMPLE_RATE, false);
    // A failed id of -1 is kept too, so a refused recipe is not rendered again before the next
    // connect().
    s.synth_cache.emplace(std::string(id), made);
    return made;
}

void Sfx::play(std::string_view path, std::string_view fallback, double pitch, double gain_db) {
    State& s = state();
    if (!ready(s)) return;
    NameEntry& e = entry(s, path);
    // The gap is tested before the file lookup, so a call that comes too soon costs no file work.
    // The play is noted even if no sound turns up below.
    if (too_soon(s, e, pitch)) return;
    look_up(s, e, path);
    int sound = e.file_sound;
    if (sound >= 0) {
        pitch = 1.0;
    } else {
        if (fallback.empty()) return;
        sound = synth(fallback);
        if (sound < 0) return;
    }
    // Up to 4 % either way, for files and recipes alike: a pitch of 0.99 plays between 0.9504 and
    // 1.0296.
    const double wobble = engine::look_random().uniform_real(0.96, 1.04);
    s.out->play(next_voice(s), sound, pitch * wobble, gain_db, false);
}

void Sfx::ui(std::string_view name) {
    std::string& key = state().scratch;
    key.assign("ui/");
    // name must not view scratch, which is being overwritten here. It serves again as the recipe
    // id.
    key += name;
    play(key, name, 1.0, UI_GAIN_DB);
}

void Sfx::fx(std::string_view name, double gain_db) {
    std::string& key = state().scratch;
    key.assign("fx/");
    key += name;
    play(key, name, 1.0, gain_db);
}

// ---- tower sounds ------------------------------------------------------------------------------

double Sfx::tower_pitch(const TowerSoundInfo& tower) {
    // Kind 4 at tier 0 gives 0.85 + 0.14 = 0.99; any other tier lowers that to about 0.911.
    double pitch = 0.85 + 0.035 * std::clamp(tower.kind, 0, 9);
    if (tower.tier != 0) pitch *= 0.92;
    return pitch;
}

std::string_view Sfx::tower_fallback(const TowerSoundInfo& tower, std::string_view what, double* gain_db) {
    static constexpr std::array<std::string_view, 7> SHOT_SOUNDS{"arrow", "cannon", "orb", "lob",
                                                                 "zap",   "beam",   "gust"};
    double gain = -9.0;
    std::string_view fallback = "hit";
    if (what == "shoot") {
        gain = -7.0;
        // The clamp keeps the index inside the table: a shot of 9 would become 6, "gust".
        fallback = SHOT_SOUNDS[static_cast<size_t>(std::clamp(tower.shot, 0, 6))];
    } else if (what == "build" || what == "upgrade" || what == "special") {
        gain = 0.0;
        fallback = what;
    }
    if (gain_db) *gain_db = gain;
    return fallback;
}

TowerSoundInfo TowerSoundInfo::of(const TowerData& data) {
    TowerSoundInfo t;
    t.id = data.id;
    t.kind = static_cast<int>(data.kind);
    t.shot = static_cast<int>(data.shot);
    t.tier = static_cast<int>(data.tier);
    t.sound_shoot = data.sound_shoot;
    t.sound_hit = data.sound_hit;
    t.sound_build = data.sound_build;
    t.sound_upgrade = data.sound_upgrade;
    t.sound_special = data.sound_special;
    return t;
}

void Sfx::tower(const TowerData& data, std::string_view what) { tower(TowerSoundInfo::of(data), what); }

void Sfx::tower(const TowerSoundInfo& tower, std::string_view what) {
    State& s = state();
    std::string_view clip = what == "shoot"     ? tower.sound_shoot
                            : what == "hit"     ? tower.sound_hit
                            : what == "build"   ? tower.sound_build
                            : what == "upgrade" ? tower.sound_upgrade
                            : what == "special" ? tower.sound_special
                                                : std::string_view();
    if (!clip.empty()) {
        if (!ready(s)) return;
        NameEntry& e = entry(s, clip);
        look_up(s, e, clip);
        // The tower's own clip plays at once: no gap, no pitch wobble. A clip that is missing or
        // unreadable falls through to the recipe.
        if (e.file_sound >= 0) {
            s.out->play(next_voice(s), e.file_sound, 1.0, 0.0, false);
            return;
        }
    }
    double gain = 0.0;
    const std::string_view fallback = tower_fallback(tower, what, &gain);
    std::string& key = s.scratch;
    // An id of x and an event of hit give towers/x/hit, the name under which a file can replace
    // the recipe and the gap is counted.
    key.assign("towers/");
    key += tower.id;
    key += '/';
    key += what;
    play(key, fallback, tower_pitch(tower), gain);
}

// ---- music -------------------------------------------------------------------------------------

void Sfx::music(std::string_view name) {
    State& s = state();
    // Asking for the current piece again changes nothing, so it does not restart. Without players
    // the name is not recorded, and a later request can still succeed.
    if (!ensure_players(s) || name == s.music_name) return;
    s.music_name.assign(name);
    std::string& key = s.scratch;
    key.assign("music/");
    key += name;
    NameEntry& e = entry(s, key);
    look_up(s, e, key);
    int sound = e.file_sound;
    // An Ogg file is made to loop; WAV and MP3 keep their own loop settings.
    bool loop = sound >= 0 && e.file_is_ogg;
    if (sound < 0) {
        auto it = s.music_cache.find(name);
        if (it == s.music_cache.end()) {
            const SynthSound piece = MusicSynth::build(name);
            it = s.music_cache
                     .emplace(std::string(name), s.out->make_sound(piece.samples, SynthSound::SAMPLE_RATE, true))
                     .first;
        }
        sound = it->second;
        loop = true;
    }
    // A second request in the same frame overwrites this one, so the last piece asked for is
    // started.
    s.pending_music = sound;
    s.pending_loop = loop;
}

void Sfx::stop_music() {
    State& s = state();
    // An empty name lets the same piece be asked for again; clearing pending_music keeps
    // end_frame() from starting one requested earlier in this frame.
    s.music_name.clear();
    s.pending_music = -1;
    if (s.out && s.players_made) s.out->stop(s.music_player);
}

const std::string& Sfx::music_playing() { return state().music_name; }

}  // namespace eld
