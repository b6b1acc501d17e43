// The user's glyph file as the window and glyfor-cli read it: the whole file through the BDF
// reader of user glyphs, and the one line that tells what is wrong with it.
#pragma once

#include <cstddef>
#include <string>

#include "font/user_glyphs.h"

namespace glyfor {

// Larger files are refused after reading one byte past this: a glyph for every cell of the code
// space at a kilobyte each, several times what an editor writes for a 14-dot glyph, comments
// and properties included. It keeps a device or an endless pipe from taking all memory.
inline constexpr std::size_t kMaxUserGlyphFileSize = std::size_t{kCellCount} * 1024;

struct GlyphFileResult {
    int read_error = 0;      // errno when the file cannot be read
    bool too_large = false;  // larger than kMaxUserGlyphFileSize
    BdfError fault;          // what is wrong with its contents
    bool ok() const { return read_error == 0 && !too_large && fault.message.empty(); }
};

// On a failure `out` is empty.
GlyphFileResult read_user_glyph_file(const char* path, UserGlyphs& out);

// Reads the glyph file that text slot 0 names into the program's user glyphs, or empties them
// when the slot is empty; on a failure they are empty too.
GlyphFileResult load_slot_user_glyphs();

// "PATH: REASON" for a file that cannot be read or is too large, "PATH:LINE: error: MESSAGE"
// for a fault.
std::string glyph_file_error_text(const char* path, const GlyphFileResult& result);

}  // namespace glyfor
