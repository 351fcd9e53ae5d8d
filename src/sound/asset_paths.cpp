/*
 * Turns names into the path of a file that exists, trying candidates in a fixed order. The public
 * lookups put together folders, names and extensions; first_existing joins them, checks the result
 * with is_safe and only then asks the content overlay.
 */
#include "src/sound/asset_paths.h"

#include <array>

#include "engine/core/content_overlay.h"

namespace eld {

bool AssetPaths::is_safe(std::string_view relative) {
    if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string_view::npos) return false;
    if (relative.find('\0') != std::string_view::npos || relative.find(':') != std::string_view::npos) return false;
    size_t pos = 0;
    // The "<=" lets a trailing slash be seen: in "a/" the second pass starts at 2, finds an empty
    // segment and refuses the path. "a/b" leaves the loop with pos at 4.
    while (pos <= relative.size()) {
        size_t end = relative.find('/', pos);
        if (end == std::string_view::npos) end = relative.size();
        std::string_view segment = relative.substr(pos, end - pos);
        // Only whole segments count, so a name such as "a..b" passes.
        if (segment.empty() || segment == "." || segment == "..") return false;
        pos = end + 1;
    }
    return true;
}

std::optional<std::string> AssetPaths::first_existing(std::string_view folder,
                                                      std::initializer_list<std::string_view> names,
                                                      std::initializer_list<std::string_view> extensions) {
    std::string path;
    for (std::string_view name : names) {
        // Callers pass an empty name to leave a candidate out; without this the folder plus a bare
        // extension would be looked up.
        if (name.empty()) continue;
        for (std::string_view ext : extensions) {
            path.assign(folder);
            path += name;
            path += ext;
            // Gives up this name only; the next one is still tried.
            if (!is_safe(path)) break;
            // Names take priority over extensions: a portrait with the mood as .jpg wins over the
            // plain speaker as .png.
            if (engine::content().exists(path)) return path;
        }
    }
    return std::nullopt;
}

std::optional<std::string> AssetPaths::model(std::string_view folder, std::string_view id, int level) {
    static constexpr std::array<std::string_view, 4> FOLDERS{"towers", "enemies", "traps", "citadel"};
    bool known = false;
    for (std::string_view f : FOLDERS) known = known || f == folder;
    // A folder outside the list gives none, even if a matching file exists.
    if (!known || id.empty()) return std::nullopt;
    std::string base = std::string(MODELS) + std::string(folder) + "/";
    // Level 3 of "x" tries "x_3.glb" and then "x.glb"; level 0 or below leaves the first name
    // empty, so it is skipped.
    std::string with_level = level > 0 ? std::string(id) + "_" + std::to_string(level) : std::string();
    return first_existing(base, {with_level, id}, {".glb"});
}

std::optional<std::string> AssetPaths::terrain_texture(std::string_view theme, std::string_view name,
                                                       std::string_view set_file) {
    // Without both parts the joined name would begin or end with "_", so the lookup goes straight
    // to the set file.
    if (!theme.empty() && !name.empty()) {
        std::string own = std::string(theme) + "_" + std::string(name);
        if (auto found = first_existing(TERRAIN, {own}, {".png", ".webp", ".jpg"})) return found;
    }
    return first_existing(TERRAIN, {set_file}, {".webp"});
}

std::optional<std::string> AssetPaths::sound(std::string_view name) {
    return first_existing(AUDIO, {name}, {".ogg", ".wav", ".mp3"});
}

std::optional<std::string> AssetPaths::portrait(std::string_view speaker, std::string_view mood) {
    if (speaker.empty()) return std::nullopt;
    // No mood means an empty first name, which is skipped, rather than the speaker with a trailing
    // "_".
    std::string with_mood = mood.empty() ? std::string() : std::string(speaker) + "_" + std::string(mood);
    return first_existing(PORTRAITS, {with_mood, speaker}, {".png", ".webp", ".jpg"});
}

std::optional<std::string> AssetPaths::shader(std::string_view path) {
    // The shader paths already include their folder, so none is added. The empty extension tries
    // the path as given after ".glsl".
    return first_existing({}, {path}, {".glsl", ""});
}

}  // namespace eld
