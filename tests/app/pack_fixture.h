#pragma once
// Signing keys, zip packs and installed pack files for the boot and live-update tests. Keys are made
// per run with the openssl command; no key is kept in the tree.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <map>
#include <string>

#include "engine/core/pack_trust.h"
#include "engine/core/user_files.h"
#include "tests/test_dir.h"

namespace eld::test {

// Runs a shell command quietly; true on exit code 0.
inline bool shell(const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0; }

// An Ed25519 key pair in a folder: the PEM file of the private half and the public half as hex.
struct SigningKey {
    std::string pem;
    std::string public_hex;
    static SigningKey make(const TempDir& dir, const std::string& name) {
        SigningKey k;
        k.pem = dir.file(name + ".pem");
        EXPECT_TRUE(shell("openssl genpkey -algorithm ed25519 -out '" + k.pem + "'"));
        k.public_hex = engine::PackTrust::public_key_of(k.pem);
        EXPECT_EQ(k.public_hex.size(), 64u);
        return k;
    }
};

// A zip file holding the given entries (names are written as given, "../x" included).
inline void write_zip(const std::string& path, const std::map<std::string, std::string>& entries) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : entries) {
        zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
        ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_RAW), 0) << name;
    }
    ASSERT_EQ(zip_close(z), 0);
}

// The manifest of a pack file as its publisher would sign it.
inline engine::PackManifest manifest_of(const std::string& pack, int version_code, int native_code) {
    return {version_code, native_code, "0." + std::to_string(version_code) + ".0", engine::fs_util::sha256_file(pack)};
}

// Puts a pack into the user-data folder as the update checker leaves it: update/content and
// update/content.json.
inline void install_pack(const std::string& pack_file, const engine::PackManifest& m, const std::string& signature) {
    auto bytes = engine::fs_util::read_file(pack_file);
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(engine::UserFiles::write("update/content", *bytes));
    std::string record = "{\"version_code\": " + std::to_string(m.version_code) +
                         ", \"native_code\": " + std::to_string(m.native_code) + ", \"version_name\": \"" +
                         m.version_name + "\", \"pck_sha256\": \"" + m.sha256 + "\", \"pck_sig\": \"" + signature +
                         "\"}";
    ASSERT_TRUE(engine::UserFiles::write("update/content.json", record));
}

}  // namespace eld::test
