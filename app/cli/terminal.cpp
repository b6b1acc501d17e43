/*
 * Turns a command-line argument into Shift-JIS bytes according to the terminal's message charset.
 * Shift-JIS passes through unchanged, and an unknown charset accepts only ASCII. UTF-8 is decoded
 * one character at a time and mapped to CP932. The first bad byte or unmappable character stops
 * the work and returns ok false with a message.
 */
#include "app/cli/terminal.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "charset/cp932.h"
#include "charset/utf8.h"

namespace glyfor::cli {

namespace {

// Formats one number into a 16-byte buffer; "0x%02x" and "U+%04X" fit it for every value passed
// here.
std::string hex(const char* format, unsigned value) {
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), format, value);
    return text.data();
}

}  // namespace

TerminalText shift_jis_from_terminal(std::string_view text, MessageCharset charset) {
    TerminalText result;
    if (charset == MessageCharset::kShiftJis) {
        result.ok = true;
        result.bytes = text;
        return result;
    }
    if (charset == MessageCharset::kNone) {
        const auto beyond = std::find_if(
            text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        if (beyond != text.end()) {
            result.message = "byte " + hex("0x%02x", static_cast<unsigned char>(*beyond)) +
                             " is not ASCII, and the locale's character set is neither UTF-8 "
                             "nor Shift-JIS";
            return result;
        }
        result.ok = true;
        result.bytes = text;
        return result;
    }
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        const Utf8Unit unit = decode_utf8_unit(bytes + i, bytes + text.size(), true);
        i += unit.length;
        if (unit.fault != Utf8Fault::kNone) {
            // start + 1 makes the reported position one-based, counted from the first byte of the
            // argument.
            result.message = "malformed UTF-8 at byte " + std::to_string(start + 1);
            return result;
        }
        const char32_t c = unit.character;
        const std::int32_t code = cp932_from_unicode(c);
        // A negative result means CP932 has no code for the character.
        if (code < 0) {
            std::string character;
            append_utf8(character, c);
            result.message = hex("U+%04X", static_cast<unsigned>(c)) + " " + character +
                             " has no Shift-JIS (CP932) code";
            return result;
        }
        // A two-byte code is written lead byte first, so 0x889F becomes 0x88 then 0x9F; a code up
        // to 0xFF takes one byte.
        if (code > 0xFF) result.bytes += static_cast<char>(code >> 8);
        result.bytes += static_cast<char>(code & 0xFF);
    }
    result.ok = true;
    return result;
}

}  // namespace glyfor::cli
