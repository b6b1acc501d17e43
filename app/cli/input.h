// What the subcommands of glyfor-cli read: whole files, the settings file saved by the window,
// font files, and the FILEs they scan, with the places of what is worth a message.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli/diagnostics.h"
#include "app/state.h"
#include "charset/charset.h"
#include "font/font_reader.h"
#include "font/user_glyphs.h"

namespace glyfor::cli {

// Reads the whole file, or fails on one of more than `max_size` bytes (`what` names what it
// should have been) after reading one byte more. Failures are told on stderr; returns the exit
// code.
int read_whole_file(const std::string& path, std::size_t max_size, const char* what,
                    std::string& bytes);

// What the window would hold after loading the settings file: the tables are too big for
// the stack.
struct SavedState {
    Settings values{};
    TextSlots slots{};
};

// The settings file when one is named, the first-start defaults otherwise. Unlike the window,
// which starts from whatever it can read, a build must not go on with part of a file.
int load_saved_state(const std::string& path, SavedState& state);
// The reading of the codes: --charset NAME when given (cp932 or shift_jis_2004), else the one
// the settings file chose. A usage error for any other name.
int parse_charset(const std::string& name, const Settings& values, Charset& charset);

// The registered characters of the state, those the code space of the reading and the user's
// glyphs holds.
KanjiSet registered_of(const SavedState& state, Charset charset, const UserGlyphs& user);

// The path of the user glyph file: --glyphs when given, else the one the settings file names
// (slot 0), else empty.
std::string user_glyph_path(const std::string& option, const SavedState* state);
// The user glyph file: --glyphs when given, else the one the settings file names (slot 0),
// else none. A file that cannot be read or has a fault is told on stderr.
int load_user_glyphs(const std::string& option, const SavedState* state, UserGlyphs& glyphs);

// A font file read with the reader, its faults told as compilers tell them.
int load_font(const std::string& path, const std::string& bytes, FontFile& font);
// The font file at `path`, read whole within the limit and then as above.
int read_font(const std::string& path, FontFile& font);

// What the scans of the FILEs look for besides their characters.
struct ScanRules {
    bool literals = false;              // only the characters inside string and character literals
    bool warnings = true;               // where characters are lost; -q turns them off
    Charset charset = Charset::kCp932;  // how codes are read, and so which ones are characters
    const UserGlyphs* user_glyphs = nullptr;  // whose codes are characters too
    const KanjiSet* more_cells = nullptr;     // characters besides the code space: FONT's
    bool utf8 = false;                        // the FILEs are UTF-8, not Shift-JIS
};

// The value of --input-charset: cp932 (Shift-JIS, the default) or utf-8, named as gcc's
// -finput-charset names them. Without the option (`text` empty) the choice is `otherwise`,
// the settings file's.
int parse_input_charset(const std::string& text, bool otherwise, bool& utf8);

// The options of a command that choose how FILEs are scanned, as typed.
struct ScanChoices {
    bool literals = false;
    bool quiet = false;
    const std::string& charset;
    const std::string& input_charset;
};
// The rules of the options over what the settings file `values` holds; usage errors told.
int scan_rules_of(const ScanChoices& choices, const Settings& values, const UserGlyphs& glyphs,
                  ScanRules& rules);

// check tells and counts what is lost even with -q.
bool losses_told(const ScanRules& rules, const Diagnostics& d);
// The cells whose first place in a FILE is worth a message: those with a blank glyph, and those
// FONT lacks that no earlier FILE used.
KanjiSet watched_cells(const ScanRules& rules, const Diagnostics& d);

// The errno of a stream that failed, 0 when it did not.
int stream_error(std::FILE* stream);

// The cells of every input, added to `seen` (and with the literal rules, every cell outside
// literals too, to `plain` when given). Each FILE is scanned once; the places of what is worth
// a message are found by that scan.
int scan_inputs(const std::vector<std::string>& inputs, const ScanRules& rules, Diagnostics& d,
                KanjiSet& seen, KanjiSet* plain);

}  // namespace glyfor::cli
