#include <windows.h>

#include "app/message_charset.h"

namespace glyfor {

// The console shows bytes in its output code page. Without a console (stderr redirected by a
// program that has none), the reader is most likely a program of the same system's ANSI page.
MessageCharset message_charset() {
    const UINT console = GetConsoleOutputCP();
    return message_charset_of_code_page(console != 0 ? console : GetACP());
}

MessageCharset argument_charset() {
    return message_charset_of_code_page(GetACP());
}

}  // namespace glyfor
