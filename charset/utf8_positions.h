// The places in a UTF-8 text that messages point at, as compilers do (FILE:LINE:COL:, COL
// counting characters): every character with a double-byte CP932 code, every character with no
// CP932 code, and every stretch of bytes that is no UTF-8. It reads the text through the same
// transcoder as the scan, so it finds exactly what the scan collected, and with the literal
// rules it keeps only what lies inside literals.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "charset/char_positions.h"
#include "charset/charset.h"
#include "charset/literal_lexer.h"
#include "charset/utf8.h"
#include "charset/utf8_scanner.h"

namespace glyfor {

enum class Utf8PlaceKind : std::uint8_t {
    kCharacter,  // has a double-byte CP932 code
    kNoCp932,    // has none
    kMalformed,  // bytes that are no UTF-8
};

struct Utf8Place {
    Utf8PlaceKind kind;
    // kCharacter: the code and whether it gives a cell, as in the Shift-JIS walk.
    SjisCode code;
    bool gives_cell;
    char32_t character;  // kCharacter and kNoCp932
    Utf8Fault fault;     // kMalformed
    // The unit's bytes in the text.
    std::array<unsigned char, 4> bytes;
    std::uint8_t byte_count;
    std::uint64_t line;  // 1-based, counting LF line breaks
    std::uint64_t col;   // 1-based, in characters; a faulty unit counts as one
};

struct Utf8Visitor {
    void* context;
    void (*visit)(void* context, const Utf8Place& place);
};

class Utf8Walker {
  public:
    // The code space tells which codes are characters; it must outlive the walker.
    Utf8Walker(WalkMode mode, Utf8Visitor visitor, const CodeSpace& space)
        : mode_(mode), visitor_(visitor), space_(&space) {}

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

    // The current piece: its Shift-JIS bytes and its places with their output offsets.
    std::array<unsigned char, kPiece + 4> sjis_{};
    std::array<Utf8Place, kPiece + 1> places_{};
    std::array<std::size_t, kPiece + 1> place_offsets_{};
    std::size_t place_count_ = 0;
    std::size_t next_place_ = 0;
};

}  // namespace glyfor
