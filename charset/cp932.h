// Windows' code page 932 as glibc's iconv `CP932` converts it, which is also what gcc's
// -fexec-charset=CP932 writes. Both directions are direct table lookups, no search and no
// allocation: a scanner calls them for every character.
#pragma once

#include <array>
#include <cstdint>

namespace glyfor {

// Double-byte codes: lead 0x81..0x9F and 0xE0..0xFC, trail 0x40..0x7E and 0x80..0xFC.
inline constexpr int kCp932LeadCount = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);
inline constexpr int kCp932TrailCount = (0x7E - 0x40 + 1) + (0xFC - 0x80 + 1);
inline constexpr int kCp932DoubleByteCount = kCp932LeadCount * kCp932TrailCount;

constexpr bool is_cp932_double_byte(std::uint16_t code) {
    const unsigned lead = code >> 8;
    const unsigned trail = code & 0xFFu;
    return ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) && trail >= 0x40 &&
           trail <= 0xFC && trail != 0x7F;
}
// The place of a double-byte code in Shift-JIS order, 0..kCp932DoubleByteCount - 1.
constexpr int cp932_double_byte_index(std::uint16_t code) {
    const int lead = code >> 8;
    const int trail = code & 0xFF;
    const int lead_index = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
    return lead_index * kCp932TrailCount + trail - 0x40 - (trail >= 0x80 ? 1 : 0);
}
constexpr std::uint16_t cp932_double_byte_code(int index) {
    const int lead_index = index / kCp932TrailCount;
    int trail = index % kCp932TrailCount + 0x40;
    if (trail >= 0x7F) ++trail;
    const int lead = lead_index + (lead_index <= 0x9F - 0x81 ? 0x81 : 0xE0 - (0x9F - 0x81 + 1));
    return static_cast<std::uint16_t>(lead << 8 | trail);
}

// The generated tables (charset/cp932_table.cpp). A character of 0 means none; a code of 0
// means none, except for U+0000.
extern const std::array<char16_t, 256> kCp932SingleByte;
extern const std::array<char16_t, kCp932DoubleByteCount> kCp932DoubleByte;
extern const std::array<std::uint8_t, 256> kCp932PageOfHigh;
extern const std::array<std::uint16_t, 256> kCp932Pages[];

// The character that glibc's iconv CP932 (Windows' code page 932) gives a code: a single byte
// 0x00..0xFF, or a double-byte code with its lead byte in the high 8 bits; 0 where CP932 has none
// (code 0 itself gives U+0000).
inline char32_t unicode_from_cp932(std::uint16_t code) {
    if (code <= 0xFF) return kCp932SingleByte[code];
    if (!is_cp932_double_byte(code)) return 0;
    return kCp932DoubleByte[static_cast<std::size_t>(cp932_double_byte_index(code))];
}

// The CP932 code that iconv writes for the character (what gcc's -fexec-charset=CP932 writes):
// 0x00..0xFF for a single byte, lead << 8 | trail for a double-byte one; -1 where CP932 has none.
inline std::int32_t cp932_from_unicode(char32_t character) {
    if (character > 0xFFFF) return -1;
    const std::uint16_t code = kCp932Pages[kCp932PageOfHigh[character >> 8]][character & 0xFF];
    if (code == 0 && character != 0) return -1;
    return code;
}

}  // namespace glyfor
