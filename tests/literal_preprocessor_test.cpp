// The literal scan against the compiler's own preprocessor on generated sources. g++ -E joins
// spliced lines, drops comments and carries out #include, so what its output holds in
// literals is what the compiler sees there: the literal scan of a source and of the
// preprocessor's output of it must give the same cells. The generated sources pile up what
// is hard to read: splices, comment openers, quotes, directives, numbers and raw strings
// with characters among them whose trail byte is a backslash, an @ or a letter.
//
// The preprocessor reads UTF-8, where a trail byte 0x5C would be a backslash, so it gets each
// source converted to UTF-8 through the CP932 table, and its output is converted back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "charset/charset.h"
#include "charset/cp932.h"
#include "charset/literal_scanner.h"
#include "charset/utf8.h"
#include "tests/text_support.h"

namespace glyfor {
namespace {

// Distinct characters, those whose trail byte means something in ASCII first.
std::vector<SjisCode> character_pool() {
    std::vector<SjisCode> pool;
    const unsigned char trails[] = {0x5C, 0x40, 0x52, 0x75, 0x5F, 0x60, 0x7E, 0x41,
                                    0x80, 0x9F, 0xA0, 0xE0, 0xFC, 0x4C, 0x55, 0x65};
    for (const unsigned char trail : trails) {
        for (unsigned lead = 0x88; lead <= 0x9F; ++lead) {
            const auto code = static_cast<SjisCode>(lead << 8 | trail);
            const char32_t u = unicode_from_cp932(code);
            if (u != 0 && cp932_from_unicode(u) == code) pool.push_back(code);
        }
    }
    return pool;
}

// The generated sources hold only ASCII and whole characters of the pool.
std::string utf8_from_sjis(const std::string& sjis) {
    std::string out;
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        const auto b = static_cast<unsigned char>(sjis[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            continue;
        }
        const auto code = static_cast<SjisCode>(b << 8 | static_cast<unsigned char>(sjis[++i]));
        append_utf8(out, unicode_from_cp932(code));
    }
    return out;
}

// The preprocessor writes the characters of identifiers as \UXXXXXXXX, which the generated
// sources never hold themselves.
std::string sjis_from_utf8(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        char32_t u = 0;
        if (utf8.compare(i, 2, "\\U") == 0 && i + 10 <= utf8.size()) {
            u = static_cast<char32_t>(std::stoul(utf8.substr(i + 2, 8), nullptr, 16));
            i += 9;
        } else if (b < 0x80) {
            out += static_cast<char>(b);
            continue;
        } else {
            const int more = b >= 0xE0 ? 2 : 1;
            u = b & (more == 2 ? 0x0F : 0x1F);
            for (int k = 0; k < more; ++k)
                u = u << 6 | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
        }
        const std::int32_t code = cp932_from_unicode(u);
        out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    }
    return out;
}

KanjiSet literal_cells(const std::string& text) {
    LiteralScanner scanner(testing::grid());
    scanner.feed(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    return scanner.cells();
}

std::string set_text(const KanjiSet& set) {
    std::string text(kMaxSetTextSize, '\0');
    text.resize(build_set_text(set, text.data()));
    return text;
}

std::string read_file(const std::string& path) {
    std::string bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return bytes;
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, file))
        bytes.append(buffer, got);
    std::fclose(file);
    return bytes;
}

bool write_file(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

std::string escaped(const std::string& text) {
    std::string out;
    char hex[8];
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            out += ch;
        } else {
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        }
    }
    return out;
}

struct Generator {
    std::mt19937 random;
    const std::vector<SjisCode>& pool;
    std::size_t next_character = 0;

    void character(std::string& out) {
        const SjisCode code = pool[next_character++ % pool.size()];
        out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    }

    // A backslash followed by blanks and a line break is one more splice to g++ (with a
    // warning) but none to the language, so the sources never hold one.
    static bool blank_splice(const std::string& text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\\') continue;
            std::size_t j = i + 1;
            while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
            if (j > i + 1 && j < text.size() && (text[j] == '\n' || text[j] == '\r')) return true;
        }
        return false;
    }

    std::string source() {
        // Raw strings come whole, with no line splice inside: g++ -E mangles raw strings
        // that hold one or run to the end of the text.
        static const char* const kPieces[] = {
            " ",
            "\t",
            "\n",
            "\r\n",
            "\\\n",
            "\\\r\n",
            "\"",
            "'",
            "/",
            "*",
            "/*",
            "*/",
            "//",
            "#",
            "include",
            "x",
            "u8",
            "L",
            "1",
            "0x1F",
            "e+",
            ".",
            "1'0",
            ";",
            "\\",
            "\\\\",
            "(",
            ")",
            "\"\"",
            "''",
            "=",
            "@",
            "@",
            "@",
            "@",
            "@",
            "@",
            "#include \"@.h\"\n",
            "R\"(@ \" // @\n)\"",
            "R\"d(@)\"@ /* @ */)d\"",
            "u8R\"(@)\"",
            "LR\"(@)\"",
            "R\\\n\"(@)\"",
            "u\\\r\nR\"(@)\"",
            "R\"(@\\)\"",
        };
        std::string out;
        const std::size_t pieces = 4 + random() % 40;
        for (std::size_t i = 0; i < pieces; ++i) {
            const std::string piece = kPieces[random() % std::size(kPieces)];
            for (const char ch : piece) {
                if (ch == '@') {
                    character(out);
                } else {
                    out += ch;
                }
            }
        }
        return out;
    }
};

class PreprocessorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/glyfor_preprocessor_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // An empty header for every name a generated #include may give.
        for (const SjisCode code : pool_) {
            std::string name;
            append_utf8(name, unicode_from_cp932(code));
            ASSERT_TRUE(write_file(dir_ + "/" + name + ".h", ""));
        }
    }
    void TearDown() override {
        if (!dir_.empty()) std::system(("rm -rf " + dir_).c_str());
    }

    // The preprocessor's output of the source, back in Shift-JIS; false when the source is no
    // valid program (a # before something no directive is, an #include of a name no header
    // has, two digit separators in a row), which g++ may leave out of its output.
    bool preprocess(const std::string& source, std::string& output) {
        const std::string in = dir_ + "/source.cpp";
        const std::string out = dir_ + "/out.txt";
        const std::string err = dir_ + "/err.txt";
        if (!write_file(in, utf8_from_sjis(source))) return false;
        const std::string command = "g++ -std=c++17 -E -P -undef -nostdinc -w -I" + dir_ + " " +
                                    in + " >" + out + " 2>" + err;
        std::system(command.c_str());
        const std::string errors = read_file(err);
        if (read_file(err).find("error:") != std::string::npos) return false;
        output = sjis_from_utf8(read_file(out));
        return true;
    }

    std::vector<SjisCode> pool_ = character_pool();
    std::string dir_;
};

TEST_F(PreprocessorTest, LiteralsAreWhatThePreprocessorLeavesInLiterals) {
    ASSERT_GE(pool_.size(), 200u);
    Generator generator{std::mt19937(20261213), pool_};
    constexpr int kSources = 200;
    int compared = 0;
    int differing = 0;
    for (int i = 0; i < kSources; ++i) {
        std::string source = generator.source();
        while (Generator::blank_splice(source)) source = generator.source();
        // Closes a comment left open, which the preprocessor would take for an error.
        source += "\n\n*/\n";
        std::string output;
        if (!preprocess(source, output)) continue;
        ++compared;
        const KanjiSet mine = literal_cells(source);
        const KanjiSet compilers = literal_cells(output);
        if (mine.flags == compilers.flags) continue;
        if (++differing <= 5) {
            ADD_FAILURE() << "source:       " << escaped(source)
                          << "\npreprocessed: " << escaped(output)
                          << "\nliterals:     " << escaped(set_text(mine))
                          << "\nafter g++ -E: " << escaped(set_text(compilers));
        }
    }
    EXPECT_EQ(differing, 0);
    // Most sources must come through the preprocessor for the comparison to mean much.
    EXPECT_GE(compared, kSources / 2);
}

}  // namespace
}  // namespace glyfor
