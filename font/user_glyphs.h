// The user's own glyphs: user-defined characters and redrawn built-in ones, read from a BDF
// file, each addressed by its Shift-JIS code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "charset/charset.h"
#include "font/bdf_reader.h"
#include "font/glyph_table.h"

namespace glyfor {

struct FontFile;

struct UserGlyph {
    SjisCode code;
    Glyph glyph;
};

// Sorted by code, each code once.
struct UserGlyphs {
    std::vector<UserGlyph> glyphs;
};

// Reads a BDF font of user glyphs. A font whose CHARSET_REGISTRY starts with JISX0208 or
// JISX0213 gives each glyph's ENCODING as a JIS row/cell code of plane 1 (0x2121..0x7E7E); any
// other font gives the Shift-JIS code itself (0xF040 is ENCODING 61504). On an error `out` is
// empty.
BdfError read_user_glyphs(std::string_view text, UserGlyphs& out);

// "FILE:LINE: error: MESSAGE", as compilers print them.
std::string bdf_error_text(std::string_view file, const BdfError& error);

// The user's glyph of the code, or nullptr.
const Glyph* find_user_glyph(const UserGlyphs& user, SjisCode code);

// The glyph that draws the cell: the user's glyph of its code when there is one, else the
// built-in font's under the reading; null when neither has one.
const Glyph* glyph_of(cell c, Charset charset, const UserGlyphs& user);
// The font with the user's glyphs added or drawn over its own, as the writer would write it
// with them.
void put_user_glyphs(const UserGlyphs& user, FontFile& font);
// The cells that hold a character: those of the reading, and every code the user drew.
CodeSpace code_space(Charset charset, const UserGlyphs& user);

}  // namespace glyfor
