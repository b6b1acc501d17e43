/*
 * Positions places by counting UTF-8 units per line. Utf8LineCounter decodes through a Counter
 * sink and gives line and column to places known by byte offset, with place_utf8_lines driving it
 * block by block. Utf8Walker transcodes the text to Shift-JIS in pieces. The transcoder calls
 * ascii() and unit(), and unit() records places with their output offsets. walk_output then
 * reports every place, or runs the LiteralLexer over the piece, whose literal() and user_defined()
 * callbacks report only the places inside those output ranges.
 */
#include "charset/utf8_positions.h"

#include <algorithm>
#include <cstring>

namespace glyfor {

// Bytes before a line break need no decoding, because the count restarts after it. Only the bytes
// after the last break go through the decoder. For "ab\nc", the line goes up by one and the column
// count ends at 1.
void Utf8LineCounter::count_to(const unsigned char* p, const unsigned char* end) {
    while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
        p = static_cast<const unsigned char*>(lf) + 1;
        ++line_;
        counter_.units = 0;
        // A sequence still open is cut by the line break, on the line before.
        decoder_.start_line();
    }
    decoder_.decode(p, static_cast<std::size_t>(end - p), counter_);
}

void Utf8LineCounter::feed(const unsigned char* data, std::size_t size, std::uint64_t offset,
                           std::vector<Utf8Place>& places, std::size_t& next) {
    const unsigned char* p = data;
    // Places must be sorted by offset. A place before `offset` started in bytes the previous block
    // left pending, so it is the next unit not yet counted.
    for (; next < places.size() && places[next].offset < offset + size; ++next) {
        Utf8Place& place = places[next];
        place.col = counter_.units + 1;
        if (place.offset >= offset) {
            const unsigned char* const at = data + (place.offset - offset);
            count_to(p, at);
            p = at;
            // Bytes still waiting before the place were cut by it: one more unit.
            place.col = counter_.units + (decoder_.pending() ? 2 : 1);
        }
        place.line = line_;
    }
    count_to(p, data + size);
}

// Places the input never reached get the position just after the last counted unit.
void Utf8LineCounter::finish(std::vector<Utf8Place>& places, std::size_t& next) {
    for (; next < places.size(); ++next) {
        places[next].line = line_;
        places[next].col = counter_.units + 1;
    }
}

void place_utf8_lines(ByteReader reader, std::vector<Utf8Place>& places) {
    std::array<unsigned char, kScanBlockSize> block;
    Utf8LineCounter counter;
    std::uint64_t offset = 0;
    std::size_t next = 0;
    // Reading stops once every place has a position, rather than at the end of the text.
    while (next < places.size()) {
        const std::size_t size = reader.read(reader.context, block.data(), block.size());
        if (size == 0) break;
        counter.feed(block.data(), size, offset, places, next);
        offset += size;
    }
    counter.finish(places, next);
}

void Utf8Walker::feed(const unsigned char* data, std::size_t size) {
    // An empty block may come without any bytes to point at.
    if (ended_ || size == 0) return;
    // finish() runs only after the last piece, so a sequence that the end-of-text byte cut becomes
    // a fault place.
    if (const void* stop = std::memchr(data, kEndOfText, size); stop != nullptr) {
        ended_ = true;
        size = static_cast<std::size_t>(static_cast<const unsigned char*>(stop) - data);
    }
    while (size > 0) {
        // Pieces of at most kPiece bytes keep the output and the places within the fixed arrays of
        // sjis_ and places_.
        const std::size_t n = std::min(size, kPiece);
        walk_output(transcoder_.transcode(data, n, sjis_.data(), *this));
        data += n;
        size -= n;
    }
    if (ended_) finish();
}

void Utf8Walker::watch(const KanjiSet& cells, bool tell_dropped) {
    for (std::size_t c = 0; c < cells.flags.size(); ++c) {
        // A cell outside the given set is still watched when tell_dropped is set and the code
        // space lacks it.
        const bool dropped = tell_dropped && !space_->holds(static_cast<cell>(c));
        watched_[c] = cells.flags[c] != 0 || dropped;
    }
}

void Utf8Walker::finish() {
    walk_output(transcoder_.finish(sjis_.data(), *this));
}

void Utf8Walker::ascii(const unsigned char* begin, const unsigned char* end) {
    for (;;) {
        const void* lf = std::memchr(begin, '\n', static_cast<std::size_t>(end - begin));
        if (lf == nullptr) break;
        begin = static_cast<const unsigned char*>(lf) + 1;
        ++line_;
        col_ = 1;
    }
    // Each ASCII byte is one character, so the column advances by the byte count after the last
    // break.
    col_ += static_cast<std::uint64_t>(end - begin);
}

void Utf8Walker::unit(const Utf8Unit& unit, const unsigned char* bytes, std::size_t out_offset) {
    // The column advances even for units that return early, so columns count single-byte and
    // unwatched characters too.
    const std::uint64_t col = col_++;
    Utf8Place place{};
    if (unit.fault != Utf8Fault::kNone) {
        place.kind = Utf8PlaceKind::kMalformed;
        place.fault = unit.fault;
    } else {
        const std::uint16_t code =
            unit.character <= 0xFFFF ? kSjisOfBmp[unit.character] : kNoCp932Code;
        // A character CP932 writes as one byte gives no cell and needs no message.
        if (code == kSingleByteCode) return;
        place.kind = code == kNoCp932Code ? Utf8PlaceKind::kNoCp932 : Utf8PlaceKind::kCharacter;
        place.character = unit.character;
        // Only double-byte codes are checked against watched_. Faults and characters with no CP932
        // code are always recorded.
        if (code > 0xFF) {
            const cell at = cell_from_sjis(code >> 8, code & 0xFF);
            if (!watched_[static_cast<std::size_t>(at)]) return;
            place.code = code;
            place.gives_cell = space_->holds(at);
        }
    }
    place.byte_count = static_cast<std::uint8_t>(unit.length);
    std::copy(bytes, bytes + place.byte_count, place.bytes.begin());
    place.line = line_;
    place.col = col;
    places_[place_count_] = place;
    place_offsets_[place_count_] = out_offset;
    ++place_count_;
}

void Utf8Walker::walk_output(std::size_t size) {
    if (mode_ == WalkMode::kPlain) {
        pass_places(size, true);
    } else {
        lexer_.lex(sjis_.data(), sjis_.data() + size, *this);
        pass_places(size, false);
    }
    // Output offsets are relative to this piece's sjis_, so the place lists restart with every
    // piece.
    place_count_ = 0;
    next_place_ = 0;
}

void Utf8Walker::pass_places(std::size_t end, bool report) {
    // next_place_ only moves forward, so each place is reported or skipped once.
    for (; next_place_ < place_count_ && place_offsets_[next_place_] < end; ++next_place_) {
        if (report) visitor_.visit(visitor_.context, places_[next_place_]);
    }
}

void Utf8Walker::literal(const unsigned char* begin, const unsigned char* end) {
    // Places before the run are skipped and those inside it are reported. For the run [10,14) with
    // places at 3, 12 and 20, 3 is skipped, 12 is reported and 20 waits.
    pass_places(static_cast<std::size_t>(begin - sjis_.data()), false);
    pass_places(static_cast<std::size_t>(end - sjis_.data()), true);
}

void Utf8Walker::user_defined(unsigned char, const unsigned char* trail) {
    // The transcoder never cuts a pair, so its lead byte is right before the trail byte.
    const auto at = static_cast<std::size_t>(trail - 1 - sjis_.data());
    // Reports only a place that starts at the pair's lead byte.
    pass_places(at, false);
    pass_places(at + 1, true);
}

}  // namespace glyfor
