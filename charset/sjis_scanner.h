// The streaming scan of Shift-JIS text: fed block by block, it collects the cells of every
// accepted double-byte character. Filters that pick which bytes count (string literals only,
// positions for diagnostics) feed it the bytes they keep.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "charset/charset.h"

namespace glyfor {

// Bytes a reader is asked for at a time.
inline constexpr std::size_t kScanBlockSize = 64 * 1024;
// Ends an input text file wherever it occurs, as a text-mode stream on Windows would.
inline constexpr unsigned char kEndOfText = 0x1A;

// Hands out the bytes of an input text file block by block.
struct ByteReader {
    void* context;
    // Fills up to `size` bytes; 0 means the end of the input (or a read error).
    std::size_t (*read)(void* context, unsigned char* buffer, std::size_t size);
};

// Where a scan reports the first place of a character it watches.
struct CharSink {
    void* context;
    // `held` is whether the code space holds the code; a code it lacks is dropped. The lead
    // byte is in the block being fed, or null when it was the last byte of the block before.
    void (*sighted)(void* context, SjisCode code, bool held, const unsigned char* lead);
};

class SjisScanner {
  public:
    // Collects the characters of the code space; it must outlive the scanner.
    explicit SjisScanner(const CodeSpace& space) : space_(&space) {}

    // Reports the first place of each of the cells to the sink, and with tell_dropped the first
    // place of each code the code space lacks (a code of the grid without a glyph, or a lead
    // byte 0xF0..0xFC and a trail byte outside it). Call before the first feed.
    void watch(const KanjiSet& cells, bool tell_dropped, CharSink sink);
    // Scans the next block. A lead byte that ends it pairs with the first byte of the next
    // block. An end-of-text byte ends the text: it and everything after it, in this block and
    // in later ones, is ignored.
    void feed(const unsigned char* data, std::size_t size);
    // True once an end-of-text byte was fed.
    bool ended() const { return ended_; }
    // Adds one character whose bytes a filter has paired already: a lead byte 0xF0..0xFC and
    // a trail byte, at `lead` in the block being fed (null when in the block before).
    void add_beyond_grid_pair(unsigned char lead, unsigned char trail, const unsigned char* at);
    // The cells of the characters fed so far that the code space holds.
    KanjiSet cells() const;

  private:
    // A pair's cell is found by one addition of two table entries, and a rejected trail byte
    // lands the sum beyond the code space, in a scratch area after the cells, so the hot loop
    // has no branch for it. Pairs of the lead bytes 0xF0..0xFC take the slow path, and reach
    // the cells after the grid.
    static constexpr std::size_t kSeenSize =
        static_cast<std::size_t>(cell_from_sjis(0xEF, 0x40) + kCellCount + 1);
    // What seen_ holds for a cell.
    static constexpr std::uint8_t kUnseen = 0;
    static constexpr std::uint8_t kSeen = 1;
    static constexpr std::uint8_t kWatched = 2;  // unseen, and its first place is reported

    template <bool kWatching>
    void scan_block(const unsigned char* p, std::size_t size);
    void mark(cell c, const unsigned char* at);
    // A byte 0xF0..0xFC at p: with a trail byte after it, one character; else the byte alone.
    // Returns where the scan goes on.
    const unsigned char* beyond_grid(const unsigned char* p, const unsigned char* end);

    const CodeSpace* space_;
    int pending_lead_ = -1;         // the lead offset of a byte that ended the previous block
    int pending_beyond_grid_ = -1;  // or a byte 0xF0..0xFC that did
    bool ended_ = false;
    bool watching_ = false;
    CharSink sink_{};
    std::array<std::uint8_t, kSeenSize> seen_{};
};

// Feeds every block the reader gives to the scanner, or to a filter of it (anything with
// `feed` and `ended`), up to the end of the text.
template <class Scanner>
void scan_reader(ByteReader reader, Scanner& scanner) {
    std::array<unsigned char, kScanBlockSize> block;
    while (!scanner.ended()) {
        const std::size_t size = reader.read(reader.context, block.data(), block.size());
        if (size == 0) return;
        scanner.feed(block.data(), size);
    }
}

}  // namespace glyfor
