// How a message names a character: by its Shift-JIS code and its Unicode code point, which
// every terminal can show, and by the character itself in the terminal's own character set.
// A UTF-8 terminal would show the Shift-JIS bytes as mojibake, and any other terminal
// something worse, so the character is converted or left out.
#pragma once

#include <string>
#include <string_view>

#include "charset/charset.h"
#include "font/glyph_table.h"

namespace glyfor {

enum class MessageCharset : unsigned char {
    kUtf8,
    kShiftJis,  // Shift-JIS or CP932: the character's own bytes
    kNone,      // any other: the code point alone
};

// The character set of a locale's codeset name (nl_langinfo(CODESET)), e.g. "UTF-8",
// "WINDOWS-31J", "ANSI_X3.4-1968".
MessageCharset message_charset_of_codeset(std::string_view codeset);
// The character set of a Windows code page.
MessageCharset message_charset_of_code_page(unsigned code_page);

// The character set of the terminal that reads stderr: the locale's on POSIX (after
// setlocale(LC_CTYPE, "")), the console's code page on Windows.
MessageCharset message_charset();
// The character set of the command line's arguments: the locale's on POSIX, the ANSI code
// page on Windows, where the console's may differ.
MessageCharset argument_charset();

// "0x8abf (U+6F22 漢)": the code, the code point of its character under the reading of the
// codes and the character in `charset`; the code alone where no character is known for it. A
// private-use character stands for a glyph that no font here has, so it is shown by its code
// point only.
std::string describe_code(SjisCode code, MessageCharset charset, Charset reading = Charset::kCp932);

// "U+00E9 (é)": a code point with its character in `charset`, for a character that has no
// Shift-JIS code; the code point alone where the terminal cannot show it.
std::string describe_code_point(char32_t c, MessageCharset charset);

}  // namespace glyfor
