/*
 * Reads the whole user glyph file into memory, stopping one byte past the size limit, and passes
 * it to the BDF reader. The result keeps the first failure met: a read errno, then the size
 * refusal, then a content fault. glyph_file_error_text turns the result into one line, checking in
 * that same order.
 */
#include "app/user_glyph_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/state.h"

namespace glyfor {

GlyphFileResult read_user_glyph_file(const char* path, UserGlyphs& out) {
    out.glyphs.clear();
    GlyphFileResult result;
    std::FILE* stream = std::fopen(path, "rb");
    if (stream == nullptr) {
        // fopen may fail without setting errno; ENOENT keeps read_error nonzero so that ok() is
        // false.
        result.read_error = errno != 0 ? errno : ENOENT;
        return result;
    }
    std::string text;
    char block[16384];
    std::size_t n = 0;
    // Cleared so that the ferror check below reports the errno of this read alone.
    errno = 0;
    // One byte past the limit tells a file that is too large.
    while (
        text.size() <= kMaxUserGlyphFileSize &&
        (n = std::fread(block, 1, std::min(sizeof block, kMaxUserGlyphFileSize + 1 - text.size()),
                        stream)) > 0) {
        text.append(block, n);
    }
    if (std::ferror(stream) != 0) result.read_error = errno != 0 ? errno : EIO;
    std::fclose(stream);
    if (result.read_error != 0) return result;
    if (text.size() > kMaxUserGlyphFileSize) {
        result.too_large = true;
        return result;
    }
    result.fault = read_user_glyphs(text, out);
    return result;
}

GlyphFileResult load_slot_user_glyphs() {
    const char* path = text_slots[kSlotGlyphPath].data();
    // An empty path names no file: the glyphs are cleared and a result with no failure is
    // returned.
    if (path[0] == '\0') {
        user_glyphs.glyphs.clear();
        return {};
    }
    return read_user_glyph_file(path, user_glyphs);
}

std::string glyph_file_error_text(const char* path, const GlyphFileResult& result) {
    if (result.read_error != 0) return std::string(path) + ": " + std::strerror(result.read_error);
    if (result.too_large) {
        return std::string(path) + ": larger than " + std::to_string(kMaxUserGlyphFileSize) +
               " bytes, more than any glyph file holds";
    }
    return bdf_error_text(path, result.fault);
}

}  // namespace glyfor
