#include "app/message_charset.h"

#include <cstdio>

#include "charset/cp932.h"
#include "charset/utf8.h"

namespace glyfor {

namespace {

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

// A control character is named, never sent to the terminal.
bool is_control(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

}  // namespace

MessageCharset message_charset_of_codeset(std::string_view codeset) {
    for (const char* name : {"UTF-8", "UTF8"}) {
        if (same_name(codeset, name)) return MessageCharset::kUtf8;
    }
    // glibc calls CP932 WINDOWS-31J; the others are what other systems and aliases call it.
    for (const char* name :
         {"SHIFT_JIS", "SHIFT-JIS", "SJIS", "CP932", "WINDOWS-31J", "MS_KANJI", "PCK"}) {
        if (same_name(codeset, name)) return MessageCharset::kShiftJis;
    }
    return MessageCharset::kNone;
}

MessageCharset message_charset_of_code_page(unsigned code_page) {
    if (code_page == 65001) return MessageCharset::kUtf8;
    if (code_page == 932) return MessageCharset::kShiftJis;
    return MessageCharset::kNone;
}

std::string describe_code(SjisCode code, MessageCharset charset, Charset reading) {
    char text[32];
    const char32_t c = unicode_of(code, reading);
    if (c == 0) {
        std::snprintf(text, sizeof text, code > 0xFF ? "0x%04x" : "0x%02x",
                      static_cast<unsigned>(code));
        return text;
    }
    std::snprintf(text, sizeof text, code > 0xFF ? "0x%04x (U+%04X" : "0x%02x (U+%04X",
                  static_cast<unsigned>(code), static_cast<unsigned>(c));
    std::string described = text;
    const bool control = is_control(c);
    const bool private_use = c >= 0xE000 && c <= 0xF8FF;
    if (control || private_use) return described + ')';
    if (charset == MessageCharset::kUtf8) {
        described += ' ';
        append_utf8(described, c);
    } else if (charset == MessageCharset::kShiftJis) {
        // The terminal reads CP932: a code read as Shift_JIS-2004 is shown by CP932's bytes
        // of its character, which unicode_of knows only where CP932 has it.
        const std::int32_t bytes = reading == Charset::kCp932 ? code : cp932_from_unicode(c);
        if (bytes >= 0) {
            described += ' ';
            if (bytes > 0xFF) described += static_cast<char>(bytes >> 8);
            described += static_cast<char>(bytes & 0xFF);
        }
    } else if (c < 0x80) {
        described += ' ';
        described += static_cast<char>(c);
    }
    return described + ')';
}

std::string describe_code_point(char32_t c, MessageCharset charset) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    std::string described = text;
    // Only a UTF-8 terminal can show a character that CP932 lacks.
    if (charset != MessageCharset::kUtf8 || is_control(c)) return described;
    described += " (";
    append_utf8(described, c);
    return described + ')';
}

}  // namespace glyfor
