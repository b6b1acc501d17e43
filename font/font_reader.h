// Reads back a font source file this tool generated, or a hand-edited copy of one, and checks
// everything the firmware takes on trust when it compiles and searches it.
#pragma once

#include <array>
#include <cstddef>

#include "charset/charset.h"
#include "font/font_parameters.h"
#include "font/font_writer.h"
#include "font/glyph_table.h"

namespace glyfor {

enum class SectionSyntax {
    kCnstl,  // #pragma section @@CNSTL KFONTn
    kCcRl,   // #pragma section const KFONTn
};

// Glyph values 0..127 read the same either way; only a value outside that range tells.
enum class ByteForm {
    kEither,
    kUnsigned,  // 0..255
    kSigned,    // -128..127
};

// Large (about 250 KB): keep one static or on the heap, not on a small stack.
struct FontFile {
    FontParameters parameters;
    SectionSyntax syntax = SectionSyntax::kCnstl;
    ByteForm byte_form = ByteForm::kEither;
    KanjiSet set;
    // Indexed by cell, in the glyph table's byte order; all zero for cells not in the set.
    std::array<Glyph, kCellCount> glyphs{};
    // Glyphs of the set that are not the built-in font's: hand edits, or another font.
    int differing_glyphs = 0;
    // Glyphs of the set at codes the built-in font does not draw in Windows' reading and that are
    // no glyph of either built-in plane: the user's own characters.
    int neither_plane_glyphs = 0;
};

struct FontReadResult {
    bool ok = false;
    int line = 0;                     // 1-based line of the fault; 0 when ok
    std::array<char, 160> message{};  // NUL-terminated; empty when ok
};

// Larger files are refused unread. A hand-edited file may be longer than the longest the writer
// makes (other spacing, a comment on every glyph), but not by this much; and its line numbers
// stay far below INT_MAX.
inline constexpr std::size_t kMaxFontSourceSize = 4 * kLongestFontSource;

// Reads the whole file from memory. Lines end in CR LF as the writer writes them, or in LF.
// On a fault `out` holds whatever was read up to it and must not be used.
FontReadResult read_font_source(const char* data, std::size_t size, FontFile& out);

}  // namespace glyfor
