/*
 * Keeps files under one root folder and supplies the reading, atomic writing and SHA-256 helpers
 * for them. `UserFiles` methods pass their relative path through `full_path`, which gives an empty
 * string for a path it refuses, and they test for that before touching the disk. The root sits in
 * `root_storage`, chosen from the environment at first use and replaceable through `set_root`.
 */
#include "engine/core/user_files.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace eld::engine {
namespace fs = std::filesystem;

namespace {

// A variable set to an empty text counts as unset. With none of the three, the root is relative to
// the working directory.
std::string default_root() {
    if (const char* d = std::getenv("ELD_USER_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/eldspire";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/eldspire";
    return "eldspire-data";
}

std::string& root_storage() {
    // The environment is read once; changing it after the first call has no effect.
    static std::string root = default_root();
    return root;
}

bool write_all(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A signal interrupted the call before any byte was written, so the same range is
            // tried again. A short write simply goes round the loop with what is left.
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

std::string hex(const unsigned char* bytes, unsigned len) {
    static const char* DIGITS = "0123456789abcdef";
    std::string out;
    out.reserve(len * 2);
    for (unsigned i = 0; i < len; ++i) {
        out += DIGITS[bytes[i] >> 4];
        out += DIGITS[bytes[i] & 15];
    }
    return out;
}

}  // namespace

namespace fs_util {

bool is_safe_relative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    // A zero byte would end the path early in C calls such as `open`, which would then use another
    // name than the one checked here.
    if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) return false;
    if (path.size() > 1 && path[1] == ':') return false;  // drive letters
    size_t start = 0;
    // `<=` allows one more round for the empty part after a trailing slash; `substr` accepts a
    // start equal to the size.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        // Whole parts only: "a/../b" is refused, "a..b" passes.
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buf;
    buf << in.rdbuf();
    // The test is on `in`, not `buf`: an empty file sets the fail bit of `buf`, yet must give an
    // empty string rather than none.
    if (in.bad()) return std::nullopt;
    return std::move(buf).str();
}

// Writes a temporary file beside the target and renames it over, so a reader finds the old content
// or the new, never half of it. It has to be in the same folder because a rename cannot cross file
// systems. The process id keeps two processes from sharing one temporary file.
bool write_file_atomic(const std::string& path, std::string_view data) {
    fs::path target(path);
    fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The data is synced before the rename; otherwise a crash could leave the final name on an
    // incomplete file.
    bool ok = write_all(fd, data) && ::fsync(fd) == 0;
    // `close` stands on the left so that it runs even after a failed write.
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself is durable only once the folder entry is synced.
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new content is already in place here, so a folder that cannot be opened or synced does
    // not turn the result to false.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::string sha256_bytes(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &len, EVP_sha256(), nullptr) != 1) return "";
    return hex(digest, len);
}

std::string sha256_file(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "";
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool ok = ctx && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) == 1;
    char buf[65536];
    size_t n;
    while (ok && (n = std::fread(buf, 1, sizeof buf, f)) > 0) ok = EVP_DigestUpdate(ctx, buf, n) == 1;
    // `fread` gives 0 both at the end and on an error; only `ferror` tells them apart, so a partly
    // read file yields no digest.
    ok = ok && !std::ferror(f);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    ok = ok && EVP_DigestFinal_ex(ctx, digest, &len) == 1;
    // Accepts null, so a failed allocation needs no branch of its own.
    EVP_MD_CTX_free(ctx);
    std::fclose(f);
    return ok ? hex(digest, len) : "";
}

}  // namespace fs_util

const std::string& UserFiles::root() { return root_storage(); }

// Changes only where later calls look; files under the former root stay there.
void UserFiles::set_root(std::string folder) { root_storage() = std::move(folder); }

std::string UserFiles::full_path(std::string_view relative) {
    if (!fs_util::is_safe_relative(relative)) return "";
    return root() + "/" + std::string(relative);
}

bool UserFiles::exists(std::string_view relative) {
    std::string p = full_path(relative);
    std::error_code ec;
    return !p.empty() && fs::exists(p, ec);
}

std::optional<std::string> UserFiles::read(std::string_view relative) {
    std::string p = full_path(relative);
    if (p.empty()) return std::nullopt;
    return fs_util::read_file(p);
}

bool UserFiles::write(std::string_view relative, std::string_view data) {
    std::string p = full_path(relative);
    if (p.empty()) return false;
    std::error_code ec;
    // `ec` needs no test: without the folder, opening the temporary file fails and the write
    // returns false.
    fs::create_directories(fs::path(p).parent_path(), ec);
    return fs_util::write_file_atomic(p, data);
}

bool UserFiles::remove(std::string_view relative) {
    std::string p = full_path(relative);
    std::error_code ec;
    // False also when nothing was there to remove. A folder goes only if it is empty.
    return !p.empty() && fs::remove(p, ec);
}

bool UserFiles::rename(std::string_view from, std::string_view to) {
    std::string a = full_path(from), b = full_path(to);
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    // An existing file at `b` is replaced. The parent folder of `b` must already exist, since only
    // `write` and `make_folder` create folders.
    fs::rename(a, b, ec);
    return !ec;
}

bool UserFiles::make_folder(std::string_view relative) {
    std::string p = full_path(relative);
    if (p.empty()) return false;
    std::error_code ec;
    fs::create_directories(p, ec);
    // `create_directories` returns false for a folder that already exists, so its result is passed
    // over and the folder itself is checked.
    return !ec && fs::is_directory(p, ec);
}

std::vector<std::string> UserFiles::list(std::string_view relative_folder) {
    std::vector<std::string> names;
    // `full_path` refuses an empty path, so the root is picked here directly.
    std::string p = relative_folder.empty() ? root() : full_path(relative_folder);
    std::error_code ec;
    if (p.empty() || !fs::is_directory(p, ec)) return names;
    for (const auto& e : fs::directory_iterator(p, ec)) names.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting gives the same list each time. Subfolder names are
    // in it too.
    std::sort(names.begin(), names.end());
    return names;
}

std::string UserFiles::sha256(std::string_view relative) {
    std::string p = full_path(relative);
    // Empty means refused or unreadable; an empty file still has a 64-digit hash.
    return p.empty() ? "" : fs_util::sha256_file(p);
}

}  // namespace eld::engine
