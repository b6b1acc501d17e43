// Reading UTF-8 one unit at a time: a character, or a stretch of bytes that is no UTF-8. The
// streaming transcoder and the positioned walk both decode through here, so they agree on
// where every character and every fault lies.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace glyfor {

// What a unit of the text is when it is not a character.
enum class Utf8Fault : std::uint8_t {
    kNone,
    kOverlong,           // a longer form than the character needs
    kSurrogate,          // U+D800..U+DFFF, which only UTF-16 uses
    kBeyondUnicode,      // above U+10FFFF
    kStrayContinuation,  // a continuation byte that no lead byte started
    kInvalidByte,        // 0xF8..0xFF
    kCut,                // a sequence that another byte broke off
    kCutAtEnd,           // a sequence that the end of the text broke off
};

enum class Utf8ByteKind : std::uint8_t { kAscii, kContinuation, kLead, kInvalid };

// One entry per byte value. A lead byte gives its sequence's length and the range its second
// byte must lie in: that one test keeps out the overlong forms, the surrogates and everything
// above U+10FFFF. An empty range (min above max) marks a lead byte that is never valid.
struct Utf8ByteClass {
    Utf8ByteKind kind;
    std::uint8_t length;
    std::uint8_t second_min;
    std::uint8_t second_max;
};

constexpr std::array<Utf8ByteClass, 256> make_utf8_byte_classes() {
    std::array<Utf8ByteClass, 256> classes{};
    for (int b = 0; b < 256; ++b) {
        Utf8ByteClass c{Utf8ByteKind::kLead, 0, 0x80, 0xBF};
        if (b < 0x80) {
            c = {Utf8ByteKind::kAscii, 1, 0, 0};
        } else if (b < 0xC0) {
            c = {Utf8ByteKind::kContinuation, 0, 0, 0};
        } else if (b < 0xE0) {
            c.length = 2;
            if (b < 0xC2) c.second_min = 0xFF, c.second_max = 0;  // always overlong
        } else if (b < 0xF0) {
            c.length = 3;
            if (b == 0xE0) c.second_min = 0xA0;
            if (b == 0xED) c.second_max = 0x9F;
        } else if (b < 0xF8) {
            c.length = 4;
            if (b == 0xF0) c.second_min = 0x90;
            if (b == 0xF4) c.second_max = 0x8F;
            if (b > 0xF4) c.second_min = 0xFF, c.second_max = 0;  // always above U+10FFFF
        } else {
            c = {Utf8ByteKind::kInvalid, 0, 0, 0};
        }
        classes[static_cast<std::size_t>(b)] = c;
    }
    return classes;
}
inline constexpr std::array<Utf8ByteClass, 256> kUtf8ByteClass = make_utf8_byte_classes();

constexpr bool is_utf8_continuation(unsigned char byte) {
    return kUtf8ByteClass[byte].kind == Utf8ByteKind::kContinuation;
}

// The byte order mark, which an editor may put at the start of a file.
inline constexpr std::array<unsigned char, 3> kUtf8Bom = {0xEF, 0xBB, 0xBF};

struct Utf8Unit {
    // 0 when the bytes end before telling what the unit is: more text may complete it.
    std::size_t length;
    Utf8Fault fault;
    char32_t character;  // when fault is kNone
};

// The unit that starts at p (p < end). `at_end` says that the text ends at `end`, so that a
// sequence cut there is a fault rather than one the next bytes may complete. A unit is the same
// however the text is cut into blocks: it is decided only once its bytes are all there, or
// another byte or the end of the text has cut it.
constexpr Utf8Unit decode_utf8_unit(const unsigned char* p, const unsigned char* end, bool at_end) {
    const Utf8ByteClass lead = kUtf8ByteClass[*p];
    switch (lead.kind) {
        case Utf8ByteKind::kAscii:
            return {1, Utf8Fault::kNone, *p};
        case Utf8ByteKind::kContinuation:
            return {1, Utf8Fault::kStrayContinuation, 0};
        case Utf8ByteKind::kInvalid:
            return {1, Utf8Fault::kInvalidByte, 0};
        case Utf8ByteKind::kLead:
            break;
    }
    std::size_t got = 1;
    while (got < lead.length && p + got < end && is_utf8_continuation(p[got])) ++got;
    if (got < lead.length && p + got == end && !at_end) return {0, Utf8Fault::kNone, 0};
    if (got >= 2 && (p[1] < lead.second_min || p[1] > lead.second_max)) {
        Utf8Fault fault = Utf8Fault::kOverlong;
        if (*p == 0xED) fault = Utf8Fault::kSurrogate;
        if (*p >= 0xF4) fault = Utf8Fault::kBeyondUnicode;
        return {got, fault, 0};
    }
    if (got < lead.length) return {got, p + got == end ? Utf8Fault::kCutAtEnd : Utf8Fault::kCut, 0};
    char32_t c = *p & (0x7Fu >> lead.length);
    for (std::size_t i = 1; i < lead.length; ++i) c = c << 6 | (p[i] & 0x3Fu);
    return {lead.length, Utf8Fault::kNone, c};
}

// Appends the UTF-8 form of a character (at most U+10FFFF, no surrogate).
inline void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace glyfor
