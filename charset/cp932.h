// Windows' code page 932 as glibc's iconv `CP932` converts it, which is also what gcc's
// -fexec-charset=CP932 writes. Both directions are direct table lookups, no search and no
// allocation: a scanner calls them for every character.
#pragma once

#include <array>
#include <cstdint>

#include "charset/charset.h"

namespace glyfor {

// The generated tables (charset/cp932_table.cpp). A character of 0 means none; a code of 0
// means none, except for U+0000.
extern const std::array<char16_t, 256> kCp932SingleByte;
// Double-byte codes by cell: the code space holds every double-byte code in code order.
extern const std::array<char16_t, kCellCount> kCp932DoubleByte;
extern const std::array<std::int16_t, kCellCount> kX0213CellOfCp932;
extern const std::array<std::uint8_t, 256> kCp932PageOfHigh;
extern const std::array<std::uint16_t, 256> kCp932Pages[];

// The character that glibc's iconv CP932 (Windows' code page 932) gives a code: a single byte
// 0x00..0xFF, or a double-byte code with its lead byte in the high 8 bits; 0 where CP932 has none
// (code 0 itself gives U+0000).
inline char32_t unicode_from_cp932(std::uint16_t code) {
    if (code <= 0xFF) return kCp932SingleByte[code];
    if (!is_double_byte_code(code)) return 0;
    return kCp932DoubleByte[static_cast<std::size_t>(cell_from_sjis(code >> 8, code & 0xFF))];
}

// The CP932 code that iconv writes for the character (what gcc's -fexec-charset=CP932 writes):
// 0x00..0xFF for a single byte, lead << 8 | trail for a double-byte one; -1 where CP932 has none.
inline std::int32_t cp932_from_unicode(char32_t character) {
    if (character > 0xFFFF) return -1;
    const std::uint16_t code = kCp932Pages[kCp932PageOfHigh[character >> 8]][character & 0xFF];
    if (code == 0 && character != 0) return -1;
    return code;
}

// Where JIS X 0213 has the CP932 character of a double-byte code, as the cell of Shift_JIS-2004
// (x0213_cell); -1 where it has none or CP932 defines no character. Characters that the two
// write with different code points for one glyph (～ and 〜, ￢ and ¬, ...) are at the glyph's
// JIS X 0208 place.
inline cell x0213_cell_of_cp932(SjisCode code) {
    return kX0213CellOfCp932[static_cast<std::size_t>(cell_from_sjis(code >> 8, code & 0xFF))];
}

}  // namespace glyfor
