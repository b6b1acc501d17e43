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

class SjisScanner {
  public:
    // Collects the characters of the code space; it must outlive the scanner.
    explicit SjisScanner(const CodeSpace& space) : space_(&space) {}

    // Scans the next block. A lead byte that ends it pairs with the first byte of the next
    // block. An end-of-text byte ends the text: it and everything after it, in this block and
    // in later ones, is ignored.
    void feed(const unsigned char* data, std::size_t size);
    // True once an end-of-text byte was fed.
    bool ended() const { return ended_; }
    // Adds one character whose bytes a filter has paired already: a lead byte 0xF0..0xFC and
    // a trail byte. False when the code space does not hold it, so it is dropped.
    bool add_beyond_grid_pair(unsigned char lead, unsigned char trail);
    // The cells of the characters fed so far that the code space holds.
    KanjiSet cells() const;
    // True once a character may have been dropped: a byte 0xF0..0xFC stood where a character
    // starts without its code in the code space, or a grid code outside it was read. Telling
    // where takes a positioned walk; this only says whether one is worth it.
    bool saw_user_defined() const;

  private:
    // A pair's cell is found by one addition of two table entries, and a rejected trail byte
    // lands the sum beyond the grid, in a scratch area after the cells, so the hot loop has no
    // branch for it.
    static constexpr std::size_t kSeenSize =
        static_cast<std::size_t>(cell_from_sjis(0xEF, 0x40) + kGridCellCount + 1);

    void scan_block(const unsigned char* p, std::size_t size);
    // A byte 0xF0..0xFC at p: with a trail byte after it, one character, dropped unless the
    // code space holds it; else the byte alone. Returns where the scan goes on.
    const unsigned char* beyond_grid(const unsigned char* p, const unsigned char* end);

    const CodeSpace* space_;
    int pending_lead_ = -1;         // the lead offset of a byte that ended the previous block
    int pending_beyond_grid_ = -1;  // or a byte 0xF0..0xFC that did
    bool ended_ = false;
    bool user_defined_ = false;
    std::array<std::uint8_t, kSeenSize> seen_{};
    // The cells beyond the grid, which only pairs the code space holds reach.
    std::array<std::uint8_t, kCellCount - kGridCellCount> beyond_{};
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
