/*
 * Each scan builds one scanner, lets scan_reader pull blocks from a ByteReader until the input or
 * an end-of-text byte ends, and returns the scanner's cells. The set helpers combine flag arrays
 * cell by cell. The two readers fit a stdio stream or an in-memory span to the ByteReader
 * callback, whose context pointer carries the stream or span.
 */
#include "charset/registration.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "charset/literal_scanner.h"
#include "charset/utf8_scanner.h"

namespace glyfor {

namespace {

// fread gives fewer bytes at the end of the stream or on an error, and 0 there, which scan_reader
// takes as the end of the input.
std::size_t read_file(void* context, unsigned char* buffer, std::size_t size) {
    return std::fread(buffer, 1, size, static_cast<std::FILE*>(context));
}

// Moves the caller's span forward by what it copies, so the span always shows what is left. A
// 100-byte span read with a 64K buffer gives 100 bytes, then 0.
std::size_t read_buffer(void* context, unsigned char* buffer, std::size_t size) {
    auto& rest = *static_cast<ByteSpan*>(context);
    const std::size_t n = std::min(rest.size, size);
    std::memcpy(buffer, rest.data, n);
    rest.data += n;
    rest.size -= n;
    return n;
}

}  // namespace

KanjiSet scan_cells(ByteReader reader, const CodeSpace& space) {
    SjisScanner scanner(space);
    scan_reader(reader, scanner);
    return scanner.cells();
}

KanjiSet scan_literal_cells(ByteReader reader, const CodeSpace& space) {
    LiteralScanner scanner(space);
    scan_reader(reader, scanner);
    return scanner.cells();
}

// The UTF-8 scanners hold a block of their own, too big for a thread's stack under Windows'
// default size.
KanjiSet scan_utf8_cells(ByteReader reader, const CodeSpace& space) {
    const auto scanner = std::make_unique<Utf8Scanner>(space);
    scan_reader(reader, *scanner);
    return scanner->cells();
}

KanjiSet scan_utf8_literal_cells(ByteReader reader, const CodeSpace& space) {
    const auto scanner = std::make_unique<Utf8LiteralScanner>(space);
    scan_reader(reader, *scanner);
    return scanner->cells();
}

// A cell is kept only where seen is set and registered is clear: seen {1,1,0} with registered
// {1,0,0} gives {0,1,0}.
KanjiSet unregistered_cells(const KanjiSet& seen, const KanjiSet& registered) {
    KanjiSet detected;
    for (std::size_t c = 0; c < detected.flags.size(); ++c) {
        detected.flags[c] = seen.flags[c] != 0 && registered.flags[c] == 0 ? 1 : 0;
    }
    return detected;
}

KanjiSet union_of(const KanjiSet& a, const KanjiSet& b) {
    KanjiSet both;
    for (std::size_t c = 0; c < both.flags.size(); ++c) {
        both.flags[c] = a.flags[c] != 0 || b.flags[c] != 0 ? 1 : 0;
    }
    return both;
}

// The text is parsed into the set before the same buffer is overwritten with the canonical text
// built from that set, so the order cannot be swapped.
int normalise_set_text(char* text, const CodeSpace& space, KanjiSet& set) {
    parse_set_text(text, space, set);
    build_set_text(set, text);
    return count_set(set);
}

ByteReader file_reader(std::FILE* stream) {
    return ByteReader{stream, read_file};
}

ByteReader buffer_reader(ByteSpan& rest) {
    return ByteReader{&rest, read_buffer};
}

}  // namespace glyfor
