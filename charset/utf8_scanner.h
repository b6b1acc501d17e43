// The streaming scan of UTF-8 text. Each character counts as the Shift-JIS code that glibc's
// iconv CP932 gives it, which is what gcc's -fexec-charset=CP932 writes into the firmware: a
// UTF-8 file gives exactly the cells of its CP932 twin, by the same rules, string literals
// included. The literal scan and the positioned walk read the Shift-JIS text a transcoder
// writes; the plain scan marks the cells directly, for speed.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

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

// The CP932 code of each character of the Basic Multilingual Plane, built once from the CP932
// table for a lookup without branches: a double-byte code (lead byte high), or one of these.
inline constexpr std::uint16_t kSingleByteCode = 0;  // CP932 writes one byte (¥, katakana)
inline constexpr std::uint16_t kNoCp932Code = 1;
// A table at a fixed address, which the hot loops need not fetch again after each store.
extern const std::array<std::uint16_t, 0x10000> kSjisOfBmp;

// Told of every unit of the text as the decoder reads it, in the order of the text, for
// messages that point at a place: each run of ASCII, and each other unit with its bytes and
// where its output starts. A byte order mark that is dropped is no unit.
struct NoUnitObserver {
    void ascii(const unsigned char*, const unsigned char*) {}
    void unit(const Utf8Unit&, const unsigned char*, std::size_t) {}
};

// Reads UTF-8 block by block and hands each unit to an emitter, which does with it what its
// scan needs:
//   void ascii_word(const unsigned char* p, std::size_t n);  // n ASCII bytes at p; 8 readable
//   void ascii_byte(unsigned char b);
//   void character(char32_t c);  // any character beyond ASCII
//   void fault();                // a unit that is no UTF-8
//   std::size_t offset() const;  // how much it has written, for the observer
// A sequence cut by the end of a block is completed from the next one, and a byte order mark
// that starts the text is dropped.
template <class Emitter>
class Utf8Decoder {
  public:
    template <class Observer = NoUnitObserver>
    void decode(const unsigned char* p, std::size_t size, Emitter& emit, Observer&& observer = {});
    // Ends the text: a sequence still waiting for bytes is a fault, cut at the end.
    template <class Observer = NoUnitObserver>
    void finish(Emitter& emit, Observer&& observer = {});
    // True while a sequence waits for the rest of its bytes; when the text has ended, it was
    // cut there.
    bool pending() const { return pending_size_ > 0; }
    // How many bytes of an unfinished sequence it keeps from the blocks before.
    std::size_t pending_size() const { return pending_size_; }
    // Forgets a sequence still waiting, which a line break has cut; a byte order mark after it
    // is a character.
    void start_line() {
        pending_size_ = 0;
        at_start_ = false;
    }

  private:
    // Reads the unit at p the slow way and returns where the next one starts; a unit the
    // block cuts is kept for the next block.
    template <class Observer>
    const unsigned char* take_unit(const unsigned char* p, const unsigned char* end, Emitter& emit,
                                   Observer& observer);
    template <class Observer>
    void put_unit(const Utf8Unit& unit, const unsigned char* bytes, Emitter& emit,
                  Observer& observer);

    bool at_start_ = true;  // no unit read yet: a byte order mark is dropped
    std::array<unsigned char, 4> pending_{};
    std::size_t pending_size_ = 0;
};

template <class Emitter>
template <class Observer>
void Utf8Decoder<Emitter>::put_unit(const Utf8Unit& unit, const unsigned char* bytes, Emitter& emit,
                                    Observer& observer) {
    const bool first = at_start_;
    at_start_ = false;
    if (unit.fault == Utf8Fault::kNone && unit.character < 0x80) {
        observer.ascii(bytes, bytes + 1);
        emit.ascii_byte(static_cast<unsigned char>(unit.character));
        return;
    }
    if (first && unit.fault == Utf8Fault::kNone && unit.character == 0xFEFF) return;
    observer.unit(unit, bytes, emit.offset());
    if (unit.fault == Utf8Fault::kNone) {
        emit.character(unit.character);
    } else {
        emit.fault();
    }
}

template <class Emitter>
template <class Observer>
const unsigned char* Utf8Decoder<Emitter>::take_unit(const unsigned char* p,
                                                     const unsigned char* end, Emitter& emit,
                                                     Observer& observer) {
    const Utf8Unit unit = decode_utf8_unit(p, end, false);
    if (unit.length == 0) {
        pending_size_ = static_cast<std::size_t>(end - p);
        std::copy(p, end, pending_.begin());
        return end;
    }
    put_unit(unit, p, emit, observer);
    return p + unit.length;
}

template <class Emitter>
template <class Observer>
void Utf8Decoder<Emitter>::decode(const unsigned char* p, std::size_t size, Emitter& emit,
                                  Observer&& observer) {
    const unsigned char* const end = p + size;
    if (pending_size_ > 0 && p < end) {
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
            return;
        }
        put_unit(unit, joined.data(), emit, observer);
        p += unit.length - pending_size_;
        pending_size_ = 0;
    }
    // The first unit goes the slow way, where a byte order mark is looked for.
    if (at_start_ && p < end) p = take_unit(p, end, emit, observer);
    const unsigned char* ascii = p;  // where the current run of ASCII started
    while (p < end) {
        // ASCII goes eight bytes at a time, up to the first byte that is not.
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            const std::uint64_t high = word & 0x8080808080808080u;
            const std::size_t ascii_bytes =
                high == 0 ? 8
                          : static_cast<std::size_t>(std::endian::native == std::endian::little
                                                         ? std::countr_zero(high)
                                                         : std::countl_zero(high)) /
                                8;
            emit.ascii_word(p, ascii_bytes);
            p += ascii_bytes;
            if (ascii_bytes == 8) continue;
        }
        if (*p < 0x80) {
            emit.ascii_byte(*p++);
            continue;
        }
        observer.ascii(ascii, p);
        // Kana and kanji take three bytes. A run of them stays in these loops, two characters a
        // round while eight bytes are there, their lead bytes and continuation bytes checked in
        // one test of a word, and each character decoded without a call; the rare overlong
        // forms and surrogates go the slow way.
        const auto well_formed = [](char32_t c) {
            return c >= 0x800 && (c < 0xD800 || c > 0xDFFF);
        };
        if constexpr (std::endian::native == std::endian::little) {
            while (end - p >= 8) {
                std::uint64_t word;
                std::memcpy(&word, p, sizeof word);
                if ((word & 0xC0C0F0C0C0F0u) != 0x8080E08080E0u) break;
                const auto first = static_cast<char32_t>(
                    (word & 0x0Fu) << 12 | (word >> 8 & 0x3Fu) << 6 | (word >> 16 & 0x3Fu));
                const auto second = static_cast<char32_t>(
                    (word >> 24 & 0x0Fu) << 12 | (word >> 32 & 0x3Fu) << 6 | (word >> 40 & 0x3Fu));
                if (!well_formed(first) || !well_formed(second)) break;
                observer.unit(Utf8Unit{3, Utf8Fault::kNone, first}, p, emit.offset());
                emit.character(first);
                observer.unit(Utf8Unit{3, Utf8Fault::kNone, second}, p + 3, emit.offset());
                emit.character(second);
                p += 6;
            }
        }
        while (end - p >= 3) {
            const std::uint32_t word = p[0] | static_cast<std::uint32_t>(p[1]) << 8 |
                                       static_cast<std::uint32_t>(p[2]) << 16;
            if ((word & 0xC0C0F0u) != 0x8080E0u) break;
            const auto character = static_cast<char32_t>(
                (word & 0x0Fu) << 12 | (word >> 8 & 0x3Fu) << 6 | (word >> 16 & 0x3Fu));
            if (!well_formed(character)) break;
            observer.unit(Utf8Unit{3, Utf8Fault::kNone, character}, p, emit.offset());
            emit.character(character);
            p += 3;
        }
        if (p < end && *p >= 0x80) p = take_unit(p, end, emit, observer);
        ascii = p;
    }
    observer.ascii(ascii, end);
}

template <class Emitter>
template <class Observer>
void Utf8Decoder<Emitter>::finish(Emitter& emit, Observer&& observer) {
    if (pending_size_ == 0) return;
    const Utf8Unit unit = decode_utf8_unit(pending_.data(), pending_.data() + pending_size_, true);
    pending_size_ = 0;
    put_unit(unit, pending_.data(), emit, observer);
}

// Writes the Shift-JIS text: ASCII as it is, a character with a double-byte CP932 code as its
// two bytes, every other character and every faulty unit as one kNoDoubleByte. The output has
// room for the input block plus 4 bytes.
class SjisWriter {
  public:
    explicit SjisWriter(unsigned char* out) : begin_(out), out_(out) {}

    void ascii_word(const unsigned char* p, std::size_t n) {
        std::memcpy(out_, p, 8);
        out_ += n;
    }
    void ascii_byte(unsigned char b) { *out_++ = b; }
    void character(char32_t c) {
        const std::uint16_t sjis = c <= 0xFFFF ? kSjisOfBmp[c] : kNoCp932Code;
        if (sjis > 0xFF) {
            out_[0] = static_cast<unsigned char>(sjis >> 8);
            out_[1] = static_cast<unsigned char>(sjis & 0xFF);
            out_ += 2;
            return;
        }
        fault_ |= sjis == kNoCp932Code;
        *out_++ = kNoDoubleByte;
    }
    void fault() {
        fault_ = true;
        *out_++ = kNoDoubleByte;
    }
    std::size_t offset() const { return static_cast<std::size_t>(out_ - begin_); }
    // True once a character had no CP932 code or the bytes were no UTF-8.
    bool saw_fault() const { return fault_; }

  private:
    unsigned char* begin_;
    unsigned char* out_;
    bool fault_ = false;
};

// Turns UTF-8 into Shift-JIS block by block, for the scanners and the walks that read Shift-JIS.
class Utf8Transcoder {
  public:
    // Converts the bytes into `out`, which has room for size + 4 bytes, and returns how many it
    // wrote.
    template <class Observer = NoUnitObserver>
    std::size_t transcode(const unsigned char* p, std::size_t size, unsigned char* out,
                          Observer&& observer = {}) {
        SjisWriter writer(out);
        decoder_.decode(p, size, writer, observer);
        fault_ |= writer.saw_fault();
        return writer.offset();
    }
    // Ends the text: a sequence still waiting for bytes becomes one kNoDoubleByte in `out`.
    // Returns how many bytes it wrote, 0 or 1.
    template <class Observer = NoUnitObserver>
    std::size_t finish(unsigned char* out, Observer&& observer = {}) {
        SjisWriter writer(out);
        decoder_.finish(writer, observer);
        fault_ |= writer.saw_fault();
        return writer.offset();
    }
    // True once a character had no CP932 code or the bytes were no UTF-8.
    bool saw_fault() const { return fault_; }
    bool pending() const { return decoder_.pending(); }

  private:
    Utf8Decoder<SjisWriter> decoder_;
    bool fault_ = false;
};

// Where each character of the Basic Multilingual Plane goes in the plain scan's table of seen
// cells: the cell of its double-byte code, or one of the places after the cells that tell what
// else the text held. Built once from the CP932 table.
inline constexpr std::uint16_t kSeenNoCell = kCellCount;       // ASCII, a single-byte code
inline constexpr std::uint16_t kSeenNoCp932 = kCellCount + 1;  // no CP932 code
inline constexpr std::size_t kSeenPlaces = kCellCount + 2;
extern const std::array<std::uint16_t, 0x10000> kSeenPlaceOfBmp;

// A place in UTF-8 text that a message may point at.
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
    std::uint64_t line;        // 1-based, counting LF line breaks
    std::uint64_t col;         // 1-based, in characters; a faulty unit counts as one
    std::uint64_t offset = 0;  // of the unit's first byte in the text
};

// Where a scan or a walk reports places.
struct Utf8Visitor {
    void* context;
    void (*visit)(void* context, const Utf8Place& place);
};

// The plain scan of UTF-8 text: every character marks its place directly, without writing the
// Shift-JIS text first. It collects the cells that a Shift-JIS scan of the transcoder's
// output would collect.
class Utf8Scanner {
  public:
    // Collects the characters of the code space; it must outlive the scanner.
    explicit Utf8Scanner(const CodeSpace& space) : space_(&space) {}

    // Reports the first place of each of the cells to the sink, with tell_dropped the first
    // place of each code the code space lacks, and with tell_faults the first place of each
    // character without a CP932 code and every unit that is no UTF-8. The places come with
    // their offsets; their lines and columns are left to a Utf8LineCounter. Call before the
    // first feed.
    void watch(const KanjiSet& cells, bool tell_dropped, bool tell_faults, Utf8Visitor sink);
    // An end-of-text byte ends the text as in the Shift-JIS scanners.
    void feed(const unsigned char* data, std::size_t size);
    bool ended() const { return ended_; }
    // Ends the text: a sequence still waiting for bytes was cut by its end.
    void finish();
    // The cells of the characters fed so far that the code space holds.
    KanjiSet cells() const;
    // True once a character's code was outside the code space, so it was dropped.
    bool saw_user_defined() const;
    // True once the text held a character with no CP932 code or bytes that are no UTF-8,
    // counting a sequence that the end of the text cut when it has ended.
    bool saw_fault() const {
        return marker_.faulty || marker_.seen[kSeenNoCp932] || decoder_.pending();
    }

  private:
    struct Marker {
        void ascii_word(const unsigned char*, std::size_t) {}
        void ascii_byte(unsigned char) {}
        void character(char32_t c) { seen[c <= 0xFFFF ? kSeenPlaceOfBmp[c] : kSeenNoCp932] = true; }
        void fault() { faulty = true; }
        std::size_t offset() const { return 0; }

        // Not bytes: a store through a byte may alias anything, and the compiler would fetch
        // the table's address again after every character.
        std::array<bool, kSeenPlaces> seen{};
        bool faulty = false;
    };

    // Told of each unit beyond ASCII before it is marked: reports those watched.
    struct Watcher {
        Utf8Scanner* scanner;
        void ascii(const unsigned char*, const unsigned char*) {}
        void unit(const Utf8Unit& unit, const unsigned char* bytes, std::size_t) {
            if (unit.fault == Utf8Fault::kNone) {
                const char32_t c = unit.character;
                const std::size_t place = c <= 0xFFFF ? kSeenPlaceOfBmp[c] : kSeenNoCp932;
                if (!scanner->watched_[place]) [[likely]]
                    return;
            }
            scanner->sighted(unit, bytes);
        }
    };
    void sighted(const Utf8Unit& unit, const unsigned char* bytes);
    void decode(const unsigned char* data, std::size_t size);

    const CodeSpace* space_;
    Utf8Decoder<Marker> decoder_;
    Marker marker_;
    bool ended_ = false;

    // What is watched: the places of the cells not reported yet, and with tell_faults the one
    // of the characters without a CP932 code, whose first places are told each once.
    bool watching_ = false;
    bool tell_faults_ = false;
    Utf8Visitor sink_{};
    std::array<bool, kSeenPlaces> watched_{};
    std::vector<bool> told_no_cp932_;
    // Where the block being fed lies, for the offsets of the places.
    const unsigned char* block_ = nullptr;
    std::size_t block_size_ = 0;
    std::uint64_t offset_ = 0;  // of block_ in the text
    std::size_t carried_ = 0;   // bytes of a sequence the blocks before left open
};

// A Shift-JIS scanner fed with UTF-8 text through the transcoder: the literal scan, whose lexer
// reads Shift-JIS.
template <class Scanner>
class Utf8Scan {
  public:
    // Collects the characters of the code space; it must outlive the scanner.
    explicit Utf8Scan(const CodeSpace& space) : scanner_(space) {}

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

using Utf8LiteralScanner = Utf8Scan<LiteralScanner>;

}  // namespace glyfor
