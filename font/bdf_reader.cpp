/*
 * Parses BDF font text into a BdfFont of named glyphs. read_bdf requires STARTFONT on the first
 * line, then walks the lines through Lines, keeping CHARSET_REGISTRY and passing each STARTCHAR to
 * read_char. read_char reads ENCODING and BBX up to BITMAP. It then reads exactly the BBX height
 * of rows through read_row into the glyph, while Ink tracks the extent of the set bits so that a
 * glyph outside the grid is rejected. Every failure is a BdfError with a line number and a
 * message, and an empty message means success. cell_of_jis_code maps a JIS code to its cell in the
 * grid.
 */
#include "font/bdf_reader.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace glyfor {
namespace {

// The four numbers of a BBX line, in their order there: width, height, and the offsets of the
// box's lower left corner.
struct Box {
    int width = 0;
    int height = 0;
    int x_offset = 0;
    int y_offset = 0;
};

// Splits off the next blank-separated word of the line.
std::string_view next_word(std::string_view& line) {
    // On a blank line the view is emptied. Otherwise it keeps what follows the word, so "  BBX 14
    // 14" gives "BBX" and leaves " 14 14".
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    std::size_t end = line.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view word = line.substr(start, end - start);
    line.remove_prefix(end);
    return word;
}

bool parse_int(std::string_view word, int& value) {
    if (word.empty()) return false;
    // The whole word must be a decimal int. A trailing character, a leading plus sign or a value
    // that overflows int all fail.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc{} && end == word.data() + word.size();
}

// A box bigger than this is no glyph of a 14-dot font and would only cost time.
constexpr int kMaxBoxSide = 1024;
constexpr int kMaxBoxOffset = 1 << 16;

// The words are taken in order by the short-circuit chain, and a fifth word makes the line fail.
bool parse_box(std::string_view rest, Box& box) {
    return parse_int(next_word(rest), box.width) && parse_int(next_word(rest), box.height) &&
           parse_int(next_word(rest), box.x_offset) && parse_int(next_word(rest), box.y_offset) &&
           next_word(rest).empty() && box.width >= 0 && box.height >= 0 &&
           box.width <= kMaxBoxSide && box.height <= kMaxBoxSide &&
           std::abs(box.x_offset) <= kMaxBoxOffset && std::abs(box.y_offset) <= kMaxBoxOffset;
}

int hex_value(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    return -1;
}

// Hands out the lines of the text one by one, CR LF read as LF, counting them for messages.
class Lines {
  public:
    explicit Lines(std::string_view text) : text_(text) {}

    bool next(std::string_view& line) {
        // A final line without a newline is still returned. A text that ends in a newline gives no
        // empty line after it, because pos_ then equals the size.
        if (pos_ >= text_.size()) return false;
        std::size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(pos_, end - pos_);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos_ = end + 1;
        ++number_;
        return true;
    }
    int number() const { return number_; }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int number_ = 0;
};

// Built by appends, which GCC 12's -Wrestrict does not misread for MinGW.
std::string quoted(std::string_view name) {
    std::string text = "\"";
    text.append(name);
    text += '"';
    return text;
}

// The extent of a glyph's ink in glyph coordinates, which may lie outside the glyph.
struct Ink {
    int left = 0;
    int right = -1;
    int top = 0;
    int bottom = -1;
    bool outside = false;

    void add(int x, int y, int columns) {
        // right < left marks an empty extent, so the first pixel sets all four bounds.
        if (right < left) {
            left = right = x;
            top = bottom = y;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        // The flag never clears, so a single pixel beyond the columns or rows 0..kBdfLastInkRow
        // rejects the glyph.
        if (x < 0 || x >= columns || y < 0 || y > kBdfLastInkRow) outside = true;
    }
};

void set_pixel(Glyph& glyph, int x, int y) {
    // Each column takes two bytes: byte 2x holds rows 0..7 and byte 2x+1 holds rows 8..15. Pixel
    // (3, 10) sets bit 2 of byte 7.
    glyph[static_cast<std::size_t>(2 * x + y / 8)] |= static_cast<std::uint8_t>(1u << (y % 8));
}

// Reads one bitmap row of the box into the glyph at pixel row y (glyph coordinates).
BdfError read_row(std::string_view line, int number, const Box& box, int y, int columns,
                  Glyph& glyph, Ink& ink) {
    std::string_view rest = line;
    const std::string_view row = next_word(rest);
    // Each row is padded to whole bytes, two digits each: a width of 14 needs (14+7)/8*2 = 4
    // digits.
    const std::size_t digits = static_cast<std::size_t>((box.width + 7) / 8 * 2);
    // Every character is checked before the length, so a bad digit is reported ahead of a short
    // row.
    for (const char digit : row)
        if (hex_value(digit) < 0) return {number, "bad hex in bitmap row " + quoted(row)};
    // Only a shorter row or a second word fails. Digits beyond the width are accepted and never
    // read.
    if (row.size() < digits || !next_word(rest).empty())
        return {number, "bitmap row " + quoted(row) + " is not " + std::to_string(digits) +
                            " hex digits for a BBX " + std::to_string(box.width) + " wide"};
    for (int bit = 0; bit < box.width; ++bit) {
        const int nibble = hex_value(row[static_cast<std::size_t>(bit / 4)]);
        // The high bit of each nibble is the leftmost of its four pixels.
        if ((nibble & (8 >> (bit % 4))) == 0) continue;
        const int x = box.x_offset + bit;
        ink.add(x, y, columns);
        // After the first outside pixel nothing more is drawn, but the extent still grows so that
        // too_big can state the full size.
        if (!ink.outside) set_pixel(glyph, x, y);
    }
    return {};
}

std::string too_big(const BdfChar& c, const Ink& ink, int columns) {
    return "glyph " + quoted(c.name) + " is too big: its ink is " +
           std::to_string(ink.right - ink.left + 1) + " x " +
           std::to_string(ink.bottom - ink.top + 1) + " dots at columns " +
           std::to_string(ink.left) + ".." + std::to_string(ink.right) + ", rows " +
           std::to_string(ink.top) + ".." + std::to_string(ink.bottom) + "; a glyph holds " +
           std::to_string(columns) + " columns and rows 0.." + std::to_string(kBdfLastInkRow) +
           " (" + std::to_string(kBdfBaselineRow) + " above the baseline to " +
           std::to_string(kBdfLastInkRow - kBdfBaselineRow) + " below)";
}

BdfError no_endchar(const Lines& lines, const BdfChar& c) {
    // The error points at the line that interrupted the glyph and names the line where the glyph
    // began.
    return {lines.number(),
            "glyph " + quoted(c.name) + " of line " + std::to_string(c.line) + " has no ENDCHAR"};
}

// Reads from STARTCHAR (already read) to its ENDCHAR.
BdfError read_char(Lines& lines, int columns, BdfChar& c) {
    Box box;
    bool have_box = false;
    bool have_encoding = false;
    bool at_bitmap = false;
    std::string_view line;
    // Keywords other than the ones tested are skipped. ENCODING and BBX may come in either order,
    // and a repeated one replaces the earlier value.
    while (!at_bitmap && lines.next(line)) {
        std::string_view rest = line;
        const std::string_view keyword = next_word(rest);
        if (keyword == "ENCODING") {
            if (!parse_int(next_word(rest), c.encoding))
                return {lines.number(), "ENCODING is not a number"};
            c.encoding_line = lines.number();
            have_encoding = true;
        } else if (keyword == "BBX") {
            if (!parse_box(rest, box))
                return {lines.number(), "BBX is not width, height, x and y offset"};
            have_box = true;
        } else if (keyword == "STARTCHAR" || keyword == "ENDFONT") {
            return no_endchar(lines, c);
        } else if (keyword == "ENDCHAR") {
            return {lines.number(), "glyph " + quoted(c.name) + " has no BITMAP"};
        } else if (keyword == "BITMAP") {
            if (!have_encoding)
                return {lines.number(), "glyph " + quoted(c.name) + " has no ENCODING"};
            if (!have_box) return {lines.number(), "glyph " + quoted(c.name) + " has no BBX"};
            at_bitmap = true;
        }
    }
    if (!at_bitmap) return {lines.number(), "the file ends inside glyph " + quoted(c.name)};

    // Bitmap row i is BDF y (y_offset + height - 1 - i).
    const int top = kBdfBaselineRow - (box.y_offset + box.height - 1);
    Ink ink;
    for (int i = 0; i < box.height; ++i) {
        if (!lines.next(line))
            return {lines.number(), "the file ends inside the bitmap of glyph " + quoted(c.name)};
        std::string_view rest = line;
        const std::string_view keyword = next_word(rest);
        // A keyword where a row should be is caught before read_row, so the message names the
        // broken structure and not bad hex.
        if (keyword == "STARTCHAR" || keyword == "ENDFONT") return no_endchar(lines, c);
        if (keyword == "ENDCHAR")
            return {lines.number(), "glyph " + quoted(c.name) + " has " + std::to_string(i) +
                                        " bitmap rows, its BBX " + std::to_string(box.height)};
        BdfError error = read_row(line, lines.number(), box, top + i, columns, c.glyph, ink);
        if (!error.message.empty()) return error;
    }
    // After exactly the BBX height of rows, the next line must be ENDCHAR.
    if (!lines.next(line))
        return {lines.number(), "the file ends inside the bitmap of glyph " + quoted(c.name)};
    std::string_view rest = line;
    const std::string_view keyword = next_word(rest);
    if (keyword == "STARTCHAR" || keyword == "ENDFONT") return no_endchar(lines, c);
    if (keyword != "ENDCHAR")
        return {lines.number(), "glyph " + quoted(c.name) + " has more bitmap rows than the " +
                                    std::to_string(box.height) + " of its BBX"};
    // This is reported at the STARTCHAR line, once the whole bitmap has been read and the extent
    // is complete.
    if (ink.outside) return {c.line, too_big(c, ink, columns)};
    return {};
}

std::string unquoted(std::string_view value) {
    // Only one pair of quotes that encloses the whole value is removed.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

}  // namespace

// Row and column both count from 0x21, so 0x3021 is row 15, column 0. Any code outside the grid,
// or outside 0..0xFFFF, gives -1.
int cell_of_jis_code(int code) {
    constexpr int kJisOffset = 0x21;
    const int row = (code >> 8) - kJisOffset;
    const int col = (code & 0xFF) - kJisOffset;
    if (code < 0 || code > 0xFFFF || row < 0 || row >= kGridRows || col < 0 || col >= kGridCols)
        return -1;
    return row * kGridCols + col;
}

BdfError read_bdf(std::string_view text, int columns, BdfFont& font) {
    // The font is cleared first. On an error it keeps the glyphs read before the error.
    font = BdfFont{};
    Lines lines(text);
    std::string_view line;
    // The first line must start with "STARTFONT" followed by a space. A bare "STARTFONT" fails.
    if (!lines.next(line) || line.substr(0, 10) != "STARTFONT ")
        return {1, "not a BDF font: the first line is not STARTFONT"};
    while (lines.next(line)) {
        std::string_view rest = line;
        const std::string_view keyword = next_word(rest);
        if (keyword == "ENDFONT") return {};
        if (keyword == "CHARSET_REGISTRY") {
            const std::size_t start = rest.find_first_not_of(" \t");
            font.charset_registry =
                unquoted(start == std::string_view::npos ? std::string_view{} : rest.substr(start));
        } else if (keyword == "STARTCHAR") {
            BdfChar c;
            const std::size_t start = rest.find_first_not_of(" \t");
            // The name is the rest of the line after the blanks, inner blanks included.
            if (start != std::string_view::npos) c.name = rest.substr(start);
            c.line = lines.number();
            BdfError error = read_char(lines, columns, c);
            if (!error.message.empty()) return error;
            font.chars.push_back(std::move(c));
        } else if (keyword == "ENDCHAR" || keyword == "BITMAP") {
            return {lines.number(), std::string(keyword) + " outside a glyph"};
        }
    }
    return {lines.number(), "the file ends before ENDFONT: it is cut short"};
}

}  // namespace glyfor
