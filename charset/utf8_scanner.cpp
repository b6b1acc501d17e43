/*
 * Builds two tables over the Basic Multilingual Plane from the CP932 table and runs the plain
 * UTF-8 scan over them. feed cuts the text at an end-of-text byte and hands each block to decode,
 * which runs the decoder into marker_. marker_ sets one flag in its seen table for each place.
 * Once watch has run, a Watcher sees each unit beyond ASCII and passes the watched ones and the
 * faults to sighted. sighted builds a Utf8Place, finds its offset from block_, offset_ and
 * carried_, and sends it to the sink. cells and saw_user_defined then compare the seen flags with
 * the code space.
 */
#include "charset/utf8_scanner.h"

#include <algorithm>

namespace glyfor {

namespace {

// A negative result from cp932_from_unicode means the character has no code. Codes up to 0xFF fold
// into kSingleByteCode. Both markers are at most 0xFF, so a test such as sjis > 0xFF in SjisWriter
// picks out exactly the double-byte codes.
std::array<std::uint16_t, 0x10000> make_sjis_of_bmp() {
    std::array<std::uint16_t, 0x10000> sjis{};
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const std::int32_t code = cp932_from_unicode(c);
        std::uint16_t& out = sjis[c];
        if (code < 0) {
            out = kNoCp932Code;
        } else if (code <= 0xFF) {
            out = kSingleByteCode;
        } else {
            out = static_cast<std::uint16_t>(code);
        }
    }
    return sjis;
}

// Each character gets one slot in the seen table. ASCII and single-byte codes share kSeenNoCell,
// and characters without a code share kSeenNoCp932. A double-byte code is split into its lead and
// trail byte to find its cell.
std::array<std::uint16_t, 0x10000> make_seen_place_of_bmp(
    const std::array<std::uint16_t, 0x10000>& sjis) {
    std::array<std::uint16_t, 0x10000> places{};
    for (std::size_t c = 0; c < places.size(); ++c) {
        if (c < 0x80 || sjis[c] == kSingleByteCode) {
            places[c] = kSeenNoCell;
        } else if (sjis[c] == kNoCp932Code) {
            places[c] = kSeenNoCp932;
        } else {
            places[c] = static_cast<std::uint16_t>(cell_from_sjis(sjis[c] >> 8, sjis[c] & 0xFF));
        }
    }
    return places;
}

}  // namespace

// Built when the program starts, from the CP932 table, whose constant data is there already.
const std::array<std::uint16_t, 0x10000> kSjisOfBmp = make_sjis_of_bmp();
// This is defined after kSjisOfBmp in the same file, so its initialization runs second and reads
// the finished table.
const std::array<std::uint16_t, 0x10000> kSeenPlaceOfBmp = make_seen_place_of_bmp(kSjisOfBmp);

void Utf8Scanner::watch(const KanjiSet& cells, bool tell_dropped, bool tell_faults,
                        Utf8Visitor sink) {
    for (std::size_t c = 0; c < cells.flags.size(); ++c) {
        // Places already marked before watch are left unwatched, because their first place has
        // already gone by.
        const bool dropped = tell_dropped && !space_->holds(static_cast<cell>(c));
        watched_[c] = (cells.flags[c] != 0 || dropped) && !marker_.seen[c];
    }
    // kSeenNoCp932 stays watched for the whole scan. Each character is then reported once through
    // told_no_cp932_, which has one flag for every code point up to 0x10FFFF.
    watched_[kSeenNoCp932] = tell_faults;
    tell_faults_ = tell_faults;
    if (tell_faults) told_no_cp932_.assign(0x110000, false);
    watching_ = true;
    sink_ = sink;
}

void Utf8Scanner::sighted(const Utf8Unit& unit, const unsigned char* bytes) {
    Utf8Place place{};
    if (unit.fault != Utf8Fault::kNone) {
        // Faulty units reach this point even when nothing is watched. Without tell_faults they are
        // dropped here.
        if (!tell_faults_) return;
        place.kind = Utf8PlaceKind::kMalformed;
        place.fault = unit.fault;
    } else {
        const char32_t c = unit.character;
        place.character = c;
        const std::size_t seen = c <= 0xFFFF ? kSeenPlaceOfBmp[c] : kSeenNoCp932;
        if (seen == kSeenNoCp932) {
            // This is reached only when kSeenNoCp932 is watched, which needs tell_faults, so the
            // vector has already been sized.
            if (told_no_cp932_[c]) return;
            told_no_cp932_[c] = true;
            place.kind = Utf8PlaceKind::kNoCp932;
        } else {
            // Clearing the flag makes the Watcher skip this cell from now on, so each cell is
            // reported at its first place only.
            watched_[seen] = false;
            place.kind = Utf8PlaceKind::kCharacter;
            place.code = sjis_from_cell(static_cast<cell>(seen));
            place.gives_cell = space_->holds(static_cast<cell>(seen));
        }
    }
    place.byte_count = static_cast<std::uint8_t>(unit.length);
    std::copy(bytes, bytes + unit.length, place.bytes.begin());
    // A unit that began in the blocks before is decoded from a copy of its bytes.
    const bool in_block = bytes >= block_ && bytes < block_ + block_size_;
    place.offset =
        in_block ? offset_ + static_cast<std::uint64_t>(bytes - block_) : offset_ - carried_;
    sink_.visit(sink_.context, place);
}

void Utf8Scanner::decode(const unsigned char* data, std::size_t size) {
    if (!watching_) {
        decoder_.decode(data, size, marker_);
        return;
    }
    block_ = data;
    block_size_ = size;
    // Read before decoding, because the decoder resets its pending count once the open sequence is
    // completed.
    carried_ = decoder_.pending_size();
    decoder_.decode(data, size, marker_, Watcher{this});
    // Advanced only after decoding, so that sighted measures offsets from the start of this block.
    offset_ += size;
}

void Utf8Scanner::feed(const unsigned char* data, std::size_t size) {
    if (ended_ || size == 0) return;
    // Bytes after the stop byte are never decoded, later feeds return at once, and the text is
    // finished straight away.
    if (const void* stop = std::memchr(data, kEndOfText, size); stop != nullptr) {
        ended_ = true;
        size = static_cast<std::size_t>(static_cast<const unsigned char*>(stop) - data);
    }
    decode(data, size);
    if (ended_) finish();
}

void Utf8Scanner::finish() {
    if (!watching_) {
        decoder_.finish(marker_);
        return;
    }
    block_ = nullptr;
    block_size_ = 0;
    carried_ = decoder_.pending_size();
    decoder_.finish(marker_, Watcher{this});
}

KanjiSet Utf8Scanner::cells() const {
    KanjiSet set;
    for (std::size_t c = 0; c < set.flags.size(); ++c)
        set.flags[c] = marker_.seen[c] && space_->cells.flags[c] != 0 ? 1 : 0;
    return set;
}

bool Utf8Scanner::saw_user_defined() const {
    for (std::size_t c = 0; c < kCellCount; ++c)
        if (marker_.seen[c] && space_->cells.flags[c] == 0) return true;
    return false;
}

}  // namespace glyfor
