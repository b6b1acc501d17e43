// Scanning a large Shift-JIS input file, next to plain reading of the same file: the scan should
// cost little more than getting the bytes from the page cache.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/cli/diagnostics.h"
#include "app/cli/input.h"
#include "app/registration.h"
#include "app/state.h"
#include "charset/charset.h"
#include "charset/cp932.h"
#include "charset/literal_scanner.h"
#include "charset/sjis_scanner.h"
#include "charset/utf8_scanner.h"
#include "tests/text_support.h"

namespace glyfor {
namespace {

constexpr std::size_t kFileSize = 64u << 20;

enum class Content : int {
    kFirmwareSource = 0,  // C lines with Japanese comments and strings, about half double-byte
    kJapaneseProse = 1,   // double-byte text broken into lines
    kWordingTables = 2,   // tables of Japanese strings with // comments, some lines commented
    kWarnedTables = 3,    // the same with one warned character in a string per 4 KB
};
constexpr std::size_t kContentKinds = 4;

// A small fixed-seed generator, so every run measures the same bytes.
struct Random {
    std::uint32_t state;
    std::uint32_t next(std::uint32_t bound) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % bound;
    }
};

void append_kanji(std::string& out, Random& random, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
        // Mostly level-1 kanji (rows 15..46), some hiragana (row 3) and punctuation (row 0).
        const std::uint32_t pick = random.next(10);
        const cell row = pick < 6 ? 15 + static_cast<cell>(random.next(32)) : pick < 9 ? 3 : 0;
        const SjisCode code = sjis_from_cell(row * kGridCols + static_cast<cell>(random.next(83)));
        out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    }
}

// Characters worth a warning: those with a blank glyph in the built-in font, and user-defined
// ones, taken in turn.
std::vector<SjisCode> warned_codes() {
    const auto d = cli::builtin_diagnostics(Charset::kCp932, MessageCharset::kNone);
    std::vector<SjisCode> codes;
    for (cell c = 1; c < kCellCount; ++c) {
        if (d->blank.flags[static_cast<std::size_t>(c)] != 0) codes.push_back(sjis_from_cell(c));
    }
    for (unsigned trail = 0x40; trail < 0x40 + 64; ++trail)
        codes.push_back(static_cast<SjisCode>(0xF000 | trail));
    return codes;
}

std::string make_content(Content content) {
    static const char* const kCode[] = {
        "    lcd_puts(row, col, msg);",  "    if (level > LEVEL_MAX) {", "    return status;",
        "static const char text[] = \"", "    buffer[index++] = value;", "}",
        "#define MENU_ITEM_COUNT 12",    "    switch (key_state) {"};
    Random random{12345};
    const std::vector<SjisCode> warned_list = warned_codes();
    std::size_t warned = 0;
    std::string out;
    out.reserve(kFileSize + 256);
    while (out.size() < kFileSize) {
        if (content == Content::kJapaneseProse) {
            append_kanji(out, random, 20 + random.next(40));
        } else if (content == Content::kWordingTables || content == Content::kWarnedTables) {
            const std::uint32_t kind = random.next(4);
            if (kind == 0) {
                out += "// ";
                append_kanji(out, random, 8 + random.next(30));
            } else {
                out += kind == 1 ? "    { MSG_" : "    lcd_text(";
                out += std::to_string(random.next(1000));
                out += ", \"";
                append_kanji(out, random, 2 + random.next(10));
                if (content == Content::kWarnedTables && out.size() / 4096 > warned) {
                    const SjisCode code = warned_list[warned++ % warned_list.size()];
                    out += static_cast<char>(code >> 8);
                    out += static_cast<char>(code & 0xFF);
                }
                out += kind == 1 ? "\" }, // " : "\");  /* ";
                append_kanji(out, random, 4 + random.next(16));
                if (kind != 1) out += " */";
            }
        } else {
            out += kCode[random.next(sizeof kCode / sizeof kCode[0])];
            out += "  /* ";
            append_kanji(out, random, 4 + random.next(36));
            out += " */";
        }
        out += "\r\n";
    }
    out.resize(kFileSize);
    return out;
}

// The input files in /tmp, written once per content kind and removed when the process ends.
struct InputFiles {
    std::array<std::string, kContentKinds> paths;
    ~InputFiles() {
        for (const std::string& path : paths) {
            if (!path.empty()) std::remove(path.c_str());
        }
    }
};

const std::string& input_path(Content content) {
    static InputFiles files;
    std::string& path = files.paths[static_cast<std::size_t>(content)];
    if (!path.empty()) return path;
    path = "/tmp/glyfor_scan_bench_" + std::to_string(static_cast<int>(content)) + ".txt";
    const std::string bytes = make_content(content);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
    std::fclose(file);
    return path;
}

void BM_ReadFile(benchmark::State& state) {
    const std::string& path = input_path(static_cast<Content>(state.range(0)));
    std::vector<unsigned char> block(kScanBlockSize);
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        std::size_t total = 0;
        while (const std::size_t got = std::fread(block.data(), 1, block.size(), file))
            total += got;
        std::fclose(file);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(BM_ReadFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick of reading a file from the page cache at all.
void BM_CatToDevNull(benchmark::State& state) {
    const std::string command =
        "cat " + input_path(static_cast<Content>(state.range(0))) + " > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("cat failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(BM_CatToDevNull)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScanInputFile(benchmark::State& state) {
    const std::string& path = input_path(static_cast<Content>(state.range(0)));
    reset_state();
    set_slot(kSlotRegistered, "\x88\x9F\x88\xA0");  // registered: two kanji
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        scan_input_file(file);
        std::fclose(file);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
    state.counters["detected"] = settings[kDetectedCount];
}
BENCHMARK(BM_ScanInputFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

std::size_t read_file(void* context, unsigned char* buffer, std::size_t size) {
    return std::fread(buffer, 1, size, static_cast<std::FILE*>(context));
}

// The plain scan and the literal-only scan of the same files through the same reader: the
// literal scan should keep at least half the plain scan's speed.
template <class Scanner>
void BM_Scan(benchmark::State& state) {
    const std::string& path = input_path(static_cast<Content>(state.range(0)));
    int cells = 0;
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        Scanner scanner(code_space(Charset::kCp932));
        scan_reader(ByteReader{file, read_file}, scanner);
        std::fclose(file);
        cells = count_set(scanner.cells());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
    state.counters["cells"] = cells;
}
BENCHMARK(BM_Scan<SjisScanner>)
    ->Name("BM_PlainScan")
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Scan<LiteralScanner>)
    ->Name("BM_LiteralScan")
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// glyfor-cli's scan of `inputs` as the benchmark's loop, its messages sent to /dev/null.
void scan_with_warnings(benchmark::State& state, const std::vector<std::string>& inputs,
                        const cli::ScanRules& rules, std::size_t file_size) {
    const auto diagnostics = cli::builtin_diagnostics(rules.charset, MessageCharset::kNone);
    std::fflush(stderr);
    const int saved_stderr = dup(2);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    KanjiSet seen;
    for (auto _ : state) {
        seen = KanjiSet{};
        if (cli::scan_inputs(inputs, rules, *diagnostics, seen, nullptr) != 0) {
            state.SkipWithError("scan failed");
        }
    }
    std::fflush(stderr);
    dup2(saved_stderr, 2);
    close(null);
    close(saved_stderr);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file_size));
    state.counters["cells"] = count_set(seen);
}

// glyfor-cli scan with its warnings on, over wording tables without and with one warned
// character per 4 KB: the warnings must cost less than the scan itself. The messages go to
// /dev/null.
void BM_ScanWithWarnings(benchmark::State& state) {
    const auto content = static_cast<Content>(state.range(0));
    const std::vector<std::string> inputs{input_path(content)};
    const cli::ScanRules rules{state.range(1) != 0, true, Charset::kCp932};
    scan_with_warnings(state, inputs, rules, kFileSize);
}
BENCHMARK(BM_ScanWithWarnings)
    ->ArgNames({"content", "literals"})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Args({2, 1})
    ->Args({3, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same text as UTF-8 (64 MB, cut at a line end) and as its CP932 twin: a firmware tree kept
// in UTF-8 should scan at no less than half the speed of the same tree in CP932, so the UTF-8
// scan may take at most twice the time of the Shift-JIS one.
struct TwinFiles {
    std::array<std::string, kContentKinds * 2> paths;  // each content, CP932 then UTF-8
    std::array<std::size_t, kContentKinds * 2> sizes{};
    ~TwinFiles() {
        for (const std::string& path : paths) {
            if (!path.empty()) std::remove(path.c_str());
        }
    }
};

void write_bench_file(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
    std::fclose(file);
}

// The path and size of the twin of `content` in UTF-8 or in CP932.
std::pair<const std::string&, std::size_t> twin_file(Content content, bool utf8) {
    static TwinFiles files;
    const auto at = static_cast<std::size_t>(content) * 2;
    if (files.paths[at].empty()) {
        // The Shift-JIS text converted character by character until the UTF-8 text is full;
        // the few cells without a CP932 character are left out of both.
        const std::string source = make_content(content);
        std::string cp932;
        std::string utf8;
        cp932.reserve(kFileSize);
        utf8.reserve(kFileSize + 4);
        std::size_t cp932_line_end = 0;  // after the last LF that fits
        std::size_t utf8_line_end = 0;
        for (std::size_t i = 0; i < source.size() && utf8.size() <= kFileSize;) {
            const auto lead = static_cast<unsigned char>(source[i]);
            if (lead < 0x80) {
                cp932 += source[i];
                utf8 += source[i];
                ++i;
                if (lead != '\n') continue;
                cp932_line_end = cp932.size();
                utf8_line_end = utf8.size();
                continue;
            }
            const auto trail = static_cast<unsigned char>(source[i + 1]);
            i += 2;
            const char32_t c = unicode_from_cp932(static_cast<std::uint16_t>(lead << 8 | trail));
            if (c == 0) continue;
            cp932 += static_cast<char>(lead);
            cp932 += static_cast<char>(trail);
            testing::append_utf8(utf8, c);
        }
        cp932.resize(cp932_line_end);
        utf8.resize(utf8_line_end);
        for (std::size_t utf8_file : {0u, 1u}) {
            files.paths[at + utf8_file] = "/tmp/glyfor_scan_bench_twin_" +
                                          std::to_string(static_cast<int>(content)) +
                                          (utf8_file != 0 ? ".utf8" : ".cp932");
        }
        write_bench_file(files.paths[at], cp932);
        write_bench_file(files.paths[at + 1], utf8);
        files.sizes[at] = cp932.size();
        files.sizes[at + 1] = utf8.size();
    }
    const std::size_t i = at + (utf8 ? 1 : 0);
    return {files.paths[i], files.sizes[i]};
}

template <class Scanner, bool kUtf8>
void BM_TwinScan(benchmark::State& state) {
    const auto [path, size] = twin_file(static_cast<Content>(state.range(0)), kUtf8);
    int cells = 0;
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        Scanner scanner(code_space(Charset::kCp932));
        scan_reader(ByteReader{file, read_file}, scanner);
        std::fclose(file);
        cells = count_set(scanner.cells());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["cells"] = cells;
}
BENCHMARK(BM_TwinScan<SjisScanner, false>)
    ->Name("BM_TwinScanCp932")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_TwinScan<Utf8Scanner, true>)
    ->Name("BM_TwinScanUtf8")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_TwinScan<LiteralScanner, false>)
    ->Name("BM_TwinLiteralScanCp932")
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_TwinScan<Utf8LiteralScanner, true>)
    ->Name("BM_TwinLiteralScanUtf8")
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// glyfor-cli scan with its warnings on, over the twins of the wording tables without and with
// one warned character per 4 KB, in CP932 and in UTF-8: in either, the warnings must cost less
// than the scan itself.
void BM_TwinScanWithWarnings(benchmark::State& state) {
    const bool utf8 = state.range(2) != 0;
    const auto [path, size] = twin_file(static_cast<Content>(state.range(0)), utf8);
    const std::vector<std::string> inputs{path};
    cli::ScanRules rules{state.range(1) != 0, true, Charset::kCp932};
    rules.utf8 = utf8;
    scan_with_warnings(state, inputs, rules, size);
}
BENCHMARK(BM_TwinScanWithWarnings)
    ->ArgNames({"content", "literals", "utf8"})
    ->ArgsProduct({{2, 3}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace glyfor
