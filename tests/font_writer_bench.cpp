// The two costs of a generation that grow with the registered set: writing the font source
// file and normalising the registered text.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <string>

#include "app/generation.h"
#include "app/state.h"
#include "charset/charset.h"
#include "font/font_writer.h"
#include "tests/text_support.h"

namespace glyfor {
namespace {

// The whole grid writes a little under 1 MB.
struct MemorySink {
    // 2 << 20 is 2,097,152 bytes, about twice what one whole-grid write needs.
    std::array<char, 2 << 20> bytes;
    std::size_t used = 0;
};

// Appends a chunk to the sink; when the remaining room is smaller than the chunk, it copies
// nothing and returns false, which the benchmark reports as "sink full".
bool copy_into(void* context, const char* data, std::size_t size) {
    auto& sink = *static_cast<MemorySink*>(context);
    if (sink.bytes.size() - sink.used < size) return false;
    std::memcpy(sink.bytes.data() + sink.used, data, size);
    sink.used += size;
    return true;
}

std::string full_set_text() {
    KanjiSet all;
    // Every cell is flagged, so the set text is as long as it can get.
    all.flags.fill(1);
    std::string text(kMaxSetTextSize, '\0');
    // build_set_text returns the written length, which trims the kMaxSetTextSize buffer.
    text.resize(build_set_text(all, text.data()));
    return text;
}

void BM_WriteWholeGridFontSource(benchmark::State& state) {
    reset_state();
    const std::string text = full_set_text();
    // Static storage keeps the 2 MiB array off the stack.
    static MemorySink sink;
    const LocalTime when{2026, 12, 9, 23, 59, 0};
    for (auto _ : state) {
        // Setting the slot is inside the loop, so its cost is timed with each write.
        set_slot(kSlotRegistered, text.c_str());
        // Rewinding matters: without it, the buffer overflows after two writes.
        sink.used = 0;
        if (!write_font_source(Sink{&sink, copy_into}, when)) state.SkipWithError("sink full");
        benchmark::DoNotOptimize(sink.bytes.data());
    }
    // Throughput uses the last write's size for every iteration.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sink.used));
    state.counters["file_bytes"] = static_cast<double>(sink.used);
}
BENCHMARK(BM_WriteWholeGridFontSource)->Unit(benchmark::kMillisecond);

void BM_ParseAndRebuildWholeGridSetText(benchmark::State& state) {
    const std::string text = full_set_text();
    KanjiSet set;
    std::string rebuilt(kMaxSetTextSize, '\0');
    for (auto _ : state) {
        parse_set_text(text.c_str(), testing::grid(), set);
        benchmark::DoNotOptimize(build_set_text(set, rebuilt.data()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseAndRebuildWholeGridSetText)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glyfor
