/*
 * Holds the run's shared state and two operations on it: a full reset that leaves the observer
 * alone, and bounded copies into a slot.
 */
#include "app/state.h"

#include <cstring>

namespace glyfor {

Settings settings{};
TextSlots text_slots{};
KanjiSet registered_set{};
KanjiSet detected_set{};
UserGlyphs user_glyphs{};
TextObserver* text_observer = nullptr;

void reset_state() {
    settings.fill(0);
    for (auto& slot : text_slots) slot[0] = '\0';
    registered_set.flags.fill(0);
    detected_set.flags.fill(0);
    user_glyphs.glyphs.clear();
}

void set_slot(int slot, const char* text) {
    auto& target = text_slots[static_cast<std::size_t>(slot)];
    // Stops at size - 1, which leaves room for the NUL written after the copy.
    const std::size_t length = strnlen(text, target.size() - 1);
    std::memcpy(target.data(), text, length);
    target[length] = '\0';
}

}  // namespace glyfor
