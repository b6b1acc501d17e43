/*
 * Tests read_user_glyphs, which parses a BDF font text into UserGlyphs, and the lookups and
 * overlays built on the result. The font and glyph helpers assemble a whole BDF file in memory,
 * and ink turns a Glyph into a list of set dots so that placements can be compared as coordinates.
 * The cases cover how BBX offsets place cropped boxes on a glyph whose baseline is row 12, and how
 * ENCODING becomes a Shift-JIS code depending on CHARSET_REGISTRY. They also cover lookup by code
 * whatever the file order, how glyph_of and code_space take in user glyphs, and the file:line text
 * of every fault. A failed read always leaves the glyph list empty.
 */
#include "font/user_glyphs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charset/charset.h"
#include "font/glyph_table.h"

namespace glyfor {
namespace {

// A BDF font around the given characters, as an editor writes one.
std::string font(const std::string& chars, const std::string& registry = "Glyfor") {
    // The header is ten lines, from STARTFONT to CHARS, and the fault test counts lines on that
    // basis. The registry goes into both the FONT name and the CHARSET_REGISTRY property. CHARS
    // stays 1 even when several glyphs follow, and the tests that use several glyphs still expect
    // no error.
    return "STARTFONT 2.1\n"
           "FONT -glyfor-user-medium-r-normal--14-130-75-75-c-140-" +
           registry +
           "-0\n"
           "SIZE 14 75 75\n"
           "FONTBOUNDINGBOX 14 14 0 -2\n"
           "STARTPROPERTIES 3\n"
           "FONT_ASCENT 12\n"
           "FONT_DESCENT 2\n"
           "CHARSET_REGISTRY \"" +
           registry +
           "\"\n"
           "ENDPROPERTIES\n"
           "CHARS 1\n" +
           chars + "ENDFONT\n";
}

std::string glyph(const std::string& name, int encoding, const std::string& bbx,
                  const std::string& rows) {
    return "STARTCHAR " + name + "\nENCODING " + std::to_string(encoding) +
           "\nSWIDTH 960 0\nDWIDTH 14 0\nBBX " + bbx + "\nBITMAP\n" + rows + "ENDCHAR\n";
}

// 亜 as the built-in font's BDF has it, in the whole 14 x 14 font box.
const std::string kAaRows =
    "0000\n7FF8\n0480\n0480\n3FF0\n2490\n2490\n2490\n3FF0\n2490\n0480\n0480\n7FF8\n0000\n";
// The glyph of 亜 that must reach the firmware.
const Glyph kAaGlyph = {0x00, 0x00, 0x04, 0x20, 0xE4, 0x27, 0x24, 0x22, 0x24, 0x22,
                        0xFC, 0x3F, 0x24, 0x22, 0x24, 0x22, 0xFC, 0x3F, 0x24, 0x22,
                        0x24, 0x22, 0xE4, 0x27, 0x04, 0x20, 0x00, 0x00};

// Walks columns in the outer loop and rows in the inner one, so dots come out sorted by x and then
// by y. The expected dot lists in the case tables are written in that same order.
std::vector<std::pair<int, int>> ink(const Glyph& g) {
    std::vector<std::pair<int, int>> dots;
    for (int x = 0; x < kGlyphColumns; ++x)
        for (int y = 0; y < kGlyphRows; ++y)
            if (glyph_pixel(g, x, y)) dots.emplace_back(x, y);
    return dots;
}

using Dots = std::vector<std::pair<int, int>>;

std::string repeat(const std::string& line, int times) {
    std::string lines;
    for (int i = 0; i < times; ++i) lines += line;
    return lines;
}

// BBX "14 14 0 -2" puts the bottom row 2 below the baseline, at glyph row 14, and the top row at
// glyph row 1. The font box is therefore the lower 14 of the glyph's 15 rows.
TEST(UserGlyphs, GlyphInTheFontBoxLandsAsTheBuiltInFont) {
    UserGlyphs user;
    const BdfError error = read_user_glyphs(font(glyph("aa", 0x889F, "14 14 0 -2", kAaRows)), user);
    ASSERT_EQ(error.message, "");
    ASSERT_EQ(user.glyphs.size(), 1u);
    EXPECT_EQ(user.glyphs[0].code, 0x889F);
    // The glyph is compared with the fixed bytes and also with the built-in glyph at the same
    // cell, so a user copy of a built-in character must come out byte-identical.
    EXPECT_EQ(user.glyphs[0].glyph, kAaGlyph);
    EXPECT_EQ(user.glyphs[0].glyph, glyph_bytes(cell_from_sjis(0x88, 0x9F)));
}

// Editors crop a glyph's box to its ink; the offsets place it relative to the baseline, which
// is glyph row 12.
// A box one dot larger than the glyph on every side, ink only in its first and last dot inside.
const std::string kWideRows = "0000\n4000\n" + repeat("0000\n", 13) + "0002\n0000\n";

// Worked example: BBX "2 2 6 4" has its bottom row 4 above the baseline, at 12 - 4 = 8, so its two
// rows land on rows 7 and 8 and its two dots on columns 6 and 7. With kWideRows, a box 17 high at
// y offset -3 starts at row -1, and x offset -1 makes the box's bit 1 glyph column 0 and bit 14
// glyph column 13.
TEST(UserGlyphs, BoxesArePlacedByTheirOffsets) {
    const struct {
        const char* bbx;
        const char* rows;
        Dots dots;
    } cases[] = {
        {"2 2 6 4", "C0\nC0\n", {{6, 7}, {6, 8}, {7, 7}, {7, 8}}},
        {"1 1 0 0", "80\n", {{0, 12}}},
        // The row above the font box, and the last column and row of the glyph.
        {"1 1 0 12", "80\n", {{0, 0}}},
        {"1 1 13 -2", "80\n", {{13, 14}}},
        // Bits without ink outside the glyph are no fault: 17 rows from glyph row -1.
        {"16 17 -1 -3", kWideRows.c_str(), {{0, 0}, {13, 14}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bbx);
        UserGlyphs user;
        const BdfError error = read_user_glyphs(font(glyph("g", 0xF040, c.bbx, c.rows)), user);
        ASSERT_EQ(error.message, "");
        ASSERT_EQ(user.glyphs.size(), 1u);
        EXPECT_EQ(ink(user.glyphs[0].glyph), c.dots);
    }
}

// The registry decides how ENCODING is read. Registries naming JIS X 0208 or 0213, in any letter
// case, take ENCODING as a JIS row/cell code and convert it, so 0x3021 becomes 0x889F. Any other
// registry, the empty one included, takes ENCODING as the Shift-JIS code itself. Decimal 61504 is
// the same value as 0xF040.
TEST(UserGlyphs, EncodingIsAJisCodeOnlyInAJisFont) {
    const struct {
        const char* registry;
        int encoding;
        SjisCode code;
    } cases[] = {
        {"JISX0208.1983", 0x3021, 0x889F},
        {"JISX0213.2004", 0x2121, 0x8140},
        {"jisx0208.1990", 0x7E7E, 0xEFFC},
        {"Glyfor", 0x889F, 0x889F},
        {"ISO10646", 0xF040, 0xF040},
        {"", 0xFC4B, 0xFC4B},
        // The first user-defined code, and the last.
        {"Glyfor", 61504, 0xF040},
        {"Glyfor", 0xF9FC, 0xF9FC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.registry) + " " + std::to_string(c.encoding));
        UserGlyphs user;
        const BdfError error =
            read_user_glyphs(font(glyph("g", c.encoding, "1 1 0 0", "80\n"), c.registry), user);
        ASSERT_EQ(error.message, "");
        ASSERT_EQ(user.glyphs.size(), 1u);
        EXPECT_EQ(user.glyphs[0].code, c.code);
    }
}

// The file lists its glyphs as 0xF9FC, 0x889F, 0xF040, and they come out ordered by code. Each
// glyph's single dot sits in a different column, so the lookup test can tell which glyph was
// returned. The absent codes include the direct neighbours 0x889E and 0xF041.
TEST(UserGlyphs, FindsEachGlyphByItsCodeInAnyFileOrder) {
    UserGlyphs user;
    const BdfError error = read_user_glyphs(
        font(glyph("logo", 0xF9FC, "1 1 2 0", "80\n") + glyph("aa", 0x889F, "1 1 0 0", "80\n") +
             glyph("battery", 0xF040, "1 1 1 0", "80\n")),
        user);
    ASSERT_EQ(error.message, "");
    std::vector<SjisCode> codes;
    for (const UserGlyph& g : user.glyphs) codes.push_back(g.code);
    EXPECT_EQ(codes, (std::vector<SjisCode>{0x889F, 0xF040, 0xF9FC}));
    for (const auto& [code, column] : {std::pair{0xF9FC, 2}, {0x889F, 0}, {0xF040, 1}}) {
        const Glyph* g = find_user_glyph(user, static_cast<SjisCode>(code));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(ink(*g), (Dots{{column, 12}}));
    }
    for (const SjisCode absent : {0x8140, 0x889E, 0xF041, 0xFC4B})
        EXPECT_EQ(find_user_glyph(user, absent), nullptr) << absent;
}

// A user glyph draws its code instead of the built-in font, and makes its code a character.
TEST(UserGlyphs, DrawOverTheBuiltInFontAndJoinTheCodeSpace) {
    // Both charsets get the same overlay. A user glyph replaces the built-in drawing only at its
    // own code, so 0xF041 and the cell after 0x889F still draw as they do without user glyphs.
    UserGlyphs user;
    ASSERT_EQ(read_user_glyphs(font(glyph("aa", 0x889F, "1 1 0 0", "80\n") +
                                    glyph("battery", 0xF040, "1 1 1 0", "80\n")),
                               user)
                  .message,
              "");
    const cell aa = cell_from_sjis(0x88, 0x9F);
    const cell battery = cell_from_sjis(0xF0, 0x40);
    const cell next = cell_from_sjis(0xF0, 0x41);
    for (const Charset charset : {Charset::kCp932, Charset::kShiftJis2004}) {
        ASSERT_NE(glyph_of(aa, charset, user), nullptr);
        EXPECT_EQ(ink(*glyph_of(aa, charset, user)), (Dots{{0, 12}}));
        ASSERT_NE(glyph_of(battery, charset, user), nullptr);
        EXPECT_EQ(ink(*glyph_of(battery, charset, user)), (Dots{{1, 12}}));
        EXPECT_EQ(glyph_of(next, charset, user), glyph_of(next, charset));
        EXPECT_EQ(glyph_of(aa + 1, charset, user), glyph_of(aa + 1, charset));
        const CodeSpace space = code_space(charset, user);
        for (cell c = 0; c < kCellCount; ++c) {
            // The user space must equal the built-in space plus 0xF040. The glyph at 0x889F adds
            // nothing here, so only a code the built-in space lacks becomes new.
            const bool expected = c == battery || code_space(charset).holds(c);
            ASSERT_EQ(space.holds(c), expected) << c;
        }
    }
}

// Each fault names the line to look at, as compilers do.
TEST(UserGlyphs, FaultsNameTheFileAndLine) {
    const std::string ok = glyph("battery", 0xF040, "2 2 6 4", "C0\nC0\n");
    const std::string head = font("");
    // The tenth line is the CHARS line.
    const int head_lines = 10;  // STARTFONT .. CHARS
    // Turns a line number counted from the first line after CHARS into a file line, so at(2) is
    // "12", the ENCODING line of the first glyph.
    const auto at = [&](int line_in_chars) { return std::to_string(head_lines + line_in_chars); };
    // The header without ENDFONT. Appending glyphs to it gives a file that stops before ENDFONT.
    const std::string cut = head.substr(0, head.size() - std::string("ENDFONT\n").size());
    const struct {
        const char* what;
        std::string text;
        std::string expected;
    } cases[] = {
        {"not BDF", "P1\n14 14\n",
         "glyphs.bdf:1: error: not a BDF font: the first line is not STARTFONT"},
        {"empty", "", "glyphs.bdf:1: error: not a BDF font: the first line is not STARTFONT"},
        {"truncated after a glyph", cut + ok,
         "glyphs.bdf:" + at(9) + ": error: the file ends before ENDFONT: it is cut short"},
        {"truncated in a bitmap",
         cut + "STARTCHAR battery\nENCODING 61504\nBBX 2 2 6 4\nBITMAP\nC0\n",
         "glyphs.bdf:" + at(5) + ": error: the file ends inside the bitmap of glyph \"battery\""},
        {"no ENDCHAR", font("STARTCHAR a\nENCODING 61504\nBBX 2 2 6 4\nBITMAP\nC0\nC0\n" + ok),
         "glyphs.bdf:" + at(7) + ": error: glyph \"a\" of line " + at(1) + " has no ENDCHAR"},
        {"no ENDCHAR before ENDFONT",
         font("STARTCHAR a\nENCODING 61504\nBBX 2 2 6 4\nBITMAP\nC0\nC0\n"),
         "glyphs.bdf:" + at(7) + ": error: glyph \"a\" of line " + at(1) + " has no ENDCHAR"},
        {"bad hex", font(glyph("a", 0xF040, "2 2 6 4", "C0\nCG\n")),
         "glyphs.bdf:" + at(8) + ": error: bad hex in bitmap row \"CG\""},
        {"short hex row", font(glyph("a", 0xF040, "9 2 6 4", "C000\nC0\n")),
         "glyphs.bdf:" + at(8) + ": error: bitmap row \"C0\" is not 4 hex digits for a BBX 9 wide"},
        {"fewer rows than BBX", font(glyph("a", 0xF040, "2 3 6 4", "C0\nC0\n")),
         "glyphs.bdf:" + at(9) + ": error: glyph \"a\" has 2 bitmap rows, its BBX 3"},
        {"more rows than BBX", font(glyph("a", 0xF040, "2 1 6 4", "C0\nC0\n")),
         "glyphs.bdf:" + at(8) + ": error: glyph \"a\" has more bitmap rows than the 1 of its BBX"},
        {"duplicate code", font(ok + glyph("b", 0xF041, "1 1 0 0", "80\n") + ok),
         "glyphs.bdf:" + at(19) + ": error: a second glyph for 0xF040, which has one at line " +
             at(2)},
        {"single-byte code", font(ok + glyph("a", 0x41, "1 1 0 0", "80\n")),
         "glyphs.bdf:" + at(11) +
             ": error: ENCODING 65 (0x0041) is not a double-byte Shift-JIS code (lead byte "
             "0x81..0x9F or 0xE0..0xFC, trail byte 0x40..0x7E or 0x80..0xFC)"},
        {"trail byte 0x7F", font(glyph("a", 0xF07F, "1 1 0 0", "80\n")),
         "glyphs.bdf:" + at(2) +
             ": error: ENCODING 61567 (0xF07F) is not a double-byte Shift-JIS code (lead byte "
             "0x81..0x9F or 0xE0..0xFC, trail byte 0x40..0x7E or 0x80..0xFC)"},
        {"lead byte 0xFD", font(glyph("a", 0xFD40, "1 1 0 0", "80\n")),
         "glyphs.bdf:" + at(2) +
             ": error: ENCODING 64832 (0xFD40) is not a double-byte Shift-JIS code (lead byte "
             "0x81..0x9F or 0xE0..0xFC, trail byte 0x40..0x7E or 0x80..0xFC)"},
        {"unencoded glyph", font(glyph("a", -1, "1 1 0 0", "80\n")),
         "glyphs.bdf:" + at(2) +
             ": error: ENCODING -1 is not a double-byte Shift-JIS code (lead byte 0x81..0x9F or "
             "0xE0..0xFC, trail byte 0x40..0x7E or 0x80..0xFC)"},
        {"outside the JIS grid", font(glyph("a", 0x2120, "1 1 0 0", "80\n"), "JISX0208.1983"),
         "glyphs.bdf:" + at(2) +
             ": error: ENCODING 8480 (0x2120) is not a JIS row/cell code 0x2121..0x7E7E, as the "
             "font's CHARSET_REGISTRY asks"},
        {"Shift-JIS code in a JIS font",
         font(glyph("a", 0xF040, "1 1 0 0", "80\n"), "JISX0213.2004"),
         "glyphs.bdf:" + at(2) +
             ": error: ENCODING 61504 (0xF040) is not a JIS row/cell code 0x2121..0x7E7E, as the "
             "font's CHARSET_REGISTRY asks"},
        {"too wide", font(ok + glyph("wide", 0xF041, "15 1 0 0", "0002\n")),
         "glyphs.bdf:" + at(10) +
             ": error: glyph \"wide\" is too big: its ink is 1 x 1 dots at columns 14..14, rows "
             "12..12; a glyph holds 14 columns and rows 0..14 (12 above the baseline to 2 below)"},
        {"too tall", font(glyph("tall", 0xF041, "2 16 0 -3", repeat("C0\n", 16))),
         "glyphs.bdf:" + at(1) +
             ": error: glyph \"tall\" is too big: its ink is 2 x 16 dots at columns 0..1, rows "
             "0..15; a glyph holds 14 columns and rows 0..14 (12 above the baseline to 2 below)"},
        {"bad BBX", font(glyph("a", 0xF040, "2 2 6", "C0\nC0\n")),
         "glyphs.bdf:" + at(5) + ": error: BBX is not width, height, x and y offset"},
        {"bad ENCODING", font("STARTCHAR a\nENCODING x\n"),
         "glyphs.bdf:" + at(2) + ": error: ENCODING is not a number"},
        {"BITMAP without BBX", font("STARTCHAR a\nENCODING 61504\nBITMAP\nENDCHAR\n"),
         "glyphs.bdf:" + at(3) + ": error: glyph \"a\" has no BBX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UserGlyphs user;
        // A stale glyph is planted first, so the emptiness check proves that a failed read clears
        // the output instead of leaving old or partial content.
        user.glyphs.push_back({0x8140, {}});
        const BdfError error = read_user_glyphs(c.text, user);
        EXPECT_EQ(bdf_error_text("glyphs.bdf", error), c.expected);
        EXPECT_TRUE(user.glyphs.empty());
    }
}

}  // namespace
}  // namespace glyfor
