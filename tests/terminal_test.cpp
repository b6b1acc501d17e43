// Text between glyfor-cli and the terminal: typed arguments into Shift-JIS, and codes into
// the words of a message, in each kind of terminal.
#include "app/cli/terminal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace glyfor::cli {
namespace {

TEST(Terminal, CharsetFromLocaleName) {
    const std::vector<std::pair<const char*, TerminalCharset>> cases = {
        {"UTF-8", TerminalCharset::kUtf8},           {"utf8", TerminalCharset::kUtf8},
        {"SHIFT_JIS", TerminalCharset::kShiftJis},   {"CP932", TerminalCharset::kShiftJis},
        {"WINDOWS-31J", TerminalCharset::kShiftJis}, {"ANSI_X3.4-1968", TerminalCharset::kOther},
        {"EUC-JP", TerminalCharset::kOther},         {"", TerminalCharset::kOther},
    };
    for (const auto& [name, charset] : cases) EXPECT_EQ(charset_from_name(name), charset) << name;
}

TEST(Terminal, TypedTextBecomesShiftJis) {
    struct Case {
        const char* typed;
        TerminalCharset charset;
        const char* bytes;  // nullptr: refused with the message
        const char* message;
    };
    const std::vector<Case> cases = {
        {"漢字 AB\n", TerminalCharset::kUtf8, "\x8a\xbf\x8e\x9a AB\n", nullptr},
        // Half-width katakana is one byte; the wave dash and full-width tilde as iconv CP932.
        {"ｱﾝ", TerminalCharset::kUtf8, "\xb1\xdd", nullptr},
        {"\xef\xbd\x9e", TerminalCharset::kUtf8, "\x81\x60", nullptr},
        {"髙", TerminalCharset::kUtf8, "\xfb\xfc", nullptr},
        {"A\xe6\xbc", TerminalCharset::kUtf8, nullptr, "malformed UTF-8 at byte 2"},
        {"\xc0\xb1", TerminalCharset::kUtf8, nullptr, "malformed UTF-8 at byte 1"},
        {"\xed\xa0\x80", TerminalCharset::kUtf8, nullptr, "malformed UTF-8 at byte 1"},
        {"x\x80", TerminalCharset::kUtf8, nullptr, "malformed UTF-8 at byte 2"},
        {"😀", TerminalCharset::kUtf8, nullptr, "U+1F600 😀 has no Shift-JIS (CP932) code"},
        {"€", TerminalCharset::kUtf8, nullptr, "U+20AC € has no Shift-JIS (CP932) code"},
        {"\x8a\xbf\xf0\x40", TerminalCharset::kShiftJis, "\x8a\xbf\xf0\x40", nullptr},
        {"plain", TerminalCharset::kOther, "plain", nullptr},
        {"\xe6\xbc\xa2", TerminalCharset::kOther, nullptr,
         "byte 0xe6 is not ASCII, and the locale's character set is neither UTF-8 nor "
         "Shift-JIS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const TerminalText text = shift_jis_from_terminal(c.typed, c.charset);
        ASSERT_EQ(text.ok, c.bytes != nullptr) << text.message;
        if (c.bytes != nullptr) {
            EXPECT_EQ(text.bytes, c.bytes);
        } else {
            EXPECT_EQ(text.message, c.message);
        }
    }
}

TEST(Terminal, CodesAreDescribedInTheTerminalsCharset) {
    struct Case {
        std::uint16_t code;
        TerminalCharset charset;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0x8abf, TerminalCharset::kUtf8, "0x8abf (U+6F22 漢)"},
        {0x8abf, TerminalCharset::kShiftJis, "0x8abf (U+6F22 \x8a\xbf)"},
        {0x8abf, TerminalCharset::kOther, "0x8abf (U+6F22)"},
        {0xb1, TerminalCharset::kUtf8, "0xb1 (U+FF71 ｱ)"},
        {0xb1, TerminalCharset::kShiftJis, "0xb1 (U+FF71 \xb1)"},
        {0x41, TerminalCharset::kOther, "0x41 (U+0041 A)"},
        // A control character is never sent to the terminal.
        {0x09, TerminalCharset::kUtf8, "0x09 (U+0009)"},
        {0x7f, TerminalCharset::kOther, "0x7f (U+007F)"},
        // No character at all.
        {0x80, TerminalCharset::kUtf8, "0x80"},
        {0x8820, TerminalCharset::kUtf8, "0x8820"},
        {0xa0, TerminalCharset::kShiftJis, "0xa0"},
    };
    for (const Case& c : cases) EXPECT_EQ(describe_code(c.code, c.charset), c.text) << c.code;
}

}  // namespace
}  // namespace glyfor::cli
