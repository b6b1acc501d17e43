/*
 * Carries out the registration operations on the shared state. Each one reads or rewrites text
 * slots 3 and 4, keeps the registered and detected sets and their counts in settings, and tells
 * the text observer, when one is set, which slot it changed. A scan normalises the registered text
 * first, so the detected set is exactly what the input holds that slot 4 lacks. Parsing and
 * scanning use the reading's code space, extended by the user glyphs last read when there are any.
 */
#include "app/registration.h"

#include "app/state.h"
#include "charset/charset.h"
#include "charset/registration.h"

namespace glyfor {

namespace {

// The reading's code space, with the codes of the user glyphs last read.
const CodeSpace& current_code_space() {
    // With no user glyphs, the reading's own space is returned. Otherwise one static is rebuilt on
    // every call, so a reference from an earlier call sees the later contents.
    if (user_glyphs.glyphs.empty()) return code_space(charset_setting(settings));
    static CodeSpace space;
    space = code_space(charset_setting(settings), user_glyphs);
    return space;
}

void registered_text_changed() {
    if (text_observer != nullptr) {
        text_observer->registered_text_changed(text_slots[kSlotRegistered].data());
    }
}

// The second half of normalising: the registered set is already what slot 4 should say.
void show_registered() {
    build_set_text(registered_set, text_slots[kSlotRegistered].data());
    settings[kRegisteredCount] = count_set(registered_set);
    registered_text_changed();
}

}  // namespace

void normalise_registered() {
    settings[kRegisteredCount] = normalise_set_text(text_slots[kSlotRegistered].data(),
                                                    current_code_space(), registered_set);
    registered_text_changed();
}

void show_detected() {
    build_set_text(detected_set, text_slots[kSlotDetected].data());
    if (text_observer != nullptr) {
        text_observer->detected_text_changed(text_slots[kSlotDetected].data());
    }
}

void scan_input(ByteReader reader) {
    // This brings registered_set up to date with slot 4, which the user may have edited, before
    // the subtraction below relies on it.
    normalise_registered();
    const CodeSpace& space = current_code_space();
    const bool literals = settings[kOptionLiterals] != 0;
    KanjiSet seen;
    if (settings[kInputUtf8] != 0) {
        seen = literals ? scan_utf8_literal_cells(reader, space) : scan_utf8_cells(reader, space);
    } else {
        seen = literals ? scan_literal_cells(reader, space) : scan_cells(reader, space);
    }
    // What was seen minus what is registered: a character already in slot 4 is never detected
    // again.
    detected_set = unregistered_cells(seen, registered_set);
    settings[kDetectedCount] = count_set(detected_set);
    show_detected();
}

void scan_input_file(std::FILE* stream) {
    scan_input(file_reader(stream));
}

void scan_input_buffer(const char* data, std::size_t size) {
    ByteSpan rest{data, size};
    scan_input(buffer_reader(rest));
}

void add_all() {
    // Both texts are parsed again as they read now, since either edit control may have changed
    // since the last scan.
    parse_set_text(text_slots[kSlotRegistered].data(), current_code_space(), registered_set);
    parse_set_text(text_slots[kSlotDetected].data(), current_code_space(), detected_set);
    registered_set = union_of(registered_set, detected_set);
    show_registered();
}

void clear_registration() {
    text_slots[kSlotRegistered][0] = '\0';
    registered_text_changed();
    settings[kRegisteredCount] = 0;
}

void sort_registration() {
    normalise_registered();
}

}  // namespace glyfor
