// Text drawn by the firmware's own code inside this program (preview --text): the reader must
// see FONT's glyphs in the file's byte layout, the blank cells must lie where the drawer left
// them blank, and the picture must be the frame.
#include "font/firmware_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "charset/charset.h"
#include "font/font_preview.h"
#include "font/glyph_table.h"
#include "tests/text_support.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace glyfor {
namespace {

constexpr SjisCode kKan = 0x8abf;  // 漢, in the test font
constexpr SjisCode kAa = 0x889f;   // 亜, not in it

std::size_t index_of(SjisCode code) {
    return static_cast<std::size_t>(cell_from_sjis(code >> 8, code & 0xFF));
}

// A font holding 漢 alone, with the glyph given.
std::unique_ptr<FontFile> kan_font(const Glyph& glyph) {
    auto font = std::make_unique<FontFile>();
    font->set.flags[index_of(kKan)] = 1;
    font->glyphs[index_of(kKan)] = glyph;
    return font;
}

// A glyph with ink at the given (column, row) points only.
Glyph glyph_with(const std::vector<std::pair<int, int>>& points) {
    Glyph glyph{};
    for (const auto& [x, y] : points) {
        const auto word = static_cast<std::size_t>(2 * x + y / 8);
        glyph[word] = static_cast<std::uint8_t>(glyph[word] | 1u << (y % 8));
    }
    return glyph;
}

std::vector<std::pair<int, int>> ink_of(const TextFrame& frame) {
    std::vector<std::pair<int, int>> ink;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (frame_pixel(frame, x, y)) ink.emplace_back(x, y);
        }
    }
    return ink;
}

// A glyph that is FONT's own, not the built-in one, with a dot in each of the four byte groups
// of the file's layout (left and right half, upper and lower rows): the reader must get every
// byte where the file has it.
TEST(FirmwareText, DrawsFontGlyphsInTheFileLayout) {
    // In the order ink_of finds them: row by row.
    const std::vector<std::pair<int, int>> points = {{0, 0}, {7, 1}, {6, 7}, {1, 8}, {13, 14}};
    const auto font = kan_font(glyph_with(points));
    const TextFrame frame = draw_firmware_text(*font, "\x8a\xbf", 20, 20, 3, 2);
    std::vector<std::pair<int, int>> expected;
    for (const auto& [x, y] : points) expected.emplace_back(x + 3, y + 2);
    EXPECT_EQ(ink_of(frame), expected);
    EXPECT_TRUE(frame.blank.empty());
}

// Every character the fonts lack, once per use, where the drawer put its blank cell.
TEST(FirmwareText, BlankCellsLieWhereTheDrawerLeavesThem) {
    const auto font = kan_font(glyph_bytes(static_cast<cell>(index_of(kKan))));
    struct Case {
        const char* name;
        std::string text;
        std::vector<BlankCell> blank;
    };
    const std::vector<Case> cases = {
        {"after a kanji", "\x8a\xbf\x88\x9f", {{kAa, 2, 19, -4, 14}}},
        {"after a half-width kana", "\xb1\x88\x9f", {{kAa, 1, 12, -4, 14}}},
        {"twice",
         "\x88\x9f"
         "A\x88\x9f",
         {{kAa, 0, 5, -4, 14}, {kAa, 3, 26, -4, 14}}},
        {"on the next line, CR skipped", "AB\r\n\x88\x9f", {{kAa, 4, 5, 12, 14}}},
        {"bytes without a half-width glyph",
         "A\x80\t\xa0\xfd",
         {{0x80, 1, 12, -4, 7}, {0x09, 2, 19, -4, 7}, {0xa0, 3, 26, -4, 7}, {0xfd, 4, 33, -4, 7}}},
        {"a code that is no character", "\x88\x20", {{0x8820, 0, 5, -4, 14}}},
        {"a user-defined code", "\xf0\x40", {{0xf040, 0, 5, -4, 14}}},
        {"the text ends at NUL", std::string("A\0\x88\x9f", 4), {}},
        {"a lead byte at the end ends it", "A\x88", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextFrame frame = draw_firmware_text(*font, c.text, 64, 32, 5, -4);
        ASSERT_EQ(frame.blank.size(), c.blank.size());
        for (std::size_t i = 0; i < c.blank.size(); ++i) {
            EXPECT_EQ(frame.blank[i].code, c.blank[i].code);
            EXPECT_EQ(frame.blank[i].offset, c.blank[i].offset);
            EXPECT_EQ(frame.blank[i].x, c.blank[i].x);
            EXPECT_EQ(frame.blank[i].y, c.blank[i].y);
            EXPECT_EQ(frame.blank[i].width, c.blank[i].width);
        }
    }
}

// Lines far down hold at INT_MAX as the drawer's do, instead of overflowing.
TEST(FirmwareText, BlankCellsFarDownHoldAtIntMax) {
    const auto font = kan_font({});
    const TextFrame frame = draw_firmware_text(*font, "\n\n\x88\x9f", 8, 8, 0, INT_MAX - 20);
    ASSERT_EQ(frame.blank.size(), 1u);
    EXPECT_EQ(frame.blank[0].y, INT_MAX);
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> grey;

    int at(int x, int y) const { return grey[static_cast<std::size_t>(y) * width + x]; }
};

Picture picture_of(const TextFrame& frame, int scale) {
    std::string png;
    EXPECT_EQ(write_frame_preview(testing::string_sink(png), frame, scale), PreviewStatus::kOk);
    Picture picture;
    int channels = 0;
    unsigned char* pixels = stbi_load_from_memory(
        reinterpret_cast<const unsigned char*>(png.data()), static_cast<int>(png.size()),
        &picture.width, &picture.height, &channels, 1);
    EXPECT_NE(pixels, nullptr);
    if (pixels == nullptr) return picture;
    picture.grey.assign(pixels, pixels + picture.width * picture.height);
    stbi_image_free(pixels);
    return picture;
}

// 漢 and, cut by the frame's left edge, the blank cell of 亜 before it.
TextFrame sample_frame() {
    static const auto font = kan_font(glyph_bytes(static_cast<cell>(index_of(kKan))));
    return draw_firmware_text(*font, "\x88\x9f\x8a\xbf", 21, 17, -4, 1);
}

TEST(FramePreview, AtScaleOneIsTheFramePixelForPixel) {
    const TextFrame frame = sample_frame();
    const Picture picture = picture_of(frame, 1);
    ASSERT_EQ(picture.width, 21);
    ASSERT_EQ(picture.height, 17);
    for (int y = 0; y < 17; ++y) {
        for (int x = 0; x < 21; ++x) {
            const int grey = picture.at(x, y);
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            // The blank cell covers columns -4..9 and rows 1..16.
            const bool blank = x < 10 && y >= 1;
            if (frame_pixel(frame, x, y)) {
                EXPECT_EQ(grey, kFrameInk);
            } else if (blank) {
                EXPECT_NE(grey, kFrameInk);
                EXPECT_NE(grey, kFramePaper);
            } else {
                EXPECT_EQ(grey, kFramePaper);
            }
        }
    }
}

TEST(FramePreview, AboveScaleOneEachPixelIsADotWithAGap) {
    const TextFrame frame = sample_frame();
    const Picture dots = picture_of(frame, 1);
    for (const int scale : {2, 3, 8}) {
        SCOPED_TRACE(scale);
        const Picture picture = picture_of(frame, scale);
        ASSERT_EQ(picture.width, 21 * scale);
        ASSERT_EQ(picture.height, 17 * scale);
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const bool gap = x % scale == scale - 1 || y % scale == scale - 1;
                ASSERT_EQ(picture.at(x, y), gap ? kFrameGap : dots.at(x / scale, y / scale))
                    << x << "," << y;
            }
        }
    }
}

TEST(FramePreview, ScaleOutOfRangeIsRefused) {
    std::string png;
    for (const int scale : {0, kMaxPreviewScale + 1}) {
        EXPECT_EQ(write_frame_preview(testing::string_sink(png), sample_frame(), scale),
                  PreviewStatus::kScaleOutOfRange);
    }
    EXPECT_TRUE(png.empty());
}

}  // namespace
}  // namespace glyfor
