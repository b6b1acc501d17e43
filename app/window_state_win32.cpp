/*
 * Keeps the window's edit controls and the text slots in step. Each time the program writes an
 * edit control, it stores a print (length and hash) of the text the control then holds.
 * read_edit_texts copies a control's text into its slot only when that print has changed, so a
 * control the user has not edited leaves its slot as it is. The observer callbacks send rewritten
 * detected and registered texts to their edit rows.
 */
#include "app/window_state_win32.h"

namespace glyfor {

namespace {

const ControlDef& row_def(int row) {
    return kControlTable[static_cast<std::size_t>(row)];
}

// WM_GETTEXT into `text`, which holds a whole slot.
void get_control_text(HWND control, TextSlot& text) {
    // Set first so that the buffer reads as empty if GetWindowTextA copies nothing.
    text[0] = '\0';
    GetWindowTextA(control, text.data(), static_cast<int>(text.size()));
}

}  // namespace

TextPrint text_print(const char* text) {
    // FNV-1a over the bytes up to the NUL, counting the length alongside; two texts compare equal
    // only if both length and hash match.
    constexpr std::uint64_t kOffsetBasis = 14695981039346656037ULL;
    constexpr std::uint64_t kPrime = 1099511628211ULL;
    TextPrint print{0, kOffsetBasis};
    for (const char* p = text; *p != '\0'; ++p) {
        print.hash = (print.hash ^ static_cast<unsigned char>(*p)) * kPrime;
        ++print.length;
    }
    return print;
}

void WindowState::detected_text_changed(const char* text) {
    set_edit_text(*this, kDetectedEditRow, text);
}

void WindowState::registered_text_changed(const char* text) {
    set_edit_text(*this, kRegisteredEditRow, text);
}

void set_control_text(HWND control, const char* text) {
    SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void set_edit_text(WindowState& state, int row, const char* text) {
    const auto at = static_cast<std::size_t>(row);
    set_control_text(state.controls[at], text);
    TextSlot control_text;
    // The print is taken of what the control holds, the same text read_edit_texts will read, so an
    // untouched control compares equal even if it kept less than `text`.
    get_control_text(state.controls[at], control_text);
    state.shown[at] = text_print(control_text.data());
}

void relabel(const WindowState& state) {
    for (int row = 0; row < kControlRows; ++row) {
        const ControlDef& def = row_def(row);
        if (is_labelled(def)) {
            set_control_text(state.controls[static_cast<std::size_t>(row)],
                             shown_label(def, settings[kLanguage]));
        }
    }
}

void read_edit_texts(const WindowState& state) {
    for (int row = 0; row < kControlRows; ++row) {
        const ControlDef& def = row_def(row);
        if (def.kind != kEditSlot) continue;
        const auto at = static_cast<std::size_t>(row);
        TextSlot& slot = text_slots[static_cast<std::size_t>(def.index)];
        TextSlot control_text;
        get_control_text(state.controls[at], control_text);
        // Same print as when the program last wrote the control: the user has not edited it, so
        // the slot keeps its own text.
        if (text_print(control_text.data()) == state.shown[at]) continue;
        slot = control_text;
    }
}

}  // namespace glyfor
