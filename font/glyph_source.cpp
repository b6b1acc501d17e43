#include <cstddef>

#include "charset/cp932.h"
#include "font/glyph_table.h"

namespace glyfor {

namespace {

// The font's glyph at a cell of JIS X 0213, where the font has that character.
const Glyph* font_glyph(cell c) {
    if (c < 0) return nullptr;
    if (c >= kGridCellCount && kPlane2Cells[static_cast<std::size_t>(c - kGridCellCount)] == 0)
        return nullptr;
    return &kGlyphTable[static_cast<std::size_t>(c)];
}

// The rows where CP932 parts from JIS X 0213: CP932 puts the IBM extension at 0xED/0xEE
// (its NEC-selected copy) and 0xFA..0xFC, where Shift_JIS-2004 has further kanji of plane 1
// and plane 2.
bool in_ibm_rows(SjisCode code) {
    const int lead = code >> 8;
    return lead == 0xED || lead == 0xEE || lead >= 0xFA;
}

}  // namespace

const Glyph* glyph_of(cell c, Charset charset) {
    if (charset == Charset::kShiftJis2004) return font_glyph(c);
    const SjisCode code = sjis_from_cell(c);
    // A code of those rows that CP932 defines draws its CP932 character, wherever JIS X 0213
    // has it; every other code keeps its JIS X 0208 glyph of the grid.
    if (in_ibm_rows(code) && unicode_from_cp932(code) != 0)
        return font_glyph(x0213_cell_of_cp932(code));
    return c < kGridCellCount ? font_glyph(c) : nullptr;
}

bool is_builtin_glyph(cell c, const Glyph& glyph) {
    for (const Charset charset : {Charset::kCp932, Charset::kShiftJis2004}) {
        const Glyph* builtin = glyph_of(c, charset);
        if (builtin != nullptr && *builtin == glyph) return true;
    }
    return false;
}

namespace {

CodeSpace make_code_space(Charset charset) {
    CodeSpace space;
    for (cell c = 0; c < kCellCount; ++c)
        space.cells.flags[static_cast<std::size_t>(c)] = glyph_of(c, charset) != nullptr ? 1 : 0;
    return space;
}

}  // namespace

const CodeSpace& code_space(Charset charset) {
    static const CodeSpace cp932 = make_code_space(Charset::kCp932);
    static const CodeSpace shift_jis_2004 = make_code_space(Charset::kShiftJis2004);
    return charset == Charset::kShiftJis2004 ? shift_jis_2004 : cp932;
}

}  // namespace glyfor
