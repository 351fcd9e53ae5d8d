#pragma once
#include <string>

namespace eld::engine {
class ContentOverlay;
}

namespace eld {

// The boot decision about a downloaded content pack, made at every start before anything reads
// content: a pack in update/ that passes every check is mounted over the installed content; a pack
// that fails one is deleted (stale, meant for another native part, or broken) and the app runs on
// its installed content.
class PackBoot {
public:
    struct Settings {
        int version_code = 0;
        int native_code = 0;
        // Raw Ed25519 public half as hex; empty refuses every pack.
        std::string public_key;
        // Whether this build may run a game module that came with a pack.
        bool native_modules = false;
        // File name of the game module, as the pack carries it under module/.
        std::string module_file;
    };
    struct Outcome {
        // Version code of the mounted pack, 0 when the app runs on its installed content.
        int pack_version = 0;
        // The pack's game module, written out to the user-data folder; empty when it brings none or
        // the build may not run it.
        std::string module_path;
        // Why a pack that was there was refused; empty otherwise.
        std::string refused;
    };

    // Folder, pack file and record inside the user-data folder.
    static constexpr const char* PACK = "update/content";
    static constexpr const char* RECORD = "update/content.json";
    static constexpr const char* NEXT = "update/next";
    static constexpr const char* MODULE_FOLDER = "update/module";
    // Holds the version of a pack whose start has not yet reached its first frames: a pack that
    // crashed the last start is dropped instead of crashing every start.
    static constexpr const char* STARTING = "update/starting";

    static Outcome mount(const Settings& settings, engine::ContentOverlay& overlay);
    // Unmounts the pack and deletes its files, e.g. when its module is refused.
    static void drop(engine::ContentOverlay& overlay);
    // The game runs on the mounted pack: it no longer counts as possibly crashing.
    static void started();
};

}  // namespace eld
