// The font reader against the C compiler: small generated fonts, rewritten with other forms of
// their numbers (octal, hexadecimal, suffixes), comments that end in a line join and lone CRs.
// Every variant the reader accepts is compiled and run, and must give the values the reader
// read: the defines, the index and every glyph byte. A variant the reader refuses needs no
// compiler. The run fails when the two differ, when an accepted variant does not compile, or
// when too few variants were accepted to tell anything.
//
// Usage: font_reader_cc_test CC WORK_DIR
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "charset/charset.h"
#include "font/font_reader.h"
#include "font/font_writer.h"
#include "font/glyph_table.h"
#include "tests/text_support.h"

namespace {

using namespace glyfor;

struct Variant {
    std::string name;
    std::string file;
};

// The numbers of the file with their places, to be rewritten one at a time.
struct NumberAt {
    std::size_t at;
    std::size_t size;
};

bool is_digit(char ch) {
    return ch >= '0' && ch <= '9';
}
bool is_word(char ch) {
    return is_digit(ch) || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_';
}

// The decimal and hexadecimal numbers after the character list (its comment holds none).
std::vector<NumberAt> numbers_of(const std::string& file) {
    std::vector<NumberAt> found;
    for (std::size_t i = file.find("#define"); i < file.size(); ++i) {
        if (!is_digit(file[i]) || is_word(file[i - 1])) continue;
        std::size_t end = i;
        while (end < file.size() && is_word(file[end])) ++end;
        found.push_back({i, end - i});
        i = end;
    }
    return found;
}

long value_of(const std::string& text) {
    return std::strtol(text.c_str(), nullptr, 0);
}

// Another spelling of the number: some mean the same in C, some another value, some nothing.
std::string respelled(const std::string& text, int form) {
    const long value = value_of(text);
    char buffer[64];
    switch (form) {
        case 0:  // C's octal: the same value
            std::snprintf(buffer, sizeof buffer, "0%lo", value);
            break;
        case 1:  // a leading zero before decimal digits: octal, or no number at all
            std::snprintf(buffer, sizeof buffer, "0%ld", value);
            break;
        case 2:
            std::snprintf(buffer, sizeof buffer, "0X%lX", value);
            break;
        case 3:
            std::snprintf(buffer, sizeof buffer, "%ldu", value);
            break;
        case 4:
            std::snprintf(buffer, sizeof buffer, "%#lxL", value);
            break;
        case 5:
            std::snprintf(buffer, sizeof buffer, "00%ld", value);
            break;
        default:
            std::snprintf(buffer, sizeof buffer, "%ld", value);
    }
    return buffer;
}
constexpr int kForms = 7;

// What may end a line: comments that join the next line for the compiler, or harmless ones.
const char* const kLineEnds[] = {
    " // note \\",     " // note \x95\x5c", " // ?\?/", " // \\ \t", " /* a *\\\r\n/ */",
    " /* a \\\r\n */", " // a \\ b",        "\r",       " // x\ry",  " /* *?\?/\r\n/ */",
};

std::vector<Variant> variants(const std::string& base) {
    std::vector<Variant> out;
    const std::vector<NumberAt> numbers = numbers_of(base);
    // Every form at every number of the defines (and the comment after the first) and the
    // index, and at the first values of the first glyph.
    for (std::size_t n = 0; n < numbers.size() && n < 10 + 3 + 4; ++n) {
        const NumberAt& number = numbers[n];
        for (int form = 0; form < kForms - 1; ++form) {
            std::string file = base;
            const std::string text = base.substr(number.at, number.size);
            file.replace(number.at, number.size, respelled(text, form));
            out.push_back(
                {"number " + std::to_string(n) + " '" + text + "' in form " + std::to_string(form),
                 file});
        }
    }
    // Line ends after the line of FONT_KANJI_NUM, the index and the first glyph.
    for (const char* const line : {"#define FONT_KANJI_NUM", "\t0x", "\t{"}) {
        const std::size_t end = base.find("\r\n", base.find(line));
        for (std::size_t e = 0; e < std::size(kLineEnds); ++e) {
            std::string file = base;
            file.insert(end, kLineEnds[e]);
            out.push_back({"line end " + std::to_string(e) + " after " + line, file});
        }
    }
    // A few of both at once, at random.
    std::minstd_rand random(20261213);
    for (int round = 0; round < 20; ++round) {
        std::string file = base;
        std::string name = "mixed";
        for (int edit = 0; edit < 3; ++edit) {
            const std::vector<NumberAt> now = numbers_of(file);
            const NumberAt& number = now[random() % now.size()];
            const int form = static_cast<int>(random() % kForms);
            file.replace(number.at, number.size,
                         respelled(file.substr(number.at, number.size), form));
            name += " form " + std::to_string(form) + " at " + std::to_string(number.at);
        }
        out.push_back({name, file});
    }
    return out;
}

// What the reader read, printed as the compiled program prints it.
std::string expected_dump(const FontFile& font) {
    std::ostringstream out;
    const FontParameters& p = font.parameters;
    out << p.index_method << ' ' << p.count << ' ' << p.min_code << ' ' << p.max_code << ' '
        << p.pages << ' ' << p.size << ' ' << p.unit << '\n';
    for (cell c = 0; c < kCellCount; ++c) {
        if (font.set.flags[static_cast<std::size_t>(c)] != 0) out << sjis_from_cell(c) << ' ';
    }
    out << '\n';
    for (cell c = 0; c < kCellCount; ++c) {
        if (font.set.flags[static_cast<std::size_t>(c)] == 0) continue;
        const Glyph& glyph = font.glyphs[static_cast<std::size_t>(c)];
        for (const std::uint8_t at : kGlyphLineOrder) out << static_cast<int>(glyph[at]) << ' ';
    }
    out << '\n';
    return out.str();
}

// The variant included under names of its own, and a function that prints it as expected_dump
// does; its macros are undefined after it for the next one.
std::string wrapper(std::size_t n) {
    const std::string id = std::to_string(n);
    return "#define font_kanji_index index_" + id +
           "\n"
           "#define font_kanji1 glyphs_" +
           id +
           "\n"
           "#include \"v" +
           id +
           ".inc\"\n"
           "static void dump_" +
           id +
           "(void) {\n"
           "    size_t i, j;\n"
           "    printf(\"@" +
           id +
           "\\n%ld %ld %ld %ld %ld %ld %ld\\n\", (long)FONT_KANJI_INDEX,\n"
           "        (long)FONT_KANJI_NUM, (long)FONT_KANJI_MIN, (long)FONT_KANJI_MAX,\n"
           "        (long)FONT_KANJI_PAGE, (long)FONT_KANJI_SIZE, (long)FONT_KANJI_UNIT);\n"
           "    for (i = 0; i < sizeof index_" +
           id + " / sizeof index_" + id +
           "[0]; ++i)\n"
           "        printf(\"%u \", (unsigned)index_" +
           id +
           "[i]);\n"
           "    printf(\"\\n\");\n"
           "    for (i = 0; i < sizeof glyphs_" +
           id + " / sizeof glyphs_" + id +
           "[0]; ++i)\n"
           "        for (j = 0; j < sizeof glyphs_" +
           id +
           "[0]; ++j)\n"
           "            printf(\"%d \", (unsigned char)glyphs_" +
           id +
           "[i][j]);\n"
           "    printf(\"\\n\");\n"
           "}\n"
           "#undef font_kanji_index\n#undef font_kanji1\n#undef FONT_KANJI_INDEX\n"
           "#undef FONT_KANJI_NUM\n#undef FONT_KANJI_MIN\n#undef FONT_KANJI_MAX\n"
           "#undef FONT_KANJI_PAGE\n#undef FONT_KANJI_SIZE\n#undef FONT_KANJI_UNIT\n";
}

bool write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

// Compiles NAME.c in the work directory as ISO C99, as a firmware compiler reads it (trigraphs
// included), runs it and appends what it prints; false when it does not compile or run.
bool compile_and_run(const std::string& cc, const std::string& work, const std::string& name,
                     std::string& printed) {
    const std::string command = "cd '" + work + "' && '" + cc +
                                "' -std=c99 -pedantic-errors -w -o " + name + " " + name +
                                ".c && ./" + name + " > " + name + ".txt";
    if (std::system(command.c_str()) != 0) return false;
    std::ifstream in(work + "/" + name + ".txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    printed += text.str();
    return true;
}

constexpr const char* kPrelude = "#include <stdio.h>\n#define __far\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: font_reader_cc_test CC WORK_DIR\n");
        return 2;
    }
    const std::string cc = argv[1];
    const std::string work = argv[2];
    if (std::system(("rm -rf '" + work + "' && mkdir -p '" + work + "'").c_str()) != 0) return 1;

    // 亜 and 唖, and 表, whose second byte is 0x5C.
    KanjiSet set;
    for (const SjisCode code : {0x889f, 0x88a0, 0x955c})
        set.flags[static_cast<std::size_t>(cell_from_sjis(code >> 8, code & 0xFF))] = 1;
    std::vector<Variant> all;
    for (const bool as_signed : {false, true}) {
        std::string base;
        write_font_source(testing::string_sink(base), set, {false, as_signed},
                          LocalTime{2026, 12, 13, 0, 0, 0}, {});
        for (Variant& v : variants(base)) all.push_back(std::move(v));
    }

    const auto font = std::make_unique<FontFile>();
    std::vector<std::size_t> accepted;
    std::vector<std::string> expected(all.size());
    std::string program = kPrelude;
    std::string calls;
    for (std::size_t n = 0; n < all.size(); ++n) {
        if (!read_font_source(all[n].file.data(), all[n].file.size(), *font).ok) continue;
        accepted.push_back(n);
        expected[n] = expected_dump(*font);
        if (!write_file(work + "/v" + std::to_string(n) + ".inc", all[n].file)) return 1;
        program += wrapper(n);
        calls += "    dump_" + std::to_string(n) + "();\n";
    }
    program += "int main(void) {\n" + calls + "    return 0;\n}\n";
    if (!write_file(work + "/dump.c", program)) return 1;
    std::printf("%zu of %zu variants read; compiling them\n", accepted.size(), all.size());
    // All in one program, each variant a file of its own so that no comment or line join runs
    // from one into the next. Should that not compile, each on its own tells which fail.
    std::string printed;
    if (!compile_and_run(cc, work, "dump", printed)) {
        for (const std::size_t n : accepted) {
            const std::string id = std::to_string(n);
            if (!write_file(work + "/one" + id + ".c", kPrelude + wrapper(n) +
                                                           "int main(void) {\n    dump_" + id +
                                                           "();\n    return 0;\n}\n"))
                return 1;
            if (!compile_and_run(cc, work, "one" + id, printed))
                std::fprintf(stderr, "FAIL: %s: accepted, but does not compile\n",
                             all[n].name.c_str());
        }
    }

    int failures = 0;
    for (const std::size_t n : accepted) {
        const std::string mark = "@" + std::to_string(n) + "\n";
        const std::size_t at = printed.find(mark);
        const std::size_t end = at == std::string::npos ? at : printed.find('@', at + 1);
        const std::string got =
            at == std::string::npos ? "" : printed.substr(at + mark.size(), end - at - mark.size());
        if (got != expected[n]) {
            ++failures;
            std::fprintf(stderr, "FAIL: %s: the compiler reads\n%s\nthe reader\n%s\n",
                         all[n].name.c_str(), got.c_str(), expected[n].c_str());
        }
    }
    // The octal forms of every number read the same, so at least those are compared.
    if (accepted.size() < 60) {
        std::fprintf(stderr, "FAIL: only %zu variants read, too few to compare\n", accepted.size());
        ++failures;
    }
    std::printf("%zu passed, %d failed\n", accepted.size() - static_cast<std::size_t>(failures),
                failures);
    return failures == 0 ? 0 : 1;
}
