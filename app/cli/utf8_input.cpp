#include "app/cli/utf8_input.h"

#include <array>
#include <cerrno>
#include <memory>

#include "charset/registration.h"
#include "charset/utf8_positions.h"
#include "charset/utf8_scanner.h"
#include "font/glyph_table.h"

namespace glyfor::cli {

int scan_utf8_stream(std::FILE* stream, const ScanRules& rules, Diagnostics& d, KanjiSet& cells,
                     KanjiSet* plain) {
    static std::array<unsigned char, kScanBlockSize> block;
    d.told_no_cp932.reset();
    d.malformed = 0;
    const bool rereadable = std::fseek(stream, 0, SEEK_SET) == 0;
    const bool may_need_walk = rules.warnings || d.font != nullptr || d.no_cp932_is_error;
    const bool walk_along = may_need_walk && !rereadable;
    const WalkMode mode = rules.literals ? WalkMode::kLiterals : WalkMode::kPlain;
    const CodeSpace& space = code_space(rules.charset);
    const auto walker = std::make_unique<Utf8Walker>(mode, Utf8Visitor{&d, diagnose_utf8}, space);
    // The whole text is scanned with the literal rules only when its cells are asked for.
    const bool scan_plain = !rules.literals || plain != nullptr;
    const auto scanner = std::make_unique<Utf8Scanner>(space);
    const auto literal_scanner = std::make_unique<Utf8LiteralScanner>(space);
    errno = 0;
    for (;;) {
        const std::size_t size = std::fread(block.data(), 1, block.size(), stream);
        if (size == 0) break;
        if (scan_plain) scanner->feed(block.data(), size);
        if (rules.literals) literal_scanner->feed(block.data(), size);
        if (walk_along) walker->feed(block.data(), size);
        if (rules.literals ? literal_scanner->ended() : scanner->ended()) break;
    }
    int error = stream_error(stream);
    cells = rules.literals ? literal_scanner->cells() : scanner->cells();
    if (plain != nullptr) *plain = scanner->cells();
    const bool drops =
        rules.literals ? literal_scanner->saw_user_defined() : scanner->saw_user_defined();
    const bool faults = rules.literals ? literal_scanner->saw_fault() : scanner->saw_fault();
    const bool walk = !walk_along && error == 0 &&
                      ((rules.warnings && (drops || faults || intersects(cells, d.blank))) ||
                       (d.no_cp932_is_error && faults) || has_new_missing(cells, d));
    if (walk) {
        errno = 0;
        if (std::fseek(stream, 0, SEEK_SET) != 0) return errno != 0 ? errno : EIO;
        scan_reader(file_reader(stream), *walker);
        error = stream_error(stream);
    }
    if (error != 0) return error;
    walker->finish();
    note_malformed(d);
    return 0;
}

}  // namespace glyfor::cli
