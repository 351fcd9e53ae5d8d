#pragma once
// Writes zip files byte by byte, so a test can say exactly what a pack declares: sizes that lie,
// names twice, link attributes, a cut central directory. libzip would refuse to write most of these.
#include <cstdint>
#include <string>
#include <vector>

namespace eld::test {

struct ZipEntry {
    std::string name;
    // The bytes stored in the pack (already compressed when method is 8).
    std::string data;
    uint16_t method = 0;
    // What the headers claim; by default the truth for a stored entry.
    uint64_t declared_size = UINT64_MAX;
    uint32_t crc = 0;
    bool link = false;
};

inline uint32_t zip_crc32(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

class ZipBytes {
public:
    // The whole file; cd_offset/cd_size say where its central directory lies.
    static std::string build(std::vector<ZipEntry> entries, size_t* cd_offset = nullptr, size_t* cd_size = nullptr) {
        std::string out, central;
        for (auto& e : entries) {
            if (e.declared_size == UINT64_MAX) e.declared_size = e.data.size();
            if (e.method == 0 && e.crc == 0) e.crc = zip_crc32(e.data);
            const bool big = e.declared_size >= 0xFFFFFFFFull;
            std::string extra;
            if (big) {
                put16(extra, 1);
                put16(extra, 16);
                put64(extra, e.declared_size);
                put64(extra, e.data.size());
            }
            const uint32_t size32 = big ? 0xFFFFFFFFu : uint32_t(e.declared_size);
            const uint32_t comp32 = big ? 0xFFFFFFFFu : uint32_t(e.data.size());
            const uint16_t version = big ? 45 : 20;
            const size_t local = out.size();
            put32(out, 0x04034b50);
            put16(out, version);
            put16(out, 0);  // flags
            put16(out, e.method);
            put16(out, 0);       // time
            put16(out, 0x0021);  // 1980-01-01
            put32(out, e.crc);
            put32(out, comp32);
            put32(out, size32);
            put16(out, uint16_t(e.name.size()));
            put16(out, uint16_t(extra.size()));
            out += e.name;
            out += extra;
            out += e.data;

            put32(central, 0x02014b50);
            put16(central, uint16_t(3 << 8 | version));  // made on unix
            put16(central, version);
            put16(central, 0);
            put16(central, e.method);
            put16(central, 0);
            put16(central, 0x0021);
            put32(central, e.crc);
            put32(central, comp32);
            put32(central, size32);
            put16(central, uint16_t(e.name.size()));
            put16(central, uint16_t(extra.size()));
            put16(central, 0);  // comment
            put16(central, 0);  // disk
            put16(central, 0);  // internal attributes
            put32(central, (e.link ? 0120777u : 0100644u) << 16);
            put32(central, uint32_t(local));
            central += e.name;
            central += extra;
        }
        if (cd_offset) *cd_offset = out.size();
        if (cd_size) *cd_size = central.size();
        const size_t offset = out.size();
        out += central;
        put32(out, 0x06054b50);
        put16(out, 0);
        put16(out, 0);
        put16(out, uint16_t(entries.size()));
        put16(out, uint16_t(entries.size()));
        put32(out, uint32_t(central.size()));
        put32(out, uint32_t(offset));
        put16(out, 0);
        return out;
    }

private:
    static void put16(std::string& s, uint16_t v) {
        s += char(v & 0xFF);
        s += char(v >> 8);
    }
    static void put32(std::string& s, uint32_t v) {
        put16(s, uint16_t(v & 0xFFFF));
        put16(s, uint16_t(v >> 16));
    }
    static void put64(std::string& s, uint64_t v) {
        put32(s, uint32_t(v & 0xFFFFFFFFu));
        put32(s, uint32_t(v >> 32));
    }
};

}  // namespace eld::test
