#include "charset/utf8_scanner.h"

namespace glyfor {

namespace {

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
const std::array<std::uint16_t, 0x10000> kSeenPlaceOfBmp = make_seen_place_of_bmp(kSjisOfBmp);

void Utf8Scanner::feed(const unsigned char* data, std::size_t size) {
    if (ended_ || size == 0) return;
    if (const void* stop = std::memchr(data, kEndOfText, size); stop != nullptr) {
        ended_ = true;
        size = static_cast<std::size_t>(static_cast<const unsigned char*>(stop) - data);
    }
    decoder_.decode(data, size, marker_);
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
