// The places in a UTF-8 text that messages point at, as compilers do (FILE:LINE:COL:, COL
// counting characters): characters with a double-byte CP932 code, characters with no CP932
// code, and stretches of bytes that are no UTF-8. The plain scan reports the first places of
// what it watches as offsets, whose lines and columns are counted along with the scan or
// afterwards over the text's lines up to the last of them. The walk reads the text through
// the same transcoder as the literal scan and tells every place inside literals, with its line
// and column.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "charset/char_positions.h"
#include "charset/charset.h"
#include "charset/literal_lexer.h"
#include "charset/sjis_scanner.h"
#include "charset/utf8.h"
#include "charset/utf8_scanner.h"

namespace glyfor {

// Counts the lines and columns of places given by their offsets, fed the text block by block
// from its start. A place may start in the bytes that ended the block before, which the
// decoder keeps until its sequence is complete.
class Utf8LineCounter {
  public:
    // Sets the line and column of places[next..] that start before the end of this block,
    // `offset` bytes into the text, and moves `next` past them.
    void feed(const unsigned char* data, std::size_t size, std::uint64_t offset,
              std::vector<Utf8Place>& places, std::size_t& next);
    // The end of the text: the places left start in a sequence that it cut.
    void finish(std::vector<Utf8Place>& places, std::size_t& next);

  private:
    struct Counter {
        void ascii_word(const unsigned char*, std::size_t n) { units += n; }
        void ascii_byte(unsigned char) { ++units; }
        void character(char32_t) { ++units; }
        void fault() { ++units; }
        std::size_t offset() const { return 0; }
        std::uint64_t units = 0;  // since the line began
    };
    // Counts up to `end`: the line breaks, and the units after the last of them.
    void count_to(const unsigned char* p, const unsigned char* end);

    Utf8Decoder<Counter> decoder_;
    Counter counter_;
    std::uint64_t line_ = 1;
};

// Sets the line and column of each place, in the order of the text, from a walk over the
// text up to the last of them.
void place_utf8_lines(ByteReader reader, std::vector<Utf8Place>& places);

enum class WalkMode : std::uint8_t {
    kPlain,     // every place of the text
    kLiterals,  // only those inside literals, by the rules of the literal scan
};

class Utf8Walker {
  public:
    // The code space tells which codes are characters; it must outlive the walker.
    Utf8Walker(WalkMode mode, Utf8Visitor visitor, const CodeSpace& space)
        : mode_(mode), visitor_(visitor), space_(&space) {
        watched_.fill(true);
    }

    // Tells only the characters of these cells, and with tell_dropped those of codes the code
    // space lacks, besides the characters without a CP932 code and the faults; without it,
    // every character. Call before the first feed.
    void watch(const KanjiSet& cells, bool tell_dropped);
    // Walks the next block. An end-of-text byte ends the text as in the scanners.
    void feed(const unsigned char* data, std::size_t size);
    bool ended() const { return ended_; }
    // The end of the text: a sequence it cut is reported.
    void finish();

    // What the transcoder tells of each unit.
    void ascii(const unsigned char* begin, const unsigned char* end);
    void unit(const Utf8Unit& unit, const unsigned char* bytes, std::size_t out_offset);
    // Runs of literal bytes and user-defined pairs from the lexer.
    void literal(const unsigned char* begin, const unsigned char* end);
    void user_defined(unsigned char lead, const unsigned char* trail);

  private:
    // Input bytes walked at a time: each gives at most one place, plus one that a previous
    // piece left unfinished.
    static constexpr std::size_t kPiece = 1024;

    void walk_output(std::size_t size);
    // Reports the places up to the output offset `end`, or skips them.
    void pass_places(std::size_t end, bool report);

    WalkMode mode_;
    Utf8Visitor visitor_;
    const CodeSpace* space_;
    Utf8Transcoder transcoder_;
    LiteralLexer lexer_;
    bool ended_ = false;
    std::uint64_t line_ = 1;
    std::uint64_t col_ = 1;  // of the next character
    std::array<bool, kCellCount> watched_;

    // The current piece: its Shift-JIS bytes and its places with their output offsets.
    std::array<unsigned char, kPiece + 4> sjis_{};
    std::array<Utf8Place, kPiece + 1> places_{};
    std::array<std::size_t, kPiece + 1> place_offsets_{};
    std::size_t place_count_ = 0;
    std::size_t next_place_ = 0;
};

}  // namespace glyfor
