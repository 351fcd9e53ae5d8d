#pragma once
// The files the game writes, each as a KillWriter for the kill check (tools/kill_run.h), shared by
// tools/crash_progress and the tests. Settings live in progress.cfg but are written through their own
// calls; any other file of the player goes through UserFiles::write.
#include <charconv>
#include <string>
#include <vector>

#include "engine/core/cfg_file.h"
#include "engine/core/user_files.h"
#include "src/progression/progress.h"
#include "src/progression/settings.h"
#include "tools/kill_run.h"

namespace eld::tools {

// progress.cfg with a few KB of other state, as a real save has, so a kill can land mid-write.
inline KillWriter progress_writer() {
    KillWriter w;
    w.name = "progress.cfg";
    w.file = Progress::FILE_NAME;
    w.setup = [] {
        Progress::reload();
        Progress::set_value("crash", "padding", std::string(4000, 'x'));
        Progress::set_value("crash", "counter", int64_t(0));
    };
    w.resume = [] {
        Progress::reload();
        return Progress::get_int("crash", "counter");
    };
    w.write = [](int64_t v) { Progress::set_value("crash", "counter", v); };
    w.check = [](std::string& why) -> std::optional<int64_t> {
        engine::CfgFile f;
        if (f.load(Progress::file_path()) != engine::CfgFile::LoadResult::LOADED) {
            why = "file damaged";
            return std::nullopt;
        }
        if (f.get_text("crash", "padding") != std::string(4000, 'x')) {
            why = "other state lost";
            return std::nullopt;
        }
        return f.get_int("crash", "counter", -1);
    };
    return w;
}

// The settings screen's writes: a volume, then the quality; a generation is both of them.
inline double kill_volume(int64_t v) { return double(v % 101) / 100.0; }

inline KillWriter settings_writer() {
    KillWriter w;
    w.name = "settings";
    w.file = Progress::FILE_NAME;
    w.setup = [] {
        Progress::reload();
        Settings::set_setting("lang", std::string("de"));
        Settings::set_volume("vol_music", kill_volume(0));
        Settings::set_setting("kill_generation", int64_t(0));
    };
    w.resume = [] {
        Progress::reload();
        return Progress::get_int(Settings::SECTION, "kill_generation");
    };
    w.write = [](int64_t v) {
        Settings::set_volume("vol_music", kill_volume(v));
        Settings::set_quality(int(v % 3));
        Settings::set_setting("kill_generation", v);
    };
    w.check = [](std::string& why) -> std::optional<int64_t> {
        engine::CfgFile f;
        if (f.load(Progress::file_path()) != engine::CfgFile::LoadResult::LOADED) {
            why = "file damaged";
            return std::nullopt;
        }
        const int64_t g = f.get_int(Settings::SECTION, "kill_generation", -1);
        const double vol = f.get_real(Settings::SECTION, "vol_music", -1.0);
        const int64_t q = f.get_int(Settings::SECTION, "quality", -1);
        // Written in order volume, quality, generation: a kill between them leaves the next
        // generation's first values over this one's.
        const bool whole = g >= 0 && f.get_text(Settings::SECTION, "lang") == "de" &&
                           (vol == kill_volume(g) || vol == kill_volume(g + 1)) &&
                           (g == 0 || q == g % 3 || (vol == kill_volume(g + 1) && q == (g + 1) % 3));
        if (!whole) {
            why = "settings of no one generation";
            return std::nullopt;
        }
        return g;
    };
    return w;
}

// Any other file of the player, written through UserFiles::write: every byte says its generation.
inline std::string user_file_bytes(int64_t v) {
    std::string out = "generation " + std::to_string(v) + "\n";
    for (int i = 0; i < 6000; ++i) out += char('a' + (v + i) % 26);
    return out + "\nend " + std::to_string(v) + "\n";
}

inline KillWriter user_file_writer() {
    KillWriter w;
    w.name = "user file";
    w.file = "kill_check.dat";
    w.setup = [] { engine::UserFiles::write("kill_check.dat", user_file_bytes(0)); };
    auto stored = [](std::string& why) -> std::optional<int64_t> {
        auto bytes = engine::UserFiles::read("kill_check.dat");
        if (!bytes) {
            why = "file missing";
            return std::nullopt;
        }
        const size_t space = bytes->find(' '), eol = bytes->find('\n');
        if (bytes->rfind("generation ", 0) != 0 || eol == std::string::npos || eol > 30) {
            why = "file damaged";
            return std::nullopt;
        }
        int64_t v = -1;
        std::from_chars(bytes->data() + space + 1, bytes->data() + eol, v);
        if (v < 0 || *bytes != user_file_bytes(v)) {
            why = "file damaged";
            return std::nullopt;
        }
        return v;
    };
    w.resume = [stored] {
        std::string why;
        return stored(why).value_or(0);
    };
    w.write = [](int64_t v) { engine::UserFiles::write("kill_check.dat", user_file_bytes(v)); };
    w.check = stored;
    return w;
}

inline std::vector<KillWriter> every_writer() { return {progress_writer(), settings_writer(), user_file_writer()}; }

// The progress store's check as before: kept for its callers.
inline CrashRunResult run_progress_kills(const std::string& folder, int kills, uint64_t seed,
                                         uint32_t max_delay_us = 3000) {
    CrashRunResult res = run_kills(folder, progress_writer(), kills, seed, max_delay_us);
    Progress::reload();
    return res;
}

}  // namespace eld::tools
