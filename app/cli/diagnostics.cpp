/*
 * Turns each place a scan finds into a compiler-style message on stderr and keeps the counts that
 * check prints. diagnose handles Shift-JIS places and diagnose_utf8 handles UTF-8 ones, passing
 * ordinary characters on to diagnose. Each of them tells a code at most once by setting a flag in
 * a KanjiSet, or in a bitset for code points. The reported_* sets and told_no_cp932 persist over
 * all FILEs, while scan_inputs clears the warned_* sets before each FILE. blank_cells and
 * builtin_diagnostics fill the blank set, which decides which used cells draw a blank-glyph
 * warning.
 */
#include "app/cli/diagnostics.h"

#include <algorithm>
#include <cstdio>

namespace glyfor::cli {

// Cells outside members stay 0. The loop starts at cell 1, so cell 0 is never marked blank.
KanjiSet blank_cells(const std::array<Glyph, kCellCount>& glyphs, const KanjiSet& members) {
    KanjiSet blank;
    for (cell c = 1; c < kCellCount; ++c) {
        const auto i = static_cast<std::size_t>(c);
        if (members.flags[i] == 0) continue;
        blank.flags[i] = is_blank(glyphs[i]) ? 1 : 0;
    }
    return blank;
}

namespace {

// FILE:LINE:COL: KIND: 0x8abf (U+6F22 漢) WHAT
void report(const Diagnostics& d, const CharPosition& at, const char* kind,
            const std::string& what) {
    // d.path is the current FILE, set by scan_inputs before each one is scanned.
    std::fprintf(stderr, "%s:%llu:%llu: %s: %s %s\n", d.path,
                 static_cast<unsigned long long>(at.line), static_cast<unsigned long long>(at.col),
                 kind, describe_code(at.code, d.charset, d.reading).c_str(), what.c_str());
}

constexpr const char* kDropped =
    "is a user-defined or vendor code the font lacks; the character is dropped";

// Sets the flag; whether it was clear before.
bool first_time(std::uint8_t& flag) {
    // Used on KanjiSet flags so that each code is told at most once for the life of that set.
    if (flag != 0) return false;
    flag = 1;
    return true;
}

void print_place(const Diagnostics& d, std::uint64_t line, std::uint64_t col, const char* kind) {
    std::fprintf(stderr, "%s:%llu:%llu: %s: ", d.path, static_cast<unsigned long long>(line),
                 static_cast<unsigned long long>(col), kind);
}

// kNone and any value the switch does not name give an empty text.
const char* fault_text(Utf8Fault fault) {
    switch (fault) {
        case Utf8Fault::kOverlong:
            return "an overlong form";
        case Utf8Fault::kSurrogate:
            return "a surrogate";
        case Utf8Fault::kBeyondUnicode:
            return "beyond U+10FFFF";
        case Utf8Fault::kStrayContinuation:
            return "a continuation byte without a lead byte";
        case Utf8Fault::kInvalidByte:
            return "a byte that UTF-8 never uses";
        case Utf8Fault::kCut:
            return "a sequence cut short";
        case Utf8Fault::kCutAtEnd:
            return "a sequence cut short by the end of the file";
        case Utf8Fault::kNone:
            break;
    }
    return "";
}

}  // namespace

void diagnose(void* context, const CharPosition& at) {
    auto& d = *static_cast<Diagnostics*>(context);
    // Only check sets font, so gate is true only there.
    const bool gate = d.font != nullptr;
    // The cell comes from the two bytes of the code. For 0x88a0 the lead byte is 0x88 and the
    // trail byte is 0xa0.
    const auto c = static_cast<std::size_t>(
        cell_from_sjis(static_cast<unsigned char>(at.code >> 8), at.code & 0xFF));
    // A code that gives no cell is dropped. In the gate it is a counted error, once over all
    // FILEs, because reported_dropped is never cleared. Otherwise it is a warning, once per FILE.
    if (!at.gives_cell) {
        if (gate) {
            if (!first_time(d.reported_dropped.flags[c])) return;
            ++d.dropped;
            report(d, at, "error", kDropped);
            return;
        }
        if (!d.warnings || !first_time(d.warned_dropped.flags[c])) return;
        report(d, at, "warning", kDropped);
        return;
    }
    // A cell FONT lacks is an error at its first use only; later uses in any FILE return silently.
    if (gate && d.font->flags[c] == 0) {
        if (!first_time(d.reported_missing.flags[c])) return;
        ++d.missing;
        report(d, at, "error", "is not in " + d.font_path);
        return;
    }
    // Only cells flagged blank go further. In check these flags come from FONT's glyphs; elsewhere
    // they come from the built-in font.
    if (d.blank.flags[c] == 0) return;
    // A blank glyph may be meant (a team can blank one by hand), so even check only warns;
    // it counts each one for its summary.
    if (gate && first_time(d.reported_blank.flags[c])) ++d.blank_used;
    if (!d.warnings || !first_time(d.warned_blank.flags[c])) return;
    report(d, at, "warning", "has a blank glyph in " + d.blank_source);
}

void diagnose_utf8(void* context, const Utf8Place& place) {
    auto& d = *static_cast<Diagnostics*>(context);
    switch (place.kind) {
        case Utf8PlaceKind::kCharacter:
            // A well-formed character takes the same path as a Shift-JIS place.
            diagnose(&d, CharPosition{place.code, place.gives_cell, place.line, place.col});
            return;
        case Utf8PlaceKind::kNoCp932: {
            // Outside check and under -q, such a character is neither told nor counted.
            if (!d.no_cp932_is_error && !d.warnings) return;
            // The bitset is indexed by code point, covering everything up to U+10FFFF. scan_inputs
            // does not clear it, so each character is told once over all FILEs.
            if (d.told_no_cp932[place.character]) return;
            d.told_no_cp932[place.character] = true;
            if (d.no_cp932_is_error) ++d.no_cp932_errors;
            print_place(d, place.line, place.col, d.no_cp932_is_error ? "error" : "warning");
            std::fprintf(stderr, "%s has no CP932 code; the compiler will reject it\n",
                         describe_code_point(place.character, d.charset).c_str());
            return;
        }
        case Utf8PlaceKind::kMalformed:
            // The count rises only while warnings are on. The 10th place still prints; the 11th
            // raises malformed to 11 and returns without output.
            if (!d.warnings || ++d.malformed > kMalformedShown) return;
            print_place(d, place.line, place.col, "warning");
            // The bytes are printed space-separated, for example "0x82 0xa0".
            for (std::size_t i = 0; i < place.byte_count; ++i) {
                std::fprintf(stderr, i == 0 ? "0x%02x" : " 0x%02x", place.bytes[i]);
            }
            std::fprintf(stderr, " is not UTF-8 (%s); skipped\n", fault_text(place.fault));
            return;
    }
}

// With 14 malformed places, 10 were shown and the note counts 4 more.
void note_malformed(const Diagnostics& d) {
    if (d.malformed <= kMalformedShown) return;
    std::fprintf(stderr,
                 "%s: note: %d more places that are not UTF-8; is the file Shift-JIS "
                 "(--input-charset cp932)?\n",
                 d.path, d.malformed - kMalformedShown);
}

// Cells a user glyph covers are skipped and stay non-blank. A cell with no built-in glyph
// (glyph_of returns null) also stays non-blank.
std::unique_ptr<Diagnostics> builtin_diagnostics(Charset reading, MessageCharset charset,
                                                 const UserGlyphs& user) {
    auto d = std::make_unique<Diagnostics>();
    d->charset = charset;
    d->reading = reading;
    for (cell c = 1; c < kCellCount; ++c) {
        if (find_user_glyph(user, sjis_from_cell(c)) != nullptr) continue;
        const Glyph* glyph = glyph_of(c, reading);
        d->blank.flags[static_cast<std::size_t>(c)] = glyph != nullptr && is_blank(*glyph) ? 1 : 0;
    }
    // font stays null, so diagnose never gates with these diagnostics and only warns.
    d->blank_source = "the built-in font";
    return d;
}

}  // namespace glyfor::cli
