// The UTF-8 scans: whatever the bytes, they stay inside them, and cutting the text into blocks
// of any size changes nothing they find. The plain scan, the literal scan and the positioned
// walk agree with each other, and with the first places the plain scan reports while it watches;
// and a text of CP932 characters gives exactly their CP932 codes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "charset/cp932.h"
#include "charset/sjis_scanner.h"
#include "charset/utf8_positions.h"
#include "charset/utf8_scanner.h"
#include "font/glyph_table.h"
#include "tests/text_support.h"

namespace {

using namespace glyfor;

void check(bool ok) {
    if (!ok) std::abort();
}

using Place = std::tuple<int, unsigned, bool, std::uint32_t, int, std::uint64_t, std::uint64_t>;

struct Found {
    KanjiSet plain;
    bool plain_fault = false;
    bool plain_user_defined = false;
    KanjiSet literals;
    std::vector<Place> places;
    std::vector<Place> literal_places;
    // What the plain scan reports while it watches every cell, its lines counted along.
    std::vector<Place> watched;
};

void keep(void* context, const Utf8Place& p) {
    static_cast<std::vector<Place>*>(context)->emplace_back(
        static_cast<int>(p.kind), p.code, p.gives_cell, static_cast<std::uint32_t>(p.character),
        static_cast<int>(p.fault), p.line, p.col);
}

struct Watched {
    std::vector<Utf8Place> places;
    static void keep(void* context, const Utf8Place& p) {
        static_cast<Watched*>(context)->places.push_back(p);
    }
};

// Every scan of the text, fed in blocks whose sizes come from the seed (one block when 0).
Found scan_all(const std::string& text, std::uint32_t seed) {
    Found found;
    const CodeSpace& space = code_space(Charset::kCp932);
    Utf8Scanner plain(space);
    Utf8LiteralScanner literals(space);
    Utf8Walker walker(WalkMode::kPlain, Utf8Visitor{&found.places, keep}, space);
    Utf8Walker literal_walker(WalkMode::kLiterals, Utf8Visitor{&found.literal_places, keep}, space);
    Utf8Scanner watching(space);
    Watched watched;
    KanjiSet every;
    every.flags.fill(1);
    watching.watch(every, true, true, Utf8Visitor{&watched, Watched::keep});
    Utf8LineCounter counter;
    std::size_t counted = 0;
    // Each block in a buffer of its own size, so that reading past it is caught.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t size = text.size() - at;
        if (seed != 0) {
            seed = seed * 1664525u + 1013904223u;
            size = std::min<std::size_t>(size, 1 + (seed >> 16) % 9);
        }
        const std::vector<unsigned char> block(
            text.begin() + static_cast<std::ptrdiff_t>(at),
            text.begin() + static_cast<std::ptrdiff_t>(at + size));
        plain.feed(block.data(), block.size());
        literals.feed(block.data(), block.size());
        walker.feed(block.data(), block.size());
        literal_walker.feed(block.data(), block.size());
        watching.feed(block.data(), block.size());
        counter.feed(block.data(), block.size(), at, watched.places, counted);
        at += size;
    }
    walker.finish();
    literal_walker.finish();
    watching.finish();
    counter.finish(watched.places, counted);
    for (const Utf8Place& p : watched.places) keep(&found.watched, p);
    found.plain = plain.cells();
    found.plain_fault = plain.saw_fault();
    found.plain_user_defined = plain.saw_user_defined();
    found.literals = literals.cells();
    return found;
}

bool same(const Found& a, const Found& b) {
    return a.plain.flags == b.plain.flags && a.plain_fault == b.plain_fault &&
           a.plain_user_defined == b.plain_user_defined && a.literals.flags == b.literals.flags &&
           a.places == b.places && a.literal_places == b.literal_places && a.watched == b.watched;
}

// The walk finds what the scan collected: the cells of its characters, a fault where the scan
// saw one, and the literal walk only what the literal scan collected.
void check_agreement(const Found& f) {
    KanjiSet walked;
    KanjiSet walked_literals;
    bool fault = false;
    for (const Place& p : f.places) {
        const auto code = static_cast<SjisCode>(std::get<1>(p));
        if (std::get<0>(p) != static_cast<int>(Utf8PlaceKind::kCharacter)) {
            fault = true;
        } else if (std::get<2>(p)) {
            walked.flags[static_cast<std::size_t>(cell_from_sjis(code >> 8, code & 0xFF))] = 1;
        }
    }
    for (const Place& p : f.literal_places) {
        const auto code = static_cast<SjisCode>(std::get<1>(p));
        if (std::get<0>(p) == static_cast<int>(Utf8PlaceKind::kCharacter) && std::get<2>(p)) {
            walked_literals
                .flags[static_cast<std::size_t>(cell_from_sjis(code >> 8, code & 0xFF))] = 1;
        }
    }
    check(walked.flags == f.plain.flags);
    // The watching scan reports the walk's places, each character's first only.
    std::vector<Place> firsts;
    std::vector<bool> told(0x110000 + kCellCount, false);
    for (const Place& p : f.places) {
        const auto kind = static_cast<Utf8PlaceKind>(std::get<0>(p));
        const auto code = static_cast<SjisCode>(std::get<1>(p));
        const std::size_t key =
            kind == Utf8PlaceKind::kCharacter
                ? 0x110000 + static_cast<std::size_t>(cell_from_sjis(code >> 8, code & 0xFF))
                : std::get<3>(p);
        if (kind != Utf8PlaceKind::kMalformed) {
            if (told[key]) continue;
            told[key] = true;
        }
        firsts.push_back(p);
    }
    check(firsts == f.watched);
    check(fault == f.plain_fault);
    check(walked_literals.flags == f.literals.flags);
    for (std::size_t c = 0; c < f.literals.flags.size(); ++c) {
        check(f.literals.flags[c] == 0 || f.plain.flags[c] != 0);
    }
}

}  // namespace

// Input: four bytes seeding the block sizes, a byte choosing how the rest is read, the rest.
// Even choice: the rest is the text itself. Odd: each two bytes of the rest pick a CP932
// double-byte code, whose character (if it has one) is written as UTF-8, with a line break
// after every seventh.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    const std::uint32_t seed =
        (data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::uint32_t>(data[3]) << 24) | 1u;
    const bool from_codes = (data[4] & 1) != 0;
    std::string text;
    std::vector<unsigned> codes;  // what the walk must name, in order
    KanjiSet cells;
    if (!from_codes) {
        text.assign(reinterpret_cast<const char*>(data + 5), size - 5);
    } else {
        for (std::size_t i = 5; i + 1 < size; i += 2) {
            const cell index = (data[i] << 8 | data[i + 1]) % kCellCount;
            const char32_t c = unicode_from_cp932(sjis_from_cell(index));
            if (c == 0) continue;
            testing::append_utf8(text, c);
            if (codes.size() % 7 == 6) text += '\n';
            // The code iconv writes for the character: for a twin, the code of the other row.
            const auto code = static_cast<unsigned>(cp932_from_unicode(c));
            codes.push_back(code);
            const cell at = cell_from_sjis(code >> 8, code & 0xFF);
            if (code_space(Charset::kCp932).holds(at))
                cells.flags[static_cast<std::size_t>(at)] = 1;
        }
    }
    const Found whole = scan_all(text, 0);
    check_agreement(whole);
    check(same(whole, scan_all(text, seed)));
    if (from_codes) {
        check(!whole.plain_fault);
        check(whole.plain.flags == cells.flags);
        check(whole.places.size() == codes.size());
        for (std::size_t i = 0; i < codes.size(); ++i)
            check(std::get<1>(whole.places[i]) == codes[i]);
    }
    return 0;
}
