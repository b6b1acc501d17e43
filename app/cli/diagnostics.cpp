#include "app/cli/diagnostics.h"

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

// FILE:LINE:COL: KIND: 0x8abf (U+6F22 漢) WHAT
void report(const Diagnostics& d, const CharPosition& at, const char* kind,
            const std::string& what) {
    std::fprintf(stderr, "%s:%llu:%llu: %s: %s %s\n", d.path,
                 static_cast<unsigned long long>(at.line), static_cast<unsigned long long>(at.col),
                 kind, describe_code(at.code, d.charset, d.reading).c_str(), what.c_str());
}

constexpr const char* kDropped =
    "is a user-defined or vendor code the font lacks; the character is dropped";

// Sets the flag; whether it was clear before.
bool first_time(std::uint8_t& flag) {
    if (flag != 0) return false;
    flag = 1;
    return true;
}

}  // namespace

void diagnose(void* context, const CharPosition& at) {
    auto& d = *static_cast<Diagnostics*>(context);
    const bool gate = d.font != nullptr;
    const auto c = static_cast<std::size_t>(
        cell_from_sjis(static_cast<unsigned char>(at.code >> 8), at.code & 0xFF));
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
    if (gate && d.font->flags[c] == 0) {
        if (!first_time(d.reported_missing.flags[c])) return;
        ++d.missing;
        report(d, at, "error", "is not in " + d.font_path);
        return;
    }
    if (d.blank.flags[c] == 0) return;
    // A blank glyph may be meant (a team can blank one by hand), so even check only warns;
    // it counts each one for its summary.
    if (gate && first_time(d.reported_blank.flags[c])) ++d.blank_used;
    if (!d.warnings || !first_time(d.warned_blank.flags[c])) return;
    report(d, at, "warning", "has a blank glyph in " + d.blank_source);
}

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
    d->blank_source = "the built-in font";
    return d;
}

}  // namespace glyfor::cli
