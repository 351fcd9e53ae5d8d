#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eld::engine {

// Access to the app's private user-data folder. Every path is relative to that folder; a path that
// is absolute or climbs out with ".." is refused (the operation returns false or none).
class UserFiles {
public:
    // The folder itself. Set by the boot entry (SDL_GetPrefPath on Android) and by tests; defaults to
    // $ELD_USER_DIR, else $XDG_DATA_HOME/eldspire, else ~/.local/share/eldspire.
    static const std::string& root();
    static void set_root(std::string folder);

    // Full path of a relative user path, or empty when the path is refused.
    static std::string full_path(std::string_view relative);

    static bool exists(std::string_view relative);
    static std::optional<std::string> read(std::string_view relative);
    // Writes atomically: a temporary file in the same folder is written, flushed and synced, renamed
    // over the target, and the folder is synced. A crash leaves the old or the new file, never a mix.
    static bool write(std::string_view relative, std::string_view data);
    static bool remove(std::string_view relative);
    static bool rename(std::string_view from, std::string_view to);
    static bool make_folder(std::string_view relative);
    static std::vector<std::string> list(std::string_view relative_folder);
    // Lower-case hex SHA-256 of a file's bytes, or empty when it cannot be read.
    static std::string sha256(std::string_view relative);
};

// The same operations on absolute paths, shared with the content overlay and tools.
namespace fs_util {
bool is_safe_relative(std::string_view path);
std::optional<std::string> read_file(const std::string& path);
bool write_file_atomic(const std::string& path, std::string_view data);
std::string sha256_file(const std::string& path);
std::string sha256_bytes(std::string_view data);
}  // namespace fs_util

}  // namespace eld::engine
