/*
 * Decides at start whether the pack in the user-data folder is mounted over the installed content.
 * The fields of its record are checked before the pack file itself, and a refusal at any step
 * deletes the pack's files and returns the reason. A mounted pack leaves a marker file behind
 * until the game reports that it has started, so a run that ends earlier makes the next start
 * refuse that same version.
 */
#include "app/pack_boot.h"

#include <nlohmann/json.hpp>

#include "engine/core/content_overlay.h"
#include "engine/core/pack_trust.h"
#include "engine/core/user_files.h"

namespace eld {
namespace {

using engine::UserFiles;

// Empties the module folder file by file. NEXT is not touched here, because mount() removes it at
// every start.
void remove_pack_files() {
    UserFiles::remove(PackBoot::PACK);
    UserFiles::remove(PackBoot::RECORD);
    UserFiles::remove(PackBoot::STARTING);
    for (const std::string& name : UserFiles::list(PackBoot::MODULE_FOLDER))
        UserFiles::remove(std::string(PackBoot::MODULE_FOLDER) + "/" + name);
}

// The record the checker wrote next to the pack; false with a reason when it is not usable.
bool read_record(engine::PackManifest& manifest, std::string& signature, std::string& why) {
    auto text = UserFiles::read(PackBoot::RECORD);
    if (!text) {
        why = "content.json is missing";
        return false;
    }
    // With exceptions off, broken JSON gives a discarded value, which is not an object and so
    // takes the same exit as a valid array or number.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        why = "content.json is not a JSON object";
        return false;
    }
    // The type is checked before get(), which would throw on a string. A value written as 12.0 is
    // a float and is refused too.
    auto integer = [&](const char* key, int& out) {
        if (!j.contains(key) || !j[key].is_number_integer()) return false;
        out = j[key].get<int>();
        return true;
    };
    auto text_of = [&](const char* key, std::string& out) {
        if (!j.contains(key) || !j[key].is_string()) return false;
        out = j[key].get<std::string>();
        return true;
    };
    // Stops at the first bad key, so the manifest may be half filled on false and must not be used
    // then.
    if (!integer("version_code", manifest.version_code) || !integer("native_code", manifest.native_code) ||
        !text_of("version_name", manifest.version_name) || !text_of("pck_sha256", manifest.sha256) ||
        !text_of("pck_sig", signature)) {
        why = "content.json lacks a key or has one of the wrong type";
        return false;
    }
    return true;
}

}  // namespace

PackBoot::Outcome PackBoot::mount(const Settings& settings, engine::ContentOverlay& overlay) {
    Outcome out;
    // A download that did not finish before the last run ended is never resumed.
    UserFiles::remove(NEXT);
    if (!UserFiles::exists(PACK)) {
        // A record without its pack is a leftover. It is cleared silently, not reported as a
        // refusal.
        if (UserFiles::exists(RECORD)) remove_pack_files();
        return out;
    }
    auto refuse = [&](std::string why) {
        remove_pack_files();
        out.refused = std::move(why);
        return out;
    };
    engine::PackManifest manifest;
    std::string signature, why;
    if (!read_record(manifest, signature, why)) return refuse(why);
    // A missing marker equals no version, and one left by another version does not match either,
    // so a newer pack still gets its own first try.
    if (UserFiles::read(STARTING) == std::to_string(manifest.version_code))
        return refuse("the last start on this pack ended before its first frames");
    if (manifest.native_code != settings.native_code) {
        return refuse("pack needs native code " + std::to_string(manifest.native_code) + ", this app has " +
                      std::to_string(settings.native_code));
    }
    if (manifest.version_code <= settings.version_code) {
        return refuse("pack version " + std::to_string(manifest.version_code) + " is not newer than the app (" +
                      std::to_string(settings.version_code) + ")");
    }
    // The pack accepted last has exactly the highest version; anything below it is a step back.
    const std::string path = UserFiles::full_path(PACK);
    // With app version 12 and 15 accepted before, the floor is max(15, 13) = 15, so pack 15 may
    // start again but 14 may not.
    int floor = std::max(engine::PackTrust::highest_accepted(), settings.version_code + 1);
    if (!engine::PackTrust::check_pack(path, manifest, signature, settings.public_key, floor, &why)) return refuse(why);
    if (!overlay.mount_pack(path, &why)) return refuse(why);
    // Noted only after the check and the mount both succeed, so a pack that fails does not raise
    // the floor for later ones.
    engine::PackTrust::note_accepted(manifest.version_code);
    out.pack_version = manifest.version_code;
    // Written before the caller loads the pack's module, so a crash in that code also leaves the
    // marker behind.
    UserFiles::write(STARTING, std::to_string(manifest.version_code));

    const std::string module_entry = "module/" + settings.module_file;
    // The module loader opens a file by its path, so the module is first copied out of the pack.
    if (settings.native_modules && !settings.module_file.empty() && overlay.exists(module_entry)) {
        auto bytes = overlay.read(module_entry);
        const std::string target = std::string(MODULE_FOLDER) + "/" + settings.module_file;
        if (!bytes || !UserFiles::make_folder(MODULE_FOLDER) || !UserFiles::write(target, *bytes)) {
            // The pack is already mounted here, so it is unmounted before its files go, and the
            // version is reset because refuse() returns this same outcome.
            overlay.unmount_pack();
            out.pack_version = 0;
            return refuse("the pack's game module cannot be written out");
        }
        out.module_path = UserFiles::full_path(target);
    }
    return out;
}

void PackBoot::started() { UserFiles::remove(STARTING); }

void PackBoot::drop(engine::ContentOverlay& overlay) {
    overlay.unmount_pack();
    remove_pack_files();
}

}  // namespace eld
