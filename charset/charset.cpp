/*
 * Converts between set texts and KanjiSets and counts members. Parsing pairs the bytes as a scan
 * does and keeps only the codes the code space holds. Building walks the cells in code order, so a
 * text that is parsed and rebuilt comes out sorted, without duplicates, in lines of 30 characters.
 */
#include "charset/charset.h"

namespace glyfor {

void parse_set_text(const char* text, const CodeSpace& space, KanjiSet& set) {
    set.flags.fill(0);
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        const unsigned char lead = *p++;
        // A lead byte 0xF0..0xFC takes the next byte only if it is a trail byte; otherwise that
        // next byte is read again as a possible lead.
        if (is_beyond_grid_lead(lead)) {
            if (!is_trail_byte(*p)) continue;
            if (space.holds(cell_from_sjis(lead, *p)))
                set.flags[static_cast<std::size_t>(cell_from_sjis(lead, *p))] = 1;
            ++p;
            continue;
        }
        if (!is_lead_byte(lead)) continue;
        const unsigned char trail = *p;
        // A grid lead byte at the end of the text has no trail byte and is dropped.
        if (trail == 0) break;
        ++p;
        if (is_trail_byte(trail) && space.holds(cell_from_sjis(lead, trail)))
            set.flags[static_cast<std::size_t>(cell_from_sjis(lead, trail))] = 1;
    }
}

std::size_t build_set_text(const KanjiSet& set, char* text) {
    char* out = text;
    int on_line = 0;
    for (cell c = 0; c < kCellCount; ++c) {
        if (set.flags[static_cast<std::size_t>(c)] == 0) continue;
        const SjisCode code = sjis_from_cell(c);
        *out++ = static_cast<char>(code >> 8);
        *out++ = static_cast<char>(code & 0xFF);
        if (++on_line == kSetTextLineChars) {
            *out++ = '\r';
            *out++ = '\n';
            on_line = 0;
        }
    }
    *out = '\0';
    return static_cast<std::size_t>(out - text);
}

int count_set(const KanjiSet& set) {
    int count = 0;
    for (const std::uint8_t flag : set.flags) count += flag != 0 ? 1 : 0;
    return count;
}

}  // namespace glyfor
