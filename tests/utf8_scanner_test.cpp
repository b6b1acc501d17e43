/*
 * Tests the UTF-8 side of the scan. Utf8Scanner and Utf8LiteralScanner collect the CP932 cells a
 * text uses, and Utf8Walker reports each character, character without a code, or malformed
 * sequence, with its line and column. The reference is iconv: the same text converted to CP932 and
 * run through the Shift-JIS scanners must give the same cells. feed_cut splits the input at chosen
 * offsets, and cut_patterns tries every single cut and byte-by-byte feeding, so any state carried
 * across block edges is exercised. Positions are checked three ways: from the walk, counted along
 * by Utf8LineCounter, and afterwards by place_utf8_lines rereading the text.
 */
#include "charset/utf8_scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/registration.h"
#include "app/state.h"
#include "charset/cp932.h"
#include "charset/literal_scanner.h"
#include "charset/registration.h"
#include "charset/sjis_scanner.h"
#include "charset/utf8_positions.h"
#include "font/glyph_table.h"
#include "tests/iconv_support.h"
#include "tests/test_support.h"
#include "tests/text_support.h"

namespace glyfor {
namespace {

using testing::iconv_cp932;

std::string utf8_of(char32_t c) {
    std::string out;
    testing::append_utf8(out, c);
    return out;
}

// The code space of CP932, as the program reads codes by default.
const CodeSpace& cp932_space() {
    return code_space(Charset::kCp932);
}

// The scanners take unsigned bytes, so the string's storage is viewed as such without copying.
const unsigned char* bytes(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Feeds the input in pieces that end at the cuts.
template <class Scanner>
void feed_cut(Scanner& scanner, const std::string& input, std::vector<std::size_t> cuts) {
    // Cuts must be ascending and no greater than the input size. Appending the size closes the
    // last piece. Five bytes with cuts {2} are fed as [0,2) and [2,5). A repeated cut gives a
    // zero-length feed.
    std::size_t at = 0;
    cuts.push_back(input.size());
    for (const std::size_t cut : cuts) {
        scanner.feed(bytes(input) + at, cut - at);
        at = cut;
    }
}

template <class Scanner>
KanjiSet cells_of(const std::string& input, std::vector<std::size_t> cuts = {}) {
    // Every scanner here is built over the CP932 code space. The UTF-8 and Shift-JIS scanners
    // share this constructor and cells(), so their results can be compared directly.
    Scanner scanner(cp932_space());
    feed_cut(scanner, input, cuts);
    return scanner.cells();
}

// Renders a place as "line:col " and then one form per kind. A character becomes its code in
// lowercase hex, plus " dropped" when it gives no cell. A character without a code becomes "U+XXXX
// none". A fault becomes its name followed by its raw bytes, for example "1:2 overlong e0 80 af".
std::string describe(const Utf8Place& place) {
    // Indexed by the integer value of place.fault, so the order must follow that enum, with the
    // empty name at index 0.
    static const char* const kFaults[] = {"",      "overlong", "surrogate", "beyond",
                                          "stray", "invalid",  "cut",       "cut at end"};
    char text[64];
    const int at =
        std::snprintf(text, sizeof text, "%llu:%llu ", static_cast<unsigned long long>(place.line),
                      static_cast<unsigned long long>(place.col));
    std::string out(text, static_cast<std::size_t>(at));
    switch (place.kind) {
        case Utf8PlaceKind::kCharacter:
            std::snprintf(text, sizeof text, "0x%04x%s", place.code,
                          place.gives_cell ? "" : " dropped");
            break;
        case Utf8PlaceKind::kNoCp932:
            std::snprintf(text, sizeof text, "U+%04X none", static_cast<unsigned>(place.character));
            break;
        case Utf8PlaceKind::kMalformed:
            std::snprintf(text, sizeof text, "%s", kFaults[static_cast<int>(place.fault)]);
            out += text;
            for (std::size_t i = 0; i < place.byte_count; ++i) {
                std::snprintf(text, sizeof text, " %02x", place.bytes[i]);
                out += text;
            }
            return out;
    }
    // The character and no-code kinds leave their text in the buffer and are appended here. The
    // malformed kind has already returned.
    return out + text;
}

std::vector<std::string> walk(WalkMode mode, const std::string& input,
                              std::vector<std::size_t> cuts = {}) {
    std::vector<std::string> seen;
    Utf8Walker walker(
        mode,
        Utf8Visitor{&seen,
                    [](void* context, const Utf8Place& place) {
                        static_cast<std::vector<std::string>*>(context)->push_back(describe(place));
                    }},
        cp932_space());
    feed_cut(walker, input, cuts);
    // finish lets a sequence still open at the end of the text be reported as "cut at end".
    walker.finish();
    return seen;
}

// The plain scan watching every cell: the first places it reports, their lines and columns
// counted along with the scan, or afterwards from a second read of the text.
std::vector<std::string> watch_all(const std::string& input, const std::vector<std::size_t>& cuts,
                                   bool along) {
    std::vector<Utf8Place> places;
    Utf8Scanner scanner(cp932_space());
    KanjiSet all;
    all.flags.fill(1);
    // Every cell is watched, with both flags on, so each character is reported the first time it
    // appears.
    scanner.watch(all, true, true,
                  Utf8Visitor{&places, [](void* context, const Utf8Place& place) {
                                  static_cast<std::vector<Utf8Place>*>(context)->push_back(place);
                              }});
    Utf8LineCounter counter;
    std::size_t counted = 0;
    std::size_t at = 0;
    std::vector<std::size_t> ends = cuts;
    ends.push_back(input.size());
    for (const std::size_t end : ends) {
        scanner.feed(bytes(input) + at, end - at);
        // The counter sees the same pieces together with their starting offset. counted is kept
        // across the feed calls and the final finish call.
        if (along) counter.feed(bytes(input) + at, end - at, at, places, counted);
        at = end;
    }
    scanner.finish();
    if (along) {
        counter.finish(places, counted);
    } else {
        std::string text = input;
        std::size_t read_at = 0;
        const auto read = [](void* context, unsigned char* buffer, std::size_t size) {
            auto& [whole, from] = *static_cast<std::pair<std::string*, std::size_t*>*>(context);
            // Three bytes at a time: places and line breaks fall across the reads.
            const std::size_t n = std::min({size, whole->size() - *from, std::size_t{3}});
            std::copy_n(whole->data() + *from, n, buffer);
            *from += n;
            return n;
        };
        std::pair<std::string*, std::size_t*> source{&text, &read_at};
        // The second way: positions are assigned by rereading a copy of the text through a
        // ByteReader after the scan has finished.
        place_utf8_lines(ByteReader{&source, read}, places);
    }
    std::vector<std::string> seen;
    for (const Utf8Place& place : places) seen.push_back(describe(place));
    return seen;
}

// Every way of cutting the input once, and the input byte by byte.
std::vector<std::vector<std::size_t>> cut_patterns(const std::string& input) {
    // Worked example: a 4-byte input gives {}, {1}, {2}, {3} and {1,2,3}. An input of one byte or
    // none gives two empty patterns, both of which feed the whole input at once.
    std::vector<std::vector<std::size_t>> patterns = {{}};
    std::vector<std::size_t> every;
    for (std::size_t cut = 1; cut < input.size(); ++cut) {
        patterns.push_back({cut});
        every.push_back(cut);
    }
    patterns.push_back(every);
    return patterns;
}

// Each row is first checked against iconv, so the table and iconv must agree. A two-byte result
// must then be the single place the walk reports and the only cell the scan sets. A one-byte
// result must give no place at all.
TEST(Utf8Scan, EachCharacterBecomesTheCodeIconvGivesIt) {
    struct Case {
        const char* name;
        char32_t character;
        std::int32_t code;  // what the walk names: a double-byte code, 0 for none
    };
    const Case cases[] = {
        {"IBM kanji taka, not its NEC-selected twin 0xEEE0", U'髙', 0xFBFC},
        {"IBM kanji saki", U'﨑', 0xFAB1},
        {"fullwidth tilde", 0xFF5E, 0x8160},
        {"wave dash onto the fullwidth tilde", 0x301C, 0x8160},
        {"minus sign onto the fullwidth hyphen-minus", 0x2212, 0x817C},
        {"yen sign, the single byte 0x5C", 0x00A5, 0},
        {"overline, the single byte 0x7E", 0x203E, 0},
        {"halfwidth katakana, a single byte", 0xFF71, 0},
        {"kanji of level 1", U'漢', 0x8ABF},
        {"a trail byte 0x5C", U'表', 0x955C},
        {"NEC row 13", U'①', 0x8740},
        {"user-defined", 0xE000, 0xF040},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string text = utf8_of(k.character);
        const std::string twin = iconv_cp932(text);
        ASSERT_FALSE(twin.empty());
        // iconv's code, two bytes, or one byte that gives no cell and no message.
        const std::int32_t iconv_code =
            twin.size() == 2
                ? static_cast<unsigned char>(twin[0]) << 8 | static_cast<unsigned char>(twin[1])
                : 0;
        EXPECT_EQ(iconv_code, k.code);
        std::vector<Utf8Place> places;
        Utf8Walker walker(
            WalkMode::kPlain,
            Utf8Visitor{&places,
                        [](void* context, const Utf8Place& place) {
                            static_cast<std::vector<Utf8Place>*>(context)->push_back(place);
                        }},
            cp932_space());
        walker.feed(bytes(text), text.size());
        walker.finish();
        if (k.code == 0) {
            EXPECT_TRUE(places.empty());
        } else {
            ASSERT_EQ(places.size(), 1u);
            EXPECT_EQ(places[0].kind, Utf8PlaceKind::kCharacter);
            EXPECT_EQ(places[0].code, k.code);
            EXPECT_EQ(places[0].character, k.character);
        }
        // The UTF-8 scan of the text and the Shift-JIS scan of iconv's output must set the same
        // cells.
        EXPECT_EQ(cells_of<Utf8Scanner>(text).flags, cells_of<SjisScanner>(twin).flags);
    }
}

// The leading "x" puts the character at column 2. iconv refuses each text. The walk names the code
// point, and the fast scan sets no cell but records a fault.
TEST(Utf8Scan, CharactersWithoutCp932CodeAreToldNotGuessed) {
    for (const char32_t c :
         {char32_t{0xE9}, char32_t{0xFEFF}, char32_t{0xAC00}, char32_t{0x20089}}) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        const std::string text = "x" + utf8_of(c);
        EXPECT_EQ(iconv_cp932(text), "");
        char expected[32];
        std::snprintf(expected, sizeof expected, "1:2 U+%04X none", static_cast<unsigned>(c));
        EXPECT_EQ(walk(WalkMode::kPlain, text), std::vector<std::string>{expected});
        Utf8Scanner scanner(cp932_space());
        scanner.feed(bytes(text), text.size());
        EXPECT_TRUE(scanner.saw_fault());
        EXPECT_EQ(count_set(scanner.cells()), 0);
    }
}

// A Japanese source in UTF-8 and its CP932 twin give the same cells, plainly and with the
// literal rules, however the blocks are cut.
TEST(Utf8Scan, GivesTheCellsOfTheCp932TwinWhereverTheBlocksAreCut) {
    const std::string source =
        "// 表示メッセージ〜\n"
        "static const char* const msg[] = {\"温度〜設定\", \"表\\\\\", '＼',\n"
        "    R\"x(髙橋)x\", u8\"山﨑\"};  /* コメント ～ − */\n"
        "#include \"ヘッダ.h\"\n";
    const std::string twin = iconv_cp932(source);
    ASSERT_FALSE(twin.empty());
    const KanjiSet plain = cells_of<SjisScanner>(twin);
    const KanjiSet literals = cells_of<LiteralScanner>(twin);
    // The plain and literal cell sets must differ, or comparing the literal scan would prove
    // nothing.
    ASSERT_NE(plain.flags, literals.flags);
    for (const std::vector<std::size_t>& cuts : cut_patterns(source)) {
        SCOPED_TRACE(cuts.size() == 1 ? "cut at " + std::to_string(cuts[0])
                                      : std::to_string(cuts.size()) + " cuts");
        // With every single cut and byte-by-byte feeding, each multi-byte character is split at
        // every possible place.
        ASSERT_EQ(cells_of<Utf8Scanner>(source, cuts).flags, plain.flags);
        ASSERT_EQ(cells_of<Utf8LiteralScanner>(source, cuts).flags, literals.flags);
    }
}

// expected holds describe's strings for the walk. fault must match saw_fault() of both fast
// scanners.
struct PlaceCase {
    const char* name;
    WalkMode mode;
    std::string input;
    std::vector<std::string> expected;
    bool fault;  // whether the fast scan tells of a fault
};

const PlaceCase kPlaceCases[] = {
    {"columns count characters",
     WalkMode::kPlain,
     "a\xC3\xA9\t漢字",
     {"1:2 U+00E9 none", "1:4 0x8abf", "1:5 0x8e9a"},
     true},
    {"lines count LF",
     WalkMode::kPlain,
     "\xEF\xBD\xB1\r\n\n  字\n漢",
     {"3:3 0x8e9a", "4:1 0x8abf"},
     false},
    {"a byte order mark at the start is skipped silently",
     WalkMode::kPlain,
     "\xEF\xBB\xBF漢",
     {"1:1 0x8abf"},
     false},
    {"a byte order mark elsewhere is a character without a code",
     WalkMode::kPlain,
     "漢\xEF\xBB\xBF",
     {"1:1 0x8abf", "1:2 U+FEFF none"},
     true},
    {"overlong forms",
     WalkMode::kPlain,
     "\xC0\xAF\xE0\x80\xAF\xF0\x80\x80\xAF漢",
     {"1:1 overlong c0 af", "1:2 overlong e0 80 af", "1:3 overlong f0 80 80 af", "1:4 0x8abf"},
     true},
    {"surrogates and beyond U+10FFFF",
     WalkMode::kPlain,
     "\xED\xA0\x80x\xF4\x90\x80\x80\xF5\x80",
     {"1:1 surrogate ed a0 80", "1:3 beyond f4 90 80 80", "1:4 beyond f5 80"},
     true},
    {"stray continuation bytes, each a place",
     WalkMode::kPlain,
     "\x80\xBF漢",
     {"1:1 stray 80", "1:2 stray bf", "1:3 0x8abf"},
     true},
    {"bytes that never occur",
     WalkMode::kPlain,
     "\xFF\xF8\x80漢",
     {"1:1 invalid ff", "1:2 invalid f8", "1:3 stray 80", "1:4 0x8abf"},
     true},
    {"a broken second byte decides before the sequence ends",
     WalkMode::kPlain,
     "\xE0\x80x\xED\xA0",
     {"1:1 overlong e0 80", "1:3 surrogate ed a0"},
     true},
    {"a sequence cut by another byte keeps that byte",
     WalkMode::kPlain,
     "\xE6\xBC\"字",
     {"1:1 cut e6 bc", "1:3 0x8e9a"},
     true},
    {"a sequence cut by a lead byte",
     WalkMode::kPlain,
     "\xE6漢",
     {"1:1 cut e6", "1:2 0x8abf"},
     true},
    {"a sequence cut by the end of the text",
     WalkMode::kPlain,
     "漢\n\xE6\xBC",
     {"1:1 0x8abf", "2:1 cut at end e6 bc"},
     true},
    {"a sequence cut by an end-of-text byte",
     WalkMode::kPlain,
     "\xE6\x1A漢",
     {"1:1 cut at end e6"},
     true},
    {"a user-defined character takes no byte after it",
     WalkMode::kPlain,
     "\xEE\x80\x80漢",
     {"1:1 0xf040 dropped", "1:2 0x8abf"},
     false},
    {"literals: only what lies inside them",
     WalkMode::kLiterals,
     "// 漢 \xC3\xA9 \xC0\xAF\nx = \"字\xC3\xA9\xC0\xAF\"; /* 漢 */ '\xEE\x80\x80'",
     {"2:6 0x8e9a", "2:7 U+00E9 none", "2:8 overlong c0 af", "2:21 0xf040 dropped"},
     true},
    {"literals: a yen sign is no backslash, a backslash always is",
     WalkMode::kLiterals,
     "\"\xC2\xA5\" 漢 \"\\\" 字\"",
     {"1:11 0x8e9a"},
     false},
    {"literals: a trail byte 0x5C escapes nothing",
     WalkMode::kLiterals,
     "\"表\" 漢 \"字\"",
     {"1:2 0x955c", "1:8 0x8e9a"},
     false},
    {"literals: a cut at the end inside a literal",
     WalkMode::kLiterals,
     "\"漢\xE6",
     {"1:2 0x8abf", "1:3 cut at end e6"},
     true},
};

TEST(Utf8Walk, TellsWhereCharactersAndFaultsAre) {
    for (const PlaceCase& k : kPlaceCases) {
        SCOPED_TRACE(k.name);
        // Each case is run under every cut pattern, so line and column counting must carry across
        // block edges.
        for (const std::vector<std::size_t>& cuts : cut_patterns(k.input)) {
            SCOPED_TRACE(cuts.size() == 1 ? "cut at " + std::to_string(cuts[0])
                                          : std::to_string(cuts.size()) + " cuts");
            ASSERT_EQ(walk(k.mode, k.input, cuts), k.expected);
            if (k.mode == WalkMode::kPlain) {
                // Each case holds every character once, so the first places are all of them.
                ASSERT_EQ(watch_all(k.input, cuts, true), k.expected) << "counted along";
                ASSERT_EQ(watch_all(k.input, cuts, false), k.expected) << "counted afterwards";
            }
            // The fast scan tells whether the walk would find a fault.
            Utf8Scanner plain(cp932_space());
            Utf8LiteralScanner literals(cp932_space());
            feed_cut(plain, k.input, cuts);
            feed_cut(literals, k.input, cuts);
            ASSERT_EQ(plain.saw_fault(), k.fault);
            ASSERT_EQ(literals.saw_fault(), k.fault);
        }
    }
}

// Watching, the walk tells only the watched characters (and the dropped ones when asked), but
// every character without a CP932 code and every fault, at the places it counts for all.
TEST(Utf8Walk, WatchingTellsOnlyTheWatchedCharacters) {
    // In column order: 字 at 2, é at 3, 漢 at 4, the user-defined character at 5, the overlong pair
    // at 6, 字 at 7, 漢 at 8. With only 漢 watched, both 字 are skipped. Both 漢 are told, as are é and
    // the overlong fault. The user-defined character is told only when tell_dropped is on.
    const std::string input = "\"字\xC3\xA9漢\xEE\x80\x80\xC0\xAF字漢\"";
    KanjiSet kan;
    kan.flags[static_cast<std::size_t>(cell_from_sjis(0x8A, 0xBF))] = 1;
    for (const bool tell_dropped : {false, true}) {
        SCOPED_TRACE(tell_dropped);
        std::vector<std::string> seen;
        Utf8Walker walker(
            WalkMode::kLiterals,
            Utf8Visitor{&seen,
                        [](void* context, const Utf8Place& place) {
                            static_cast<std::vector<std::string>*>(context)->push_back(
                                describe(place));
                        }},
            cp932_space());
        walker.watch(kan, tell_dropped);
        walker.feed(bytes(input), input.size());
        walker.finish();
        std::vector<std::string> expected = {"1:3 U+00E9 none", "1:4 0x8abf"};
        if (tell_dropped) expected.push_back("1:5 0xf040 dropped");
        expected.insert(expected.end(), {"1:6 overlong c0 af", "1:8 0x8abf"});
        EXPECT_EQ(seen, expected);
    }
}

// Every character CP932 has, written as UTF-8, gives the cells of what iconv's CP932 makes of
// that text, codes with twins in other rows included.
TEST(Utf8Scan, EveryCp932CharacterGivesTheCellsIconvGives) {
    // Builds one UTF-8 text of every character CP932 maps, in cell order, with a newline after
    // every 30 so that lines also come into play.
    std::string utf8;
    int characters = 0;
    for (cell c = 0; c < kCellCount; ++c) {
        const char32_t character = unicode_from_cp932(sjis_from_cell(c));
        if (character == 0) continue;
        utf8 += utf8_of(character);
        utf8 += ++characters % 30 == 0 ? "\n" : "";
    }
    const std::string twin = iconv_cp932(utf8);
    ASSERT_FALSE(twin.empty());
    // The cells of iconv's codes that the code space holds, pair by pair. A Shift-JIS scan of
    // the twin would also read the trail byte of a user-defined code afresh.
    KanjiSet expected;
    int ibm = 0;  // cells of the IBM rows 0xFA..0xFC among them
    for (std::size_t i = 0; i < twin.size(); ++i) {
        const auto lead = static_cast<unsigned char>(twin[i]);
        if (lead < 0x81 || (lead >= 0xA0 && lead <= 0xDF)) continue;
        // The trail byte is taken here by advancing i, so the loop resumes after the pair. Single
        // bytes below 0x81 and in 0xA0..0xDF are skipped on their own.
        const cell c = cell_from_sjis(lead, static_cast<unsigned char>(twin[++i]));
        if (!cp932_space().holds(c)) continue;
        // A cell counts toward ibm only the first time it is set, so a code that iconv emits more
        // than once is not counted twice.
        ibm += lead >= 0xFA && expected.flags[static_cast<std::size_t>(c)] == 0 ? 1 : 0;
        expected.flags[static_cast<std::size_t>(c)] = 1;
    }
    EXPECT_EQ(cells_of<Utf8Scanner>(utf8).flags, expected.flags);
    std::printf("%d cells, %d of them in the IBM rows\n", count_set(expected), ibm);
    // Of the 7,724 codes outside the user-defined rows, 383 are twins written as another code
    // (the 374 NEC-selected IBM codes and the 9 symbols of 0x8790..0x879C); the 388 of the IBM
    // rows count where the code space holds them.
    EXPECT_EQ(count_set(expected), 7724 - 388 - 383 + ibm);
}

// Settings entry 7 reads the window's input file as UTF-8: the fixture saved by a UTF-8 editor
// detects what the Shift-JIS original detects, with the literal rules or without.
class Utf8RegistrationTest : public testing::StateTest {};

TEST_F(Utf8RegistrationTest, EntrySevenReadsTheInputAsUtf8) {
    // The fixture is read whole in binary mode, then converted to UTF-8. The ASSERT_NE shows that
    // it held non-ASCII bytes, so the two readings really differ.
    std::FILE* file = std::fopen(GLYFOR_FIXTURE_DIR "/literals.c", "rb");
    ASSERT_NE(file, nullptr);
    std::string cp932;
    char block[4096];
    while (const std::size_t n = std::fread(block, 1, sizeof block, file)) cp932.append(block, n);
    std::fclose(file);
    const std::string utf8 = testing::iconv_utf8(cp932);
    ASSERT_FALSE(utf8.empty());
    ASSERT_NE(utf8, cp932);
    const auto detected = [](const std::string& input, std::int32_t utf8_input,
                             std::int32_t literals) {
        // Each detection starts from reset state, so nothing carries over from a run with the
        // other settings.
        reset_state();
        settings[kInputUtf8] = utf8_input;
        settings[kOptionLiterals] = literals;
        scan_input_buffer(input.data(), input.size());
        return slot(kSlotDetected);
    };
    for (const std::int32_t literals : {0, 1}) {
        SCOPED_TRACE(literals);
        const std::string expected = detected(cp932, 0, literals);
        EXPECT_EQ(detected(utf8, 1, literals), expected);
        // Checks the count left by the UTF-8 run just before it. The 36 and 108 match the literal
        // and whole-file character counts noted for kFixtureLiterals.
        EXPECT_EQ(settings[kDetectedCount], literals == 1 ? 36 : 108);
        // The same UTF-8 bytes read as Shift-JIS detect something else, which shows that the UTF-8
        // setting is what made the previous result match.
        EXPECT_NE(detected(utf8, 0, literals), expected) << "read as Shift-JIS";
    }
}

}  // namespace
}  // namespace glyfor
