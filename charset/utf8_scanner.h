// The streaming scan of UTF-8 text. Each character becomes the Shift-JIS code that glibc's
// iconv CP932 gives it, which is what gcc's -fexec-charset=CP932 writes into the firmware, and
// the Shift-JIS scanners collect the cells from that: a UTF-8 file gives exactly the cells its
// CP932 twin gives, by the same rules, string literals included.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "charset/charset.h"
#include "charset/cp932.h"
#include "charset/literal_scanner.h"
#include "charset/sjis_scanner.h"
#include "charset/utf8.h"

namespace glyfor {

// Stands for a character that gives no double-byte code (one with no CP932 code, one CP932
// writes as a single byte such as ¥ or a half-width katakana) and for bytes that are no UTF-8.
// It is neither ASCII nor a lead byte, so it gives no cell, ends a pairing of lead bytes and,
// unlike iconv's 0x5C for ¥, never reads as a backslash or a quote.
inline constexpr unsigned char kNoDoubleByte = 0x80;

// Told of every unit of the text as the transcoder reads it, in the order of the text, for
// messages that point at a place: each run of ASCII, and each other unit with its bytes and
// where its output starts. A byte order mark that is dropped is no unit.
struct NoUnitObserver {
    void ascii(const unsigned char*, const unsigned char*) {}
    void unit(const Utf8Unit&, const unsigned char*, std::size_t) {}
};

// Turns UTF-8 into Shift-JIS block by block. A sequence cut by the end of a block is completed
// from the next one.
class Utf8Transcoder {
  public:
    // Converts the bytes into `out`, which has room for size + 4 bytes, and returns how many it
    // wrote. ASCII stays as it is; a character with a double-byte CP932 code becomes its two
    // bytes; every other character, and every faulty unit, becomes one kNoDoubleByte. A byte
    // order mark that starts the text is dropped.
    template <class Observer = NoUnitObserver>
    std::size_t transcode(const unsigned char* p, std::size_t size, unsigned char* out,
                          Observer&& observer = {});
    // Ends the text: a sequence still waiting for bytes is a fault, cut at the end, and becomes
    // one kNoDoubleByte in `out`. Returns how many bytes it wrote, 0 or 1.
    template <class Observer = NoUnitObserver>
    std::size_t finish(unsigned char* out, Observer&& observer = {});
    // True once a character had no CP932 code or the bytes were no UTF-8.
    bool saw_fault() const { return fault_; }
    // True while a sequence waits for the rest of its bytes; when the text has ended, it was
    // cut there.
    bool pending() const { return pending_size_ > 0; }

  private:
    unsigned char* put_character(char32_t character, unsigned char* out);
    // Reads the unit at p the slow way and returns where the next one starts; a unit the
    // block cuts is kept for the next block.
    template <class Observer>
    const unsigned char* take_unit(const unsigned char* p, const unsigned char* end,
                                   unsigned char*& out, std::size_t out_offset, Observer& observer);
    template <class Observer>
    unsigned char* put_unit(const Utf8Unit& unit, const unsigned char* bytes, unsigned char* out,
                            std::size_t out_offset, Observer& observer);

    bool fault_ = false;
    bool at_start_ = true;  // no unit read yet: a byte order mark is dropped
    std::array<unsigned char, 4> pending_{};
    std::size_t pending_size_ = 0;
};

inline unsigned char* Utf8Transcoder::put_character(char32_t character, unsigned char* out) {
    const std::int32_t code = cp932_from_unicode(character);
    if (code < 0) fault_ = true;
    if (code <= 0xFF) {
        *out++ = kNoDoubleByte;
        return out;
    }
    const auto lead = static_cast<unsigned char>(code >> 8);
    *out++ = lead;
    // A code whose lead byte the scanners do not accept gives no cell, and its trail byte must
    // not be read afresh as the lead byte of another character.
    *out++ = is_lead_byte(lead) ? static_cast<unsigned char>(code & 0xFF) : kNoDoubleByte;
    return out;
}

template <class Observer>
unsigned char* Utf8Transcoder::put_unit(const Utf8Unit& unit, const unsigned char* bytes,
                                        unsigned char* out, std::size_t out_offset,
                                        Observer& observer) {
    const bool first = at_start_;
    at_start_ = false;
    if (unit.fault == Utf8Fault::kNone && unit.character < 0x80) {
        observer.ascii(bytes, bytes + 1);
        *out++ = static_cast<unsigned char>(unit.character);
        return out;
    }
    if (first && unit.fault == Utf8Fault::kNone && unit.character == 0xFEFF) return out;
    observer.unit(unit, bytes, out_offset);
    if (unit.fault == Utf8Fault::kNone) return put_character(unit.character, out);
    fault_ = true;
    *out++ = kNoDoubleByte;
    return out;
}

template <class Observer>
const unsigned char* Utf8Transcoder::take_unit(const unsigned char* p, const unsigned char* end,
                                               unsigned char*& out, std::size_t out_offset,
                                               Observer& observer) {
    const Utf8Unit unit = decode_utf8_unit(p, end, false);
    if (unit.length == 0) {
        pending_size_ = static_cast<std::size_t>(end - p);
        std::copy(p, end, pending_.begin());
        return end;
    }
    out = put_unit(unit, p, out, out_offset, observer);
    return p + unit.length;
}

template <class Observer>
std::size_t Utf8Transcoder::transcode(const unsigned char* p, std::size_t size,
                                      unsigned char* const out_begin, Observer&& observer) {
    const unsigned char* const end = p + size;
    unsigned char* out = out_begin;
    const auto offset = [&out, out_begin] { return static_cast<std::size_t>(out - out_begin); };
    if (pending_size_ > 0) {
        // The sequence is completed in a copy, as far as this block goes.
        std::array<unsigned char, 8> joined{};
        std::copy(pending_.begin(), pending_.begin() + pending_size_, joined.begin());
        const std::size_t added = std::min<std::size_t>(4, size);
        std::copy(p, p + added, joined.begin() + pending_size_);
        const Utf8Unit unit =
            decode_utf8_unit(joined.data(), joined.data() + pending_size_ + added, false);
        if (unit.length == 0) {
            std::copy(p, end, pending_.begin() + pending_size_);
            pending_size_ += size;
            return 0;
        }
        out = put_unit(unit, joined.data(), out, offset(), observer);
        p += unit.length - pending_size_;
        pending_size_ = 0;
    }
    // The first unit goes the slow way, where a byte order mark is looked for.
    if (at_start_ && p < end) p = take_unit(p, end, out, offset(), observer);
    const unsigned char* ascii = p;  // where the current run of ASCII started
    while (p < end) {
        // ASCII goes eight bytes at a time, up to the first byte that is not.
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            std::memcpy(out, &word, sizeof word);
            const std::uint64_t high = word & 0x8080808080808080u;
            if (high == 0) {
                p += 8;
                out += 8;
                continue;
            }
            const int ascii_bytes =
                (std::endian::native == std::endian::little ? std::countr_zero(high)
                                                            : std::countl_zero(high)) /
                8;
            p += ascii_bytes;
            out += ascii_bytes;
        }
        const unsigned char b = *p;
        if (b < 0x80) {
            *out++ = b;
            ++p;
            continue;
        }
        observer.ascii(ascii, p);
        // Kana and kanji take three bytes: checked and decoded here without a call.
        const Utf8ByteClass lead = kUtf8ByteClass[b];
        if (lead.length == 3 && end - p >= 3 && p[1] >= lead.second_min &&
            p[1] <= lead.second_max && is_utf8_continuation(p[2])) {
            const Utf8Unit unit{
                3, Utf8Fault::kNone,
                static_cast<char32_t>((b & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu))};
            observer.unit(unit, p, offset());
            out = put_character(unit.character, out);
            p += 3;
        } else {
            p = take_unit(p, end, out, offset(), observer);
        }
        ascii = p;
    }
    observer.ascii(ascii, end);
    return offset();
}

template <class Observer>
std::size_t Utf8Transcoder::finish(unsigned char* out, Observer&& observer) {
    if (pending_size_ == 0) return 0;
    const Utf8Unit unit = decode_utf8_unit(pending_.data(), pending_.data() + pending_size_, true);
    pending_size_ = 0;
    return static_cast<std::size_t>(put_unit(unit, pending_.data(), out, 0, observer) - out);
}

// A Shift-JIS scanner (SjisScanner, LiteralScanner) fed with UTF-8 text.
template <class Scanner>
class Utf8Scan {
  public:
    // An end-of-text byte ends the text as in the Shift-JIS scanners.
    void feed(const unsigned char* data, std::size_t size) {
        if (ended_ || size == 0) return;
        if (const void* stop = std::memchr(data, kEndOfText, size); stop != nullptr) {
            ended_ = true;
            size = static_cast<std::size_t>(static_cast<const unsigned char*>(stop) - data);
        }
        while (size > 0) {
            const std::size_t n = std::min(size, kScanBlockSize);
            scanner_.feed(sjis_.data(), transcoder_.transcode(data, n, sjis_.data()));
            data += n;
            size -= n;
        }
    }
    bool ended() const { return ended_; }
    KanjiSet cells() const { return scanner_.cells(); }
    bool saw_user_defined() const { return scanner_.saw_user_defined(); }
    // True once the text held a character with no CP932 code or bytes that are no UTF-8,
    // counting a sequence that the end of the text cut when it has ended.
    bool saw_fault() const { return transcoder_.saw_fault() || transcoder_.pending(); }

  private:
    Utf8Transcoder transcoder_;
    Scanner scanner_;
    std::array<unsigned char, kScanBlockSize + 4> sjis_;
    bool ended_ = false;
};

using Utf8Scanner = Utf8Scan<SjisScanner>;
using Utf8LiteralScanner = Utf8Scan<LiteralScanner>;

}  // namespace glyfor
