// Text between glyfor-cli and the terminal it runs in: what the user types as an argument, and
// the characters its messages show, in the terminal's character set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace glyfor::cli {

enum class TerminalCharset {
    kUtf8,
    kShiftJis,  // CP932 or another Shift-JIS; its bytes are the characters' codes
    kOther,     // ASCII or a set the program does not convert: no character beyond ASCII
};

// The locale's character set (LC_CTYPE from the environment) on POSIX systems; on Windows the
// ANSI code page, in which the arguments arrive.
TerminalCharset terminal_charset();
TerminalCharset charset_from_name(std::string_view codeset);

// "0x8abf (U+6F22 漢)" for a double-byte code, "0xb1 (U+FF71 ｱ)" for a byte: the code, its
// character in CP932 and that character in the terminal's set. Left out where the set cannot
// show it; "0x8820" alone for a code CP932 has no character for.
std::string describe_code(std::uint16_t code, TerminalCharset charset);

struct TerminalText {
    bool ok = false;
    std::string bytes;    // Shift-JIS
    std::string message;  // what is wrong when not ok
};

// An argument as Shift-JIS bytes: UTF-8 is converted character by character as CP932 has
// them; Shift-JIS is taken as it is; otherwise only ASCII is.
TerminalText shift_jis_from_terminal(std::string_view text, TerminalCharset charset);

}  // namespace glyfor::cli
