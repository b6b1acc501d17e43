// Reads the characters of a BDF 2.1 bitmap font into glyphs: the converter of the built-in fonts
// and the user's own glyph files go through this one reader, so a glyph drawn in the built-in
// font's box lands where the built-in glyphs are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "font/glyph_table.h"

namespace glyfor {

// Where BDF pixels land: the font box is 14 rows with a descent of 2, and its top row becomes
// glyph row 1, so the baseline (BDF y 0) is glyph row 12. Glyph row 0 is one row above the box,
// which a user's glyph may use; rows 15 and up never hold ink.
inline constexpr int kBdfBaselineRow = 12;
inline constexpr int kBdfLastInkRow = 14;

struct BdfChar {
    std::string name;  // after STARTCHAR
    int encoding = -1;
    int line = 0;           // of STARTCHAR
    int encoding_line = 0;  // of ENCODING
    Glyph glyph{};
};

struct BdfFont {
    std::string charset_registry;  // without its quotes; empty when the file has none
    std::vector<BdfChar> chars;    // in file order
};

struct BdfError {
    int line = 0;         // 1-based; 0 when there is no error
    std::string message;  // empty when there is no error
};

// The cell of a JIS row/cell code, (row + 0x21) * 256 + col + 0x21, as the ENCODING of a
// JIS X 0208 or JIS X 0213 font gives it; -1 outside the 94 x 94 grid.
int cell_of_jis_code(int code);

// Parses the whole text, whose lines end in LF or CR LF. Every pixel with ink must fall within
// glyph columns 0..columns-1 and rows 0..kBdfLastInkRow; unset bits outside are no fault.
// On an error `font` holds what was read before it.
BdfError read_bdf(std::string_view text, int columns, BdfFont& font);

}  // namespace glyfor
