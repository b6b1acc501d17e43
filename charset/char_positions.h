// Where characters of a text first occur, for messages that point at a character as compilers
// do (FILE:LINE:COL:). The scanners report the first place of each character they were asked
// to watch while they scan, so a text with characters worth a message costs no second scan:
// the places come as offsets, and their lines and columns are counted along with the scan
// when the text cannot be read twice, or afterwards by a walk over its line breaks alone.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "charset/charset.h"
#include "charset/sjis_scanner.h"

namespace glyfor {

struct CharPosition {
    SjisCode code;
    bool gives_cell;           // false for a code outside the code space, which is dropped
    std::uint64_t line;        // 1-based, counting LF line breaks
    std::uint64_t col;         // 1-based, in bytes, of the lead byte
    std::uint64_t offset = 0;  // of the lead byte in the text
};

class FirstPlaces {
  public:
    // With count_along, lines and columns are counted while the text is fed; otherwise
    // place_lines sets them afterwards.
    explicit FirstPlaces(bool count_along) : count_along_(count_along) {}
    FirstPlaces(const FirstPlaces&) = delete;
    FirstPlaces& operator=(const FirstPlaces&) = delete;

    // What the scanner reports to.
    CharSink sink() { return CharSink{this, sighted}; }

    // Feeds the next block to the scanner (an SjisScanner or LiteralScanner watching with
    // sink()), keeping track of where the block lies in the text.
    template <class Scanner>
    void feed(Scanner& scanner, const unsigned char* data, std::size_t size) {
        block_ = data;
        counted_ = data;
        scanner.feed(data, size);
        if (count_along_) count_to(data + size);
        offset_ += size;
    }

    // Each watched code once, in the order of the text.
    std::vector<CharPosition>& found() { return found_; }

  private:
    static void sighted(void* context, SjisCode code, bool held, const unsigned char* lead);
    void count_to(const unsigned char* p);

    bool count_along_;
    std::vector<CharPosition> found_;

    const unsigned char* block_ = nullptr;    // the block being fed
    const unsigned char* counted_ = nullptr;  // its line breaks before this are counted
    std::uint64_t offset_ = 0;                // of block_ in the text
    std::uint64_t line_ = 1;                  // at counted_
    std::uint64_t line_offset_ = 0;           // where that line starts in the text
};

// Sets the line and column of each place, in the order of the text, from a walk over the
// text's line breaks up to the last of them.
void place_lines(ByteReader reader, std::vector<CharPosition>& places);

}  // namespace glyfor
