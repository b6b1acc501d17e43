// The real main window, created in this process and driven with messages: its controls, their
// labels and initial states, saving and restoring through Glyfor.ini, scrolling and painting.
// Every test runs in a directory of its own, which holds its Glyfor.ini.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/layout.h"
#include "app/registration.h"
#include "app/settings.h"
#include "app/state.h"
#include "app/window_win32.h"
#include "charset/charset.h"

namespace glyfor {
namespace {

// The window under test keeps its state here.
WindowState main_window;

namespace fs = std::filesystem;

// 亜唖 and, on a second line, 娃阿; all four exist in code page 932 both ways.
constexpr char kDetectedText[] = "\x88\x9F\x88\xA0";
// Holds a CR LF, which the window stores in Glyfor.ini as CR followed by BEL: the saved line
// becomes "\x88\xA1\r\x07\x88\xA2", as the closing test checks.
constexpr char kRegisteredText[] = "\x88\xA1\r\n\x88\xA2";

// Value-initialised, so every entry is 0 and every slot empty; each test sets only what it checks
// and leaves the rest at these defaults.
struct IniContent {
    std::array<int, kSettingsCount> entries{};
    std::array<std::string, kSlotCount> slots{};
};

// The bytes Glyfor.ini holds: CR LF line ends, LF inside a slot stored as BEL.
std::string ini_bytes(const IniContent& ini) {
    std::string bytes = std::to_string(kSettingsCount) + "\r\n";
    for (int value : ini.entries) bytes += std::to_string(value) + "\r\n";
    bytes += std::to_string(kSlotCount) + "\r\n";
    // The slot is taken by value, so the BEL substitution changes this copy and not the caller's
    // IniContent; a CR already in the slot is kept, which turns CR LF into CR BEL.
    for (std::string slot : ini.slots) {
        for (char& c : slot) {
            if (c == '\n') c = '\x07';
        }
        bytes += slot + "\r\n";
    }
    return bytes;
}

// Splits on CR LF only, so a lone CR or BEL stays inside its line, and trailing bytes with no CR
// LF after them are dropped; an empty string gives no lines.
std::vector<std::string> ini_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(bytes.substr(start, end - start));
    }
    return lines;
}

// Binary mode keeps every CR LF as it is on disk; if the file cannot be opened the stream yields
// nothing and the result is empty, which the golden-file test checks for.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// WM_GETTEXT through the ANSI entry point returns code-page bytes, so the result compares directly
// with the byte strings above; the zeroed buffer keeps it terminated when nothing is copied.
std::string text_of(HWND window) {
    std::array<char, kTextSize> text{};
    SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}

// Used where labels hold Japanese text, which is compared as UTF-16 literals; text longer than 199
// characters would be cut.
std::wstring wide_text_of(HWND window) {
    std::array<wchar_t, 200> text{};
    GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    return text.data();
}

// The class name is compared case-insensitively by the control test.
std::string class_of(HWND window) {
    std::array<char, 64> name{};
    GetClassNameA(window, name.data(), static_cast<int>(name.size()));
    return name.data();
}

// A control's rectangle in the main window's client coordinates.
RECT client_rect_of(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    // A null source window means screen coordinates; the RECT is treated as two POINTs, its
    // top-left and bottom-right corners, both mapped into the parent's client area.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

class WindowTest : public ::testing::Test {
  protected:
    // The window class is registered once for the whole suite; if that fails, no test in it can
    // create the window.
    static void SetUpTestSuite() { ASSERT_TRUE(register_window_class(GetModuleHandleA(nullptr))); }

    // Each test works in a fresh directory named after itself, removed first so a Glyfor.ini from
    // an earlier run cannot leak in; the window reads and writes Glyfor.ini through the current
    // directory, as the tests that write it into dir_ and read it back show.
    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        home_ = fs::current_path();
        dir_ = fs::temp_directory_path() / (std::string("glyfor-window-") + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
    }

    // A window still open is destroyed and its messages, including the quit message, are drained
    // so they do not reach the next test; the old directory is restored before removal because
    // Windows will not delete a directory that is the current one.
    void TearDown() override {
        if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
        pump();
        fs::current_path(home_);
        fs::remove_all(dir_);
    }

    // Binary mode is required: the bytes already hold CR LF, and text mode would write each LF as
    // CR LF again.
    void write_ini(const IniContent& ini) {
        std::ofstream out(dir_ / "Glyfor.ini", std::ios::binary);
        out << ini_bytes(ini);
    }

    std::vector<std::string> saved_lines() { return ini_lines(read_file(dir_ / "Glyfor.ini")); }

    // Handles everything queued; returns true when the quit message came, with its code.
    bool pump(int* quit_code = nullptr) {
        MSG message{};
        bool quit = false;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = true;
                if (quit_code != nullptr) *quit_code = static_cast<int>(message.wParam);
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        return quit;
    }

    // The window keeps its state in the global main_window, so later checks read metrics, controls
    // and offsets from there; showing, updating and pumping lets sizing and painting finish before
    // any check.
    void start() {
        window_ = create_main_window(GetModuleHandleA(nullptr), main_window);
        ASSERT_NE(window_, nullptr);
        ShowWindow(window_, SW_SHOWNORMAL);
        UpdateWindow(window_);
        pump();
    }

    // Destroys the window and expects the quit message with code 0.
    void close_by(UINT message) {
        if (message == WM_CLOSE) {
            SendMessageA(window_, WM_CLOSE, 0, 0);
        } else {
            DestroyWindow(window_);
        }
        int code = -1;
        EXPECT_TRUE(pump(&code));
        EXPECT_EQ(code, 0);
        EXPECT_FALSE(IsWindow(window_));
        window_ = nullptr;
    }

    // Each control's identifier is its row in kControlTable, which the control test confirms, so a
    // row number doubles as a GetDlgItem id.
    HWND control(int row) { return GetDlgItem(window_, row); }

    // Makes the client area `cols` by `lines` cells, half a cell to spare each way.
    void resize_client(int cols, int lines) {
        const int width =
            cols * main_window.metrics.char_width + main_window.metrics.char_width / 2;
        const int height =
            lines * main_window.metrics.line_height + main_window.metrics.line_height / 2;
        // Scroll bars come and go with the size; a few rounds settle them.
        for (int round = 0; round < 4; ++round) {
            RECT frame{};
            RECT client{};
            GetWindowRect(window_, &frame);
            GetClientRect(window_, &client);
            // The frame's outer size minus the current client size is the non-client part, so
            // adding the wanted client size gives the outer size to set.
            SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left + width - client.right,
                         frame.bottom - frame.top + height - client.bottom,
                         SWP_NOMOVE | SWP_NOZORDER);
            pump();
        }
        RECT client{};
        GetClientRect(window_, &client);
        ASSERT_EQ(client.right / main_window.metrics.char_width, cols);
        ASSERT_EQ(client.bottom / main_window.metrics.line_height, lines);
    }

    // The position word is 0, so thumb requests carry no position; each repeat is sent
    // synchronously before the window is repainted and the queue drained.
    void scroll(UINT message, int request, int times = 1) {
        for (int i = 0; i < times; ++i) SendMessageA(window_, message, MAKEWPARAM(request, 0), 0);
        UpdateWindow(window_);
        pump();
    }

    fs::path home_;
    fs::path dir_;
    HWND window_ = nullptr;
};

TEST_F(WindowTest, MetricsComeFromTheDefaultFont) {
    start();
    HDC dc = GetDC(window_);
    TEXTMETRICA metrics{};
    ASSERT_TRUE(GetTextMetricsA(dc, &metrics));
    ReleaseDC(window_, dc);
    // In TEXTMETRIC the TMPF_FIXED_PITCH bit is set for variable-pitch fonts, hence the inverted
    // name.
    const bool variable = (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) != 0;
    std::printf("default font: average width %ld, height %ld + %ld, %s pitch\n",
                metrics.tmAveCharWidth, metrics.tmHeight, metrics.tmExternalLeading,
                variable ? "variable" : "fixed");
    // A variable-pitch font widens the cell by half: an average width of 7 gives 7 * 3 / 2 = 10 in
    // integer arithmetic.
    EXPECT_EQ(main_window.metrics.char_width,
              variable ? metrics.tmAveCharWidth * 3 / 2 : metrics.tmAveCharWidth);
    EXPECT_EQ(main_window.metrics.line_height, metrics.tmHeight + metrics.tmExternalLeading);
    EXPECT_EQ(wide_text_of(window_), L"Glyfor:漢字フォント・データ生成 R1.11");
    // The same caption read through the ANSI call must equal kCaption byte for byte.
    EXPECT_EQ(text_of(window_), kCaption);
    // The scroll-bar bits come and go with the bars, which a window this large does not need.
    const DWORD style = static_cast<DWORD>(GetWindowLongA(window_, GWL_STYLE));
    EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(style & (WS_VSCROLL | WS_HSCROLL), 0u);
}

TEST_F(WindowTest, EveryControlOfTheTableWithItsIdentifierClassStyleAndRectangle) {
    start();
    int created = 0;
    for (int row = 0; row < kControlRows; ++row) {
        SCOPED_TRACE(row);
        const ControlDef& def = kControlTable[static_cast<std::size_t>(row)];
        HWND item = control(row);
        EXPECT_EQ(item, main_window.controls[static_cast<std::size_t>(row)]);
        // Rows whose definition has no class create no window, so both GetDlgItem and the stored
        // handle must be null for them.
        if (control_class(def) == nullptr) {
            EXPECT_EQ(item, nullptr);
            continue;
        }
        ASSERT_NE(item, nullptr);
        ++created;
        EXPECT_EQ(GetDlgCtrlID(item), row);
        EXPECT_EQ(_stricmp(class_of(item).c_str(), control_class(def)), 0) << class_of(item);
        // An edit control takes WS_BORDER out of its window style and draws the border itself.
        DWORD style = static_cast<DWORD>(GetWindowLongA(item, GWL_STYLE));
        if (def.kind == kEditSlot) style |= WS_BORDER;
        EXPECT_EQ(style, static_cast<DWORD>(def.style));
        EXPECT_TRUE(IsWindowEnabled(item));
        // An offset of {0, 0} is the unscrolled canvas, which is where a freshly started window
        // places its controls.
        const ControlPlacement at = control_placement(def, main_window.metrics, {0, 0});
        const RECT rect = client_rect_of(item);
        EXPECT_EQ(rect.left, at.x);
        EXPECT_EQ(rect.top, at.y);
        EXPECT_EQ(rect.right - rect.left, at.width);
        EXPECT_EQ(rect.bottom - rect.top, at.height);
    }
    // The number of rows that create a control.
    EXPECT_EQ(created, 19);
}

struct Label {
    int row;
    const wchar_t* japanese;
    const char* english;
};

// The labels compared in both languages; row 1 shows the name of the other language in each.
const Label kLabels[] = {
    {0, L"78K0Rマイコン用の漢字フォント・データを生成します。",
     "Generating Kanji-font data for 78K0R micro-controller."},
    {1, L"English", "Japanese"},
    {2, L"#", "#"},
    {6, L"入力ファイル選択", "Input text file"},
    {9, L"文字検出", "characters detected"},
    {10, L"全部追加", "Add all"},
    {11, L"登録文字クリア", "Clear registration"},
    {12, L"登録文字整列", "Sort characters"},
    {20, L"文字登録", "characters registered"},
    {21, L"外字ファイル選択", "User glyph file"},
    // The glyph file's path, none at a first start.
    {22, L"なし", "none"},
    {25, L"フォント・データ生成", "Generating font data"},
    {26, L"CC-RLコンパイラ用", "for CC-RL Compiler"},
    {27, L"符号付データ", "Signed data"},
    {28, L"文字列リテラルのみ", "String literals only"},
    {24, L"UTF-8入力", "UTF-8 input"},
};

TEST_F(WindowTest, LabelsInJapaneseWithoutASettingsFile) {
    start();
    for (const Label& label : kLabels) {
        EXPECT_EQ(wide_text_of(control(label.row)), label.japanese) << label.row;
    }
    // Without a settings file both edit slots start empty and both boxes unchecked.
    EXPECT_EQ(text_of(control(kDetectedEditRow)), "");
    EXPECT_EQ(text_of(control(kRegisteredEditRow)), "");
    EXPECT_EQ(SendMessageA(control(kOptionCcRlRow), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(control(kOptionSignedRow), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(WindowTest, LabelsInEnglishWhenStoredSo) {
    IniContent ini;
    ini.entries[kLanguage] = 1;
    write_ini(ini);
    start();
    // The English labels are plain ASCII, so the ANSI text compares directly with the narrow
    // strings.
    for (const Label& label : kLabels) EXPECT_EQ(text_of(control(label.row)), label.english);
    // Back to Japanese the way the language command does it.
    settings[kLanguage] = 0;
    relabel(main_window);
    for (const Label& label : kLabels) EXPECT_EQ(wide_text_of(control(label.row)), label.japanese);
    EXPECT_EQ(text_of(window_), kCaption);
}

TEST_F(WindowTest, InitialTextsAndCheckMarksComeFromTheSettingsFile) {
    // Both rounds share one directory; each round's write_ini overwrites what the previous round's
    // close saved, and the two boxes are set opposite so each round checks one checked and one
    // unchecked.
    for (int signed_option : {0, 1}) {
        SCOPED_TRACE(signed_option);
        IniContent ini;
        ini.entries[kOptionCcRl] = 1 - signed_option;
        ini.entries[kOptionSigned] = signed_option;
        ini.slots[kSlotDetected] = kDetectedText;
        ini.slots[kSlotRegistered] = kRegisteredText;
        write_ini(ini);
        start();
        EXPECT_EQ(text_of(control(kDetectedEditRow)), kDetectedText);
        EXPECT_EQ(text_of(control(kRegisteredEditRow)), kRegisteredText);
        EXPECT_EQ(SendMessageA(control(kOptionCcRlRow), BM_GETCHECK, 0, 0),
                  signed_option == 0 ? BST_CHECKED : BST_UNCHECKED);
        EXPECT_EQ(SendMessageA(control(kOptionSignedRow), BM_GETCHECK, 0, 0),
                  signed_option == 1 ? BST_CHECKED : BST_UNCHECKED);
        close_by(WM_CLOSE);
    }
}

// Entries 5 and 6 were reserved and always saved as they were loaded, so an existing
// Glyfor.ini holds 0 there: both boxes start unchecked and the program scans and reads the codes
// as it always did (the literals box) or as CP932 (the Shift_JIS-2004 box).
TEST_F(WindowTest, OptionBoxesStartFromTheirEntriesAndAreSavedThere) {
    // Each click toggles the box, so saved is stored flipped once per click: stored 0 with 2
    // clicks gives 0 again.
    struct Case {
        int row;
        int entry;
        int other_entry;
        int stored;
        int clicks;
        int saved;
    };
    const Case cases[] = {
        {kOptionLiteralsRow, kOptionLiterals, kOptionShiftJis2004, 0, 0, 0},
        {kOptionLiteralsRow, kOptionLiterals, kOptionShiftJis2004, 0, 1, 1},
        {kOptionLiteralsRow, kOptionLiterals, kOptionShiftJis2004, 1, 0, 1},
        {kOptionLiteralsRow, kOptionLiterals, kOptionShiftJis2004, 1, 1, 0},
        {kOptionLiteralsRow, kOptionLiterals, kOptionShiftJis2004, 0, 2, 0},
        {kOptionShiftJis2004Row, kOptionShiftJis2004, kOptionLiterals, 0, 0, 0},
        {kOptionShiftJis2004Row, kOptionShiftJis2004, kOptionLiterals, 0, 1, 1},
        {kOptionShiftJis2004Row, kOptionShiftJis2004, kOptionLiterals, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "row " << c.row << " " << c.stored << " clicked " << c.clicks);
        IniContent ini;
        ini.entries[static_cast<std::size_t>(c.entry)] = c.stored;
        write_ini(ini);
        start();
        HWND box = control(c.row);
        EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0),
                  c.stored != 0 ? BST_CHECKED : BST_UNCHECKED);
        // The click is sent as the WM_COMMAND a button sends its parent, with the box's handle as
        // lParam.
        for (int i = 0; i < c.clicks; ++i) {
            SendMessageA(window_, WM_COMMAND, MAKEWPARAM(c.row, BN_CLICKED),
                         reinterpret_cast<LPARAM>(box));
        }
        EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), c.saved != 0 ? BST_CHECKED : BST_UNCHECKED);
        close_by(WM_CLOSE);
        const std::vector<std::string> lines = saved_lines();
        // Index 1 + entry because the file's first line is the entry count.
        ASSERT_GT(lines.size(), 1u + kOptionShiftJis2004);
        EXPECT_EQ(lines[1 + static_cast<std::size_t>(c.entry)], std::to_string(c.saved));
        EXPECT_EQ(lines[1 + static_cast<std::size_t>(c.other_entry)], "0")
            << "the other options stay as they were";
        EXPECT_EQ(lines[1 + kOptionCcRl], "0");
        EXPECT_EQ(lines[1 + kOptionSigned], "0");
    }
}

// Entry 7 was reserved too: an existing Glyfor.ini reads its input files as Shift-JIS.
TEST_F(WindowTest, Utf8BoxStartsFromEntrySevenAndIsSavedThere) {
    struct Case {
        int stored;
        int clicks;
        int saved;
    };
    // The same toggling rule: stored 1 with one click is saved as 0.
    const Case cases[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " clicked " << c.clicks);
        IniContent ini;
        ini.entries[kInputUtf8] = c.stored;
        write_ini(ini);
        start();
        HWND box = control(kInputUtf8Row);
        EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0),
                  c.stored != 0 ? BST_CHECKED : BST_UNCHECKED);
        for (int i = 0; i < c.clicks; ++i) {
            SendMessageA(window_, WM_COMMAND, MAKEWPARAM(kInputUtf8Row, BN_CLICKED),
                         reinterpret_cast<LPARAM>(box));
        }
        close_by(WM_CLOSE);
        const std::vector<std::string> lines = saved_lines();
        ASSERT_GT(lines.size(), 1u + kInputUtf8);
        EXPECT_EQ(lines[1 + kInputUtf8], std::to_string(c.saved));
        EXPECT_EQ(lines[1 + kOptionLiterals], "0") << "the other options stay as they were";
    }
}

TEST_F(WindowTest, RegistrationResultsReachTheEditControls) {
    start();
    // The text mixes ASCII with two double-byte codes in descending order, with a space between
    // them.
    SendMessageA(control(kRegisteredEditRow), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>("x\x88\xA0 \x88\x9F"));
    // The text is set on the control directly, then read_edit_texts and normalise_registered run
    // in that order; the ASCII letter and the space disappear, the two codes come back in
    // ascending order, and the registered count becomes 2.
    read_edit_texts(main_window);
    normalise_registered();
    EXPECT_EQ(text_of(control(kRegisteredEditRow)), "\x88\x9F\x88\xA0");
    EXPECT_EQ(settings[kRegisteredCount], 2);
}

TEST_F(WindowTest, ClosingSavesTextsAndRectangleAndTheNextStartRestoresThem) {
    // The rectangle is saved whether the window closes through WM_CLOSE or is destroyed directly.
    for (UINT closing : {WM_CLOSE, WM_DESTROY}) {
        SCOPED_TRACE(closing);
        start();
        SendMessageA(control(kDetectedEditRow), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(kDetectedText));
        SendMessageA(control(kRegisteredEditRow), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(kRegisteredText));
        // The width depends on the message, 616 for WM_CLOSE and 602 for WM_DESTROY, so the second
        // round cannot pass on the rectangle saved by the first.
        MoveWindow(window_, 40, 50, 600 + static_cast<int>(closing), 420, TRUE);
        pump();
        RECT before{};
        GetWindowRect(window_, &before);
        close_by(closing);

        const std::vector<std::string> lines = saved_lines();
        // The file has exactly one count line, every entry, a second count line and every slot,
        // with nothing after them.
        ASSERT_EQ(lines.size(), 1u + kSettingsCount + 1u + kSlotCount);
        EXPECT_EQ(lines[1 + kWindowLeft], std::to_string(before.left));
        EXPECT_EQ(lines[1 + kWindowTop], std::to_string(before.top));
        EXPECT_EQ(lines[1 + kWindowRight], std::to_string(before.right));
        EXPECT_EQ(lines[1 + kWindowBottom], std::to_string(before.bottom));
        // Slots begin after the first count line, the entries and the second count line.
        const std::size_t slots = 2 + kSettingsCount;
        EXPECT_EQ(lines[slots + kSlotDetected], kDetectedText);
        EXPECT_EQ(lines[slots + kSlotRegistered], "\x88\xA1\r\x07\x88\xA2");

        // This start reads the file the close just wrote, so the same rectangle and texts must
        // come back.
        start();
        RECT after{};
        GetWindowRect(window_, &after);
        EXPECT_EQ(after.left, before.left);
        EXPECT_EQ(after.top, before.top);
        EXPECT_EQ(after.right, before.right);
        EXPECT_EQ(after.bottom, before.bottom);
        EXPECT_EQ(text_of(control(kDetectedEditRow)), kDetectedText);
        EXPECT_EQ(text_of(control(kRegisteredEditRow)), kRegisteredText);
        close_by(WM_CLOSE);
    }
}

// The settings file the Linux build writes for this state is the golden file; the window,
// started from it and closed untouched, writes the same bytes.
TEST_F(WindowTest, SavesTheSameBytesAsThePortableBuild) {
    // GLYFOR_GOLDEN_DIR comes from the build; an empty result means the golden file was not found.
    const std::string golden = read_file(GLYFOR_GOLDEN_DIR "/settings.ini");
    ASSERT_FALSE(golden.empty());
    {
        std::ofstream out(dir_ / "Glyfor.ini", std::ios::binary);
        out << golden;
    }
    start();
    // Removing the file after start means the bytes compared were written only by the close.
    fs::remove(dir_ / "Glyfor.ini");
    close_by(WM_CLOSE);
    EXPECT_EQ(read_file(dir_ / "Glyfor.ini"), golden);
}

TEST_F(WindowTest, AMinimisedWindowKeepsItsRestoredRectangle) {
    start();
    // MoveWindow takes width and height, so the restored rectangle is 30, 40, 660, 480, and that,
    // not the minimised position, is what must be saved.
    MoveWindow(window_, 30, 40, 630, 440, TRUE);
    pump();
    ShowWindow(window_, SW_MINIMIZE);
    pump();
    ASSERT_TRUE(IsIconic(window_));
    close_by(WM_CLOSE);
    const std::vector<std::string> lines = saved_lines();
    ASSERT_GT(lines.size(), 5u);
    EXPECT_EQ(lines[1 + kWindowLeft], "30");
    EXPECT_EQ(lines[1 + kWindowTop], "40");
    EXPECT_EQ(lines[1 + kWindowRight], "660");
    EXPECT_EQ(lines[1 + kWindowBottom], "480");
}

TEST_F(WindowTest, EnlargingBringsAScrolledCanvasBack) {
    start();
    // With 60 by 22 cells only a vertical bar is needed, as the style check confirms.
    resize_client(60, 22);
    const RECT at_rest = client_rect_of(control(kDetectedEditRow));
    const int lh = main_window.metrics.line_height;

    const DWORD style = static_cast<DWORD>(GetWindowLongA(window_, GWL_STYLE));
    EXPECT_EQ(style & (WS_VSCROLL | WS_HSCROLL), static_cast<DWORD>(WS_VSCROLL));

    // Three line steps give an offset of -3, a scroll position of 3, and move each control up by
    // three line heights.
    scroll(WM_VSCROLL, SB_LINEDOWN, 3);
    EXPECT_EQ(main_window.offset.voff, -3);
    EXPECT_EQ(GetScrollPos(window_, SB_VERT), 3);
    EXPECT_EQ(client_rect_of(control(kDetectedEditRow)).top, at_rest.top - 3 * lh);

    // Releasing the thumb and the end of scrolling move nothing.
    scroll(WM_VSCROLL, SB_THUMBPOSITION);
    scroll(WM_VSCROLL, SB_ENDSCROLL);
    EXPECT_EQ(main_window.offset.voff, -3);
    EXPECT_EQ(client_rect_of(control(kDetectedEditRow)).top, at_rest.top - 3 * lh);

    // Enlarging the client brings the offset back to 0 and the controls to their unscrolled place;
    // growing further keeps them there.
    resize_client(60, 27);
    EXPECT_EQ(main_window.offset.voff, 0);
    EXPECT_EQ(client_rect_of(control(kDetectedEditRow)).top, at_rest.top);

    resize_client(60, 35);
    EXPECT_EQ(main_window.offset.voff, 0);
    EXPECT_EQ(client_rect_of(control(kDetectedEditRow)).top, at_rest.top);
    EXPECT_EQ(client_rect_of(control(kDetectedEditRow)).left, at_rest.left);
}

TEST_F(WindowTest, ScrollingStopsAtTheEndsOfTheCanvas) {
    start();
    resize_client(40, 20);
    const RECT at_rest = client_rect_of(control(kRegisteredEditRow));
    const int cw = main_window.metrics.char_width;
    const int lh = main_window.metrics.line_height;

    // The deepest vertical offset is kCanvasLines + 1 minus the visible lines, and a further line
    // step stays there.
    scroll(WM_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(main_window.offset.voff, -(kCanvasLines + 1 - 20));
    scroll(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(main_window.offset.voff, -(kCanvasLines + 1 - 20));
    // A single horizontal page step reaches the right-hand limit, kCanvasColumns + 1 minus the 40
    // visible columns.
    scroll(WM_HSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(main_window.offset.hoff, -(kCanvasColumns + 1 - 40));
    const RECT scrolled = client_rect_of(control(kRegisteredEditRow));
    // Controls move by whole cells: each column of offset shifts them one char_width, each line
    // one line_height.
    EXPECT_EQ(scrolled.left, at_rest.left + main_window.offset.hoff * cw);
    EXPECT_EQ(scrolled.top, at_rest.top + main_window.offset.voff * lh);

    scroll(WM_VSCROLL, SB_TOP);
    // Fifty line steps back clamp at 0 instead of going positive.
    scroll(WM_HSCROLL, SB_LINEUP, 50);
    EXPECT_EQ(main_window.offset.voff, 0);
    EXPECT_EQ(main_window.offset.hoff, 0);
    EXPECT_EQ(client_rect_of(control(kRegisteredEditRow)).left, at_rest.left);
    EXPECT_EQ(client_rect_of(control(kRegisteredEditRow)).top, at_rest.top);
}

// Whether any pixel of the client rectangle differs from the button face colour.
bool has_ink(HWND window, int left, int top, int right, int bottom) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    HDC dc = GetDC(window);
    bool ink = false;
    for (int y = top; y < bottom && !ink; ++y) {
        for (int x = left; x < right && !ink; ++x) ink = GetPixel(dc, x, y) != face;
    }
    ReleaseDC(window, dc);
    return ink;
}

TEST_F(WindowTest, CounterPartlyOffTheLeftEdgeIsNotDrawn) {
    IniContent ini;
    // The stored count is drawn as the detected counter.
    ini.entries[kDetectedCount] = 8888888;  // wider than its box, so its right part shows
    write_ini(ini);
    start();
    resize_client(30, 22);
    const int cw = main_window.metrics.char_width;
    const int lh = main_window.metrics.line_height;
    // The detected counter lies at columns 17..21, lines 2.6..3.6; nothing else is painted or
    // placed there within its first four columns.
    const int top = lh * 26 / 10;
    const int bottom = lh * 36 / 10;

    // After 17 columns the counter's first column sits at client column 0, so its ink shows within
    // the first four columns.
    scroll(WM_HSCROLL, SB_LINEDOWN, 17);
    ASSERT_EQ(main_window.offset.hoff, -17);
    InvalidateRect(window_, nullptr, TRUE);
    UpdateWindow(window_);
    EXPECT_TRUE(has_ink(window_, 0, top, 4 * cw, bottom));

    // At -18 the counter spans columns -1 to 3; being partly off the left edge, it is not drawn at
    // all, so its first three visible columns must stay blank.
    scroll(WM_HSCROLL, SB_LINEDOWN);
    ASSERT_EQ(main_window.offset.hoff, -18);
    InvalidateRect(window_, nullptr, TRUE);
    UpdateWindow(window_);
    EXPECT_FALSE(has_ink(window_, 0, top, 3 * cw, bottom));
}

}  // namespace
}  // namespace glyfor
