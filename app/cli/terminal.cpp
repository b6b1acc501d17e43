#include "app/cli/terminal.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "charset/cp932.h"

namespace glyfor::cli {

namespace {

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next character of UTF-8 text at `i`, which moves past it; -1 for a malformed sequence
// (a stray or missing continuation byte, an overlong form, a surrogate, past U+10FFFF).
long next_utf8(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    int length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 1, c = lead & 0x1Fu, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 2, c = lead & 0x0Fu, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 3, c = lead & 0x07u, least = 0x10000;
    } else {
        return -1;
    }
    for (int k = 0; k < length; ++k) {
        if (i == text.size()) return -1;
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80) return -1;
        c = c << 6 | (byte & 0x3Fu);
        ++i;
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
    return static_cast<long>(c);
}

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
        const long c = next_utf8(text, i);
        if (c < 0) {
            result.message = "malformed UTF-8 at byte " + std::to_string(start + 1);
            return result;
        }
        const std::int32_t code = cp932_from_unicode(static_cast<char32_t>(c));
        if (code < 0) {
            std::string character;
            append_utf8(character, static_cast<char32_t>(c));
            result.message = hex("U+%04X", static_cast<unsigned>(c)) + " " + character +
                             " has no Shift-JIS (CP932) code";
            return result;
        }
        if (code > 0xFF) result.bytes += static_cast<char>(code >> 8);
        result.bytes += static_cast<char>(code & 0xFF);
    }
    result.ok = true;
    return result;
}

}  // namespace glyfor::cli
