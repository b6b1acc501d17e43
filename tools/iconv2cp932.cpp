// Asks glibc's iconv for its CP932 conversion, both ways, and writes the C++ source of the
// conversion table. Usage: iconv2cp932 <cp932_table.cpp>
//
// Forward, every single byte and every double-byte code (lead 0x81..0x9F, 0xE0..0xFC; trail
// 0x40..0x7E, 0x80..0xFC) is decoded on its own. Backward, every Unicode scalar value is
// encoded on its own, not only the forward table's image: the encoder has one-way entries
// (U+00A5 to 0x5C, U+301C to 0x8160) and picks one of several codes for a character CP932 has
// twice (the IBM kanji go to 0xFA..0xFC, not 0xED/0xEE).
//
// Besides, for every double-byte code, the place in JIS X 0213 of its CP932 character, as the
// cell of Shift_JIS-2004 (x0213_cell), from iconv's EUC-JISX0213: the built-in font is JIS X
// 0213, and this is how a code of CP932 finds its glyph there.
//
// The output depends only on the iconv of the build machine, so regenerating it must
// reproduce the committed table byte for byte.
#include <iconv.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/replace_file.h"
#include "charset/cp932.h"

namespace {

using glyfor::kCellCount;
// Trail bytes of one lead byte: two rows of the code space.
constexpr int kTrailsPerLead = 2 * glyfor::kGridCols;

// One conversion of a whole, short input; false when iconv rejects or cuts it short.
bool convert(iconv_t cd, const std::string& in, std::string& out) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::array<char, 32> buffer{};
    char* in_ptr = const_cast<char*>(in.data());
    std::size_t in_left = in.size();
    char* out_ptr = buffer.data();
    std::size_t out_left = buffer.size();
    if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1))
        return false;
    if (iconv(cd, nullptr, nullptr, &out_ptr, &out_left) == static_cast<std::size_t>(-1))
        return false;
    if (in_left != 0) return false;
    out.assign(buffer.data(), static_cast<std::size_t>(out_ptr - buffer.data()));
    return true;
}

std::string utf32le(char32_t c) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>(c >> 8 * i);
    return s;
}

// The one character of a UTF-32LE text, or -1 when it holds none or several.
long single_character(const std::string& text) {
    if (text.size() != 4) return -1;
    unsigned long c = 0;
    for (int i = 3; i >= 0; --i) c = c << 8 | static_cast<unsigned char>(text[std::size_t(i)]);
    return static_cast<long>(c);
}

std::string hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

struct Tables {
    std::array<char16_t, 256> single_byte{};
    std::array<char16_t, kCellCount> double_byte{};
    std::array<std::int16_t, kCellCount> x0213_cell{};
    // The code of every BMP character, 0 for none (U+0000 aside, whose code is 0 too).
    std::vector<std::uint16_t> code_of = std::vector<std::uint16_t>(0x10000, 0);
};

bool read_forward(Tables& tables) {
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::perror("iconv2cp932: iconv_open CP932 to UTF-32LE");
        return false;
    }
    bool ok = true;
    std::string out;
    for (int b = 0; b < 256 && ok; ++b) {
        if (!convert(cd, std::string(1, static_cast<char>(b)), out)) continue;
        const long c = single_character(out);
        if (c < 0 || c > 0xFFFF || (c == 0 && b != 0)) {
            std::fprintf(stderr, "iconv2cp932: byte 0x%02X gives no single BMP character\n", b);
            ok = false;
        } else {
            tables.single_byte[std::size_t(b)] = static_cast<char16_t>(c);
        }
    }
    for (int i = 0; i < kCellCount && ok; ++i) {
        const std::uint16_t code = glyfor::sjis_from_cell(i);
        if (!convert(cd, {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)}, out))
            continue;
        const long c = single_character(out);
        if (c <= 0 || c > 0xFFFF) {
            std::fprintf(stderr, "iconv2cp932: code 0x%04X gives no single BMP character\n", code);
            ok = false;
        } else {
            tables.double_byte[std::size_t(i)] = static_cast<char16_t>(c);
        }
    }
    iconv_close(cd);
    return ok;
}

// Characters that CP932 and JIS X 0213 write with two code points for one glyph: CP932 takes
// the fullwidth forms or another sign, JIS X 0213 has both, the JIS X 0208 glyph at the other.
// The font's glyph at that JIS X 0208 place is the character's.
constexpr std::array<std::pair<char32_t, char32_t>, 8> kSameGlyph = {{
    {0xFF3C, 0x005C},  // ＼ and \ (JIS X 0213 has no double-byte \, so ＼ stays)
    {0xFF5E, 0x301C},  // ～ and 〜
    {0x2225, 0x2016},  // ∥ and ‖
    {0xFF0D, 0x2212},  // － and −
    {0xFFE0, 0x00A2},  // ￠ and ¢
    {0xFFE1, 0x00A3},  // ￡ and £
    {0xFFE2, 0x00AC},  // ￢ and ¬
    {0xFFE4, 0x00A6},  // ￤ and ¦
}};

// The cell of JIS X 0213 that the EUC-JISX0213 bytes name, or -1 for a single byte.
int x0213_cell_of_euc(const std::string& euc) {
    const auto byte = [&euc](std::size_t i) { return static_cast<unsigned char>(euc[i]); };
    if (euc.size() == 2 && byte(0) >= 0xA1 && byte(1) >= 0xA1)
        return glyfor::x0213_cell(1, byte(0) - 0xA0, byte(1) - 0xA0);
    if (euc.size() == 3 && byte(0) == 0x8F && byte(1) >= 0xA1 && byte(2) >= 0xA1)
        return glyfor::x0213_cell(2, byte(1) - 0xA0, byte(2) - 0xA0);
    return -1;
}

bool read_x0213(Tables& tables) {
    iconv_t cd = iconv_open("EUC-JISX0213", "UTF-32LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::perror("iconv2cp932: iconv_open UTF-32LE to EUC-JISX0213");
        return false;
    }
    std::string out;
    for (int c = 0; c < kCellCount; ++c) {
        const char32_t character = tables.double_byte[std::size_t(c)];
        int place = -1;
        for (const auto& [cp932, jis] : kSameGlyph)
            if (cp932 == character && convert(cd, utf32le(jis), out))
                place = x0213_cell_of_euc(out);
        if (place < 0 && character != 0 && convert(cd, utf32le(character), out))
            place = x0213_cell_of_euc(out);
        tables.x0213_cell[std::size_t(c)] = static_cast<std::int16_t>(place);
    }
    iconv_close(cd);
    return true;
}

bool read_backward(Tables& tables) {
    iconv_t cd = iconv_open("CP932", "UTF-32LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::perror("iconv2cp932: iconv_open UTF-32LE to CP932");
        return false;
    }
    bool ok = true;
    std::string out;
    for (char32_t c = 0; c <= 0x10FFFF && ok; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        // iconv drops the tag characters U+E0000..U+E007F without a word; they have no code.
        if (!convert(cd, utf32le(c), out) || out.empty()) continue;
        unsigned code = 0;
        bool valid = out.size() == 1 || out.size() == 2;
        for (char byte : out) code = code << 8 | static_cast<unsigned char>(byte);
        if (out.size() == 2 && !glyfor::is_double_byte_code(code)) valid = false;
        if (!valid || c > 0xFFFF || (code == 0 && c != 0)) {
            std::fprintf(stderr, "iconv2cp932: U+%04X gives no single CP932 code\n",
                         static_cast<unsigned>(c));
            ok = false;
        } else {
            tables.code_of[c] = static_cast<std::uint16_t>(code);
        }
    }
    iconv_close(cd);
    return ok;
}

std::string table_source(const Tables& tables) {
    std::string out =
        "// The CP932 conversion of glibc's iconv, generated by tools/iconv2cp932; regenerate it\n"
        "// with the regenerate-cp932 target rather than editing it.\n"
        "#include \"charset/cp932.h\"\n"
        "\n"
        "namespace glyfor {\n"
        "\n"
        "// clang-format off\n"
        "const std::array<char16_t, 256> kCp932SingleByte = {{\n";
    for (int b = 0; b < 256; b += 16) {
        out += "   ";
        for (int i = b; i < b + 16; ++i)
            out += " " + hex(tables.single_byte[std::size_t(i)], 4) + ",";
        out += "  // " + hex(static_cast<unsigned>(b), 2) + "\n";
    }
    out += "}};\n\n// Lead by lead, 188 trails each, 0x7F skipped.\n";
    out += "const std::array<char16_t, kCellCount> kCp932DoubleByte = {{\n";
    constexpr int kPerLine = 12;
    for (int i = 0; i < kCellCount; i += kPerLine) {
        out += "   ";
        const int end = std::min(i + kPerLine, (i / kTrailsPerLead + 1) * kTrailsPerLead);
        for (int j = i; j < end; ++j) out += " " + hex(tables.double_byte[std::size_t(j)], 4) + ",";
        out += "  // " + hex(glyfor::sjis_from_cell(i), 4) + "\n";
        i = end - kPerLine;
    }
    out += "}};\n\n";

    out += "// Lead by lead as above: the cell of the JIS X 0213 character, -1 for none.\n";
    out += "const std::array<std::int16_t, kCellCount> kX0213CellOfCp932 = {{\n";
    for (int i = 0; i < kCellCount; i += kPerLine) {
        out += "   ";
        const int end = std::min(i + kPerLine, (i / kTrailsPerLead + 1) * kTrailsPerLead);
        for (int j = i; j < end; ++j) {
            const std::string value = std::to_string(tables.x0213_cell[std::size_t(j)]);
            out += std::string(6 - value.size(), ' ') + value + ",";
        }
        out += "  // " + hex(glyfor::sjis_from_cell(i), 4) + "\n";
        i = end - kPerLine;
    }
    out += "}};\n\n";

    // Pages of 256 characters; every page without a code is the shared page 0.
    std::map<std::vector<std::uint16_t>, int> page_numbers;
    std::vector<const std::vector<std::uint16_t>*> pages;
    std::array<int, 256> page_of_high{};
    const std::vector<std::uint16_t> empty(256, 0);
    page_numbers[empty] = 0;
    pages.push_back(&page_numbers.find(empty)->first);
    for (int high = 0; high < 256; ++high) {
        std::vector<std::uint16_t> page(tables.code_of.begin() + high * 256,
                                        tables.code_of.begin() + high * 256 + 256);
        auto [it, added] = page_numbers.emplace(page, static_cast<int>(pages.size()));
        if (added) pages.push_back(&it->first);
        page_of_high[std::size_t(high)] = it->second;
    }
    out += "const std::array<std::uint8_t, 256> kCp932PageOfHigh = {{\n";
    for (int high = 0; high < 256; high += 16) {
        out += "   ";
        for (int i = high; i < high + 16; ++i)
            out += " " + std::to_string(page_of_high[std::size_t(i)]) + ",";
        out += "  // U+" + hex(static_cast<unsigned>(high), 2).substr(2) + "00\n";
    }
    out += "}};\n\n";
    out += "// Page 0 is empty. 0 stands for no code and for the code of U+0000 alike.\n";
    out += "const std::array<std::uint16_t, 256> kCp932Pages[] = {\n";
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const std::vector<std::uint16_t>& page = *pages[p];
        std::string first = "none";
        for (int high = 255; high >= 0; --high)
            if (page_of_high[std::size_t(high)] == static_cast<int>(p))
                first = "U+" + hex(static_cast<unsigned>(high), 2).substr(2) + "00";
        out += "    {{  // " + (p == 0 ? std::string("empty") : first) + "\n";
        for (int i = 0; i < 256; i += 16) {
            out += "       ";
            for (int j = i; j < i + 16; ++j) {
                out += ' ';
                out += hex(page[std::size_t(j)], 4);
                out += ',';
            }
            out += "\n";
        }
        out += "    }},\n";
    }
    out += "};\n// clang-format on\n\n}  // namespace glyfor\n";
    return out;
}

bool write_source(const char* path, const std::string& source) {
    glyfor::FileReplacement out;
    if (!glyfor::replace_file_open(out, path)) {
        std::fprintf(stderr, "iconv2cp932: cannot create %s\n", path);
        return false;
    }
    bool written = std::fwrite(source.data(), 1, source.size(), out.stream) == source.size();
    if (!glyfor::replace_file_commit(out, written)) {
        std::fprintf(stderr, "iconv2cp932: cannot write %s\n", path);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: iconv2cp932 <cp932_table.cpp>\n");
        return 2;
    }
    static Tables tables;
    if (!read_forward(tables) || !read_backward(tables) || !read_x0213(tables)) return 1;
    return write_source(argv[1], table_source(tables)) ? 0 : 1;
}
