// Draws the glyphs of a read font file as a PNG picture, to see what a firmware will show.
#pragma once

#include <cstdint>

#include "font/firmware_text.h"
#include "font/font_reader.h"
#include "font/sink.h"
#include "font/user_glyphs.h"

namespace glyfor {

inline constexpr int kPreviewColumns = 16;
inline constexpr int kMinPreviewScale = 1;
inline constexpr int kMaxPreviewScale = 8;
inline constexpr int kDefaultPreviewScale = 3;

// Where things lie in the picture, in image pixels. Cell n of the font (in JIS order) has its
// top left corner at (n % kPreviewColumns * cell_width, n / kPreviewColumns * cell_height),
// on its one-pixel border, which it shares with its neighbours.
struct PreviewLayout {
    int width = 0;
    int height = 0;
    int cell_width = 0;
    int cell_height = 0;
    // Within a cell: the Shift-JIS code, drawn at scale 1 from the built-in font.
    int label_x = 0;
    int label_y = 0;
    int label_width = 0;
    int label_height = 0;
    // Within a cell: the 14 x 16 glyph box at the scale.
    int glyph_x = 0;
    int glyph_y = 0;
};

// The layout for `glyph_count` glyphs; the scale must be in range.
PreviewLayout preview_layout(int glyph_count, int scale);

enum class PreviewStatus {
    kOk,
    kScaleOutOfRange,  // not kMinPreviewScale..kMaxPreviewScale
    kWriteFailed,      // the sink refused bytes, or the PNG encoder found no memory
    kOutOfMemory,      // no memory for the image; errno is ENOMEM
};

// The whole PNG file into the sink. The one image buffer is allocated for the call. A glyph of
// the font that is the user's glyph of its code gets a thick dark frame inside its cell.
PreviewStatus write_font_preview(Sink sink, const FontFile& font, int scale,
                                 const UserGlyphs* user = nullptr);

// Grey levels of the picture of a frame.
inline constexpr std::uint8_t kFrameInk = 0;
inline constexpr std::uint8_t kFramePaper = 255;
// Between the dots at scales above 1.
inline constexpr std::uint8_t kFrameGap = 236;

// The frame as a PNG, each pixel a square of scale x scale image pixels. At scale 1 the picture
// is the frame's size, ink 0 and paper 255; above it, each square is a dot with a one-pixel gap
// right and below, as on an LCD. A blank cell's paper is grey and hatched.
PreviewStatus write_frame_preview(Sink sink, const TextFrame& frame, int scale);

}  // namespace glyfor
