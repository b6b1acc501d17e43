// The program's state: settings, text slots and the two character sets. It all lives for the
// whole run; the operations of app/registration.h and app/generation.h, the window and the
// settings file read and write it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "charset/charset.h"
#include "font/glyph_table.h"
#include "font/user_glyphs.h"

namespace glyfor {

inline constexpr int kSettingsCount = 20;
using Settings = std::array<std::int32_t, kSettingsCount>;

enum SettingsEntry : int {
    kLanguage = 0,  // 0 Japanese, 1 English
    kWindowLeft = 1,
    kWindowTop = 2,
    kWindowRight = 3,
    kWindowBottom = 4,
    // 1: a scan collects only the characters inside string and character literals.
    kOptionLiterals = 5,
    // 1: codes are read as Shift_JIS-2004 instead of CP932.
    kOptionShiftJis2004 = 6,
    // 1: input text files are UTF-8, read as gcc reads them with -finput-charset=UTF-8.
    kInputUtf8 = 7,
    kIndexMethod = 10,
    kRegisteredCount = 11,
    kMinCode = 12,
    kMaxCode = 13,
    kPageCount = 14,
    kGlyphSizeSetting = 15,
    kGlyphsPerPageSetting = 16,
    kDetectedCount = 17,
    kOptionCcRl = 18,
    kOptionSigned = 19,
};

inline constexpr int kSlotCount = 5;
// Slots 3 and 4 hold set texts and are normalised in place: a slot, and a line of Glyfor.ini,
// holds the longest one, every cell of the code space. That is more than the 20000 bytes of
// earlier versions, so their files load the same.
inline constexpr std::size_t kTextSize = kMaxSetTextSize;
using TextSlot = std::array<char, kTextSize>;
using TextSlots = std::array<TextSlot, kSlotCount>;

enum TextSlotIndex : int {
    kSlotGlyphPath = 0,  // the user glyph file, empty for none
    kSlotInputPath = 1,
    kSlotOutputPath = 2,
    kSlotDetected = 3,
    kSlotRegistered = 4,
};

// Told when an operation has rewritten the detected or the registered text, so that whoever
// shows the texts (the window's edit controls) can show the new one.
class TextObserver {
  public:
    virtual void detected_text_changed(const char* text) = 0;
    virtual void registered_text_changed(const char* text) = 0;

  protected:
    ~TextObserver() = default;
};

// The reading of the codes that the settings choose.
inline Charset charset_setting(const Settings& values) {
    return values[kOptionShiftJis2004] == 1 ? Charset::kShiftJis2004 : Charset::kCp932;
}

extern Settings settings;
extern TextSlots text_slots;
extern KanjiSet registered_set;
extern KanjiSet detected_set;
// The glyphs of the file in slot 0, as last read by an operation that uses them.
extern UserGlyphs user_glyphs;
// Null until the window exists.
extern TextObserver* text_observer;

// All settings 0, all slots and both sets empty; the observer stays as it is.
void reset_state();
// Bounded copy into a slot; a longer text is cut to fit, NUL included.
void set_slot(int slot, const char* text);

}  // namespace glyfor
