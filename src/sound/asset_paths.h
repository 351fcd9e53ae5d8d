#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace eld {

// Where the optional asset files are, looked up by path through the content overlay (installed
// content with a pack over it). Every lookup answers with the file's path or none; none means the
// caller builds its fallback (a figure of simple shapes, a coloured placeholder, a synthesized
// sound, the speaker's icon). `file_or` is the one way views turn that answer into a resource.
class AssetPaths {
public:
    static constexpr std::string_view MODELS = "assets/models/";
    static constexpr std::string_view TERRAIN = "assets/textures/terrain/";
    static constexpr std::string_view AUDIO = "assets/audio/";
    static constexpr std::string_view PORTRAITS = "assets/portraits/";
    // The three shaders are not optional: grass, health bars and power bars need them.
    static constexpr std::string_view GRASS_SHADER = "assets/shaders/grass";
    static constexpr std::string_view HEALTH_BAR_SHADER = "assets/materials/health_bar";
    static constexpr std::string_view POWER_BAR_SHADER = "assets/materials/power_bar";

    // A .glb model in folder ("towers", "enemies", "traps", "citadel"): id + "_" + level when
    // level > 0, then id alone.
    static std::optional<std::string> model(std::string_view folder, std::string_view id, int level);
    // A terrain texture: theme + "_" + name as PNG, WebP, JPEG; then set_file (the theme's
    // terrain-set entry for that name, may be empty) as WebP.
    static std::optional<std::string> terrain_texture(std::string_view theme, std::string_view name,
                                                      std::string_view set_file = {});
    // A sound or music file: name (a path below assets/audio/ without extension) as Ogg Vorbis,
    // WAV, MP3.
    static std::optional<std::string> sound(std::string_view name);
    // A portrait: speaker + "_" + mood, then speaker, each as PNG, WebP, JPEG.
    static std::optional<std::string> portrait(std::string_view speaker, std::string_view mood);
    // The shader source behind one of the three shader paths: path + ".glsl", else the path itself.
    static std::optional<std::string> shader(std::string_view path);

    // Names and paths that come from content are relative and stay inside the content: no
    // leading '/', no "..", no '\\', no empty segment.
    static bool is_safe(std::string_view relative);

    // The loaded file when there is one and it loads, else the fallback. load(path) returns
    // something testable as a bool and dereferenceable (std::optional, a pointer); fallback()
    // returns the result type.
    template <class Result, class Load, class Fallback>
    static Result file_or(const std::optional<std::string>& path, Load&& load, Fallback&& fallback) {
        if (path) {
            if (auto loaded = load(*path)) return Result(std::move(*loaded));
        }
        return fallback();
    }

private:
    // The first of folder + name + extension that exists, trying names then extensions.
    static std::optional<std::string> first_existing(std::string_view folder,
                                                     std::initializer_list<std::string_view> names,
                                                     std::initializer_list<std::string_view> extensions);
};

}  // namespace eld
