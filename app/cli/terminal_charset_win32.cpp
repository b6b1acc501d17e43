/*
 * ANSI code page 932 means Shift-JIS; every other page is kOther.
 */
#include <windows.h>

#include "app/cli/terminal.h"

namespace glyfor::cli {

TerminalCharset terminal_charset() {
    return GetACP() == 932 ? TerminalCharset::kShiftJis : TerminalCharset::kOther;
}

}  // namespace glyfor::cli
