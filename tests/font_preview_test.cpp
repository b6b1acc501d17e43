/*
 * Tests the PNG preview of a font. Each test builds a font by writing its C source for a set of
 * cells and reading it back, renders it with write_font_preview at some scale, and decodes the PNG
 * with stb_image into RGB. It then checks pixels against the geometry that preview_layout reports.
 * check_cell is the shared checker: it finds cell n's corner in the grid and sorts every pixel
 * into glyph box, label or elsewhere. Other tests cover label digits, the tint of a blank glyph,
 * an empty font, scales out of range, a sink that refuses, and a copy written to a file on
 * request.
 */
#include "font/font_preview.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "charset/charset.h"
#include "font/font_reader.h"
#include "font/font_writer.h"
#include "font/glyph_table.h"
#include "tests/text_support.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace glyfor {
namespace {

// Splits a two-byte Shift-JIS code into lead and trail byte; e.g. 0x889f gives 0x88 and 0x9f.
cell cell_of(SjisCode code) {
    return cell_from_sjis(code >> 8, code & 0xFF);
}

// The font as a firmware build would see it: generated, then read back.
std::unique_ptr<FontFile> font_of(const KanjiSet& set) {
    std::string file;
    write_font_source(testing::string_sink(file), set, {}, {2026, 3, 5, 7, 8, 9}, {});
    auto font = std::make_unique<FontFile>();
    // The read's status is only an expectation, so the font is returned even when the read fails,
    // and later pixel checks then fail as well.
    EXPECT_TRUE(read_font_source(file.data(), file.size(), *font).ok);
    return font;
}

// Kanji, kana, full-width symbols and letters, the ideographic space and a blank cell of the
// grid (0x82fa).
KanjiSet mixed_set() {
    KanjiSet set;
    for (const SjisCode code :
         {0x8140, 0x8197, 0x819a, 0x81a7, 0x8260, 0x8281, 0x82a0, 0x82fa, 0x8341, 0x8396, 0x889f,
          0x8abf, 0x8e9a, 0x9872, 0xeaa4, 0xeffc, 0x8250})
        set.flags[static_cast<std::size_t>(cell_of(code))] = 1;
    return set;
}

// Packed 8-bit RGB with no row padding: each row is width * 3 bytes.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    const unsigned char* at(int x, int y) const {
        // Offset of the pixel's red byte, with no bounds check; e.g. in a 10-pixel-wide image, (3,
        // 2) is at (2 * 10 + 3) * 3 = 69.
        return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    }
    double luminance(int x, int y) const {
        const unsigned char* p = at(x, y);
        // Weighted sum of the three channels on the same 0..255 scale, so white gives 255 and
        // black 0.
        return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    }
    // The gap between 96 and 160 counts as neither dark nor light; check_cell looks for the grey
    // border in that band.
    bool dark(int x, int y) const { return luminance(x, y) < 96; }
    bool light(int x, int y) const { return luminance(x, y) > 160; }
};

Image decode(const std::string& png) {
    Image image;
    int channels = 0;
    // Asks for three channels, so a grey or alpha PNG also comes back as RGB.
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                                                  static_cast<int>(png.size()), &image.width,
                                                  &image.height, &channels, 3);
    EXPECT_NE(pixels, nullptr) << "not a PNG: " << stbi_failure_reason();
    // A failed decode leaves a 0-by-0 image with no pixels, so the size assertions fail before any
    // pixel is read.
    if (pixels == nullptr) return image;
    // Copies the pixels and frees stb's buffer, so the Image owns its own bytes.
    image.rgb.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height * 3);
    stbi_image_free(pixels);
    return image;
}

std::string preview(const FontFile& font, int scale) {
    std::string png;
    // The PNG bytes are returned whatever the status; a status other than kOk only records a
    // failure.
    EXPECT_EQ(write_font_preview(testing::string_sink(png), font, scale), PreviewStatus::kOk);
    return png;
}

// Checks cell n of the picture against `glyph`: inside its glyph box each image pixel is dark
// exactly where the glyph has a pixel; the label has ink; nothing else in the cell is dark.
// Returns the number of faults, reporting the first few.
int check_cell(const Image& image, const PreviewLayout& layout, int n, const Glyph& glyph,
               int scale, SjisCode code) {
    // Cells fill rows of kPreviewColumns from left to right, so (x0, y0) is the top-left pixel of
    // cell n, where its border starts.
    const int x0 = n % kPreviewColumns * layout.cell_width;
    const int y0 = n / kPreviewColumns * layout.cell_height;
    int faults = 0;
    // Every fault is counted, but only the first three of a cell are reported, with the code in
    // hex.
    const auto fault = [&](const std::string& what) {
        if (++faults <= 3) ADD_FAILURE() << std::hex << "0x" << code << std::dec << ": " << what;
    };
    int label_ink = 0;
    // Starting at 1 skips the cell's own top and left border; its right and bottom border are the
    // next cell's, or the extra last line of the image.
    for (int y = 1; y < layout.cell_height; ++y) {
        for (int x = 1; x < layout.cell_width; ++x) {
            const int gx = x - layout.glyph_x;
            const int gy = y - layout.glyph_y;
            // The glyph box is 14 by 16 glyph pixels, each drawn as a scale-by-scale square; at
            // scale 3 that is 42 by 48 image pixels.
            const bool in_glyph = gx >= 0 && gy >= 0 && gx < 14 * scale && gy < 16 * scale;
            const bool in_label = x >= layout.label_x && y >= layout.label_y &&
                                  x < layout.label_x + layout.label_width &&
                                  y < layout.label_y + layout.label_height;
            const bool dark = image.dark(x0 + x, y0 + y);
            if (in_glyph) {
                // Dividing by scale maps an image pixel back to its glyph pixel: at scale 3, image
                // columns 0..2 of the box are glyph column 0.
                const bool ink = glyph_pixel(glyph, gx / scale, gy / scale);
                if (dark != ink)
                    fault("glyph pixel " + std::to_string(gx / scale) + "," +
                          std::to_string(gy / scale) + (ink ? " missing" : " extra"));
                // An uninked pixel inside the box must be plain background, not grey.
                if (!dark && !image.light(x0 + x, y0 + y)) fault("background not light");
            } else if (in_label) {
                // The label only needs some ink here; its digits are compared in
                // LabelsEachCellWithItsCode.
                label_ink += dark ? 1 : 0;
            } else if (dark) {
                fault("ink outside the glyph box and the label");
            }
        }
    }
    if (label_ink == 0) fault("no label");
    // The thin border: neither ink nor background.
    const double border = image.luminance(x0, y0 + layout.cell_height / 2);
    if (border < 96 || border > 160) fault("no cell border");
    return faults;
}

// A small mixed set at several scales and every CP932 cell at scale 1; the picture's size must
// follow preview_layout, and the n-th set cell in cell order must sit in the n-th place of the
// grid.
TEST(FontPreview, DrawsEveryGlyphInItsCellAtTheScale) {
    const struct {
        const char* name;
        KanjiSet set;
        std::vector<int> scales;
    } cases[] = {
        {"mixed", mixed_set(), {1, 2, 3, 8}},
        {"every cell of CP932, the IBM rows after the grid too",
         code_space(Charset::kCp932).cells,
         {1}},
    };
    for (const auto& c : cases) {
        const auto font = font_of(c.set);
        const int count = count_set(c.set);
        for (const int scale : c.scales) {
            SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(scale));
            const Image image = decode(preview(*font, scale));
            const PreviewLayout layout = preview_layout(count, scale);
            ASSERT_EQ(image.width, layout.width);
            ASSERT_EQ(image.height, layout.height);
            // One pixel wider than the cells, for the closing border line on the right.
            EXPECT_EQ(image.width, kPreviewColumns * layout.cell_width + 1);
            EXPECT_EQ(image.height,
                      (count + kPreviewColumns - 1) / kPreviewColumns * layout.cell_height + 1);
            // A cell must at least be as wide as the scaled glyph box.
            EXPECT_GE(layout.cell_width, 14 * scale);
            int faults = 0;
            int n = 0;
            for (cell cl = 0; cl < kCellCount; ++cl) {
                if (c.set.flags[static_cast<std::size_t>(cl)] == 0) continue;
                // Compared with the built-in CP932 glyph, since font_of's file was generated from
                // the built-in glyphs.
                faults += check_cell(image, layout, n++, *glyph_of(cl, Charset::kCp932), scale,
                                     sjis_from_cell(cl));
            }
            EXPECT_EQ(faults, 0);
        }
    }
}

// A hand-edited glyph is drawn as the file holds it, not as the built-in font has it.
TEST(FontPreview, DrawsTheGlyphsOfTheFile) {
    KanjiSet set;
    set.flags[static_cast<std::size_t>(cell_of(0x889f))] = 1;
    auto font = font_of(set);
    // Glyphs are stored by cell number, so this is the glyph the preview draws for 0x889f.
    Glyph& glyph = font->glyphs[static_cast<std::size_t>(cell_of(0x889f))];
    glyph = Glyph{};
    glyph[0] = 0x01;  // the top left pixel only
    const Image image = decode(preview(*font, 2));
    // check_cell gets the edited glyph, so any pixel of the built-in 亜 would count as extra ink.
    EXPECT_EQ(check_cell(image, preview_layout(1, 2), 0, glyph, 2, 0x889f), 0);
}

// Each label digit is the same picture wherever it appears, and differs from other digits.
TEST(FontPreview, LabelsEachCellWithItsCode) {
    KanjiSet set;
    for (const SjisCode code : {0x889f, 0x88a0, 0x9872})
        set.flags[static_cast<std::size_t>(cell_of(code))] = 1;
    const Image image = decode(preview(*font_of(set), 3));
    const PreviewLayout layout = preview_layout(3, 3);
    // The label is taken as four equal digits with a one-pixel gap between them and none after the
    // last, so the pitch is (width + 1) / 4; e.g. a width of 23 gives 6.
    const int pitch = (layout.label_width + 1) / 4;
    // Digit i of cell n's label, read row by row as '#' and '.', so equal strings mean the same
    // picture; y has no row offset, since every cell is read from the top row.
    const auto digit = [&](int n, int i) {
        std::string pixels;
        for (int y = 0; y < layout.label_height; ++y) {
            for (int x = 0; x < pitch; ++x) {
                pixels += image.dark(n * layout.cell_width + layout.label_x + i * pitch + x,
                                     layout.label_y + y)
                              ? '#'
                              : '.';
            }
        }
        return pixels;
    };
    EXPECT_EQ(digit(0, 0), digit(1, 0));  // 8 of 0x889f and of 0x88a0
    EXPECT_EQ(digit(0, 1), digit(1, 1));  // 8
    EXPECT_EQ(digit(0, 2), digit(2, 0));  // 9 of 0x889f and of 0x9872
    EXPECT_NE(digit(0, 2), digit(1, 2));  // 9 against a
    EXPECT_NE(digit(0, 3), digit(1, 3));  // f against 0
    EXPECT_NE(digit(2, 1), digit(2, 2));  // 8 against 7
    // Guards against the comparisons passing only because every digit is blank.
    EXPECT_NE(digit(0, 0).find('#'), std::string::npos);
}

TEST(FontPreview, TintsABlankGlyph) {
    KanjiSet set;
    for (const SjisCode code : {0x82f9, 0x82fa})  // ん and a blank cell after it
        set.flags[static_cast<std::size_t>(cell_of(code))] = 1;
    const Image image = decode(preview(*font_of(set), 3));
    const PreviewLayout layout = preview_layout(2, 3);
    // Off white: the paper of a drawn cell is pure white.
    const auto tinted = [&](int n, int x, int y) {
        // Cell n's pixel, with x and y taken inside the cell.
        const unsigned char* p = image.at(n * layout.cell_width + x, y);
        return p[0] != 255 || p[1] != 255 || p[2] != 255;
    };
    int blank_tinted = 0;
    int drawn_tinted = 0;
    for (int y = 1; y < layout.cell_height; ++y) {
        for (int x = 1; x < layout.cell_width; ++x) {
            // Only pixels that are paper in both cells are compared; the blank cell's paper must
            // still count as light despite its tint.
            if (image.dark(x, y) || image.dark(layout.cell_width + x, y)) continue;
            drawn_tinted += tinted(0, x, y) ? 1 : 0;
            blank_tinted += tinted(1, x, y) ? 1 : 0;
            EXPECT_TRUE(image.light(layout.cell_width + x, y));
        }
    }
    EXPECT_EQ(drawn_tinted, 0);
    // More than three quarters of the blank cell's inner area, (cell_width - 1) * (cell_height -
    // 1) pixels, must be off white.
    EXPECT_GT(blank_tinted, (layout.cell_width - 1) * (layout.cell_height - 1) * 3 / 4);
}

TEST(FontPreview, DrawsAnEmptyFontAsAnEmptyRow) {
    // An empty set gives a font with no glyphs.
    const Image image = decode(preview(*font_of(KanjiSet{}), kDefaultPreviewScale));
    // Even with no glyphs, the picture has the height of an empty layout.
    EXPECT_EQ(image.height, preview_layout(0, kDefaultPreviewScale).height);
    for (int y = 0; y < image.height; ++y) {
        // Every pixel, border lines included, is light, so an empty font draws neither a border
        // nor a label.
        for (int x = 0; x < image.width; ++x) ASSERT_TRUE(image.light(x, y)) << x << "," << y;
    }
}

TEST(FontPreview, RejectsAScaleOutOfRangeAndReportsAFailedWrite) {
    const auto font = font_of(mixed_set());
    // Just below the minimum, just above the maximum, and a negative scale; none of them may write
    // any bytes.
    for (const int scale : {kMinPreviewScale - 1, kMaxPreviewScale + 1, -3}) {
        std::string png;
        EXPECT_EQ(write_font_preview(testing::string_sink(png), *font, scale),
                  PreviewStatus::kScaleOutOfRange);
        EXPECT_TRUE(png.empty());
    }
    // A sink whose write callback always reports failure; the writer must pass it on as
    // kWriteFailed.
    const Sink refusing{nullptr, [](void*, const char*, std::size_t) { return false; }};
    EXPECT_EQ(write_font_preview(refusing, *font, 1), PreviewStatus::kWriteFailed);
}

// GLYFOR_PREVIEW_SHOT=FILE.png keeps the mixed picture at the default scale, to look at.
TEST(FontPreview, WritesThePictureToLookAtWhenAsked) {
    const char* path = std::getenv("GLYFOR_PREVIEW_SHOT");
    // Without the variable the test is skipped; with it, the PNG bytes go to that path unchanged.
    if (path == nullptr) GTEST_SKIP() << "GLYFOR_PREVIEW_SHOT not set";
    const std::string png = preview(*font_of(mixed_set()), kDefaultPreviewScale);
    std::FILE* file = std::fopen(path, "wb");
    ASSERT_NE(file, nullptr) << path;
    EXPECT_EQ(std::fwrite(png.data(), 1, png.size(), file), png.size());
    std::fclose(file);
}

}  // namespace
}  // namespace glyfor
