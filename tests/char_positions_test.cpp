#include "charset/char_positions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "charset/literal_scanner.h"
#include "tests/text_support.h"

namespace glyfor {

// The offset is left out: place_lines finds lines and columns from it.
bool operator==(const CharPosition& a, const CharPosition& b) {
    return std::tie(a.code, a.gives_cell, a.line, a.col) ==
           std::tie(b.code, b.gives_cell, b.line, b.col);
}

void PrintTo(const CharPosition& c, std::ostream* out) {
    *out << std::hex << c.code << std::dec << (c.gives_cell ? "" : " dropped") << " at " << c.line
         << ":" << c.col;
}

namespace {

#define KAN "\x8A\xBF"   // 漢
#define JI "\x8E\x9A"    // 字
#define HYOU "\x95\x5C"  // 表
#define A "\x88\x9F"     // 亜

enum class WalkMode { kPlain, kLiterals };

// The first places of every character of the input, the text fed in blocks cut at the given
// points, with lines counted along or afterwards.
std::vector<CharPosition> walk(WalkMode mode, const std::string& input,
                               std::vector<std::size_t> cuts, bool count_along = true) {
    KanjiSet all;
    all.flags.fill(1);
    FirstPlaces places(count_along);
    SjisScanner plain(testing::grid());
    LiteralScanner literals(testing::grid());
    plain.watch(all, true, places.sink());
    literals.watch(all, true, places.sink());
    const auto* bytes = reinterpret_cast<const unsigned char*>(input.data());
    std::size_t at = 0;
    cuts.push_back(input.size());
    for (const std::size_t cut : cuts) {
        if (mode == WalkMode::kPlain) {
            places.feed(plain, bytes + at, cut - at);
        } else {
            places.feed(literals, bytes + at, cut - at);
        }
        at = cut;
    }
    if (!count_along) {
        testing::PieceReader reader{input, 5};
        place_lines(reader.reader(), places.found());
    }
    return places.found();
}

struct WalkCase {
    const char* name;
    WalkMode mode;
    std::string input;
    std::vector<CharPosition> expected;
};

constexpr WalkMode kPlain = WalkMode::kPlain;
constexpr WalkMode kLiterals = WalkMode::kLiterals;

const WalkCase kWalkCases[] = {
    {"first column", kPlain, KAN, {{0x8ABF, true, 1, 1}}},
    {"columns count bytes", kPlain, "ab" KAN JI, {{0x8ABF, true, 1, 3}, {0x8E9A, true, 1, 5}}},
    {"a tab is one column", kPlain, "\t\tx" KAN, {{0x8ABF, true, 1, 4}}},
    {"LF lines", kPlain, "a\n\n  " KAN "\n" JI, {{0x8ABF, true, 3, 3}, {0x8E9A, true, 4, 1}}},
    {"CR LF lines",
     kPlain,
     "a\r\n" KAN "\r\nxy" JI "\r\n",
     {{0x8ABF, true, 2, 1}, {0x8E9A, true, 3, 3}}},
    {"a lone CR is a column", kPlain, "a\r" KAN, {{0x8ABF, true, 1, 3}}},
    {"rejected trails give nothing", kPlain, "\x88\x7F\x88\n" KAN, {{0x8ABF, true, 2, 1}}},
    {"user-defined pair dropped",
     kPlain,
     "x\xF0\x40\xFC\xFC",
     {{0xF040, false, 1, 2}, {0xFCFC, false, 1, 4}}},
    // A user-defined lead takes a trail byte that is a lead byte too, as 髙 (0xFBFC) takes
    // 0xFC; the byte after the pair starts afresh.
    {"user-defined lead before a lead byte",
     kPlain,
     "\xFB\xFC\x88\x9F\xF0\x88\x9F\x41",
     {{0xFBFC, false, 1, 1}, {0x889F, true, 1, 3}, {0xF088, false, 1, 5}, {0x9F41, true, 1, 7}}},
    {"user-defined lead before a non-trail byte", kPlain, "\xF0\n" KAN, {{0x8ABF, true, 2, 1}}},
    {"accepted lead takes any byte", kPlain, "\x88\xF0\x40", {{0x88F0, true, 1, 1}}},
    {"literals only",
     kLiterals,
     "// " KAN "\n  x = \"a" JI "\"; /* " HYOU " */ '" HYOU "'",
     {{0x8E9A, true, 2, 9}, {0x955C, true, 2, 24}}},
    {"literal over an escaped line break",
     kLiterals,
     "\"" KAN "\\\r\n" JI "\"",
     {{0x8ABF, true, 1, 2}, {0x8E9A, true, 2, 1}}},
    {"user-defined pair in a literal",
     kLiterals,
     "\"\xF0\x88\x9F\x41\" \xF0\x40",
     {{0xF088, false, 1, 2}, {0x9F41, true, 1, 4}}},
    // Lines joined by a backslash still count as the lines the editor shows.
    {"lines joined by a backslash",
     kLiterals,
     "/\\\r\n/ \"" KAN "\"\r\n \"" JI "\" \\\n\"" HYOU "\"",
     {{0x8E9A, true, 3, 3}, {0x955C, true, 4, 2}}},
    {"include name left out",
     kLiterals,
     "#include \"" KAN ".h\"\r\n\t\"" JI "\"",
     {{0x8E9A, true, 2, 3}}},
};

// Each case is fed whole, cut in two at every point, and one byte at a time.
TEST(FirstPlacesTest, ReportsEachCharacterWithItsLineAndColumn) {
    for (const WalkCase& k : kWalkCases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(walk(k.mode, k.input, {}), k.expected);
        EXPECT_EQ(walk(k.mode, k.input, {}, false), k.expected) << "lines counted afterwards";
        for (std::size_t split = 0; split <= k.input.size(); ++split)
            EXPECT_EQ(walk(k.mode, k.input, {split}), k.expected) << "split at " << split;
        std::vector<std::size_t> every;
        for (std::size_t at = 1; at < k.input.size(); ++at) every.push_back(at);
        EXPECT_EQ(walk(k.mode, k.input, every), k.expected) << "one byte at a time";
    }
}

TEST(FirstPlacesTest, EndOfTextEndsTheWalk) {
    const std::vector<CharPosition> expected{{0x8ABF, true, 1, 2}};
    const std::string input = "\"" KAN "\x1A" JI "\"";
    for (const WalkMode mode : {kPlain, kLiterals}) {
        EXPECT_EQ(walk(mode, input, {}), expected);
        EXPECT_EQ(walk(mode, input, {2, 4}), expected);
    }
}

// Only the watched cells are reported, each at its first place; the codes the code space lacks
// (beyond the grid, or a grid code without a glyph: 亜 here) are reported once per code only
// when asked for, and never collected.
TEST(FirstPlacesTest, ReportsTheWatchedCharactersOnceEach) {
    const std::string input = KAN JI "\n" JI KAN "\xF0\x40" A "\n\xF0\x40" JI A;
    CodeSpace space = testing::grid();
    space.cells.flags[static_cast<std::size_t>(cell_from_sjis(0x88, 0x9F))] = 0;
    KanjiSet watched;
    watched.flags[static_cast<std::size_t>(cell_from_sjis(0x8E, 0x9A))] = 1;
    for (const bool tell_dropped : {false, true}) {
        SCOPED_TRACE(tell_dropped);
        FirstPlaces places(false);
        SjisScanner scanner(space);
        scanner.watch(watched, tell_dropped, places.sink());
        places.feed(scanner, reinterpret_cast<const unsigned char*>(input.data()), input.size());
        testing::PieceReader reader{input, 3};
        place_lines(reader.reader(), places.found());
        std::vector<CharPosition> expected{{0x8E9A, true, 1, 3, 0}};
        if (tell_dropped) {
            expected.push_back({0xF040, false, 2, 5, 0});
            expected.push_back({0x889F, false, 2, 7, 0});
        }
        EXPECT_EQ(places.found(), expected);
        EXPECT_EQ(count_set(scanner.cells()), 2);
    }
}

}  // namespace
}  // namespace glyfor
