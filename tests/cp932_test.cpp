#include "charset/cp932.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace glyfor {
namespace {

// iconv itself, asked one input at a time as the generator asks it; an empty result for input
// iconv rejects.
std::string iconv_convert(const char* to, const char* from, const std::string& in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return "iconv_open failed";
    char buffer[32];
    char* in_ptr = const_cast<char*>(in.data());
    std::size_t in_left = in.size();
    char* out_ptr = buffer;
    std::size_t out_left = sizeof buffer;
    const bool ok = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<size_t>(-1) &&
                    iconv(cd, nullptr, nullptr, &out_ptr, &out_left) != static_cast<size_t>(-1);
    iconv_close(cd);
    return ok && in_left == 0 ? std::string(buffer, static_cast<std::size_t>(out_ptr - buffer))
                              : std::string();
}

std::string utf32(char32_t c) {
    return {static_cast<char>(c), static_cast<char>(c >> 8), static_cast<char>(c >> 16),
            static_cast<char>(c >> 24)};
}

std::string bytes_of(std::int32_t code) {
    if (code < 0) return {};
    if (code <= 0xFF) return std::string(1, static_cast<char>(code));
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// What iconv's CP932 encoder writes for the character, as a code; -1 for none.
std::int32_t iconv_code(char32_t c) {
    const std::string out = iconv_convert("CP932", "UTF-32LE", utf32(c));
    if (out.empty() || out.size() > 2) return -1;
    std::int32_t code = 0;
    for (const char b : out) code = code << 8 | static_cast<unsigned char>(b);
    return code;
}

// What iconv's CP932 decoder reads from the code's bytes; 0 for nothing.
char32_t iconv_character(std::uint16_t code) {
    const std::string out = iconv_convert("UTF-32LE", "CP932", bytes_of(code));
    if (out.size() != 4) return 0;
    char32_t c = 0;
    for (int i = 3; i >= 0; --i) c = c << 8 | static_cast<unsigned char>(out[std::size_t(i)]);
    return c;
}

TEST(Cp932, ConvertsTheTellingCharactersAsIconvDoes) {
    struct Case {
        const char* name;
        char32_t character;
        std::int32_t code;   // what the encoder writes
        char32_t read_back;  // what the decoder reads from that code
    };
    const Case cases[] = {
        {"IBM kanji taka, not its NEC-selected twin 0xEEE0", U'髙', 0xFBFC, U'髙'},
        {"IBM kanji saki, not its NEC-selected twin 0xED95", U'﨑', 0xFAB1, U'﨑'},
        {"fullwidth tilde", 0xFF5E, 0x8160, 0xFF5E},
        {"wave dash, one way onto the fullwidth tilde", 0x301C, 0x8160, 0xFF5E},
        {"minus sign, one way onto the fullwidth hyphen-minus", 0x2212, 0x817C, 0xFF0D},
        {"yen sign, one way onto the backslash byte", 0x00A5, 0x5C, 0x5C},
        {"overline, one way onto the tilde byte", 0x203E, 0x7E, 0x7E},
        {"first user-defined character", 0xE000, 0xF040, 0xE000},
        {"last user-defined character", 0xE757, 0xF9FC, 0xE757},
        {"NUL", 0, 0, 0},
        {"halfwidth katakana", 0xFF61, 0xA1, 0xFF61},
        {"first kanji of level 1", U'亜', 0x889F, U'亜'},
        {"NEC row 13 circled one", U'①', 0x8740, U'①'},
        {"not in CP932: a JIS X 0213 plane 2 kanji", U'𠂉', -1, 0},
        {"not in CP932: a hangul syllable", 0xAC00, -1, 0},
        {"not in CP932: a tag character iconv drops silently", 0xE0041, -1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(iconv_code(k.character), k.code);
        EXPECT_EQ(cp932_from_unicode(k.character), k.code);
        if (k.code < 0) continue;
        const auto code = static_cast<std::uint16_t>(k.code);
        EXPECT_EQ(iconv_character(code), k.read_back);
        EXPECT_EQ(unicode_from_cp932(code), k.read_back);
    }
}

TEST(Cp932, ForwardTableIsIconvForEveryCode) {
    int defined = 0;
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        const auto c = static_cast<std::uint16_t>(code);
        ASSERT_EQ(unicode_from_cp932(c), iconv_character(c)) << std::hex << code;
        defined += unicode_from_cp932(c) != 0 ? 1 : 0;
    }
    // 0x00 aside: 127 ASCII, 63 katakana, 7,724 double-byte codes outside the user rows and
    // 1,880 user-defined ones.
    EXPECT_EQ(defined, 127 + 63 + 7724 + 1880);
}

TEST(Cp932, BackwardTableIsIconvForEveryCharacter) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        // Outside the BMP iconv has no code: a sample of the planes is enough.
        if (c > 0xFFFF && (c & 0xFFF) != 0 && (c < 0xE0000 || c > 0xE007F)) continue;
        ASSERT_EQ(cp932_from_unicode(c), iconv_code(c)) << "U+" << std::hex << std::uint32_t(c);
    }
}

// Every code reads as a character that is written back as the same code, unless another code
// stands for the same character (the NEC-selected IBM rows and the duplicates of row 0x87),
// which then reads as that character too.
TEST(Cp932, EveryCodeRoundTripsOrNamesItsTwin) {
    int twins = 0;
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        const char32_t c = unicode_from_cp932(static_cast<std::uint16_t>(code));
        if (c == 0 && code != 0) continue;
        const std::int32_t back = cp932_from_unicode(c);
        ASSERT_GE(back, 0) << std::hex << code;
        if (static_cast<std::uint32_t>(back) == code) continue;
        ++twins;
        EXPECT_EQ(unicode_from_cp932(static_cast<std::uint16_t>(back)), c) << std::hex << code;
    }
    // All 374 codes of 0xED40..0xEEFC; 0xFA4A..0xFA54 and 0xFA58..0xFA5B (15), whose twins
    // are in rows 0x81 and 0x87; and the 9 math symbols of 0x8790..0x879C, twins of row 0x81.
    EXPECT_EQ(twins, 398);
}

}  // namespace
}  // namespace glyfor
