/*
 * Tests the mapping between cell numbers and Shift-JIS codes, the lead and trail byte classes, and
 * the set text that build_set_text writes and parse_set_text reads back into a KanjiSet. Cells
 * below kGridCellCount carry the grid's lead bytes and later cells leads 0xF0..0xFC, with codes
 * rising as cells rise. Set-text cases are parsed and rebuilt through testing::canonical_text, so
 * each states what survives and in which order; the code space passed in decides whether codes
 * beyond the grid count.
 */
#include "charset/charset.h"

#include <gtest/gtest.h>

#include <string>

#include "app/state.h"
#include "tests/text_support.h"

namespace glyfor {
namespace {

// Splits a cell's code into its lead and trail bytes; cell 1410 gives "\x88\x9F".
std::string sjis(cell c) {
    const SjisCode code = sjis_from_cell(c);
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

TEST(CellGrid, ConvertsTheExampleCells) {
    struct Case {
        cell c;
        SjisCode code;
    };
    // Each lead covers 188 trails, two 94-cell rows: cell 62 is 0x817E and cell 63 is 0x8180
    // because trail 0x7F is skipped. After lead 0x9F (cell 5827) the next lead is 0xE0 (cell
    // 5828); 47 leads × 188 = 8836 cells, so the last grid cell, 8835, is 0xEFFC.
    const Case cases[] = {
        {0, 0x8140},  {94, 0x819F}, {1410, 0x889F}, {62 * 94, 0xE040},      {8835, 0xEFFC},
        {63, 0x8180}, {62, 0x817E}, {95, 0x81A0},   {61 * 94 + 93, 0x9FFC},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(sjis_from_cell(k.c), k.code) << "cell " << k.c;
        EXPECT_EQ(cell_from_sjis(k.code >> 8, k.code & 0xFF), k.c) << std::hex << k.code;
    }
}

TEST(CodeSpace, EveryCellRoundTripsInCodeOrder) {
    SjisCode previous = 0;
    for (cell c = 0; c < kCellCount; ++c) {
        const SjisCode code = sjis_from_cell(c);
        // The grid's cells have the grid's lead bytes, the cells after it 0xF0..0xFC.
        ASSERT_EQ(is_lead_byte(code >> 8), c < kGridCellCount) << c;
        ASSERT_EQ(is_beyond_grid_lead(code >> 8), c >= kGridCellCount) << c;
        ASSERT_TRUE(is_trail_byte(code & 0xFF)) << c;
        ASSERT_TRUE(is_double_byte_code(code)) << c;
        ASSERT_EQ(cell_from_sjis(code >> 8, code & 0xFF), c);
        // Strictly rising codes mean that walking cells in order yields codes in order, which the
        // set text's sorting relies on.
        ASSERT_GT(code, previous) << c;
        previous = code;
    }
    EXPECT_EQ(sjis_from_cell(kGridCellCount), 0xF040);
    EXPECT_EQ(sjis_from_cell(cell_from_sjis(0xFA, 0x40)), 0xFA40);
    EXPECT_EQ(sjis_from_cell(kCellCount - 1), 0xFCFC);
}

TEST(ByteClasses, AcceptOnlyTheListedRanges) {
    int leads = 0;
    int trails = 0;
    for (int b = 0; b < 256; ++b) {
        leads += is_lead_byte(static_cast<unsigned char>(b)) ? 1 : 0;
        trails += is_trail_byte(static_cast<unsigned char>(b)) ? 1 : 0;
    }
    // 47 leads are 0x81..0x9F (31) plus 0xE0..0xEF (16); 188 trails are 0x40..0xFC (189) less
    // 0x7F.
    EXPECT_EQ(leads, 47);
    EXPECT_EQ(trails, 188);
    for (const int b : {0x80, 0xA0, 0xA1, 0xDF, 0xF0, 0xFC, 0xFF})
        EXPECT_FALSE(is_lead_byte(b)) << b;
    for (const int b : {0x00, 0x20, 0x3F, 0x7F, 0xFD, 0xFF}) EXPECT_FALSE(is_trail_byte(b)) << b;
}

TEST(SetText, ParsesAndRebuildsTheCases) {
    struct Case {
        const char* name;
        std::string text;
        std::string rebuilt;
    };
    // A lead followed by a byte that is no trail is dropped together with that byte, and a lone
    // lead at the end is ignored; single bytes such as ASCII, half-width katakana 0xB1, 0x80 and
    // 0xA0 never form characters.
    const Case cases[] = {
        {"duplicates collapse into JIS order", "\x88\x9F\x88\x9F\x82\xA0", "\x82\xA0\x88\x9F"},
        {"ASCII byte dropped", "A\x88\x9F", "\x88\x9F"},
        {"lead then 0x7F dropped", "\x88\x7F\x82\xA0", "\x82\xA0"},
        {"lead then blank dropped", "\x88\x20\x82\xA0", "\x82\xA0"},
        {"lead then 0xFD dropped", "\x88\xFD\x82\xA0", "\x82\xA0"},
        {"lead before the NUL", "\x82\xA0\x88", "\x82\xA0"},
        {"user-defined pair dropped", "\xF0\x81\x40", ""},
        {"0xF0 before a non-trail dropped alone", "\xF0 \x88\x9F", "\x88\x9F"},
        {"CR LF, katakana and 0x80/0xA0 dropped", "\r\n\xB1\x80\xA0\x88\x9F", "\x88\x9F"},
        {"empty row accepted", "\x85\x40", "\x85\x40"},
        {"empty text", "", ""},
    };
    for (const Case& k : cases) EXPECT_EQ(testing::canonical_text(k.text), k.rebuilt) << k.name;
}

TEST(SetText, BreaksTheLineAfterEveryThirtiethCharacter) {
    std::string thirty;
    // Cells 1410..1439 are thirty characters, which are followed by CR LF; a thirty-first starts
    // the next line with no break after it.
    for (cell c = 1410; c < 1440; ++c) thirty += sjis(c);
    EXPECT_EQ(testing::canonical_text(thirty), thirty + "\r\n");

    const std::string thirty_one = thirty + sjis(1440);
    EXPECT_EQ(testing::canonical_text(thirty_one), thirty + "\r\n" + sjis(1440));
}

TEST(SetText, TheWholeCodeSpaceFitsItsBound) {
    KanjiSet all;
    all.flags.fill(1);
    std::string text(kMaxSetTextSize, '\0');
    // The size returned plus one for the terminator equals kMaxSetTextSize, so the text of every
    // cell fills the bound exactly.
    EXPECT_EQ(build_set_text(all, text.data()) + 1, kMaxSetTextSize);
    EXPECT_LE(kMaxSetTextSize, kTextSize);
    EXPECT_EQ(count_set(all), kCellCount);
    KanjiSet back;
    parse_set_text(text.c_str(), testing::every_code(), back);
    EXPECT_EQ(back.flags, all.flags);
    // Without glyphs beyond it, the same text gives the grid alone.
    parse_set_text(text.c_str(), testing::grid(), back);
    EXPECT_EQ(count_set(back), kGridCellCount);
}

// A code beyond the grid is a character only where the code space holds it; elsewhere the pair
// is dropped.
TEST(SetText, CodesBeyondTheGridCountOnlyWhereTheCodeSpaceHoldsThem) {
    // The grid plus three codes beyond it, set by hand, stands for a code space that holds some
    // IBM rows.
    CodeSpace ibm = testing::grid();
    for (const SjisCode code : {0xFA40, 0xFAB1, 0xFC4B})
        ibm.cells.flags[static_cast<std::size_t>(cell_from_sjis(code >> 8, code & 0xFF))] = 1;
    struct Case {
        const char* name;
        std::string text;
        std::string rebuilt;
    };
    // In "\xFB\xFC\x88\x9F\xF0\x81\x40" the pairs FB FC and F0 81 are dropped whole and the stray
    // 0x40 is dropped as ASCII, leaving only 0x889F.
    const Case cases[] = {
        {"held codes sort after the grid", "\xFC\x4B\xFA\xB1\xEF\xFC\xFA\x40",
         "\xEF\xFC\xFA\x40\xFA\xB1\xFC\x4B"},
        {"codes not held are dropped as pairs", "\xFB\xFC\x88\x9F\xF0\x81\x40", "\x88\x9F"},
        {"a held code's trail is no lead", "\xFA\x40\x81\x40", "\x81\x40\xFA\x40"},
        {"held lead before the NUL", "\x88\x9F\xFA", "\x88\x9F"},
        {"held lead then a bad trail", "\xFA\x7F\x88\x9F", "\x88\x9F"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(testing::canonical_text(k.text, ibm), k.rebuilt) << k.name;
    // The grid alone drops every one of them.
    EXPECT_EQ(testing::canonical_text("\xFA\x40\xFC\x4B"), "");
}

}  // namespace
}  // namespace glyfor
