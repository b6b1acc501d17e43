#include "app/cli/diagnostics.h"

#include <algorithm>
#include <cstdio>

namespace glyfor::cli {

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

void print_place(const Diagnostics& d, std::uint64_t line, std::uint64_t col, const char* kind) {
    std::fprintf(stderr, "%s:%llu:%llu: %s: ", d.path, static_cast<unsigned long long>(line),
                 static_cast<unsigned long long>(col), kind);
}

void print_code(const Diagnostics& d, const CharPosition& at, const char* kind) {
    print_place(d, at.line, at.col, kind);
    std::fprintf(stderr, "0x%04x", static_cast<unsigned>(at.code));
}

// The character as the FILE spells it, after the message, for a reader whose terminal shows
// that encoding.
void print_character(const char* shown) {
    std::fprintf(stderr, " (%s)\n", shown);
}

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
    const char shown[] = {static_cast<char>(at.code >> 8), static_cast<char>(at.code & 0xFF), 0};
    diagnose_character(*static_cast<Diagnostics*>(context), at, shown);
}

void diagnose_character(Diagnostics& d, const CharPosition& at, const char* shown) {
    const auto lead = static_cast<unsigned char>(at.code >> 8);
    const auto trail = static_cast<unsigned char>(at.code & 0xFF);
    const auto c = static_cast<std::size_t>(cell_from_sjis(lead, trail));
    if (!at.gives_cell) {
        if (!d.warnings) return;
        std::uint8_t& warned = d.warned_dropped.flags[c];
        if (warned != 0) return;
        warned = 1;
        print_code(d, at, "warning");
        std::fprintf(stderr,
                     " is a user-defined or vendor code the font lacks; the character is dropped");
        print_character(shown);
        return;
    }
    if (d.font != nullptr && d.font->flags[c] == 0) {
        if (d.reported_missing.flags[c] != 0) return;
        d.reported_missing.flags[c] = 1;
        ++d.missing;
        print_code(d, at, "error");
        std::fprintf(stderr, " is not in %s", d.font_path.c_str());
        print_character(shown);
        return;
    }
    if (!d.warnings || d.blank.flags[c] == 0 || d.warned_blank.flags[c] != 0) return;
    d.warned_blank.flags[c] = 1;
    print_code(d, at, "warning");
    std::fprintf(stderr, " has a blank glyph in %s", d.blank_source.c_str());
    print_character(shown);
}

void diagnose_utf8(void* context, const Utf8Place& place) {
    auto& d = *static_cast<Diagnostics*>(context);
    char shown[5] = {};
    std::copy(place.bytes.begin(), place.bytes.begin() + place.byte_count, shown);
    switch (place.kind) {
        case Utf8PlaceKind::kCharacter:
            diagnose_character(d, CharPosition{place.code, place.gives_cell, place.line, place.col},
                               shown);
            return;
        case Utf8PlaceKind::kNoCp932: {
            if (!d.no_cp932_is_error && !d.warnings) return;
            if (d.told_no_cp932[place.character]) return;
            d.told_no_cp932[place.character] = true;
            if (d.no_cp932_is_error) ++d.no_cp932_errors;
            print_place(d, place.line, place.col, d.no_cp932_is_error ? "error" : "warning");
            std::fprintf(stderr, "U+%04X (%s) has no CP932 code; the compiler will reject it\n",
                         static_cast<unsigned>(place.character), shown);
            return;
        }
        case Utf8PlaceKind::kMalformed:
            if (!d.warnings || ++d.malformed > kMalformedShown) return;
            print_place(d, place.line, place.col, "warning");
            for (std::size_t i = 0; i < place.byte_count; ++i) {
                std::fprintf(stderr, i == 0 ? "0x%02x" : " 0x%02x", place.bytes[i]);
            }
            std::fprintf(stderr, " is not UTF-8 (%s); skipped\n", fault_text(place.fault));
            return;
    }
}

void note_malformed(const Diagnostics& d) {
    if (d.malformed <= kMalformedShown) return;
    std::fprintf(stderr,
                 "%s: note: %d more places that are not UTF-8; is the file Shift-JIS "
                 "(--input-charset cp932)?\n",
                 d.path, d.malformed - kMalformedShown);
}

bool intersects(const KanjiSet& a, const KanjiSet& b) {
    for (std::size_t c = 0; c < a.flags.size(); ++c) {
        if (a.flags[c] != 0 && b.flags[c] != 0) return true;
    }
    return false;
}

// A character of the FILE that FONT lacks and that no earlier FILE used.
bool has_new_missing(const KanjiSet& cells, const Diagnostics& d) {
    if (d.font == nullptr) return false;
    for (std::size_t c = 0; c < cells.flags.size(); ++c) {
        if (cells.flags[c] != 0 && d.font->flags[c] == 0 && d.reported_missing.flags[c] == 0) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<Diagnostics> builtin_diagnostics(Charset charset) {
    auto d = std::make_unique<Diagnostics>();
    for (cell c = 1; c < kCellCount; ++c) {
        const Glyph* glyph = glyph_of(c, charset);
        d->blank.flags[static_cast<std::size_t>(c)] = glyph != nullptr && is_blank(*glyph) ? 1 : 0;
    }
    d->blank_source = "the built-in font";
    return d;
}

}  // namespace glyfor::cli
