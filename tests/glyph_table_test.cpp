#include "font/glyph_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "charset/charset.h"
#include "charset/cp932.h"

namespace glyfor {
namespace {

struct KnownGlyph {
    SjisCode code;
    cell expected_cell;
    Glyph bytes;
};

// The first level-1 kanji and the full-width capital A, as they must reach the firmware.
const KnownGlyph kKnownGlyphs[] = {
    // 亜
    {0x889F, 1410, {0x00, 0x00, 0x04, 0x20, 0xE4, 0x27, 0x24, 0x22, 0x24, 0x22,
                    0xFC, 0x3F, 0x24, 0x22, 0x24, 0x22, 0xFC, 0x3F, 0x24, 0x22,
                    0x24, 0x22, 0xE4, 0x27, 0x04, 0x20, 0x00, 0x00}},
    // Ａ
    {0x8260, 220, {0x00, 0x00, 0x00, 0x10, 0x00, 0x10, 0x00, 0x1C, 0x00, 0x13,
                   0xC0, 0x02, 0x30, 0x02, 0x3C, 0x02, 0xF0, 0x02, 0xC0, 0x13,
                   0x00, 0x1F, 0x00, 0x1C, 0x00, 0x10, 0x00, 0x00}},
};

TEST(GlyphTable, KnownGlyphsMatchByteForByte) {
    for (const KnownGlyph& known : kKnownGlyphs) {
        SCOPED_TRACE(known.code);
        cell c = cell_from_sjis(known.code >> 8, known.code & 0xFF);
        ASSERT_EQ(c, known.expected_cell);
        EXPECT_EQ(glyph_bytes(c), known.bytes);
    }
}

// Every cell has a glyph except the ideographic space and the gaps the font leaves in the
// non-kanji rows; a cell mapped to the wrong font character would show up here too.
TEST(GlyphTable, ExactlyTheFortyKnownCellsAreBlank) {
    struct CodeRange {
        SjisCode first;
        SjisCode last;
    };
    const CodeRange kBlankRanges[] = {
        {0x8140, 0x8140}, {0x82FA, 0x82FC}, {0x84DD, 0x84E4}, {0x84FB, 0x84FC}, {0x86F2, 0x86FA},
        {0x8777, 0x877D}, {0x8790, 0x8792}, {0x8794, 0x8797}, {0x879A, 0x879C},
    };
    std::vector<cell> expected;
    for (const CodeRange& range : kBlankRanges)
        for (int code = range.first; code <= range.last; ++code)
            expected.push_back(cell_from_sjis(code >> 8, code & 0xFF));
    ASSERT_EQ(expected.size(), 40u);

    std::vector<cell> blank;
    for (cell c = 0; c < kGridCellCount; ++c)
        if (glyph_bytes(c) == Glyph{}) blank.push_back(c);
    EXPECT_EQ(blank, expected);
    // Both readings draw the same blank cells, and nothing else blank in the whole code space.
    for (const Charset charset : {Charset::kCp932, Charset::kShiftJis2004}) {
        std::vector<cell> drawn_blank;
        for (cell c = 0; c < kCellCount; ++c) {
            const Glyph* glyph = glyph_of(c, charset);
            if (glyph != nullptr && is_blank(*glyph)) drawn_blank.push_back(c);
        }
        EXPECT_EQ(drawn_blank, expected) << static_cast<int>(charset);
    }
}

// Bit 15 of each column word is the high byte's top bit; the firmware draws only rows 0..14.
TEST(GlyphTable, NoGlyphUsesTheSixteenthRow) {
    for (cell c = 0; c < kCellCount; ++c) {
        const Glyph& glyph = kGlyphTable[static_cast<std::size_t>(c)];
        for (int x = 0; x < kGlyphSize / 2; ++x)
            ASSERT_EQ(glyph[static_cast<std::size_t>(2 * x + 1)] & 0x80, 0)
                << "cell " << c << " column " << x;
    }
}

// The font's glyph of a JIS X 0213 character, read straight from the table: plane 2 only where
// the font has the character.
const Glyph* font_glyph_of(cell x0213) {
    if (x0213 < 0) return nullptr;
    if (x0213 >= kGridCellCount &&
        kPlane2Cells[static_cast<std::size_t>(x0213 - kGridCellCount)] == 0)
        return nullptr;
    return &kGlyphTable[static_cast<std::size_t>(x0213)];
}

// Every double-byte code that CP932 defines, the user-defined rows 0xF0..0xF9 aside, is drawn
// as the glyph of its own CP932 character from the two fonts, or dropped (no glyph, so no
// character of the code space, which the scans warn about); never as another character.
TEST(GlyphTable, EveryCp932CodeIsDrawnAsItsOwnCharacterOrDropped) {
    // Codes that keep their JIS X 0208 glyph although iconv places their CP932 character
    // elsewhere in JIS X 0213, or nowhere: the horizontal bar is JIS X 0208's dash, and NEC's
    // copies of row 2's signs in row 13 are blank cells of the grid.
    const std::vector<SjisCode> kKeptPlaces = {0x815C, 0x8790, 0x8791, 0x8792, 0x8794, 0x8795,
                                               0x8796, 0x8797, 0x879A, 0x879B, 0x879C};
    int codes = 0;
    int own = 0;
    int dropped = 0;
    int blank = 0;
    int plane2 = 0;
    std::vector<SjisCode> kept;
    for (cell c = 0; c < kCellCount; ++c) {
        const SjisCode code = sjis_from_cell(c);
        if ((code >> 8) >= 0xF0 && (code >> 8) <= 0xF9) continue;
        if (unicode_from_cp932(code) == 0) continue;
        ++codes;
        const cell place = x0213_cell_of_cp932(code);
        const Glyph* glyph = glyph_of(c, Charset::kCp932);
        SCOPED_TRACE(code);
        EXPECT_EQ(code_space(Charset::kCp932).holds(c), glyph != nullptr);
        if (glyph == nullptr) {
            // Only a character that neither font has is dropped.
            EXPECT_EQ(font_glyph_of(place), nullptr);
            ++dropped;
            continue;
        }
        if (is_blank(*glyph) && code != 0x8140) ++blank;
        if (place == c || (font_glyph_of(place) != nullptr && *font_glyph_of(place) == *glyph &&
                           (code >> 8) != 0x87 && code != 0x815C)) {
            // Drawn from the place of its own character; for the IBM rows that is another
            // place of plane 1, or plane 2.
            EXPECT_EQ(glyph, font_glyph_of(place));
            plane2 += place >= kGridCellCount;
            ++own;
        } else {
            kept.push_back(code);
            EXPECT_EQ(*glyph, glyph_bytes(c));
        }
    }
    EXPECT_EQ(kept, kKeptPlaces);
    std::printf(
        "CP932 defines %d codes: %d drawn as their own character (%d from plane 2), %d "
        "kept where iconv places the character elsewhere, %d dropped; %d of them blank\n",
        codes, own, plane2, static_cast<int>(kept.size()), dropped, blank);
    EXPECT_EQ(codes, 7724);
    EXPECT_EQ(own + static_cast<int>(kept.size()) + dropped, codes);
}

// The codes of the surnames: 﨑 is drawn in both its CP932 places as JIS X 0213 has
// it; 髙, which JIS X 0213 lacks, is dropped rather than drawn as 郄 of plane 1.
TEST(GlyphTable, IbmKanjiAreTheirOwnCharacters) {
    const auto cell_of = [](SjisCode code) { return cell_from_sjis(code >> 8, code & 0xFF); };
    const Glyph* saki = glyph_of(cell_of(0xFAB1), Charset::kCp932);
    ASSERT_NE(saki, nullptr);
    EXPECT_EQ(glyph_of(cell_of(0xED95), Charset::kCp932), saki);
    EXPECT_NE(*saki, glyph_bytes(cell_of(0xED95))) << "粼, plane 1's character at 0xED95";
    EXPECT_EQ(glyph_of(cell_of(0xFBFC), Charset::kCp932), nullptr);
    EXPECT_EQ(glyph_of(cell_of(0xEEE0), Charset::kCp932), nullptr);
    // Shift_JIS-2004 reads the same codes as JIS X 0213 places them.
    EXPECT_EQ(*glyph_of(cell_of(0xEEE0), Charset::kShiftJis2004), glyph_bytes(cell_of(0xEEE0)));
    EXPECT_EQ(glyph_of(cell_of(0xFBFC), Charset::kShiftJis2004),
              &kGlyphTable[static_cast<std::size_t>(cell_of(0xFBFC))]);
    // CP932 leaves these empty: they keep their plane 1 glyph, and the user-defined rows have none.
    for (const SjisCode code : {0xEEED, 0xEEEE, 0xEF40, 0xEFFC})
        EXPECT_EQ(*glyph_of(cell_of(code), Charset::kCp932), glyph_bytes(cell_of(code))) << code;
    EXPECT_EQ(glyph_of(cell_of(0xF040), Charset::kCp932), nullptr);
    EXPECT_EQ(glyph_of(cell_of(0xFC4C), Charset::kCp932), nullptr);
}

// Plane 2 lies after the grid in Shift_JIS-2004's order, which iconv's SHIFT_JISX0213 knows.
TEST(GlyphTable, PlaneTwoRowsFollowShiftJis2004) {
    struct Case {
        int ku;
        SjisCode first;  // the code of ten 1
    };
    const Case cases[] = {{1, 0xF040},  {8, 0xF09F},  {3, 0xF140},  {4, 0xF19F},  {5, 0xF240},
                          {12, 0xF29F}, {15, 0xF440}, {78, 0xF49F}, {79, 0xF540}, {94, 0xFC9F}};
    for (const Case& k : cases)
        EXPECT_EQ(x0213_cell(2, k.ku, 1), cell_from_sjis(k.first >> 8, k.first & 0xFF)) << k.ku;
    EXPECT_EQ(x0213_cell(2, 2, 1), -1);
    EXPECT_EQ(x0213_cell(2, 77, 1), -1);
    EXPECT_EQ(x0213_cell(1, 94, 94), kGridCellCount - 1);
}

}  // namespace
}  // namespace glyfor
