// Text that the user types as an argument of glyfor-cli, in the terminal's character set.
#pragma once

#include <string>
#include <string_view>

#include "app/message_charset.h"

namespace glyfor::cli {

struct TerminalText {
    bool ok = false;
    std::string bytes;    // Shift-JIS
    std::string message;  // what is wrong when not ok
};

// An argument as Shift-JIS bytes: UTF-8 is converted character by character as CP932 has
// them; Shift-JIS is taken as it is; otherwise only ASCII is.
TerminalText shift_jis_from_terminal(std::string_view text, MessageCharset charset);

}  // namespace glyfor::cli
