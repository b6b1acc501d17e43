#include "app/message_charset.h"

#include <gtest/gtest.h>

namespace glyfor {
namespace {

TEST(MessageCharset, OfCodesetAndCodePage) {
    const struct {
        const char* codeset;
        MessageCharset expected;
    } codesets[] = {
        {"UTF-8", MessageCharset::kUtf8},
        {"utf8", MessageCharset::kUtf8},
        {"WINDOWS-31J", MessageCharset::kShiftJis},  // glibc's CP932
        {"SHIFT_JIS", MessageCharset::kShiftJis},
        {"SJIS", MessageCharset::kShiftJis},
        {"CP932", MessageCharset::kShiftJis},
        {"ANSI_X3.4-1968", MessageCharset::kNone},  // the C locale
        {"EUC-JP", MessageCharset::kNone},
        {"SHIFT_JISX0213", MessageCharset::kNone},
        {"UTF-16", MessageCharset::kNone},
        {"", MessageCharset::kNone},
    };
    for (const auto& c : codesets) {
        EXPECT_EQ(message_charset_of_codeset(c.codeset), c.expected) << c.codeset;
    }
    EXPECT_EQ(message_charset_of_code_page(65001), MessageCharset::kUtf8);
    EXPECT_EQ(message_charset_of_code_page(932), MessageCharset::kShiftJis);
    EXPECT_EQ(message_charset_of_code_page(437), MessageCharset::kNone);
}

TEST(MessageCharset, DescribeCode) {
    const struct {
        SjisCode code;
        MessageCharset charset;
        const char* expected;
        Charset reading = Charset::kCp932;
    } cases[] = {
        // Three bytes of UTF-8, two (Greek alpha), and the IBM kanji that CP932 has in row 0xFB.
        {0x8abf, MessageCharset::kUtf8, "0x8abf (U+6F22 \xe6\xbc\xa2)"},
        {0x83bf, MessageCharset::kUtf8, "0x83bf (U+03B1 \xce\xb1)"},
        {0xfbfc, MessageCharset::kUtf8, "0xfbfc (U+9AD9 \xe9\xab\x99)"},
        // A Shift-JIS terminal gets the bytes as they are, trail byte 0x5C included.
        {0x8abf, MessageCharset::kShiftJis, "0x8abf (U+6F22 \x8a\xbf)"},
        {0x955c, MessageCharset::kShiftJis, "0x955c (U+8868 \x95\x5c)"},
        {0x8abf, MessageCharset::kNone, "0x8abf (U+6F22)"},
        // User-defined: a private-use code point, which no terminal shows as the LCD would.
        {0xf040, MessageCharset::kUtf8, "0xf040 (U+E000)"},
        {0xf040, MessageCharset::kShiftJis, "0xf040 (U+E000)"},
        // A JIS X 0213 cell that CP932 leaves empty.
        {0x8540, MessageCharset::kUtf8, "0x8540"},
        {0x8820, MessageCharset::kUtf8, "0x8820"},
        // Single bytes: half-width kana, ASCII shown even where nothing else is.
        {0xb1, MessageCharset::kUtf8, "0xb1 (U+FF71 \xef\xbd\xb1)"},
        {0xb1, MessageCharset::kShiftJis, "0xb1 (U+FF71 \xb1)"},
        {0x41, MessageCharset::kNone, "0x41 (U+0041 A)"},
        // A control character is never sent to the terminal.
        {0x09, MessageCharset::kUtf8, "0x09 (U+0009)"},
        {0x7f, MessageCharset::kNone, "0x7f (U+007F)"},
        // No character at all.
        {0x80, MessageCharset::kUtf8, "0x80"},
        {0xa0, MessageCharset::kShiftJis, "0xa0"},
        // Read as Shift_JIS-2004, a code names the character JIS X 0213 has there: 0xeee0 is
        // 郄, which CP932 lacks, not CP932's 髙; 0x86b3 is ⅰ, CP932's 0xfa40. The grid's
        // kanji keep their names.
        {0xeee0, MessageCharset::kUtf8, "0xeee0 (U+9AD9 \xe9\xab\x99)"},
        {0xeee0, MessageCharset::kUtf8, "0xeee0", Charset::kShiftJis2004},
        {0x86b3, MessageCharset::kUtf8, "0x86b3", Charset::kCp932},
        {0x86b3, MessageCharset::kUtf8, "0x86b3 (U+2170 \xe2\x85\xb0)", Charset::kShiftJis2004},
        {0x86b3, MessageCharset::kShiftJis, "0x86b3 (U+2170 \xfa\x40)", Charset::kShiftJis2004},
        {0x8abf, MessageCharset::kShiftJis, "0x8abf (U+6F22 \x8a\xbf)", Charset::kShiftJis2004},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe_code(c.code, c.charset, c.reading), c.expected)
            << std::hex << c.code << " " << static_cast<int>(c.charset);
    }
}

}  // namespace
}  // namespace glyfor
