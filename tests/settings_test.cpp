/*
 * Tests the settings file, whose text is a count line, that many integer lines, a text count line
 * and then one line per text slot, with a CR LF inside a slot stored as CR BEL. Table-driven cases
 * feed raw bytes to the loader and compare every entry and slot against all-zero defaults plus the
 * listed overrides. Round-trip tests format the program-wide `settings` and `text_slots` through a
 * sink and load the result back, and a golden file pins the exact bytes in both directions. File
 * tests run in a fresh current directory and check that a save replaces Glyfor.ini whole or not at
 * all. Check tests require `check_settings_text` to name the failing line and reason, and to fill
 * the same tables as the loader whenever it accepts a file.
 */
#include "app/settings.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#endif

#include "app/state.h"
#include "tests/test_support.h"
#include "tests/text_support.h"

namespace glyfor {
namespace {

namespace fs = std::filesystem;
using testing::StateTest;

// The extremes of a stored entry: the atoi case expects 99999999999 to come back as kMax and
// -99999999999 as kMin, and the round trips store both.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Formats the current program-wide state into a string; a failed format is recorded as a test
// failure, but the partial text is still returned.
std::string formatted() {
    std::string out;
    EXPECT_TRUE(format_settings(testing::string_sink(out)));
    return out;
}

// Passes the bytes with an explicit size, so cases holding NUL bytes reach the loader whole.
void load(const std::string& file) {
    load_settings_from(file.data(), file.size());
}

// Binary mode keeps CR LF bytes exact for comparison; a file that cannot be opened yields an empty
// string, which the golden test guards against with ASSERT_FALSE.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

using SettingsTest = StateTest;

// One load case: `entries` lists only the entries expected to be non-zero, by index, and `slots`
// only the slots expected to be non-empty.
struct LoadCase {
    const char* name;
    std::string file;
    std::vector<std::pair<int, std::int32_t>> entries;  // all others 0
    std::vector<std::pair<int, std::string>> slots;     // all others empty
};

// Longer than a slot holds, since the over-long case expects it cut to kTextSize - 1 bytes.
const std::string kLongLine(25000, 'x');

const LoadCase kLoadCases[] = {
    {"empty file", "", {}, {}},
    {"count of 3: the fourth line is the string count",
     "3\r\n1\r\n-2\r\n3\r\n2\r\nab\r\ncd\r\nnot read\r\n",
     {{0, 1}, {1, -2}, {2, 3}},
     {{0, "ab"}, {1, "cd"}}},
    {"count of 25: extra values consumed",
     "25\r\n0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n"
     "16\r\n17\r\n18\r\n19\r\n20\r\n21\r\n22\r\n23\r\n24\r\n1\r\nslot\r\n",
     {{1, 1},
      {2, 2},
      {3, 3},
      {4, 4},
      {5, 5},
      {6, 6},
      {7, 7},
      {8, 8},
      {9, 9},
      {10, 10},
      {11, 11},
      {12, 12},
      {13, 13},
      {14, 14},
      {15, 15},
      {16, 16},
      {17, 17},
      {18, 18},
      {19, 19}},
     {{0, "slot"}}},
    {"file ends inside the integers", "20\r\n1\r\n5\r\n", {{0, 1}, {1, 5}}, {}},
    {"no string count", "2\r\n1\r\n2\r\n", {{0, 1}, {1, 2}}, {}},
    {"negative integer count reads no values",
     "-4\r\n2\r\nab\r\ncd\r\n",
     {},
     {{0, "ab"}, {1, "cd"}}},
    {"entry 0 of 7 becomes 0", "1\r\n7\r\n", {}, {}},
    {"entry 0 of -1 becomes 0", "1\r\n-1\r\n", {}, {}},
    {"integers parsed like atoi",
     "6\r\n 1\r\n\t-42xyz\r\n+7\r\nabc\r\n99999999999\r\n-99999999999\r\n",
     {{0, 1}, {1, -42}, {2, 7}, {3, 0}, {4, kMax}, {5, kMin}},
     {}},
    {"lines broken by LF alone", "1\n1\n2\nab\ncd\n", {{0, 1}}, {{0, "ab"}, {1, "cd"}}},
    {"CR BEL comes back as CR LF, other CRs stay",
     "0\r\n3\r\n\x88\x9F\r\a\x88\xA0\r\na\rb\r\nc\r\r\n",
     {},
     {{0, "\x88\x9F\r\n\x88\xA0"}, {1, "a\rb"}, {2, "c\r"}}},
    {"string count of 3 leaves slots 3 and 4 empty",
     "0\r\n3\r\na\r\nb\r\nc\r\nd\r\n",
     {},
     {{0, "a"}, {1, "b"}, {2, "c"}}},
    {"extra strings ignored",
     "0\r\n7\r\na\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\n",
     {},
     {{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}, {4, "e"}}},
    {"file ends inside the strings", "0\r\n5\r\na\r\nb\r\n", {}, {{0, "a"}, {1, "b"}}},
    // Only a real line break is taken off a line.
    {"last line without a line break keeps its last byte",
     "0\r\n2\r\nab\r\ncd",
     {},
     {{0, "ab"}, {1, "cd"}}},
    {"last line ending in a lone CR keeps it", "0\r\n1\r\nab\r", {}, {{0, "ab\r"}}},
    // A line longer than a slot keeps what fits and does not spill into the next slot.
    {"over-long slot line cut without shifting the slots after it",
     "0\r\n3\r\n" + kLongLine + "\r\nnext\r\nlast\r\n",
     {},
     {{0, kLongLine.substr(0, kTextSize - 1)}, {1, "next"}, {2, "last"}}},
    {"line of exactly one slot's capacity",
     "0\r\n2\r\n" + kLongLine.substr(0, kTextSize - 1) + "\r\nnext\r\n",
     {},
     {{0, kLongLine.substr(0, kTextSize - 1)}, {1, "next"}}},
    {"over-long count line still one line",
     "1" + kLongLine + "\r\n1\r\n1\r\nab\r\n",
     {{0, 1}},
     {{0, "ab"}}},
};

// Entries are set to 3 and slots to "old" before each load, so any value the loader fails to reset
// shows up as a mismatch against the all-zero defaults.
TEST_F(SettingsTest, LoadsWhatTheFileHolds) {
    for (const LoadCase& k : kLoadCases) {
        SCOPED_TRACE(k.name);
        // Whatever the state was, loading starts from the defaults.
        settings.fill(3);
        for (int i = 0; i < kSlotCount; ++i) set_slot(i, "old");
        load(k.file);
        Settings expected{};
        for (const auto& [entry, value] : k.entries)
            expected[static_cast<std::size_t>(entry)] = value;
        for (int i = 0; i < kSettingsCount; ++i) {
            EXPECT_EQ(settings[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)])
                << "entry " << i;
        }
        std::string expected_slots[kSlotCount];
        for (const auto& [index, text] : k.slots) expected_slots[index] = text;
        for (int i = 0; i < kSlotCount; ++i) EXPECT_EQ(slot(i), expected_slots[i]) << "slot " << i;
    }
}

// Five lines of three slots' length each: every slot must keep exactly kTextSize - 1 bytes and its
// terminator, which strnlen bounded by the slot size confirms.
TEST_F(SettingsTest, EverySlotStaysTerminatedWhenLinesAreTooLong) {
    const std::string line(3 * kTextSize, 'y');
    std::string file = "0\r\n5\r\n";
    for (int i = 0; i < kSlotCount; ++i) file += line + "\r\n";
    load(file);
    for (const TextSlot& s : text_slots) EXPECT_EQ(strnlen(s.data(), s.size()), kTextSize - 1);
}

// A state with every kind of byte the slots may hold.
void fill_state() {
    // Twenty values, one per entry, including both 32-bit extremes and negatives; entry 0 is 1, a
    // value the loader keeps for that entry.
    const std::int32_t values[kSettingsCount] = {1, -5, 7,     kMax,  kMin, 0,  -7,   42, 9, 0,
                                                 0, 31, 34975, 35005, 1,    28, 2304, 2,  1, 1};
    for (int i = 0; i < kSettingsCount; ++i) settings[static_cast<std::size_t>(i)] = values[i];
    // Exercises the line-break encoding: a lone LF, a lone CR and a CR at the very end must all
    // come back unchanged.
    set_slot(kSlotGlyphPath, "lone LF\nlone CR\rtrailing CR\r");
    // The trail byte of the first Shift-JIS character is 0x5C, a backslash, which must survive the
    // round trip as a plain byte.
    set_slot(kSlotInputPath, "C:\\\x83\x5C\x81\x5B\x83\x58\\messages.txt");  // C:\ソース\...
    set_slot(kSlotOutputPath, "/home/fw/Glyfor.inc");
    std::string detected;
    std::string registered;
    // 95 two-byte characters from cell 1410 on: c = 0 to 39 go to the detected text and 40 to 94
    // to the registered text, with a CR LF after c = 29, 59 and 89, so detected gets one line
    // break and registered two.
    for (cell c = 0; c < 95; ++c) {
        const SjisCode code = sjis_from_cell(1410 + c);
        (c < 40 ? detected : registered) += {static_cast<char>(code >> 8), static_cast<char>(code)};
        if (c % 30 == 29) (c < 40 ? detected : registered) += "\r\n";
    }
    set_slot(kSlotDetected, detected.c_str());
    set_slot(kSlotRegistered, registered.c_str());
}

// Slots are compared with STREQ, up to their terminators only, since bytes after the NUL are not
// part of the state.
TEST_F(SettingsTest, WhatIsSavedLoadsBackTheSame) {
    fill_state();
    const Settings saved_settings = settings;
    const TextSlots saved_slots = text_slots;
    load(formatted());
    EXPECT_EQ(settings, saved_settings);
    for (int i = 0; i < kSlotCount; ++i) {
        EXPECT_STREQ(text_slots[static_cast<std::size_t>(i)].data(),
                     saved_slots[static_cast<std::size_t>(i)].data())
            << "slot " << i;
    }
}

// A full-length text with an LF in the middle and a CR as its last byte must still fill the slot
// exactly after its line breaks are encoded and decoded.
TEST_F(SettingsTest, SlotsOfFullLengthRoundTrip) {
    std::string text(kTextSize - 1, 'z');
    text[100] = '\n';
    text[kTextSize - 2] = '\r';
    for (int i = 0; i < kSlotCount; ++i) set_slot(i, text.c_str());
    load(formatted());
    for (int i = 0; i < kSlotCount; ++i) EXPECT_EQ(slot(i), text) << "slot " << i;
}

// The longest set text, every cell of the code space up to 0xFCFC, is one line of Glyfor.ini
// and comes back whole, past the 20000 bytes that a slot held before.
TEST_F(SettingsTest, TheSetTextOfTheWholeCodeSpaceRoundTrips) {
    // With every flag set, the set text plus its terminator must exactly reach kMaxSetTextSize,
    // and it ends with the last code, FC FC, followed by CR LF.
    KanjiSet all;
    all.flags.fill(1);
    build_set_text(all, text_slots[kSlotRegistered].data());
    const std::string text = slot(kSlotRegistered);
    ASSERT_EQ(text.size() + 1, kMaxSetTextSize);
    EXPECT_GT(text.size(), 20000u);
    load(formatted());
    EXPECT_EQ(slot(kSlotRegistered), text);
    EXPECT_EQ(text.substr(text.size() - 4), "\xFC\xFC\r\n");
}

// The committed file fixes the exact bytes, built by hand from the format: counts and values
// with CR LF, a Shift-JIS path whose trail byte is a backslash, and a registered text of 31
// characters whose CR LF is stored as CR BEL.
TEST_F(SettingsTest, WritesTheGoldenFile) {
    // GLYFOR_GOLDEN_DIR comes from the build. Loading is checked first, then formatting the loaded
    // state must reproduce the file byte for byte.
    const std::string golden = read_file(GLYFOR_GOLDEN_DIR "/settings.ini");
    ASSERT_FALSE(golden.empty());
    load(golden);
    EXPECT_EQ(settings[kLanguage], 1);
    EXPECT_EQ(settings[kWindowBottom], 560);
    EXPECT_EQ(settings[8], kMin);
    EXPECT_EQ(settings[kMaxCode], 0x88BD);
    EXPECT_EQ(slot(kSlotInputPath), "C:\\\x83\x5C\x81\x5B\x83\x58\\messages.txt");
    // 29 characters take 58 bytes, so this picks the 30th character, the CR LF the loader turned
    // back from CR BEL, and the 31st character, 0x88BD, which matches kMaxCode.
    EXPECT_EQ(slot(kSlotRegistered).substr(58, 6), "\x88\xBC\r\n\x88\xBD");
    EXPECT_EQ(formatted(), golden);
}

// The sink returns true while its counter was still positive, so it accepts `allowed` writes and
// then fails every later one; for 0, 5 and 24, format_settings must return false.
TEST_F(SettingsTest, FormatReportsAFailingSink) {
    fill_state();
    int writes_left = 0;
    const Sink failing{&writes_left, [](void* context, const char*, std::size_t) {
                           return (*static_cast<int*>(context))-- > 0;
                       }};
    for (const int allowed : {0, 5, 24}) {
        writes_left = allowed;
        EXPECT_FALSE(format_settings(failing)) << allowed;
    }
}

// A stored window rectangle and whether stored_window_rect should accept it.
struct RectCase {
    WindowRect stored;
    bool restored;
};

// Width and height must both exceed 5: 16 - 10 = 6 passes and 15 - 10 = 5 fails. Rectangles from
// kMin to kMax must be rejected rather than overflow, while -1 to kMax - 1 gives a width of
// exactly kMax and passes. Reversed edges also fail.
TEST_F(SettingsTest, RestoresOnlyRectanglesOfMoreThanFivePixels) {
    const RectCase cases[] = {
        {{0, 0, 0, 0}, false},          {{10, 20, 16, 26}, true},
        {{10, 20, 15, 400}, false},     {{10, 20, 400, 25}, false},
        {{-300, -200, 340, 280}, true}, {{400, 300, 100, 500}, false},
        {{kMin, 0, kMax, 100}, false},  {{0, kMin, 100, kMax}, false},
        {{kMin, kMin, 0, 0}, false},    {{-1, 0, kMax - 1, 10}, true},
    };
    for (const RectCase& k : cases) {
        settings[kWindowLeft] = k.stored.left;
        settings[kWindowTop] = k.stored.top;
        settings[kWindowRight] = k.stored.right;
        settings[kWindowBottom] = k.stored.bottom;
        WindowRect rect{1, 2, 3, 4};
        EXPECT_EQ(stored_window_rect(rect), k.restored)
            << k.stored.left << " " << k.stored.top << " " << k.stored.right << " "
            << k.stored.bottom;
        if (k.restored) {
            EXPECT_EQ(rect.left, k.stored.left);
            EXPECT_EQ(rect.bottom, k.stored.bottom);
        }
    }
}

// Runs in a directory of its own, made the current one.
class SettingsFileTest : public StateTest {
  protected:
    // A directory named after the test plus a steady-clock stamp is made current, so load_settings
    // forms its Glyfor.ini path inside it.
    void SetUp() override {
        StateTest::SetUp();
        previous_ = fs::current_path();
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        dir_ = fs::temp_directory_path() /
               ("glyfor_settings_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(stamp));
        fs::create_directories(dir_);
        fs::current_path(dir_);
    }
    // The previous directory is restored before the test directory is removed, errors from the
    // removal are ignored, and settings_path is cleared so no later save targets the removed path.
    void TearDown() override {
        fs::current_path(previous_);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
        settings_path[0] = '\0';
        StateTest::TearDown();
    }

    fs::path ini() const { return dir_ / "Glyfor.ini"; }

    fs::path previous_;
    fs::path dir_;
};

// With no file, loading resets to defaults and still forms the path; fs::equivalent compares the
// directories themselves, so a differently spelled path to the same place passes.
TEST_F(SettingsFileTest, NoFileGivesTheDefaultsAndThePathInTheCurrentDirectory) {
    settings.fill(1);
    set_slot(kSlotRegistered, "\x88\x9F");
    load_settings();
    EXPECT_EQ(settings, Settings{});
    EXPECT_EQ(slot(kSlotRegistered), "");
    WindowRect rect;
    EXPECT_FALSE(stored_window_rect(rect));
    EXPECT_TRUE(fs::equivalent(fs::path(settings_path.data()).parent_path(), dir_));
    EXPECT_EQ(fs::path(settings_path.data()).filename(), "Glyfor.ini");
}

// save_settings(&window) stores the rectangle into the window entries before writing, so the file
// equals the formatted state afterwards.
TEST_F(SettingsFileTest, SavesTheWindowRectangleAndLoadsItBack) {
    load_settings();
    fill_state();
    const WindowRect window{30, 40, 670, 520};
    save_settings(&window);
    EXPECT_EQ(settings[kWindowLeft], 30);
    EXPECT_EQ(settings[kWindowBottom], 520);
    EXPECT_EQ(read_file(ini()), formatted());

    load_settings();
    WindowRect rect;
    ASSERT_TRUE(stored_window_rect(rect));
    EXPECT_EQ(rect.left, 30);
    EXPECT_EQ(rect.top, 40);
    EXPECT_EQ(rect.right, 670);
    EXPECT_EQ(rect.bottom, 520);
    EXPECT_EQ(slot(kSlotOutputPath), "/home/fw/Glyfor.inc");

    // Without a rectangle the stored one is kept.
    save_settings(nullptr);
    load_settings();
    EXPECT_EQ(settings[kWindowRight], 670);
}

// The path is formed by load_settings; a save after changing directory still writes to the
// original directory.
TEST_F(SettingsFileTest, SavesToThePathFormedAtLoadingWhereverTheCurrentDirectoryIsNow) {
    load_settings();
    set_slot(kSlotRegistered, "\x88\x9F");
    fs::create_directory(dir_ / "elsewhere");
    fs::current_path(dir_ / "elsewhere");
    save_settings(nullptr);
    EXPECT_TRUE(fs::exists(ini()));
    EXPECT_FALSE(fs::exists(dir_ / "elsewhere" / "Glyfor.ini"));
}

// Files named as the temporary file once was are somebody else's; the save neither writes
// through them nor removes them.
TEST_F(SettingsFileTest, SavesPastFilesOfTheOldTemporaryName) {
    // A directory, and on Linux a symlink to /dev/full, under the name Glyfor.ini.tmp must be left
    // as they are, while the save still stores its new text in Glyfor.ini.
    load_settings();
    fs::create_directory(dir_ / "Glyfor.ini.tmp");
    set_slot(kSlotRegistered, "\x88\x9F");
    save_settings(nullptr);
    EXPECT_TRUE(fs::is_directory(dir_ / "Glyfor.ini.tmp"));
    load_settings();
    EXPECT_EQ(slot(kSlotRegistered), "\x88\x9F");
#ifdef __linux__
    fs::remove(dir_ / "Glyfor.ini.tmp");
    fs::create_symlink("/dev/full", dir_ / "Glyfor.ini.tmp");
    set_slot(kSlotRegistered, "\x88\xA0");
    save_settings(nullptr);
    EXPECT_TRUE(fs::is_symlink(dir_ / "Glyfor.ini.tmp"));
    load_settings();
    EXPECT_EQ(slot(kSlotRegistered), "\x88\xA0");
#endif
}

#ifndef _WIN32
// Root is skipped, since it can create files in a read-only directory. Only the owner's write bit
// is removed, so the directory can be read but not written, and full permissions are restored
// before reading back and before TearDown removes it. A single entry left afterwards means no
// partial file was left behind.
TEST_F(SettingsFileTest, AFailedSaveLeavesThePreviousFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root may create files in any directory";
    load_settings();
    set_slot(kSlotRegistered, "\x88\x9F");
    save_settings(nullptr);
    const std::string before = read_file(ini());
    ASSERT_FALSE(before.empty());
    // The new file cannot be created beside the old one.
    set_slot(kSlotRegistered, "\x88\xA0");
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    save_settings(nullptr);
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_EQ(read_file(ini()), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}
#endif

#ifndef _WIN32
// A write that fails halfway, as on a full disk. A file size limit makes it fail for root too.
TEST_F(SettingsFileTest, AWriteThatFailsHalfwayLeavesThePreviousFile) {
    // A 16-byte file size limit makes the write fail partway, because the file is asserted to be
    // longer than that. SIGXFSZ is ignored so the process gets a write error instead of being
    // killed, and both the limit and the handler are restored before the checks.
    load_settings();
    set_slot(kSlotRegistered, "\x88\x9F");
    save_settings(nullptr);
    const std::string before = read_file(ini());
    ASSERT_GT(before.size(), 16u);

    set_slot(kSlotRegistered, "\x88\xA0");
    rlimit old_limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    rlimit small = old_limit;
    small.rlim_cur = 16;
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    save_settings(nullptr);
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_EQ(read_file(ini()), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}
#endif

#ifndef _WIN32
// Each pass appends 100-byte components until the path reaches the depth, and the second pass
// continues from the first. In both, load must leave settings_path empty and reset entries to
// defaults, and the save must create nothing.
TEST_F(SettingsFileTest, ADirectoryTooDeepForThePathBufferMeansNoFile) {
    // The first depth leaves room for the directory but not for the file name after it; the
    // second leaves none for the directory either.
    fs::path deep = dir_;
    for (const std::size_t depth : {kPathSize - 8, kPathSize + 100}) {
        SCOPED_TRACE(depth);
        while (deep.string().size() < depth) deep /= std::string(100, 'd');
        fs::create_directories(deep);
        fs::current_path(deep);
        settings[kLanguage] = 1;
        load_settings();
        EXPECT_EQ(settings_path[0], '\0');
        EXPECT_EQ(settings[kLanguage], 0);
        save_settings(nullptr);
        EXPECT_FALSE(fs::exists(deep / "Glyfor.ini"));
    }
}
#endif

// The loader into the caller's tables reads as the window's does and leaves the program's
// state alone.
TEST_F(SettingsTest, LoadsIntoTheCallersTables) {
    // The values are filled with 9 and the slots with "old" only once, so each case also checks
    // that a load fully resets tables left over from the previous case. Program-wide entries and
    // slots are set beforehand to show they stay untouched.
    set_slot(kSlotRegistered, "\x88\x9F");
    settings[kLanguage] = 1;
    auto values = std::make_unique<Settings>();
    auto slots = std::make_unique<TextSlots>();
    values->fill(9);
    for (TextSlot& s : *slots) std::strcpy(s.data(), "old");
    for (const LoadCase& k : kLoadCases) {
        SCOPED_TRACE(k.name);
        load_settings_text(k.file.data(), k.file.size(), *values, *slots);
        Settings expected{};
        for (const auto& [entry, value] : k.entries)
            expected[static_cast<std::size_t>(entry)] = value;
        EXPECT_EQ(*values, expected);
        std::string expected_slots[kSlotCount];
        for (const auto& [index, text] : k.slots) expected_slots[index] = text;
        for (int i = 0; i < kSlotCount; ++i) {
            EXPECT_EQ(std::string((*slots)[static_cast<std::size_t>(i)].data()), expected_slots[i])
                << "slot " << i;
        }
    }
    EXPECT_EQ(slot(kSlotRegistered), "\x88\x9F");
    EXPECT_EQ(settings[kLanguage], 1);
}

// 27 lines: the count 20, entries 0 to 19 with entry 8 as kMin, text count 5, then the slots "",
// "C:\in.txt", "", the registered text with CR BEL, and a single character.
std::string whole_file() {
    std::string file = "20\r\n";
    for (int i = 0; i < kSettingsCount; ++i) file += std::to_string(i == 8 ? kMin : i) + "\r\n";
    return file + "5\r\n\r\nC:\\in.txt\r\n\r\n\x88\x9F\r\a\x88\xA0\r\n\x88\x9F\r\n";
}

// `reason` is matched as a prefix of the check's reason.
struct CheckCase {
    const char* name;
    std::string file;
    int line;  // 0: well formed
    std::string reason;
};

const std::string kWhole = whole_file();

const CheckCase kCheckCases[] = {
    {"a file the window wrote", kWhole, 0, ""},
    {"lines broken by LF alone", "2\n-5\n7\n1\nab\n", 0, ""},
    {"the last line without its line break", kWhole.substr(0, kWhole.size() - 2), 0, ""},
    {"fewer entries and slots than the window writes", "1\r\n1\r\n0\r\n", 0, ""},
    {"more entries than the window writes", "3\r\n1\r\n2\r\n3\r\n1\r\nx\r\n", 0, ""},
    {"a slot of exactly what fits", "0\r\n1\r\n" + kLongLine.substr(0, kTextSize - 1), 0, ""},
    {"the extreme integers", "2\r\n-2147483648\r\n2147483647\r\n0\r\n", 0, ""},
    {"an empty file", "", 1, "empty file"},
    {"a text file", "Dear firmware team,\r\n", 1, "not a count of integer lines"},
    {"a font file", "/*****\r\n", 1, "not a count of integer lines"},
    {"a binary file",
     std::string("\x7F"
                 "ELF\x02\x01\x01\0\0",
                 9),
     1, "NUL byte"},
    {"a NUL in a slot", std::string("0\r\n1\r\nab\0cd\r\n", 13), 3, "NUL byte"},
    {"cut inside the integers", kWhole.substr(0, 36), 11, "the file ends before all its integer"},
    {"cut after the integers", "2\r\n1\r\n2\r\n", 4, "the file ends before the count of text"},
    {"cut inside the slots", kWhole.substr(0, kWhole.size() - 8), 27,
     "the file ends before all its text"},
    {"a negative count", "-1\r\n0\r\n", 1, "not a count of integer lines"},
    {"a count with a blank", " 2\r\n1\r\n2\r\n0\r\n", 1, "not a count of integer lines"},
    {"an integer with trailing text", "2\r\n1\r\n2x\r\n0\r\n", 3, "not a 32-bit integer"},
    {"an empty integer line", "2\r\n1\r\n\r\n0\r\n", 3, "not a 32-bit integer"},
    {"an integer beyond 32 bits", "1\r\n2147483648\r\n0\r\n", 2, "not a 32-bit integer"},
    {"a text count that is not one", "0\r\nfive\r\n", 2, "not a count of text lines"},
    {"a slot longer than a slot holds", "0\r\n2\r\n" + kLongLine + "\r\nx\r\n", 3, "longer than"},
    {"lines after the last slot", "0\r\n1\r\na\r\nb\r\n", 4, "more lines than the counts"},
    {"an empty line after the last slot", "0\r\n1\r\na\r\n\r\n", 4, "more lines than the counts"},
    // The loader reads 5 here, so 5 integer lines must follow.
    {"a count with many leading zeros", "0000000000000005\r\n0\r\n0\r\n", 4,
     "the file ends before all its integer lines"},
    {"an integer longer than a line the loader reads",
     "6\r\n0\r\n0\r\n0\r\n0\r\n0\r\n" + std::string(kTextSize, '0') + "1\r\n0\r\n", 7,
     "not a 32-bit integer"},
    {"a file larger than any the window writes",
     "0\r\n2\r\n" + kLongLine.substr(0, kTextSize - 1) + "\r\n" +
         std::string(kMaxSettingsFileSize, '\a'),
     1, "larger than any settings file"},
};

// The entries and slots filled by one check or load, kept together so two readings of a file can
// be compared.
struct Tables {
    Settings values;
    TextSlots slots;
};

// The check is the loader's reading: what it passes, it has read to the same tables.
TEST(SettingsCheckTest, TellsTheLineAndTheReason) {
    const auto checked = std::make_unique<Tables>();
    const auto loaded = std::make_unique<Tables>();
    for (const CheckCase& k : kCheckCases) {
        SCOPED_TRACE(k.name);
        const SettingsCheck check =
            check_settings_text(k.file.data(), k.file.size(), checked->values, checked->slots);
        EXPECT_EQ(check.ok, k.line == 0);
        EXPECT_EQ(check.line, k.line);
        EXPECT_EQ(std::string(check.reason).rfind(k.reason, 0), 0u) << check.reason;
        if (!check.ok) continue;
        load_settings_text(k.file.data(), k.file.size(), loaded->values, loaded->slots);
        EXPECT_EQ(checked->values, loaded->values);
        for (std::size_t i = 0; i < kSlotCount; ++i)
            EXPECT_STREQ(checked->slots[i].data(), loaded->slots[i].data());
    }
}

// No more than the limit is read, even of a stream that never ends, and the largest file the
// window can write is within it.
TEST_F(SettingsTest, TheLargestFileTheWindowWritesIsWithinTheLimit) {
    // Every entry is kMin, the longest decimal form, and every slot is at full length, alternating
    // all-LF and all-0x88 text; the check must accept the formatted file.
    for (int i = 0; i < kSettingsCount; ++i) settings[static_cast<std::size_t>(i)] = kMin;
    for (int i = 0; i < kSlotCount; ++i)
        set_slot(i, std::string(kTextSize - 1, i % 2 == 0 ? '\n' : '\x88').c_str());
    const std::string file = formatted();
    EXPECT_LE(file.size(), kLongestSettingsFile);
    EXPECT_GE(file.size(), kLongestSettingsFile - 20);  // the counts are shorter than -2^31
    const auto tables = std::make_unique<Tables>();
    const SettingsCheck check =
        check_settings_text(file.data(), file.size(), tables->values, tables->slots);
    EXPECT_TRUE(check.ok) << check.line << ": " << check.reason;
}

TEST_F(SettingsTest, NoMoreThanTheLimitIsRead) {
    // 65536-byte blocks are written while the total is at most the limit, so the file ends up
    // larger than it. After the load, the stream position must be exactly kMaxSettingsFileSize.
    const fs::path path = fs::temp_directory_path() / "glyfor_settings_limit_test.ini";
    std::FILE* large = std::fopen(path.string().c_str(), "w+b");
    ASSERT_NE(large, nullptr);
    const std::string block(65536, 'x');
    for (std::size_t written = 0; written <= kMaxSettingsFileSize; written += block.size())
        std::fwrite(block.data(), 1, block.size(), large);
    std::rewind(large);
    load_settings_from_file(large);
    EXPECT_EQ(std::ftell(large), static_cast<long>(kMaxSettingsFileSize));
    std::fclose(large);
    fs::remove(path);
}

#ifndef _WIN32
// /dev/zero never ends; the load must still return, and it leaves entries at their defaults, as
// entry kLanguage going from 1 back to 0 shows.
TEST_F(SettingsTest, AStreamThatNeverEndsIsNotReadToItsEnd) {
    settings[kLanguage] = 1;
    std::FILE* zeros = std::fopen("/dev/zero", "rb");
    ASSERT_NE(zeros, nullptr);
    load_settings_from_file(zeros);
    std::fclose(zeros);
    EXPECT_EQ(settings[kLanguage], 0);
}
#endif

// What the check passes, the loader reads to the end: the last slot of each file holds what
// its last line holds.
TEST(SettingsCheckTest, AcceptedFilesLoadCompletely) {
    // The file without its final CR LF: the loader still fills the last slot and the entries 8 and
    // 19 that lie before it.
    auto values = std::make_unique<Settings>();
    auto slots = std::make_unique<TextSlots>();
    const std::string cut = kWhole.substr(0, kWhole.size() - 2);
    load_settings_text(cut.data(), cut.size(), *values, *slots);
    EXPECT_EQ(std::string((*slots)[kSlotRegistered].data()), "\x88\x9F");
    EXPECT_EQ((*values)[8], kMin);
    EXPECT_EQ((*values)[19], 19);
}

}  // namespace
}  // namespace glyfor
