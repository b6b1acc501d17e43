// The input scan against a plain byte-at-a-time reading of the same bytes: same detected set,
// nothing registered among it, the count stored, and the same result however the input is cut
// into blocks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/registration.h"
#include "app/state.h"
#include "charset/charset.h"
#include "tests/text_support.h"

namespace {

using namespace glyfor;

void check(bool ok) {
    if (!ok) std::abort();
}

// The window's code space: the default reading, CP932.
const CodeSpace& space() {
    return code_space(Charset::kCp932);
}

// Reads the input one byte at a time, the way a text-mode stream delivers it. A grid lead byte
// takes the next byte whatever it is, a lead byte 0xF0..0xFC only a trail byte.
KanjiSet reference_scan(const std::string& input, const KanjiSet& registered) {
    KanjiSet found;
    for (std::size_t i = 0; i < input.size(); ++i) {
        const auto lead = static_cast<unsigned char>(input[i]);
        if (lead == kEndOfText) break;
        if (!is_lead_byte(lead) && !is_beyond_grid_lead(lead)) continue;
        if (i + 1 == input.size()) break;
        const auto trail = static_cast<unsigned char>(input[i + 1]);
        if (trail == kEndOfText) break;
        if (!is_trail_byte(trail)) {
            if (is_lead_byte(lead)) ++i;
            continue;
        }
        ++i;
        const cell c = cell_from_sjis(lead, trail);
        if (space().holds(c) && registered.flags[static_cast<std::size_t>(c)] == 0)
            found.flags[static_cast<std::size_t>(c)] = 1;
    }
    return found;
}

}  // namespace

// Input: a byte giving the block size for the second scan, a byte giving the length of the
// registered text, the registered text, then the input file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t piece = data[0] + 1u;
    const std::size_t registered_length = std::min<std::size_t>(data[1], size - 2);
    const std::string registered(reinterpret_cast<const char*>(data + 2), registered_length);
    const std::string input(reinterpret_cast<const char*>(data + 2 + registered_length),
                            size - 2 - registered_length);

    reset_state();
    set_slot(kSlotRegistered, registered.c_str());
    scan_input_buffer(input.data(), input.size());

    KanjiSet expected_registered;
    parse_set_text(registered.c_str(), space(), expected_registered);
    check(registered_set.flags == expected_registered.flags);
    check(detected_set.flags == reference_scan(input, registered_set).flags);
    for (std::size_t c = 0; c < detected_set.flags.size(); ++c) {
        check(!(detected_set.flags[c] != 0 && registered_set.flags[c] != 0));
    }
    check(settings[kDetectedCount] == count_set(detected_set));
    KanjiSet shown;
    parse_set_text(text_slots[kSlotDetected].data(), space(), shown);
    check(shown.flags == detected_set.flags);

    const KanjiSet whole = detected_set;
    testing::PieceReader pieces{input, piece};
    scan_input(pieces.reader());
    check(detected_set.flags == whole.flags);
    return 0;
}
