// The literal scan against itself and against the plain scan: the same cells however the text
// is cut into blocks, and only cells the plain scan also finds where both pair the bytes alike.
// Watching every character, both scans report a first place for each code they find, each
// pointing at its character and telling whether the code space holds it, with the same lines
// counted along as afterwards.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "charset/char_positions.h"
#include "charset/charset.h"
#include "charset/literal_scanner.h"
#include "charset/sjis_scanner.h"
#include "font/glyph_table.h"
#include "tests/text_support.h"

namespace {

using namespace glyfor;

// The default reading's code space: grid codes without a glyph (0xEEE0) and codes beyond the
// grid with one (0xFA40) as well as the common case.
const CodeSpace& space() {
    return code_space(Charset::kCp932);
}

void check(bool ok) {
    if (!ok) std::abort();
}

template <class Fed>
void feed_pieces(Fed& fed, const std::uint8_t* data, std::size_t size, std::size_t piece) {
    for (std::size_t at = 0; at < size; at += piece)
        fed.feed(data + at, std::min(piece, size - at));
}

struct Reader {
    const std::uint8_t* text;
    std::size_t size;
    std::size_t at = 0;
    static std::size_t read(void* context, unsigned char* buffer, std::size_t size) {
        auto& self = *static_cast<Reader*>(context);
        const std::size_t n = std::min(size, self.size - self.at);
        std::copy_n(self.text + self.at, n, buffer);
        self.at += n;
        return n;
    }
};

template <class Scanner>
KanjiSet walk(const std::uint8_t* data, std::size_t size, std::size_t piece) {
    std::vector<std::size_t> line_starts{0};
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') line_starts.push_back(i + 1);
    }
    KanjiSet all;
    all.flags.fill(1);
    FirstPlaces along(true);
    FirstPlaces after(false);
    Scanner scanner_along(space());
    Scanner scanner_after(space());
    scanner_along.watch(all, true, along.sink());
    scanner_after.watch(all, true, after.sink());
    for (std::size_t at = 0; at < size; at += piece) {
        along.feed(scanner_along, data + at, std::min(piece, size - at));
        after.feed(scanner_after, data + at, std::min(piece, size - at));
    }
    Reader reader{data, size};
    place_lines(ByteReader{&reader, Reader::read}, after.found());
    check(along.found().size() == after.found().size());
    KanjiSet cells;
    for (std::size_t k = 0; k < along.found().size(); ++k) {
        const CharPosition& c = along.found()[k];
        check(c.line == after.found()[k].line && c.col == after.found()[k].col);
        check(c.line >= 1 && c.line <= line_starts.size() && c.col >= 1);
        const std::size_t at = line_starts[c.line - 1] + c.col - 1;
        check(at == c.offset && at + 1 < size);
        check(data[at] == c.code >> 8 && data[at + 1] == (c.code & 0xFF));
        check(is_any_lead_byte(data[at]) && is_trail_byte(data[at + 1]));
        const auto cell = static_cast<std::size_t>(cell_from_sjis(data[at], data[at + 1]));
        check(c.gives_cell == space().holds(static_cast<glyfor::cell>(cell)));
        if (c.gives_cell) {
            check(cells.flags[cell] == 0);
            cells.flags[cell] = 1;
        }
    }
    check(cells.flags == scanner_along.cells().flags);
    return cells;
}

}  // namespace

// Input: a byte giving the block size for the cut-up runs, then the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t piece = data[0] + 1u;
    const std::uint8_t* text = data + 1;
    const std::size_t length = size - 1;
    // A copy of exactly the text's size, so that any read past its end is caught.
    const std::vector<std::uint8_t> exact(text, text + length);
    text = exact.data();

    LiteralScanner whole(space());
    whole.feed(text, length);
    const KanjiSet literals = whole.cells();
    LiteralScanner cut(space());
    feed_pieces(cut, text, length, piece);
    check(cut.cells().flags == literals.flags);

    SjisScanner plain(space());
    plain.feed(text, length);
    const KanjiSet all = plain.cells();
    // Both scans pair the bytes alike, a lead byte 0xF0..0xFC too, so a literal's characters
    // are among all of them.
    for (std::size_t c = 0; c < literals.flags.size(); ++c)
        check(literals.flags[c] == 0 || all.flags[c] != 0);

    check(walk<LiteralScanner>(text, length, length + 1).flags == literals.flags);
    check(walk<LiteralScanner>(text, length, piece).flags == literals.flags);
    check(walk<SjisScanner>(text, length, piece).flags == all.flags);
    return 0;
}
