/*
 * Signs and checks content packs with Ed25519 through OpenSSL, and remembers the highest accepted
 * version. check_pack is a chain that stops at the first failure: signature over the manifest
 * text, version, file size, SHA-256, then the zip's contents. The signature covers the manifest
 * alone; the pack file is tied to it through the hash the manifest names. check_pack does not
 * consult or raise the stored version itself: the minimum comes from its caller, and note_accepted
 * is a separate call.
 */
#include "engine/core/pack_trust.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <zip.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/content_overlay.h"
#include "engine/core/user_files.h"

namespace eld::engine {
namespace {

// Kept outside update/, which the boot entry clears when it drops a pack.
const char* const ACCEPTED_FILE = "accepted_pack.json";

std::string to_hex(const unsigned char* data, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}

// Accepts both letter cases: "4f" and "4F" give 4 * 16 + 15 = 79. An odd length or a foreign
// character gives false, and out may then hold the bytes decoded so far.
bool from_hex(std::string_view hex, std::string& out) {
    if (hex.size() % 2) return false;
    auto value = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = value(hex[i]), lo = value(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return true;
}

// Manifest fields are separated by line breaks, so a value holding one could read as a further
// field. Bytes from 0x80 up pass, which lets UTF-8 names through.
bool plain_text(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

// Gives null when the file cannot be opened, holds no readable private key, or holds a key of
// another type than Ed25519.
Pkey read_private_key(const std::string& pem_path) {
    FILE* f = std::fopen(pem_path.c_str(), "rb");
    if (!f) return nullptr;
    Pkey key(PEM_read_PrivateKey(f, nullptr, nullptr, nullptr));
    std::fclose(f);
    if (key && EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) key.reset();
    return key;
}

}  // namespace

// Signing and verifying both build their bytes here, so any change to the wording, field order or
// line breaks makes existing signatures fail.
std::string PackManifest::text() const {
    return "eldspire pack 1\nversion_code=" + std::to_string(version_code) +
           "\nnative_code=" + std::to_string(native_code) + "\nversion_name=" + version_name + "\nsha256=" + sha256 +
           "\n";
}

bool PackTrust::verify(const PackManifest& manifest, std::string_view signature_hex, std::string_view public_key_hex) {
    std::string key, sig;
    // The lengths are checked on the decoded bytes: a 32-byte key is 64 hex digits and a 64-byte
    // signature is 128.
    if (!from_hex(public_key_hex, key) || key.size() != 32) return false;
    if (!from_hex(signature_hex, sig) || sig.size() != 64) return false;
    if (!plain_text(manifest.version_name) || !plain_text(manifest.sha256)) return false;
    Pkey pkey(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                                          key.size()));
    MdCtx ctx(EVP_MD_CTX_new());
    // Ed25519 does its own hashing, so the digest argument must stay null and the message goes
    // through in a single call.
    if (!pkey || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) return false;
    const std::string text = manifest.text();
    // OpenSSL returns 0 for a mismatch and may return a negative value for other errors, so only
    // exactly 1 counts as valid.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(sig.data()), sig.size(),
                            reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
}

std::string PackTrust::sign(const PackManifest& manifest, const std::string& private_key_pem, std::string* problem) {
    auto fail = [&](const char* why) {
        if (problem) *problem = why;
        return std::string();
    };
    if (!plain_text(manifest.version_name)) return fail("the version name holds control characters");
    Pkey key = read_private_key(private_key_pem);
    if (!key) return fail("no Ed25519 private key in the key file");
    MdCtx ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return fail("cannot sign");
    const std::string text = manifest.text();
    unsigned char sig[64];
    // Goes in as the room in the buffer and comes back as the length written.
    size_t len = sizeof sig;
    if (EVP_DigestSign(ctx.get(), sig, &len, reinterpret_cast<const unsigned char*>(text.data()), text.size()) != 1)
        return fail("cannot sign");
    return to_hex(sig, len);
}

std::string PackTrust::public_key_of(const std::string& private_key_pem) {
    Pkey key = read_private_key(private_key_pem);
    unsigned char raw[32];
    size_t len = sizeof raw;
    // The key test must come first, since the call after it needs a key to read from.
    if (!key || EVP_PKEY_get_raw_public_key(key.get(), raw, &len) != 1) return "";
    return to_hex(raw, len);
}

bool PackTrust::check_archive(const std::string& path, std::string* problem) {
    // The overlay's own mount check refuses unsafe paths and links.
    ContentOverlay probe;
    if (!probe.mount_pack(path, problem)) return false;
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!z) {
        if (problem) *problem = "pack cannot be opened as a zip file";
        return false;
    }
    zip_int64_t n = zip_get_num_entries(z, 0);
    bool fine = n >= 0 && n <= MAX_ENTRIES;
    if (!fine && problem) *problem = "pack has too many entries";
    int64_t total = 0;
    // The fine flag ends the loop at the first bad entry, so *problem keeps the reason for that
    // one.
    for (zip_int64_t i = 0; fine && i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
            fine = false;
            if (problem) *problem = "pack entry without a size";
        } else if (st.size > static_cast<zip_uint64_t>(MAX_UNPACKED_BYTES - total)) {
            fine = false;
            if (problem) *problem = "pack unpacks to more than " + std::to_string(MAX_UNPACKED_BYTES) + " bytes";
        } else {
            total += static_cast<int64_t>(st.size);
        }
    }
    // Closes the archive without writing anything back to the file.
    zip_discard(z);
    return fine;
}

bool PackTrust::check_pack(const std::string& path, const PackManifest& manifest, std::string_view signature_hex,
                           std::string_view public_key_hex, int min_version, std::string* problem) {
    auto fail = [&](std::string why) {
        if (problem) *problem = std::move(why);
        return false;
    };
    if (public_key_hex.empty()) return fail("this build has no key to check packs with");
    // Must precede the checks below, which rely on the manifest's version and hash.
    if (!verify(manifest, signature_hex, public_key_hex)) return fail("pack signature is not valid");
    if (manifest.version_code < min_version) {
        return fail("pack version " + std::to_string(manifest.version_code) + " is older than " +
                    std::to_string(min_version));
    }
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return fail("pack file is missing");
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fclose(f);
    // Tested before hashing, so an oversized file is turned away without being read through. A
    // failed ftell gives a negative size and ends here too.
    if (size < 0 || size > MAX_PACK_BYTES) return fail("pack file is too large");
    if (fs_util::sha256_file(path) != manifest.sha256) return fail("pack file does not match its SHA-256");
    return check_archive(path, problem);
}

// A missing file, malformed JSON or a version_code that is not an integer all count as 0, the same
// as nothing accepted yet.
int PackTrust::highest_accepted() {
    auto text = UserFiles::read(ACCEPTED_FILE);
    if (!text) return 0;
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object() || !j.contains("version_code") || !j["version_code"].is_number_integer()) return 0;
    return j["version_code"].get<int>();
}

// The stored number only rises: with 7 stored, 5 and 7 return true without a write, and 8 is
// written. Otherwise the result is that of the write.
bool PackTrust::note_accepted(int version_code) {
    if (version_code <= highest_accepted()) return true;
    nlohmann::json j = {{"version_code", version_code}};
    return UserFiles::write(ACCEPTED_FILE, j.dump());
}

}  // namespace eld::engine
