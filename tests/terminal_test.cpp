// Typed arguments into Shift-JIS, in each kind of terminal.
#include "app/cli/terminal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace glyfor::cli {
namespace {

// Runs each typed string through shift_jis_from_terminal with the terminal's charset, then checks
// either the converted bytes or, for a refused input, the exact message. Refused UTF-8 messages
// count bytes from 1 and name the byte where the bad sequence starts, so the cut sequence after
// "A" is reported at byte 2.
TEST(Terminal, TypedTextBecomesShiftJis) {
    struct Case {
        const char* typed;
        MessageCharset charset;
        const char* bytes;  // nullptr: refused with the message
        const char* message;
    };
    // kShiftJis input passes through byte for byte. kNone accepts plain ASCII and refuses at the
    // first byte at or above 0x80.
    const std::vector<Case> cases = {
        {"漢字 AB\n", MessageCharset::kUtf8, "\x8a\xbf\x8e\x9a AB\n", nullptr},
        // Half-width katakana is one byte; the wave dash and full-width tilde as iconv CP932.
        {"ｱﾝ", MessageCharset::kUtf8, "\xb1\xdd", nullptr},
        {"\xef\xbd\x9e", MessageCharset::kUtf8, "\x81\x60", nullptr},
        {"髙", MessageCharset::kUtf8, "\xfb\xfc", nullptr},
        {"A\xe6\xbc", MessageCharset::kUtf8, nullptr, "malformed UTF-8 at byte 2"},
        {"\xc0\xb1", MessageCharset::kUtf8, nullptr, "malformed UTF-8 at byte 1"},
        {"\xed\xa0\x80", MessageCharset::kUtf8, nullptr, "malformed UTF-8 at byte 1"},
        {"x\x80", MessageCharset::kUtf8, nullptr, "malformed UTF-8 at byte 2"},
        {"😀", MessageCharset::kUtf8, nullptr, "U+1F600 😀 has no Shift-JIS (CP932) code"},
        {"€", MessageCharset::kUtf8, nullptr, "U+20AC € has no Shift-JIS (CP932) code"},
        {"\x8a\xbf\xf0\x40", MessageCharset::kShiftJis, "\x8a\xbf\xf0\x40", nullptr},
        {"plain", MessageCharset::kNone, "plain", nullptr},
        {"\xe6\xbc\xa2", MessageCharset::kNone, nullptr,
         "byte 0xe6 is not ASCII, and the locale's character set is neither UTF-8 nor "
         "Shift-JIS"},
    };
    for (const Case& c : cases) {
        // Each failure is tagged with its typed input, so the failing row of the table can be
        // found.
        SCOPED_TRACE(c.typed);
        const TerminalText text = shift_jis_from_terminal(c.typed, c.charset);
        // ASSERT stops the row when ok disagrees, because comparing bytes or message would then
        // mean nothing. The message is streamed so that a refusal nobody expected shows its
        // reason.
        ASSERT_EQ(text.ok, c.bytes != nullptr) << text.message;
        if (c.bytes != nullptr) {
            EXPECT_EQ(text.bytes, c.bytes);
        } else {
            EXPECT_EQ(text.message, c.message);
        }
    }
}

}  // namespace
}  // namespace glyfor::cli
