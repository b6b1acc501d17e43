/*
 * Marks Shift-JIS double-byte characters in a seen array, finding each cell from two lookup
 * tables. feed stops at an end-of-text byte, and scan_block walks the bytes. pending_lead_ and
 * pending_beyond_grid_ carry a pair that a block split into the next block. cells() filters seen_
 * through the code space and appends the beyond-grid cells that add_beyond_grid_pair accepted.
 * saw_user_defined() says whether anything was dropped.
 */
#include "charset/sjis_scanner.h"

#include <bit>
#include <cstring>

namespace glyfor {

namespace {

// Both sentinels are negative, so the hot loop's `lead < 0` test catches non-lead bytes and
// beyond-grid leads alike.
constexpr int kNotLead = -1;
constexpr int kBeyondGrid = -2;
// Added to any lead offset, this lands past the grid cells, in seen_'s scratch area, which neither
// cells() nor saw_user_defined() reads.
constexpr int kRejectedTrail = kGridCellCount;

// cell_from_sjis(lead, trail) is kLeadOffset[lead] + kTrailOffset[trail].
constexpr std::array<int, 256> make_lead_offsets() {
    std::array<int, 256> offsets{};
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        offsets[byte] = is_lead_byte(byte)          ? cell_from_sjis(byte, 0x40)
                        : is_beyond_grid_lead(byte) ? kBeyondGrid
                                                    : kNotLead;
    }
    return offsets;
}

constexpr std::array<int, 256> make_trail_offsets() {
    std::array<int, 256> offsets{};
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        offsets[byte] = is_trail_byte(byte) ? cell_from_sjis(0x81, byte) : kRejectedTrail;
    }
    return offsets;
}

constexpr std::array<int, 256> kLeadOffset = make_lead_offsets();
constexpr std::array<int, 256> kTrailOffset = make_trail_offsets();

}  // namespace

void SjisScanner::feed(const unsigned char* data, std::size_t size) {
    // An empty block may come with a null pointer, which memchr must not see.
    if (ended_ || size == 0) return;
    // The size is cut at the stop byte before scanning, so bytes before it still count, including
    // the trail of a lead pending from the previous block. If the stop byte comes first, nothing
    // is scanned and a pending lead stays unpaired.
    if (const void* stop = std::memchr(data, kEndOfText, size); stop != nullptr) {
        ended_ = true;
        size = static_cast<std::size_t>(static_cast<const unsigned char*>(stop) - data);
    }
    scan_block(data, size);
}

// Grid cells count only when the code space holds them. Beyond-grid cells were checked when they
// were added, so they are copied as they are.
KanjiSet SjisScanner::cells() const {
    KanjiSet set;
    for (std::size_t c = 0; c < kGridCellCount; ++c)
        set.flags[c] = seen_[c] != 0 && space_->cells.flags[c] != 0 ? 1 : 0;
    for (std::size_t c = kGridCellCount; c < set.flags.size(); ++c)
        set.flags[c] = beyond_[c - kGridCellCount];
    return set;
}

bool SjisScanner::saw_user_defined() const {
    if (user_defined_) return true;
    for (std::size_t c = 0; c < kGridCellCount; ++c)
        if (seen_[c] != 0 && space_->cells.flags[c] == 0) return true;
    return false;
}

// The beyond_ index is the cell less kGridCellCount, because beyond_ stores only the cells after
// the grid.
bool SjisScanner::add_beyond_grid_pair(unsigned char lead, unsigned char trail) {
    if (!is_trail_byte(trail) || !space_->holds(cell_from_sjis(lead, trail))) return false;
    beyond_[static_cast<std::size_t>(cell_from_sjis(lead, trail) - kGridCellCount)] = 1;
    return true;
}

const unsigned char* SjisScanner::beyond_grid(const unsigned char* p, const unsigned char* end) {
    if (p + 1 == end) {
        pending_beyond_grid_ = *p;
        return end;
    }
    if (!add_beyond_grid_pair(p[0], p[1])) user_defined_ = true;
    // When the second byte is not a trail byte, only the lead is consumed, so the next byte is
    // scanned again as a possible start of a character.
    return is_trail_byte(p[1]) ? p + 2 : p + 1;
}

void SjisScanner::scan_block(const unsigned char* p, std::size_t size) {
    const unsigned char* const end = p + size;
    const auto mark_pair = [this](int lead_offset, unsigned char trail) {
        seen_[static_cast<std::size_t>(lead_offset + kTrailOffset[trail])] = 1;
    };
    // A lead left from the previous block pairs with this block's first byte, whatever it is. A
    // rejected trail lands in the scratch area.
    if (pending_lead_ != kNotLead && p < end) {
        mark_pair(pending_lead_, *p++);
        pending_lead_ = kNotLead;
    }
    if (pending_beyond_grid_ >= 0 && p < end) {
        const auto lead = static_cast<unsigned char>(pending_beyond_grid_);
        pending_beyond_grid_ = -1;
        if (!add_beyond_grid_pair(lead, *p)) user_defined_ = true;
        if (is_trail_byte(*p)) ++p;
    }
    while (p < end) {
        // Plain ASCII, the bulk of most source files, is skipped eight bytes at a time, and
        // a word holding other bytes is skipped up to the first of them.
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            // Keeps each byte's high bit. Zero means all eight bytes are ASCII.
            const std::uint64_t high = word & 0x8080808080808080u;
            if (high == 0) {
                p += 8;
                continue;
            }
            // The first set bit, divided by 8, is the number of ASCII bytes before the first high
            // byte in memory order. For "ab\x82..." on little-endian, the bit is 23, and 23 / 8 =
            // 2 bytes are skipped.
            p += (std::endian::native == std::endian::little ? std::countr_zero(high)
                                                             : std::countl_zero(high)) /
                 8;
        }
        int lead = kLeadOffset[*p];
        if (lead == kBeyondGrid) {
            p = beyond_grid(p, end);
            continue;
        }
        if (lead == kNotLead) {
            ++p;
            continue;
        }
        // A run of double-byte characters stays in this loop, two characters a round while
        // both are whole in the block.
        for (;;) {
            if (end - p >= 4) {
                // With four bytes left and the third byte a grid lead (next >= 0 excludes both
                // sentinels), two pairs are marked at once. The second byte of each pair is taken
                // as its trail unchecked.
                const int next = kLeadOffset[p[2]];
                if (next >= 0) {
                    mark_pair(lead, p[1]);
                    mark_pair(next, p[3]);
                    p += 4;
                    if (p == end) return;
                    lead = kLeadOffset[*p];
                    // A byte that does not start a grid pair goes back to the outer loop, which
                    // handles ASCII, beyond-grid and stray bytes.
                    if (lead < 0) break;
                    continue;
                }
            }
            // The lead is the block's last byte, so its offset is kept for the next block's first
            // byte.
            if (p + 1 == end) {
                pending_lead_ = lead;
                return;
            }
            mark_pair(lead, p[1]);
            p += 2;
            if (p == end) return;
            lead = kLeadOffset[*p];
            if (lead < 0) break;
        }
    }
}

}  // namespace glyfor
