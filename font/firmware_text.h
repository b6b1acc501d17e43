// Text drawn by the firmware's own code: the drawer (firmware/font_text.c), the half-width
// font and the Kanji reader are compiled into this program, and the Kanji reader is given the
// glyphs of a font file the tool read. A picture of the result shows exactly what the firmware
// draws with that file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "font/font_reader.h"

namespace glyfor {

// A character the firmware draws as a blank cell because its font has no glyph for it: a
// double-byte code FONT lacks, or a byte the half-width font has no glyph for.
struct BlankCell {
    std::uint16_t code;  // the byte, or lead << 8 | trail
    std::size_t offset;  // of its first byte in the text
    int x;               // the cell's top left corner in the frame; it may lie outside
    int y;
    int width;  // 7 or 14; FONT_TEXT_LINE rows high
};

struct TextFrame {
    int width = 0;
    int height = 0;
    // As the firmware lays out a frame: rows top to bottom, (width + 7) / 8 bytes a row, the
    // leftmost pixel in the high bit, 1 for ink.
    std::vector<std::uint8_t> bits;
    std::vector<BlankCell> blank;
};

// Whether the frame has ink at (x, y), which must lie in it.
inline bool frame_pixel(const TextFrame& frame, int x, int y) {
    const auto stride = static_cast<std::size_t>((frame.width + 7) / 8);
    const std::uint8_t byte =
        frame.bits[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x / 8)];
    return (byte >> (7 - x % 8) & 1) != 0;
}

// The text, Shift-JIS bytes up to the first NUL as the firmware reads a string, drawn with its
// first cell at (x, y) into a blank width x height frame (both > 0). The firmware's reader
// reads its font from global arrays, as on the device, so this loads them: calls must not run
// at the same time.
TextFrame draw_firmware_text(const FontFile& font, std::string_view text, int width, int height,
                             int x, int y);

}  // namespace glyfor
