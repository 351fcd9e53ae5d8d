#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace eld::engine {

// What a pack's publisher signs: the release it belongs to and the SHA-256 of the pack file.
struct PackManifest {
    int version_code = 0;
    int native_code = -1;
    std::string version_name;
    std::string sha256;  // 64 lower-case hex digits

    // The exact bytes the signature covers.
    std::string text() const;
};

// Decides whether a downloaded content pack may be used: signed by the key built into the app, not
// older than what was already accepted, the promised bytes, and an archive the overlay can mount
// safely. The hash only proves the transfer; the signature proves the origin.
class PackTrust {
public:
    // No pack file may be larger than this, nor unpack to more than MAX_UNPACKED_BYTES.
    static constexpr int64_t MAX_PACK_BYTES = int64_t{256} << 20;
    static constexpr int64_t MAX_UNPACKED_BYTES = int64_t{1} << 30;
    static constexpr int64_t MAX_ENTRIES = 20000;

    // Ed25519 over manifest.text(); the key is the raw 32-byte public half as 64 hex digits.
    static bool verify(const PackManifest& manifest, std::string_view signature_hex, std::string_view public_key_hex);
    // Signature as hex with the private key in a PEM file, or empty with the reason in *problem.
    static std::string sign(const PackManifest& manifest, const std::string& private_key_pem, std::string* problem);
    // The public half of a PEM private key as 64 hex digits, or empty.
    static std::string public_key_of(const std::string& private_key_pem);

    // Opens the file as a zip and checks every entry path (no absolute path, no "..", no link), the
    // number of entries and the sizes they unpack to.
    static bool check_archive(const std::string& path, std::string* problem);
    // Everything above for a pack file at an absolute path, requiring version_code >= min_version.
    static bool check_pack(const std::string& path, const PackManifest& manifest, std::string_view signature_hex,
                           std::string_view public_key_hex, int min_version, std::string* problem);

    // The highest pack version ever accepted on this device, kept in the user-data folder apart from
    // the packs, so removing a pack never lets an older one back in (0 = none yet).
    static int highest_accepted();
    static bool note_accepted(int version_code);
};

}  // namespace eld::engine
