// The user's glyph file as the window and glyfor-cli read it: the whole file through the BDF
// reader of user glyphs, and the one line that tells what is wrong with it.
#pragma once

#include <string>

#include "font/user_glyphs.h"

namespace glyfor {

struct GlyphFileResult {
    int read_error = 0;  // errno when the file cannot be read
    BdfError fault;      // what is wrong with its contents
    bool ok() const { return read_error == 0 && fault.message.empty(); }
};

// On a failure `out` is empty.
GlyphFileResult read_user_glyph_file(const char* path, UserGlyphs& out);

// Reads the glyph file that text slot 0 names into the program's user glyphs, or empties them
// when the slot is empty; on a failure they are empty too.
GlyphFileResult load_slot_user_glyphs();

// "PATH: REASON" for a file that cannot be read, "PATH:LINE: error: MESSAGE" for a fault.
std::string glyph_file_error_text(const char* path, const GlyphFileResult& result);

}  // namespace glyfor
