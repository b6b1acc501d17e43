// The code space: every Shift-JIS double-byte code, in code order, and the set texts built on
// it. Its first 8836 cells are the 94 x 94 JIS grid; the rows after it are the codes of the
// lead bytes 0xF0..0xFC (user-defined characters and the IBM extension of CP932).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace glyfor {

inline constexpr int kGridRows = 94;
inline constexpr int kGridCols = 94;
inline constexpr int kGridCellCount = kGridRows * kGridCols;
// 13 lead bytes of two rows each follow the grid.
inline constexpr int kCodeRows = kGridRows + 2 * (0xFC - 0xF0 + 1);
inline constexpr int kCellCount = kCodeRows * kGridCols;

// row x 94 + col, in the order of the Shift-JIS codes; in the grid, JIS row (ku) is row + 1
// and JIS cell (ten) is col + 1.
using cell = int;
// Lead byte in the high 8 bits, trail byte in the low 8 bits.
using SjisCode = std::uint16_t;

// One flag per cell: 1 member, 0 not.
struct KanjiSet {
    std::array<std::uint8_t, kCellCount> flags{};
};

// Byte classes of Shift-JIS text, one entry per byte value.
enum ByteClass : std::uint8_t {
    kLeadByte = 1 << 0,   // 0x81..0x9F, 0xE0..0xEF: the grid's lead bytes, always a character
    kTrailByte = 1 << 1,  // 0x40..0x7E, 0x80..0xFC
    // 0xF0..0xFC: takes a trail byte like any lead byte, but the pair is a character only
    // where the code space holds its code (CP932's user-defined and IBM rows).
    kBeyondGridLead = 1 << 2,
};

constexpr std::array<std::uint8_t, 256> make_byte_classes() {
    std::array<std::uint8_t, 256> classes{};
    for (int b = 0; b < 256; ++b) {
        std::uint8_t bits = 0;
        if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF)) bits |= kLeadByte;
        if ((b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC)) bits |= kTrailByte;
        if (b >= 0xF0 && b <= 0xFC) bits |= kBeyondGridLead;
        classes[static_cast<std::size_t>(b)] = bits;
    }
    return classes;
}
inline constexpr std::array<std::uint8_t, 256> kByteClass = make_byte_classes();

constexpr bool is_lead_byte(unsigned char byte) {
    return (kByteClass[byte] & kLeadByte) != 0;
}
constexpr bool is_trail_byte(unsigned char byte) {
    return (kByteClass[byte] & kTrailByte) != 0;
}
constexpr bool is_beyond_grid_lead(unsigned char byte) {
    return (kByteClass[byte] & kBeyondGridLead) != 0;
}
// Any lead byte of a double-byte code, 0x81..0x9F or 0xE0..0xFC.
constexpr bool is_any_lead_byte(unsigned char byte) {
    return (kByteClass[byte] & (kLeadByte | kBeyondGridLead)) != 0;
}
constexpr bool is_double_byte_code(std::uint32_t code) {
    return code <= 0xFFFF && is_any_lead_byte(static_cast<unsigned char>(code >> 8)) &&
           is_trail_byte(static_cast<unsigned char>(code & 0xFF));
}

// Defined for any lead byte and an accepted trail byte. Each lead byte covers two rows, and
// its 188 trail bytes (0x7F skipped) run along both.
constexpr cell cell_from_sjis(unsigned char lead, unsigned char trail) {
    const int folded_lead = lead <= 0x9F ? lead : lead - 0x40;
    const int t = trail - 0x40 - (trail >= 0x80 ? 1 : 0);
    return 2 * (folded_lead - 0x81) * kGridCols + t;
}
constexpr SjisCode sjis_from_cell(cell c) {
    const int row = c / kGridCols;
    const int col = c % kGridCols;
    const int lead = (row >> 1) + (row < 62 ? 0x81 : 0xC1);
    int trail = col + ((row & 1) == 0 ? 0x40 : 0x9E);
    if (trail >= 0x7F) ++trail;
    return static_cast<SjisCode>(lead * 256 + trail);
}

// JIS X 0213 in the code space, as Shift_JIS-2004 places it: plane 1 is the grid, and the 26
// rows of plane 2 that hold characters (1, 8, 3, 4, 5, 12..15 and 78..94, in the order of
// their codes) are the rows after it. The cell of plane `plane`, row (ku) 1..94, cell (ten)
// 1..94; -1 for a plane 2 row without characters.
constexpr cell x0213_cell(int plane, int ku, int ten) {
    if (plane == 1) return (ku - 1) * kGridCols + ten - 1;
    constexpr int kLowRows[] = {1, 8, 3, 4, 5, 12, 13, 14, 15};
    int row = -1;
    for (int i = 0; i < 9; ++i)
        if (kLowRows[i] == ku) row = i;
    if (ku >= 78) row = ku - 78 + 9;
    return row < 0 ? -1 : kGridCellCount + row * kGridCols + ten - 1;
}

// The cells that hold a character: those that the font of the chosen reading draws (see
// font/glyph_table.h), nearly all of the grid and some codes after it. Texts and scans read
// every double-byte code as a pair, and drop the pairs outside the code space.
struct CodeSpace {
    KanjiSet cells;
    bool holds(cell c) const { return cells.flags[static_cast<std::size_t>(c)] != 0; }
};

// Characters per line of a set text, each line ended by CR LF.
inline constexpr int kSetTextLineChars = 30;
// The longest set text, every cell of the code space, with its NUL.
inline constexpr std::size_t kMaxSetTextSize =
    kCellCount * 2 + (kCellCount / kSetTextLineChars) * 2 + 1;

// Clears the set, then adds every double-byte character of the NUL-terminated text that the
// code space holds. A lead byte 0xF0..0xFC before a byte that is no trail byte is dropped
// alone.
void parse_set_text(const char* text, const CodeSpace& space, KanjiSet& set);
// Writes the canonical text of the set: members in code order, CR LF after every 30th,
// NUL-terminated. The buffer holds at least kMaxSetTextSize bytes. Returns the length.
std::size_t build_set_text(const KanjiSet& set, char* text);
int count_set(const KanjiSet& set);

}  // namespace glyfor
