#include "font/firmware_text.h"

#include <climits>
#include <string>

#include "charset/charset.h"
#include "charset/cp932.h"
#include "font/firmware_font.h"
#include "font/glyph_table.h"

extern "C" {
#include "firmware/font_ank.h"
#include "firmware/font_kanji.h"
#include "firmware/font_text.h"
}

// The arrays font/firmware_font.h declares for the firmware's reader.
extern "C" {
unsigned int glyfor_firmware_kanji_count;
unsigned short font_kanji_index[FONT_KANJI_PAGE * FONT_KANJI_UNIT];
char font_kanji1[FONT_KANJI_UNIT][FONT_KANJI_SIZE];
char font_kanji2[FONT_KANJI_UNIT][FONT_KANJI_SIZE];
char font_kanji3[FONT_KANJI_UNIT][FONT_KANJI_SIZE];
char font_kanji4[FONT_KANJI_UNIT][FONT_KANJI_SIZE];
char font_kanji5[FONT_KANJI_UNIT][FONT_KANJI_SIZE];
}

namespace glyfor {

namespace {

static_assert(FONT_KANJI_UNIT == kGlyphsPerPage && FONT_KANJI_SIZE == kGlyphSize);
static_assert(kCellCount <= FONT_KANJI_PAGE * FONT_KANJI_UNIT,
              "every cell of the code space must fit the reader's pages: add one to "
              "font/firmware_font.h and kPages below");

char (*const kPages[FONT_KANJI_PAGE])[FONT_KANJI_SIZE] = {font_kanji1, font_kanji2, font_kanji3,
                                                          font_kanji4, font_kanji5};

// The font's glyphs into the reader's arrays, in the order and byte layout a generated file
// gives them.
void load_firmware_font(const FontFile& font) {
    unsigned int n = 0;
    for (cell c = 0; c < kCellCount; ++c) {
        const auto i = static_cast<std::size_t>(c);
        if (font.set.flags[i] == 0) continue;
        font_kanji_index[n] = sjis_from_cell(c);
        char* bytes = kPages[n / FONT_KANJI_UNIT][n % FONT_KANJI_UNIT];
        for (std::size_t b = 0; b < kGlyphLineOrder.size(); ++b)
            bytes[b] = static_cast<char>(font.glyphs[i][kGlyphLineOrder[b]]);
        ++n;
    }
    glyfor_firmware_kanji_count = n;
}

// Whether the drawer reads the byte as the lead byte of a double-byte character.
bool leads_double_byte(unsigned char byte) {
    return is_any_lead_byte(byte);
}

// Where the drawer puts each character of a line: the x it returns for the text before it.
// The line is measured piece by piece, each from where the last one ended, which gives the
// same x as the whole line and keeps a long line of many blank cells linear.
struct LinePlace {
    const std::string& text;
    std::size_t from;  // the text measured so far ends here
    int x;             // and the drawer's x after it

    int x_at(std::size_t offset) {
        const std::string piece = text.substr(from, offset - from);
        x = font_text_draw(nullptr, 0, 0, x, 0, piece.c_str());
        from = offset;
        return x;
    }
};

}  // namespace

TextFrame draw_firmware_text(const FontFile& font, std::string_view text, int width, int height,
                             int x, int y) {
    load_firmware_font(font);
    // The firmware's string ends at the first NUL.
    const std::string string(text.substr(0, text.find('\0')));
    TextFrame frame;
    frame.width = width;
    frame.height = height;
    frame.bits.assign(static_cast<std::size_t>((width + 7) / 8) * static_cast<std::size_t>(height),
                      0);
    font_text_draw(frame.bits.data(), width, height, x, y, string.c_str());

    LinePlace place{string, 0, x};
    int line_y = y;
    for (std::size_t i = 0; i < string.size();) {
        const auto byte = static_cast<unsigned char>(string[i]);
        if (leads_double_byte(byte)) {
            // A lead byte before the end ends the string.
            if (i + 1 == string.size()) break;
            const auto code =
                static_cast<std::uint16_t>(byte << 8 | static_cast<unsigned char>(string[i + 1]));
            if (font_kanji_glyph(code) == nullptr) {
                frame.blank.push_back({code, i, place.x_at(i), line_y, FONT_KANJI_WIDTH});
            }
            i += 2;
            continue;
        }
        if (byte == '\n') {
            place.from = i + 1;
            place.x = x;
            // Held at INT_MAX as the drawer holds it.
            line_y = line_y > INT_MAX - FONT_TEXT_LINE ? INT_MAX : line_y + FONT_TEXT_LINE;
        } else if (byte != '\r' && font_ank_glyph(byte) == nullptr) {
            frame.blank.push_back({byte, i, place.x_at(i), line_y, FONT_ANK_WIDTH});
        }
        ++i;
    }
    return frame;
}

}  // namespace glyfor
