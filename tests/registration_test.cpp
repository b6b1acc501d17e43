/*
 * Tests the registration operations over the app state. Input bytes reach the scanner from a
 * buffer, a file or a piece reader; double-byte cells that are not in the registered set end up
 * sorted in the detected slot, with their count and the text shown in the view. Other tests cover
 * normalising the registered text, merging the detected text in, clearing and sorting, and the set
 * functions beneath them. Looping tests call reset_state before each case so that no case sees the
 * state another left.
 */
#include "app/registration.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/state.h"
#include "charset/charset.h"
#include "charset/registration.h"
#include "tests/test_support.h"
#include "tests/text_support.h"

namespace glyfor {
namespace {

using testing::StateTest;

// Shift-JIS bytes of the kanji used below.
#define KA "\x88\x9F"  // 亜, cell 1410
// Cell 1411, as the scan_cells check at the end of this file shows.
#define KI "\x88\xA0"  // 唖
#define KW "\x88\xA1"  // 娃
#define KE "\x88\xA2"  // 阿

using RegistrationTest = StateTest;

// One scan case: the registered text put into slot 4, the raw input, and the detected text and
// count expected in slot 3. The input is a std::string so that embedded NUL bytes keep their
// length.
struct ScanCase {
    const char* name;
    const char* registered;  // slot 4 before the scan
    std::string input;
    const char* detected;  // slot 3 afterwards
    int count;
};

// The cases pin the byte rules. 0x1A ends the input even right after a lead. A lead with a
// rejected trail (0x7F, 0x20, 0xFD) loses both bytes. A 0xF0 pair is dropped. 0xB1 and 0xDF count
// as single bytes. In "\x88\x88\x9F" the second 0x88 is taken as the trail, leaving 0x9F alone.
const ScanCase kScanCases[] = {
    {"ascii only", "", "int main(void) { return 0; }\r\n", "", 0},
    {"empty input", KA, "", "", 0},
    {"registered never detected", KA, KA KA KI KA KA, KI, 1},
    {"seen many times detected once", "", KI KI "x" KI "\r\n" KI, KI, 1},
    {"ends after a lead byte", "", KA "\x88", KA, 1},
    {"nul trail dropped, scan goes on", "", std::string("\x81\x00" KA, 4), KA, 1},
    {"nul is an ordinary byte", "", std::string("\x00" KA "\x00" KI, 6), KA KI, 2},
    {"end-of-text byte ends the input", "", KA "\x1A" KI, KA, 1},
    {"end-of-text byte after a lead", "", KI "\x88\x1A\x9F", KI, 1},
    {"end-of-text byte first", "", "\x1A" KA, "", 0},
    {"rejected trails dropped with the lead", "", "\x88\x7F" KI "\x88\x20" KW "\x88\xFD", KI KW, 2},
    {"user-defined pair dropped", "", "\xF0\x81\x40\x88\x9F", "\x88\x9F", 1},
    {"half-width katakana is a single byte", "", "\xB1" KA "\xDF", KA, 1},
    {"lead byte taken as trail", "", "\x88\x88\x9F", "\x88\x88", 1},
    {"detected text is sorted", "", KE KI KA, KA KI KE, 3},
};

TEST_F(RegistrationTest, ScanDetectsUnregisteredCharacters) {
    for (const ScanCase& k : kScanCases) {
        SCOPED_TRACE(k.name);
        reset_state();
        // Slot 3 is seeded with KW and its count with 9, so every case shows the scan replaces an
        // earlier result instead of merging with it.
        set_slot(kSlotDetected, KW);  // a previous scan's result is replaced
        settings[kDetectedCount] = 9;
        set_slot(kSlotRegistered, k.registered);
        scan_input_buffer(k.input.data(), k.input.size());
        // The slot text, the count setting, the detected set and the view must all agree.
        EXPECT_EQ(slot(kSlotDetected), k.detected);
        EXPECT_EQ(settings[kDetectedCount], k.count);
        EXPECT_EQ(count_set(detected_set), k.count);
        EXPECT_EQ(view.detected, k.detected);
    }
}

// Only the two kanji survive normalising: ASCII, CRLF and half-width katakana are dropped and the
// duplicate KI collapses. The registered KA then filters the scan, so only KE is detected.
TEST_F(RegistrationTest, ScanNormalisesTheRegisteredText) {
    set_slot(kSlotRegistered, KI "abc" KA KI "\r\n\xB1" KA);
    scan_input_buffer(KA KE, 4);
    EXPECT_EQ(slot(kSlotRegistered), KA KI);
    EXPECT_EQ(settings[kRegisteredCount], 2);
    EXPECT_EQ(view.registered, KA KI);
    EXPECT_EQ(slot(kSlotDetected), KE);
}

// Settings entry 5 picks the scan: a comment's characters cost flash for nothing.
TEST_F(RegistrationTest, LiteralsOptionDetectsOnlyTheCharactersOfLiterals) {
    struct Case {
        const char* name;
        std::int32_t literals_only;
        const char* registered;
        const char* detected;
    };
    // 亜 only in comments, 唖 in a string, 娃 in a character literal, 阿 in code.
    const std::string input = "/* " KA " */ s = \"" KI "\"; // " KA "\r\nc = '" KW "'; " KE "\r\n";
    const Case cases[] = {
        {"unchecked: every character", 0, "", KA KI KW KE},
        {"checked: literals only", 1, "", KI KW},
        {"registered literal still not detected", 1, "x" KI KI, KW},
        {"any other value shows the box checked", 2, "", KI KW},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        reset_state();
        settings[kOptionLiterals] = k.literals_only;
        set_slot(kSlotRegistered, k.registered);
        scan_input_buffer(input.data(), input.size());
        EXPECT_EQ(slot(kSlotDetected), k.detected);
        EXPECT_EQ(settings[kDetectedCount], count_set(detected_set));
        EXPECT_EQ(view.detected, k.detected);
        // Slot 4 is normalised in either mode; "x" KI KI becomes KI.
        EXPECT_EQ(slot(kSlotRegistered), testing::canonical_text(k.registered)) << "normalised";
    }
}

// With literals only, 36 characters are detected and compared with kFixtureLiterals; the full scan
// finds 108, of which only the count is checked.
TEST_F(RegistrationTest, LiteralsOptionOnTheFixtureFile) {
    const std::string path = std::string(GLYFOR_FIXTURE_DIR) + "/literals.c";
    for (std::int32_t literals_only : {1, 0}) {
        SCOPED_TRACE(literals_only);
        reset_state();
        settings[kOptionLiterals] = literals_only;
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        scan_input_file(file);
        std::fclose(file);
        if (literals_only == 1) {
            EXPECT_EQ(slot(kSlotDetected), testing::canonical_text(testing::kFixtureLiterals));
        }
        EXPECT_EQ(settings[kDetectedCount], literals_only == 1 ? 36 : 108);
    }
}

TEST_F(RegistrationTest, LeadByteAtTheEndOfABlockPairsWithTheNextBlock) {
    // Every piece size puts lead bytes at piece ends somewhere in this text.
    const std::string input = "a" KA "bc" KI "\x88\x7F" KW "\x1A" KE;
    for (std::size_t piece = 1; piece <= input.size(); ++piece) {
        SCOPED_TRACE(piece);
        reset_state();
        testing::PieceReader pieces{input, piece};
        scan_input(pieces.reader());
        EXPECT_EQ(slot(kSlotDetected), KA KI KW);
        EXPECT_EQ(settings[kDetectedCount], 3);
    }
}

// The file reader asks for whole blocks; this puts a lead byte last in the first block.
TEST_F(RegistrationTest, FileScanPairsBytesAcrossItsReadBlocks) {
    std::FILE* file = std::tmpfile();
    // The test is skipped, not failed, when the platform gives no temporary file.
    if (file == nullptr) GTEST_SKIP() << "no temporary file";
    std::string input(kScanBlockSize - 1, 'x');
    input += KA;  // lead byte at offset 65535, trail at 65536
    // These 'y's fill up to the second block's last byte. With 65536-byte blocks, as the offsets
    // above say, they run from 65537 to 131070 and the lone lead falls at 131071.
    input += std::string(kScanBlockSize - 2, 'y');
    input += "\x88";      // lead at the end of the second block...
    // 0x1A opens the third block, so the dangling lead and the 0xA0 after it are dropped; only KA
    // remains.
    input += "\x1A\xA0";  // ...followed by the end of the text
    ASSERT_EQ(std::fwrite(input.data(), 1, input.size(), file), input.size());
    std::rewind(file);
    scan_input_file(file);
    std::fclose(file);
    EXPECT_EQ(slot(kSlotDetected), KA);
    EXPECT_EQ(settings[kDetectedCount], 1);
}

TEST_F(RegistrationTest, AddAllMergesTheDetectedTextAndRescanFindsNothing) {
    const std::string input = "/* " KI KA KW " */";
    set_slot(kSlotRegistered, KA);
    scan_input_buffer(input.data(), input.size());
    ASSERT_EQ(slot(kSlotDetected), KI KW);

    // add_all merges the detected cells into slot 4 and leaves slot 3 and its count as they were.
    add_all();
    EXPECT_EQ(slot(kSlotRegistered), KA KI KW);
    EXPECT_EQ(settings[kRegisteredCount], 3);
    EXPECT_EQ(view.registered, KA KI KW);
    EXPECT_EQ(slot(kSlotDetected), KI KW);
    EXPECT_EQ(settings[kDetectedCount], 2);

    // Every character is now registered, so the same input detects nothing.
    scan_input_buffer(input.data(), input.size());
    EXPECT_EQ(slot(kSlotDetected), "");
    EXPECT_EQ(settings[kDetectedCount], 0);
}

// add_all parses slot 3 as it now stands, not the last scan's set. The text "typed" and the CRLF
// give no cells, the duplicate KI collapses, and the union is sorted: KA KI KE. The stale count 5
// is not recounted.
TEST_F(RegistrationTest, AddAllTakesTheDetectedTextAsEditedByTheUser) {
    set_slot(kSlotRegistered, KI "junk" KI);
    set_slot(kSlotDetected, KE "\r\n" KA "typed");
    settings[kDetectedCount] = 5;
    add_all();
    EXPECT_EQ(slot(kSlotRegistered), KA KI KE);
    EXPECT_EQ(settings[kRegisteredCount], 3);
    EXPECT_EQ(slot(kSlotDetected), KE "\r\n" KA "typed");  // left as it was, count too
    EXPECT_EQ(settings[kDetectedCount], 5);
}

TEST_F(RegistrationTest, ClearEmptiesOnlyTheRegisteredText) {
    set_slot(kSlotRegistered, KA KI);
    set_slot(kSlotDetected, KW);
    // Normalising first makes the registered set hold KA KI before the clear.
    normalise_registered();
    settings[kDetectedCount] = 1;
    clear_registration();
    EXPECT_EQ(slot(kSlotRegistered), "");
    EXPECT_EQ(settings[kRegisteredCount], 0);
    EXPECT_EQ(view.registered, "");
    EXPECT_EQ(slot(kSlotDetected), KW);
    EXPECT_EQ(settings[kDetectedCount], 1);

    // The next use derives the registered set from the empty text, so nothing is filtered.
    scan_input_buffer(KA, 2);
    // KA is detected again, so the next scan rebuilt the registered set from the empty text rather
    // than keeping the old one.
    EXPECT_EQ(slot(kSlotDetected), KA);
}

// 31 row-2 cells plus KE, KI and KA, with KI given twice, make 34 distinct cells. "x" and "\xB1"
// are dropped.
TEST_F(RegistrationTest, SortRewritesTheRegisteredTextCanonically) {
    std::string text = KE "x" KI KA KI "\xB1";
    for (cell c = 0; c < 31; ++c) {
        const SjisCode code = sjis_from_cell(2 * kGridCols + c);  // row 2, ahead of the kanji
        text += static_cast<char>(code >> 8);
        text += static_cast<char>(code & 0xFF);
    }
    set_slot(kSlotRegistered, text.c_str());
    sort_registration();
    const std::string sorted = slot(kSlotRegistered);
    EXPECT_EQ(settings[kRegisteredCount], 34);
    // The canonical text breaks after 30 cells: bytes 0 to 59 hold them and CRLF follows at byte
    // 60.
    EXPECT_EQ(sorted.substr(60, 2), "\r\n");
    // Row-2 cells sort ahead of the kanji, so the text ends with the three kanji in cell order.
    EXPECT_EQ(sorted.substr(sorted.size() - 6), KA KI KE);
    EXPECT_EQ(view.registered, sorted);
}

using Normalise = StateTest;

TEST_F(Normalise, RewritesSlotFourCountsAndShows) {
    set_slot(kSlotRegistered, "x\x88\x9F\x88\x9F\x82\xA0");
    normalise_registered();
    // The stray "x" goes and the duplicate collapses; "\x82\xA0" sorts ahead of "\x88\x9F".
    EXPECT_EQ(slot(kSlotRegistered), "\x82\xA0\x88\x9F");
    EXPECT_EQ(settings[kRegisteredCount], 2);
    EXPECT_EQ(view.registered, "\x82\xA0\x88\x9F");
    // Only the registered view is told; the detected view stays unset.
    EXPECT_FALSE(view.detected);
}

TEST_F(Normalise, EmptyTextGivesAnEmptySet) {
    // A stale count of 5 must become 0 when the slot is empty.
    settings[kRegisteredCount] = 5;
    normalise_registered();
    EXPECT_EQ(slot(kSlotRegistered), "");
    EXPECT_EQ(settings[kRegisteredCount], 0);
    EXPECT_EQ(count_set(registered_set), 0);
}

// Cells 0 and 1410 are written in cell order, cell 0 as "\x81\x40". The count setting stays 0 and
// the registered view is not touched.
TEST_F(Normalise, ShowDetectedRebuildsWithoutCounting) {
    detected_set.flags[1410] = 1;
    detected_set.flags[0] = 1;
    show_detected();
    EXPECT_EQ(slot(kSlotDetected), "\x81\x40\x88\x9F");
    EXPECT_EQ(view.detected, "\x81\x40\x88\x9F");
    EXPECT_FALSE(view.registered);
    EXPECT_EQ(settings[kDetectedCount], 0);
}

TEST_F(Normalise, WorksWithoutAWindow) {
    // Normalising must not depend on an observer being set; the count is still updated.
    text_observer = nullptr;
    set_slot(kSlotRegistered, "\x88\x9F");
    normalise_registered();
    EXPECT_EQ(settings[kRegisteredCount], 1);
}

// The set logic itself, as glyfor-cli and the operations above use it.
KanjiSet set_of(std::initializer_list<cell> cells) {
    // KanjiSet{} is used as the empty set below, so only the listed cells are flagged.
    KanjiSet set;
    for (cell c : cells) set.flags[static_cast<std::size_t>(c)] = 1;
    return set;
}

TEST(SetLogic, DetectedIsSeenMinusRegisteredAndAddAllIsTheUnion) {
    const KanjiSet seen = set_of({0, 1410, 1411, kCellCount - 1});
    const KanjiSet registered = set_of({1, 1410, kCellCount - 1});
    // {0, 1410, 1411, last} minus {1, 1410, last} gives {0, 1411}. Cell 1, registered but never
    // seen, changes nothing.
    EXPECT_EQ(unregistered_cells(seen, registered).flags, set_of({0, 1411}).flags);
    EXPECT_EQ(unregistered_cells(seen, KanjiSet{}).flags, seen.flags);
    EXPECT_EQ(count_set(unregistered_cells(seen, seen)), 0);
    EXPECT_EQ(union_of(seen, registered).flags, set_of({0, 1, 1410, 1411, kCellCount - 1}).flags);
    EXPECT_EQ(union_of(KanjiSet{}, registered).flags, registered.flags);
}

TEST(SetLogic, NormalisingRewritesTheTextInPlace) {
    // Every cell once, last to first, with a stray byte: the canonical text is as long as a
    // set text gets, longer than its input, so it must be built only once parsing is done.
    std::string text;
    // The text runs from the last cell back to the first, so it must be sorted and its line breaks
    // added; the trailing "x" must be dropped.
    for (cell c = kCellCount - 1; c >= 0; --c) {
        const SjisCode code = sjis_from_cell(c);
        text += static_cast<char>(code >> 8);
        text += static_cast<char>(code & 0xFF);
    }
    text += "x";
    // The zero-filled buffer ends the input text with a NUL. The canonical result, with its line
    // breaks, fills it to kMaxSetTextSize - 1 characters.
    std::vector<char> buffer(kMaxSetTextSize, '\0');
    std::copy(text.begin(), text.end(), buffer.begin());
    KanjiSet set;
    EXPECT_EQ(normalise_set_text(buffer.data(), testing::every_code(), set), kCellCount);
    EXPECT_EQ(count_set(set), kCellCount);
    EXPECT_EQ(std::string(buffer.data()), testing::canonical_text(text, testing::every_code()));
    EXPECT_EQ(std::string(buffer.data()).size() + 1, kMaxSetTextSize);

    // ASCII and CRLF alone hold no cells: the count is 0 and the text becomes empty.
    char empty[kMaxSetTextSize] = "ab\r\n";
    EXPECT_EQ(normalise_set_text(empty, testing::grid(), set), 0);
    EXPECT_STREQ(empty, "");
}

TEST(SetLogic, BufferReaderHandsOutTheBytesOnceAndAdvances) {
    const std::string input = KA "x" KI;
    // buffer_reader takes its bytes from rest and shrinks it as it hands them out. The 5 bytes
    // come out as 3, then 2 (KI), then 0, which marks the end.
    ByteSpan rest{input.data(), input.size()};
    const ByteReader reader = buffer_reader(rest);
    std::array<unsigned char, 3> block{};
    EXPECT_EQ(reader.read(reader.context, block.data(), block.size()), 3U);
    EXPECT_EQ(rest.size, 2U);
    EXPECT_EQ(reader.read(reader.context, block.data(), block.size()), 2U);
    EXPECT_EQ(std::string(block.begin(), block.begin() + 2), KI);
    EXPECT_EQ(reader.read(reader.context, block.data(), block.size()), 0U);

    ByteSpan again{input.data(), input.size()};
    // A fresh span scanned against the grid yields KA and KI as cells 1410 and 1411; the "x"
    // between them gives no cell.
    EXPECT_EQ(scan_cells(buffer_reader(again), testing::grid()).flags, set_of({1410, 1411}).flags);
}

}  // namespace
}  // namespace glyfor
