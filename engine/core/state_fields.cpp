/*
 * Turns state fields into hexadecimal digits and back. Writer calls end in `StateWriter::_word`,
 * which appends a fixed number of bytes; the reader takes the same widths from `_at` onward, so
 * fields must be read in the order and types they were written. The first bad read clears `_ok`,
 * and from then on `_word` gives 0 without moving, so a caller can read a whole list and check
 * once at the end.
 */
#include "engine/core/state_fields.h"

#include <bit>

namespace eld::engine {

namespace {
constexpr char DIGITS[] = "0123456789abcdef";

// Lower case only, as `DIGITS` writes it: 'A' gives -1, which fails the read.
int digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

void StateWriter::_word(uint64_t bits, int bytes) {
    char digits[16];
    for (int i = 0; i < bytes; ++i) {
        // Lowest byte first on every machine: 0x0102 in 4 bytes becomes "02010000".
        const auto byte = static_cast<unsigned>((bits >> (8 * i)) & 0xffu);
        digits[2 * i] = DIGITS[byte >> 4];
        digits[2 * i + 1] = DIGITS[byte & 0xfu];
    }
    _text.append(digits, static_cast<size_t>(2 * bytes));
}

void StateWriter::add(float v) { _word(std::bit_cast<uint32_t>(v), 4); }
void StateWriter::add(double v) { _word(std::bit_cast<uint64_t>(v), 8); }
void StateWriter::add(Vec2 v) {
    add(v.x);
    add(v.y);
}
void StateWriter::add(Vec3 v) {
    add(v.x);
    add(v.y);
    add(v.z);
}
void StateWriter::add(Cell c) {
    add(c.x);
    add(c.y);
}
void StateWriter::add(std::string_view text) {
    add(static_cast<uint64_t>(text.size()));
    for (char c : text) _word(static_cast<unsigned char>(c), 1);
}

uint64_t StateReader::_word(int bytes) {
    // `_at` moves only past digits this test has covered, so the subtraction cannot wrap.
    if (!_ok || _text.size() - _at < static_cast<size_t>(2 * bytes)) {
        _ok = false;
        return 0;
    }
    uint64_t bits = 0;
    for (int i = 0; i < bytes; ++i) {
        const int hi = digit(_text[_at]), lo = digit(_text[_at + 1]);
        if (hi < 0 || lo < 0) {
            _ok = false;
            return 0;
        }
        bits |= static_cast<uint64_t>(hi * 16 + lo) << (8 * i);
        _at += 2;
    }
    return bits;
}

void StateReader::add(float& v) { v = std::bit_cast<float>(static_cast<uint32_t>(_word(4))); }
void StateReader::add(double& v) { v = std::bit_cast<double>(_word(8)); }
// Eight bytes, because the writer sends a bool through its integer overload.
void StateReader::add(bool& v) { v = _word(8) != 0; }
void StateReader::add(Vec2& v) {
    add(v.x);
    add(v.y);
}
void StateReader::add(Vec3& v) {
    add(v.x);
    add(v.y);
    add(v.z);
}
void StateReader::add(Cell& c) {
    add(c.x);
    add(c.y);
}
void StateReader::add(std::string& text) {
    // Two digits make one character. The limit is taken before `count` reads its own 16 digits, so
    // it can be 8 too high; the `_ok` test in the loop ends a read that runs out.
    const size_t n = count((_text.size() - std::min(_at, _text.size())) / 2);
    text.clear();
    for (size_t i = 0; i < n && _ok; ++i) text += static_cast<char>(_word(1));
}

size_t StateReader::count(size_t limit) {
    const uint64_t n = _word(8);
    if (n > limit) {
        _ok = false;
        return 0;
    }
    return static_cast<size_t>(n);
}

}  // namespace eld::engine
