/*
 * Takes the terminal's character set, and the arguments', from the locale's codeset name.
 */
#include <langinfo.h>

#include "app/message_charset.h"

namespace glyfor {

MessageCharset message_charset() {
    return message_charset_of_codeset(nl_langinfo(CODESET));
}

MessageCharset argument_charset() {
    return message_charset();
}

}  // namespace glyfor
