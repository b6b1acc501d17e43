#include "app/cli/utf8_input.h"

#include <array>
#include <cerrno>
#include <memory>
#include <vector>

#include "charset/registration.h"
#include "charset/utf8_positions.h"
#include "charset/utf8_scanner.h"
#include "font/glyph_table.h"

namespace glyfor::cli {

namespace {

// The places the plain scan reports, in the order of the text. A file that is no UTF-8 at all
// reports a place at nearly every byte: past what is shown, they are only counted.
struct FoundPlaces {
    std::vector<Utf8Place> places;
    int malformed = 0;

    static void found(void* context, const Utf8Place& place) {
        auto& self = *static_cast<FoundPlaces*>(context);
        if (place.kind == Utf8PlaceKind::kMalformed && ++self.malformed > kMalformedShown) return;
        self.places.push_back(place);
    }
};

// The literal rules: the walk tells the watched places inside literals with their lines and
// columns, alongside the literal scan, when a message may be due.
int scan_utf8_literals(std::FILE* stream, const ScanRules& rules, const CodeSpace& space,
                       Diagnostics& d, KanjiSet& cells, KanjiSet* plain) {
    static std::array<unsigned char, kScanBlockSize> block;
    const bool walk = losses_told(rules, d) || d.no_cp932_is_error;
    const auto walker =
        std::make_unique<Utf8Walker>(WalkMode::kLiterals, Utf8Visitor{&d, diagnose_utf8}, space);
    walker->watch(watched_cells(rules, d), losses_told(rules, d));
    const auto scanner = std::make_unique<Utf8Scanner>(space);
    const auto literal_scanner = std::make_unique<Utf8LiteralScanner>(space);
    errno = 0;
    for (;;) {
        const std::size_t size = std::fread(block.data(), 1, block.size(), stream);
        if (size == 0) break;
        if (plain != nullptr) scanner->feed(block.data(), size);
        literal_scanner->feed(block.data(), size);
        if (walk) walker->feed(block.data(), size);
        if (literal_scanner->ended()) break;
    }
    if (const int error = stream_error(stream); error != 0) return error;
    if (walk) walker->finish();
    cells = literal_scanner->cells();
    if (plain != nullptr) *plain = scanner->cells();
    return 0;
}

}  // namespace

int scan_utf8_stream(std::FILE* stream, const ScanRules& rules, const CodeSpace& space,
                     Diagnostics& d, KanjiSet& cells, KanjiSet* plain) {
    d.told_no_cp932.reset();
    d.malformed = 0;
    if (rules.literals) {
        const int error = scan_utf8_literals(stream, rules, space, d, cells, plain);
        if (error == 0) note_malformed(d);
        return error;
    }
    static std::array<unsigned char, kScanBlockSize> block;
    // A FILE that cannot be read twice (a pipe) has its lines counted as it is scanned; any
    // other only when something was found, by a second read up to the last place.
    const bool rereadable = std::fseek(stream, 0, SEEK_SET) == 0;
    const auto scanner = std::make_unique<Utf8Scanner>(space);
    FoundPlaces found;
    scanner->watch(watched_cells(rules, d), losses_told(rules, d),
                   rules.warnings || d.no_cp932_is_error, Utf8Visitor{&found, FoundPlaces::found});
    Utf8LineCounter counter;
    std::uint64_t offset = 0;
    std::size_t counted = 0;
    errno = 0;
    for (;;) {
        const std::size_t size = std::fread(block.data(), 1, block.size(), stream);
        if (size == 0) break;
        scanner->feed(block.data(), size);
        if (!rereadable) counter.feed(block.data(), size, offset, found.places, counted);
        offset += size;
        if (scanner->ended()) break;
    }
    scanner->finish();
    int error = stream_error(stream);
    if (error == 0 && rereadable && !found.places.empty()) {
        errno = 0;
        if (std::fseek(stream, 0, SEEK_SET) != 0) {
            error = errno != 0 ? errno : EIO;
        } else {
            place_utf8_lines(file_reader(stream), found.places);
            error = stream_error(stream);
        }
    }
    if (error != 0) return error;
    if (!rereadable) counter.finish(found.places, counted);
    for (const Utf8Place& place : found.places) diagnose_utf8(&d, place);
    d.malformed += found.malformed - std::min(found.malformed, kMalformedShown);
    note_malformed(d);
    cells = scanner->cells();
    if (plain != nullptr) *plain = cells;
    return 0;
}

}  // namespace glyfor::cli
