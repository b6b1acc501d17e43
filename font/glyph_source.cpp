#include <cstddef>

#include "font/glyph_table.h"

namespace glyfor {

const Glyph* glyph_of(cell c, Charset) {
    if (c < 0 || c >= kGridCellCount) return nullptr;
    return &kGlyphTable[static_cast<std::size_t>(c)];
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
