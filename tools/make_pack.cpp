// Builds a content pack for live update, and the version.json that announces it, as plain static
// files for any HTTPS host:
//
//   make_pack --content DIR --out DIR --key KEY.pem --version-code N --version-name NAME
//             --native-code M --base-url URL --apk-url URL [--module FILE]
//   make_pack --public-key KEY.pem      prints the public half to build the app with
//
// The pack is a zip of every regular file below the content folder (links are left out), plus the
// game module under module/ when one is given. The key is an Ed25519 private key in a PEM file
// (openssl genpkey -algorithm ed25519); it is read, never copied anywhere.
//
// Exit codes: 0 when both files were written, 1 when something failed, 2 for a bad command line.
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/pack_trust.h"
#include "engine/core/user_files.h"

namespace fs = std::filesystem;
using eld::engine::PackManifest;
using eld::engine::PackTrust;

namespace {

int usage(const char* why) {
    std::fprintf(stderr,
                 "make_pack: %s\nusage: make_pack --content DIR --out DIR --key KEY.pem --version-code N "
                 "--version-name NAME --native-code M --base-url URL --apk-url URL [--module FILE]\n"
                 "       make_pack --public-key KEY.pem\n",
                 why);
    return 2;
}

bool to_int(const std::string& s, int& out) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end || v < 0 || v > 1000000000) return false;
    out = static_cast<int>(v);
    return true;
}

// Every file of the pack, path inside the pack -> file on disk, in a fixed order.
bool collect(const fs::path& content, const std::string& module, std::map<std::string, fs::path>& files) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(content, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
        files[fs::relative(it->path(), content, ec).generic_string()] = it->path();
    }
    if (ec) return false;
    if (!module.empty()) files["module/" + fs::path(module).filename().string()] = module;
    return true;
}

bool write_zip(const std::string& path, const std::map<std::string, fs::path>& files) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return false;
    for (const auto& [name, source] : files) {
        zip_source_t* src = zip_source_file(z, source.c_str(), 0, -1);
        if (!src || zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8) < 0) {
            if (src) zip_source_free(src);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> opt;
    for (int i = 1; i < argc; ++i) {
        std::string key = argv[i];
        if (key.rfind("--", 0) != 0 || i + 1 >= argc) return usage(("bad argument " + key).c_str());
        opt[key.substr(2)] = argv[++i];
    }
    if (opt.count("public-key")) {
        std::string hex = PackTrust::public_key_of(opt["public-key"]);
        if (hex.empty())
            return std::fprintf(stderr, "make_pack: no Ed25519 private key in %s\n", opt["public-key"].c_str()), 1;
        std::printf("%s\n", hex.c_str());
        return 0;
    }
    for (const char* need :
         {"content", "out", "key", "version-code", "version-name", "native-code", "base-url", "apk-url"})
        if (!opt.count(need)) return usage((std::string("missing --") + need).c_str());
    PackManifest manifest;
    manifest.version_name = opt["version-name"];
    if (!to_int(opt["version-code"], manifest.version_code) || !to_int(opt["native-code"], manifest.native_code))
        return usage("version and native codes are whole numbers");
    if (!fs::is_directory(opt["content"])) return usage("the content folder does not exist");
    if (opt.count("module") && !fs::is_regular_file(opt["module"])) return usage("the module file does not exist");

    std::map<std::string, fs::path> files;
    if (!collect(opt["content"], opt.count("module") ? opt["module"] : "", files) || files.empty()) {
        std::fprintf(stderr, "make_pack: nothing to pack in %s\n", opt["content"].c_str());
        return 1;
    }
    std::error_code ec;
    fs::create_directories(opt["out"], ec);
    const std::string pack_name = "content-" + std::to_string(manifest.version_code) + ".pck";
    const std::string pack_path = (fs::path(opt["out"]) / pack_name).string();
    if (!write_zip(pack_path, files)) {
        std::fprintf(stderr, "make_pack: cannot write %s\n", pack_path.c_str());
        return 1;
    }
    manifest.sha256 = eld::engine::fs_util::sha256_file(pack_path);
    std::string problem;
    if (!PackTrust::check_archive(pack_path, &problem)) {
        std::fprintf(stderr, "make_pack: the pack would be refused: %s\n", problem.c_str());
        return 1;
    }
    std::string sig = PackTrust::sign(manifest, opt["key"], &problem);
    if (sig.empty()) {
        std::fprintf(stderr, "make_pack: %s\n", problem.c_str());
        return 1;
    }
    std::string base = opt["base-url"];
    while (!base.empty() && base.back() == '/') base.pop_back();
    nlohmann::json version = {
        {"version_code", manifest.version_code}, {"version_name", manifest.version_name}, {"apk_url", opt["apk-url"]},
        {"pck_url", base + "/" + pack_name},     {"pck_sha256", manifest.sha256},         {"pck_sig", sig},
        {"native_code", manifest.native_code}};
    const std::string version_path = (fs::path(opt["out"]) / "version.json").string();
    if (!eld::engine::fs_util::write_file_atomic(version_path, version.dump(2) + "\n")) {
        std::fprintf(stderr, "make_pack: cannot write %s\n", version_path.c_str());
        return 1;
    }
    std::printf("%s: %zu files, sha256 %s\n", pack_path.c_str(), files.size(), manifest.sha256.c_str());
    return 0;
}
