// Where characters are lost or missing, told as compilers tell their findings
// (FILE:LINE:COL: error: ...), so that editors and CI logs link to the place. The scan of a
// FILE finds the first places of the characters that may be worth a message, and `diagnose`
// decides for each whether it is.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>

#include "app/message_charset.h"
#include "charset/char_positions.h"
#include "charset/charset.h"
#include "charset/utf8_positions.h"
#include "font/glyph_table.h"
#include "font/user_glyphs.h"

namespace glyfor::cli {

// Warnings are told once per code and FILE. check's errors, where a character is missing or
// dropped, are told once over all FILEs, at their first use: a gate must not pass when the LCD
// would show nothing.
struct Diagnostics {
    MessageCharset charset = MessageCharset::kNone;
    Charset reading = Charset::kCp932;  // how the codes are read, which names their characters
    // Cells whose glyph is blank, other than the ideographic space, and where that glyph is.
    KanjiSet blank;
    std::string blank_source;
    // check only: the cells FONT holds, and FONT's name.
    const KanjiSet* font = nullptr;
    std::string font_path;
    KanjiSet reported_missing;
    KanjiSet reported_blank;
    KanjiSet reported_dropped;
    int missing = 0;
    int blank_used = 0;
    int dropped = 0;
    // check only: a character of a UTF-8 FILE without a CP932 code is an error, not a warning.
    bool no_cp932_is_error = false;
    int no_cp932_errors = 0;
    // Per FILE.
    const char* path = nullptr;
    bool warnings = true;
    KanjiSet warned_blank;
    KanjiSet warned_dropped;
    // UTF-8 FILEs: the characters without a CP932 code told so far, and how many places are
    // no UTF-8.
    std::bitset<0x110000> told_no_cp932;
    int malformed = 0;
};

// A text that is not UTF-8 at all (a Shift-JIS file read as UTF-8) is not worth a message at
// every byte: only the first ones are told, and a note at the end of the FILE counts the rest.
inline constexpr int kMalformedShown = 10;

// The members of `members` whose glyph is blank; the ideographic space is blank by design and
// left out.
KanjiSet blank_cells(const std::array<Glyph, kCellCount>& glyphs, const KanjiSet& members);
// The diagnostics of scan and generate: blank glyphs are those of the built-in font under the
// reading of the codes, less those the user drew over: a blank user glyph is what the user asked
// for.
std::unique_ptr<Diagnostics> builtin_diagnostics(Charset reading, MessageCharset charset,
                                                 const UserGlyphs& user = UserGlyphs{});

// The context is the Diagnostics.
void diagnose(void* context, const CharPosition& at);
// The same for a place in a UTF-8 FILE.
void diagnose_utf8(void* context, const Utf8Place& place);
// After the walk of a UTF-8 FILE: how many places of no UTF-8 went untold.
void note_malformed(const Diagnostics& d);

}  // namespace glyfor::cli
