#pragma once
#include <string>
#include <string_view>

#include "src/sound/audio_out.h"
#include "src/sound/volume_store.h"

namespace eld {

class TowerData;

// What Sfx needs to know of a tower to give it its voice: the fields of its definition.
struct TowerSoundInfo {
    std::string_view id;
    // Base kind number 0..9 (archer … light).
    int kind = 0;
    // Shot kind number 0..6 (arrow, cannonball, orb, lob, chain, beam, gust).
    int shot = 0;
    // 0 base, 1 fusion, 2 master.
    int tier = 0;
    // The definition's own clips (content paths or sound names), empty where it has none.
    std::string_view sound_shoot, sound_hit, sound_build, sound_upgrade, sound_special;

    // Views into the definition, which outlives the call.
    static TowerSoundInfo of(const TowerData& data);
};

// Plays every sound and the music of the game. A real audio file under assets/audio/ wins and is
// found by name alone; otherwise the recipe of a fallback id is synthesized once and kept. Also
// keeps the three volumes and applies them to the mixer's buses. Process-wide; main thread only.
//
// Nothing plays until an output is connected (a run without a display connects none). The 14
// effect voices and the music player are made by the first call that needs them and become
// usable at the following end_frame(), which also starts music asked for during the frame.
class Sfx {
public:
    static constexpr int SAMPLE_RATE = 22050;
    static constexpr int VOICES = 14;
    // Seconds from one play of a sound to the next play of the same sound at the same pitch.
    static constexpr double MIN_GAP = 0.045;
    static constexpr double MUSIC_GAIN_DB = -8.0;
    static constexpr double UI_GAIN_DB = -4.0;

    // Connects the mixer (nullptr: nothing plays) and forgets players and caches of the old one.
    static void connect(AudioOut* out);
    // Where the volumes are kept; nullptr restores the default, the "settings" section of the
    // progress store.
    static void set_volume_store(VolumeStore* store);
    // The clock of the minimum gap; nullptr restores the monotonic clock.
    static void set_clock(double (*now_seconds)());
    // Called once at the end of every frame.
    static void end_frame();

    // The stored volume of "music", "sfx" or "voice" (0..1; defaults 0.5, 0.8, 0.8).
    static double volume(std::string_view kind);
    // Stores v clamped to 0..1 and applies all volumes. Other kinds are ignored.
    static void set_volume(std::string_view kind, double v);

    static void play(std::string_view path, std::string_view fallback = {}, double pitch = 1.0, double gain_db = 0.0);
    // what: "shoot", "build", "upgrade", "special" or "hit".
    static void tower(const TowerData& data, std::string_view what);
    static void tower(const TowerSoundInfo& tower, std::string_view what);
    static void ui(std::string_view name);
    static void fx(std::string_view name, double gain_db = 0.0);
    static void music(std::string_view name);
    static void stop_music();
    // The name of the music playing, empty when none.
    static const std::string& music_playing();
    // The synthesized sound of a recipe id in the connected output, or -1 without one.
    static int synth(std::string_view id);

    // The player ids (for tests and tools): effect voice i (0..13) and the music player; -1
    // before they exist.
    static int voice_player(int i);
    static int music_player();

    // The fallback recipe and gain of a tower sound without its own clip.
    static std::string_view tower_fallback(const TowerSoundInfo& tower, std::string_view what, double* gain_db);
    static double tower_pitch(const TowerSoundInfo& tower);
};

}  // namespace eld
