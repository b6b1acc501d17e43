/*
 * Adopts the environment's LC_CTYPE locale and classifies its codeset name.
 */
#include <langinfo.h>

#include <clocale>

#include "app/cli/terminal.h"

namespace glyfor::cli {

TerminalCharset terminal_charset() {
    std::setlocale(LC_CTYPE, "");
    return charset_from_name(nl_langinfo(CODESET));
}

}  // namespace glyfor::cli
