#include "charset/utf8_scanner.h"

namespace glyfor {

const std::array<std::uint16_t, 0x10000>& sjis_of_bmp() {
    static const auto table = [] {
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
    }();
    return table;
}

const std::array<std::uint16_t, 0x10000>& seen_place_of_bmp() {
    static const auto table = [] {
        std::array<std::uint16_t, 0x10000> places{};
        const std::array<std::uint16_t, 0x10000>& sjis = sjis_of_bmp();
        for (std::size_t c = 0; c < places.size(); ++c) {
            const auto lead = static_cast<unsigned char>(sjis[c] >> 8);
            const auto trail = static_cast<unsigned char>(sjis[c] & 0xFF);
            if (c < 0x80 || sjis[c] == kSingleByteCode) {
                places[c] = kSeenNoCell;
            } else if (sjis[c] == kNoCp932Code) {
                places[c] = kSeenNoCp932;
            } else if (!is_lead_byte(lead)) {
                places[c] = kSeenUserDefined;
            } else {
                places[c] = static_cast<std::uint16_t>(cell_from_sjis(lead, trail));
            }
        }
        return places;
    }();
    return table;
}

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
    std::copy(marker_.seen.begin(), marker_.seen.begin() + kCellCount, set.flags.begin());
    return set;
}

}  // namespace glyfor
