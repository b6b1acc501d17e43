/*
 * Turns a BDF font of the user's own glyphs into UserGlyphs sorted by Shift-JIS code, and lets
 * those glyphs take precedence over the built-in ones. read_user_glyphs parses with read_bdf and
 * maps each ENCODING to a Shift-JIS code, reading it as JIS row/cell when the charset registry
 * names JIS X 0208 or 0213. It then sorts the glyphs and refuses any code that appears twice.
 * find_user_glyph's binary search relies on that order, and glyph_of, put_user_glyphs and
 * code_space lay the user glyphs over the built-in lookup, a FontFile and a code space.
 */
#include "font/user_glyphs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "font/font_reader.h"

namespace glyfor {
namespace {

// `prefix` must be uppercase, since only `text` is uppercased, so "jisx0208.1990" matches
// "JISX0208".
bool starts_with_nocase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool is_jis_registry(std::string_view registry) {
    return starts_with_nocase(registry, "JISX0208") || starts_with_nocase(registry, "JISX0213");
}

// For example, hex(0x81, 4) gives "0x0081".
std::string hex(int value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, static_cast<unsigned>(value));
    return text;
}

// Negative encodings are shown without the hex form.
std::string encoding_text(int encoding) {
    return "ENCODING " + std::to_string(encoding) +
           (encoding >= 0 ? " (" + hex(encoding, 4) + ")" : std::string());
}

// The Shift-JIS code of a glyph, or -1 with the error set.
int code_of(const BdfChar& c, bool jis, BdfError& error) {
    if (jis) {
        const int c_of_code = cell_of_jis_code(c.encoding);
        if (c_of_code >= 0) return sjis_from_cell(c_of_code);
        error = {c.encoding_line, encoding_text(c.encoding) +
                                      " is not a JIS row/cell code 0x2121..0x7E7E, as the "
                                      "font's CHARSET_REGISTRY asks"};
        return -1;
    }
    // The sign test comes before the cast, so a negative encoding cannot wrap into a double-byte
    // code.
    if (c.encoding >= 0 && is_double_byte_code(static_cast<std::uint32_t>(c.encoding)))
        return c.encoding;
    error = {c.encoding_line,
             encoding_text(c.encoding) +
                 " is not a double-byte Shift-JIS code (lead byte 0x81..0x9F or 0xE0..0xFC, "
                 "trail byte 0x40..0x7E or 0x80..0xFC)"};
    return -1;
}

}  // namespace

BdfError read_user_glyphs(std::string_view text, UserGlyphs& out) {
    out.glyphs.clear();
    BdfFont font;
    BdfError error = read_bdf(text, kGlyphColumns, font);
    // An empty message means read_bdf succeeded.
    if (!error.message.empty()) return error;
    const bool jis = is_jis_registry(font.charset_registry);
    // The ENCODING line of each glyph, in the order of `out`, for the duplicate's message.
    struct Entry {
        UserGlyph glyph;
        int line;
    };
    std::vector<Entry> entries;
    entries.reserve(font.chars.size());
    // The first glyph whose code fails stops the reading, with code_of's error.
    for (const BdfChar& c : font.chars) {
        const int code = code_of(c, jis, error);
        if (code < 0) return error;
        entries.push_back({{static_cast<SjisCode>(code), c.glyph}, c.encoding_line});
    }
    // The stable sort keeps file order within one code, so among glyphs of a code the earlier
    // comes first.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.glyph.code < b.glyph.code; });
    // Of two glyphs of one code, the later in the file is the fault.
    const Entry* twice = nullptr;
    for (std::size_t i = 1; i < entries.size(); ++i)
        if (entries[i].glyph.code == entries[i - 1].glyph.code &&
            (twice == nullptr || entries[i].line < twice->line))
            twice = &entries[i];
    if (twice != nullptr) {
        // The first entry of that code is its earliest glyph, which the message names.
        const auto first = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) {
            return e.glyph.code == twice->glyph.code;
        });
        return {twice->line, "a second glyph for " + hex(twice->glyph.code, 4) +
                                 ", which has one at line " + std::to_string(first->line)};
    }
    // `out` is filled only when nothing failed, so on any error it stays empty after the clear
    // above.
    out.glyphs.reserve(entries.size());
    for (const Entry& e : entries) out.glyphs.push_back(e.glyph);
    return {};
}

std::string bdf_error_text(std::string_view file, const BdfError& error) {
    return std::string(file) + ":" + std::to_string(error.line) + ": error: " + error.message;
}

// The binary search needs out.glyphs sorted by code, as read_user_glyphs leaves them.
const Glyph* find_user_glyph(const UserGlyphs& user, SjisCode code) {
    const auto it = std::lower_bound(
        user.glyphs.begin(), user.glyphs.end(), code,
        [](const UserGlyph& glyph, SjisCode wanted) { return glyph.code < wanted; });
    return it != user.glyphs.end() && it->code == code ? &it->glyph : nullptr;
}

const Glyph* glyph_of(cell c, Charset charset, const UserGlyphs& user) {
    // Cells outside 0..kCellCount are not converted and fall through to the built-in lookup.
    if (c >= 0 && c < kCellCount) {
        if (const Glyph* own = find_user_glyph(user, sjis_from_cell(c))) return own;
    }
    return glyph_of(c, charset);
}

void put_user_glyphs(const UserGlyphs& user, FontFile& font) {
    for (const UserGlyph& g : user.glyphs) {
        const auto c = static_cast<std::size_t>(cell_from_sjis(g.code >> 8, g.code & 0xFF));
        font.set.flags[c] = 1;
        font.glyphs[c] = g.glyph;
    }
}

// Starts from a copy of the built-in space and adds every user code to it.
CodeSpace code_space(Charset charset, const UserGlyphs& user) {
    CodeSpace space = code_space(charset);
    for (const UserGlyph& g : user.glyphs)
        space.cells.flags[static_cast<std::size_t>(cell_from_sjis(g.code >> 8, g.code & 0xFF))] = 1;
    return space;
}

}  // namespace glyfor
