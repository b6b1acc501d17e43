#include "charset/char_positions.h"

#include <cstring>

namespace glyfor {

void FirstPlaces::sighted(void* context, SjisCode code, bool held, const unsigned char* lead) {
    auto& self = *static_cast<FirstPlaces*>(context);
    // A lead byte that ended the previous block is on the line counting stopped at: it is
    // reported before anything of this block is counted, and is no line break itself.
    const std::uint64_t offset = lead != nullptr
                                     ? self.offset_ + static_cast<std::uint64_t>(lead - self.block_)
                                     : self.offset_ - 1;
    CharPosition place{code, held, 0, 0, offset};
    if (self.count_along_) {
        if (lead != nullptr) self.count_to(lead);
        place.line = self.line_;
        place.col = offset - self.line_offset_ + 1;
    }
    self.found_.push_back(place);
}

void FirstPlaces::count_to(const unsigned char* p) {
    while (counted_ < p) {
        const void* lf = std::memchr(counted_, '\n', static_cast<std::size_t>(p - counted_));
        if (lf == nullptr) {
            counted_ = p;
            return;
        }
        counted_ = static_cast<const unsigned char*>(lf) + 1;
        ++line_;
        line_offset_ = offset_ + static_cast<std::uint64_t>(counted_ - block_);
    }
}

void place_lines(ByteReader reader, std::vector<CharPosition>& places) {
    std::array<unsigned char, kScanBlockSize> block;
    std::uint64_t offset = 0;  // of the block in the text
    std::uint64_t line = 1;
    std::uint64_t line_offset = 0;
    std::size_t next = 0;
    while (next < places.size()) {
        const std::size_t size = reader.read(reader.context, block.data(), block.size());
        if (size == 0) return;
        const unsigned char* p = block.data();
        const unsigned char* const end = p + size;
        for (; next < places.size() && places[next].offset < offset + size; ++next) {
            const unsigned char* const at = block.data() + (places[next].offset - offset);
            while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(at - p))) {
                p = static_cast<const unsigned char*>(lf) + 1;
                ++line;
                line_offset = offset + static_cast<std::uint64_t>(p - block.data());
            }
            p = at;
            places[next].line = line;
            places[next].col = places[next].offset - line_offset + 1;
        }
        while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
            p = static_cast<const unsigned char*>(lf) + 1;
            ++line;
            line_offset = offset + static_cast<std::uint64_t>(p - block.data());
        }
        offset += size;
    }
}

}  // namespace glyfor
