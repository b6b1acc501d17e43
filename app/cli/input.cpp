/*
 * Holds the input side shared by the commands: reading files under a size cap, loading the INI,
 * user glyphs and font sources, parsing charset options and scanning the FILEs. Each loader prints
 * its own message and returns an exit code, so callers only pass on a non-zero code. scan_inputs
 * builds one code space from the charset, the user glyphs and any extra cells. Each FILE then goes
 * through either the UTF-8 path or the Shift-JIS scanners, which record first places only for
 * watched cells. Those places get their lines, go to diagnose, and their cells are added to seen.
 * The per-FILE fields of Diagnostics are reset at the start of each FILE; the cross-FILE sets are
 * left alone.
 */
#include "app/cli/input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "app/cli/output.h"
#include "app/cli/utf8_input.h"
#include "app/settings.h"
#include "app/user_glyph_file.h"
#include "charset/literal_scanner.h"
#include "charset/registration.h"
#include "charset/sjis_scanner.h"

namespace glyfor::cli {

// Appends to bytes without clearing it, reading at most max_size + 1 bytes. With max_size 100,
// reading stops at 101 bytes and the size test below reports the file as too large.
int read_whole_file(const std::string& path, std::size_t max_size, const char* what,
                    std::string& bytes) {
    std::FILE* stream = std::fopen(path.c_str(), "rb");
    if (stream == nullptr) return file_error(path, errno);
    // errno is cleared so that a stale value is not blamed. A stream error with errno still 0 is
    // reported as EIO.
    errno = 0;
    char block[16384];
    std::size_t n = 0;
    // One byte past the limit tells a file that is too large.
    while (bytes.size() <= max_size &&
           (n = std::fread(block, 1, std::min(sizeof block, max_size + 1 - bytes.size()), stream)) >
               0) {
        bytes.append(block, n);
    }
    const int error = std::ferror(stream) != 0 ? (errno != 0 ? errno : EIO) : 0;
    // The stream is closed before any error is reported, so it is closed on every path.
    std::fclose(stream);
    if (error != 0) return file_error(path, error);
    if (bytes.size() > max_size) {
        std::fprintf(stderr, "%s: %s: larger than %llu bytes, more than any %s holds\n", kProgram,
                     path.c_str(), static_cast<unsigned long long>(max_size), what);
        return kExitFileError;
    }
    return kExitOk;
}

// An empty path leaves state untouched and succeeds.
int load_saved_state(const std::string& path, SavedState& state) {
    if (path.empty()) return kExitOk;
    std::string bytes;
    if (const int code = read_whole_file(path, kMaxSettingsFileSize, "settings file", bytes);
        code != kExitOk)
        return code;
    const SettingsCheck check =
        check_settings_text(bytes.data(), bytes.size(), state.values, state.slots);
    if (!check.ok) {
        std::fprintf(stderr, "%s: %s: line %d: %s\n", kProgram, path.c_str(), check.line,
                     check.reason);
        return kExitFileError;
    }
    return kExitOk;
}

// An empty name takes the charset from the settings. The names are matched exactly, unlike
// --input-charset, which is lowercased first.
int parse_charset(const std::string& name, const Settings& values, Charset& charset) {
    if (name.empty()) {
        charset = charset_setting(values);
        return kExitOk;
    }
    if (name == "cp932") {
        charset = Charset::kCp932;
        return kExitOk;
    }
    if (name == "shift_jis_2004") {
        charset = Charset::kShiftJis2004;
        return kExitOk;
    }
    return usage_error("--charset must be cp932 or shift_jis_2004");
}

// The registered slot's text is parsed against the code space of the charset and the user glyphs,
// so codes outside that space are not read as cells.
KanjiSet registered_of(const SavedState& state, Charset charset, const UserGlyphs& user) {
    KanjiSet set;
    const auto space = std::make_unique<CodeSpace>(code_space(charset, user));
    parse_set_text(state.slots[kSlotRegistered].data(), *space, set);
    return set;
}

// A non-empty option always wins. With a null state the option is returned even when empty.
std::string user_glyph_path(const std::string& option, const SavedState* state) {
    if (!option.empty() || state == nullptr) return option;
    return state->slots[kSlotGlyphPath].data();
}

// glyphs is cleared first, so no earlier load lingers; an empty path then succeeds with no glyphs.
int load_user_glyphs(const std::string& option, const SavedState* state, UserGlyphs& glyphs) {
    const std::string path = user_glyph_path(option, state);
    glyphs.glyphs.clear();
    if (path.empty()) return kExitOk;
    const GlyphFileResult result = read_user_glyph_file(path.c_str(), glyphs);
    // A read failure gets the system error text, and an oversized file gets the program name as a
    // prefix. Any other fault prints the text of glyph_file_error_text on its own.
    if (result.read_error != 0) return file_error(path, result.read_error);
    if (result.ok()) return kExitOk;
    if (result.too_large) {
        std::fprintf(stderr, "%s: %s\n", kProgram,
                     glyph_file_error_text(path.c_str(), result).c_str());
        return kExitFileError;
    }
    std::fprintf(stderr, "%s\n", glyph_file_error_text(path.c_str(), result).c_str());
    return kExitFileError;
}

// path only labels messages; a parse error cites the line that read_font_source reports.
int load_font(const std::string& path, const std::string& bytes, FontFile& font) {
    const FontReadResult result = read_font_source(bytes.data(), bytes.size(), font);
    if (!result.ok) {
        std::fprintf(stderr, "%s:%d: error: %s\n", path.c_str(), result.line,
                     result.message.data());
        return kExitFileError;
    }
    // A team may draw a glyph by hand; that is no fault, but worth knowing when the picture or
    // the firmware shows something other than the built-in font.
    if (font.differing_glyphs > 0) {
        std::fprintf(stderr, "%s: note: %d glyphs differ from the built-in font\n", path.c_str(),
                     font.differing_glyphs);
    }
    // User glyphs (--glyphs), or characters drawn into the file by other means.
    if (font.neither_plane_glyphs > 0) {
        std::fprintf(stderr, "%s: note: %d glyphs come from neither built-in plane\n", path.c_str(),
                     font.neither_plane_glyphs);
    }
    return kExitOk;
}

int read_font(const std::string& path, FontFile& font) {
    std::string bytes;
    if (const int code = read_whole_file(path, kMaxFontSourceSize, "font file", bytes);
        code != kExitOk)
        return code;
    return load_font(path, bytes, font);
}

// The name is lowercased first, so "UTF-8", "utf8" and "CP932" are all accepted; an empty text
// takes the value of otherwise.
int parse_input_charset(const std::string& text, bool otherwise, bool& utf8) {
    std::string name;
    for (const char c : text)
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.empty()) {
        utf8 = otherwise;
    } else if (name == "cp932") {
        utf8 = false;
    } else if (name == "utf-8" || name == "utf8") {
        utf8 = true;
    } else {
        // The message quotes the text as given, not the lowercased form.
        return usage_error("--input-charset must be cp932 or utf-8, not " + text);
    }
    return kExitOk;
}

// rules is rebuilt from scratch and keeps a pointer to glyphs, so glyphs must outlive every use of
// rules.
int scan_rules_of(const ScanChoices& choices, const Settings& values, const UserGlyphs& glyphs,
                  ScanRules& rules) {
    rules = ScanRules{choices.literals || values[kOptionLiterals] != 0, !choices.quiet,
                      Charset::kCp932, &glyphs};
    if (const int code = parse_charset(choices.charset, values, rules.charset); code != kExitOk)
        return code;
    return parse_input_charset(choices.input_charset, values[kInputUtf8] != 0, rules.utf8);
}

int stream_error(std::FILE* stream) {
    return std::ferror(stream) != 0 ? (errno != 0 ? errno : EIO) : 0;
}

// Losses are told when warnings are on, or always in check's gate.
bool losses_told(const ScanRules& rules, const Diagnostics& d) {
    return rules.warnings || d.font != nullptr;
}

// A cell is watched if it is blank while losses are told, or if FONT lacks it and it has not yet
// been reported. A missing cell reported in the first FILE is therefore no longer watched in the
// second.
KanjiSet watched_cells(const ScanRules& rules, const Diagnostics& d) {
    KanjiSet watched;
    for (std::size_t c = 0; c < watched.flags.size(); ++c) {
        const bool blank = losses_told(rules, d) && d.blank.flags[c] != 0;
        const bool missing =
            d.font != nullptr && d.font->flags[c] == 0 && d.reported_missing.flags[c] == 0;
        watched.flags[c] = blank || missing ? 1 : 0;
    }
    return watched;
}

int scan_inputs(const std::vector<std::string>& inputs, const ScanRules& rules, Diagnostics& d,
                KanjiSet& seen, KanjiSet* plain) {
    // The read block is static, so it exists once for the program instead of on the stack.
    static std::array<unsigned char, kScanBlockSize> block;
    static const UserGlyphs kNone;
    auto space_of_rules = std::make_unique<CodeSpace>(
        code_space(rules.charset, rules.user_glyphs != nullptr ? *rules.user_glyphs : kNone));
    // check's extra cells make every code FONT holds count as a character of the space.
    if (rules.more_cells != nullptr)
        space_of_rules->cells = union_of(space_of_rules->cells, *rules.more_cells);
    const CodeSpace& space = *space_of_rules;
    for (const std::string& path : inputs) {
        std::FILE* stream = std::fopen(path.c_str(), "rb");
        if (stream == nullptr) return file_error(path, errno);
        // d.path points into the inputs vector, which outlives the scan of this FILE.
        d.path = path.c_str();
        d.warnings = rules.warnings;
        // The warned sets are cleared so that warnings repeat once per FILE.
        d.warned_blank = KanjiSet{};
        d.warned_dropped = KanjiSet{};
        // UTF-8 FILEs take their own path; the whole-file set is gathered only when plain is asked
        // for.
        if (rules.utf8) {
            KanjiSet cells;
            KanjiSet whole;
            const int error =
                scan_utf8_stream(stream, rules, space, d, cells, plain ? &whole : nullptr);
            std::fclose(stream);
            if (error != 0) return file_error(path, error);
            seen = union_of(seen, cells);
            if (plain != nullptr) *plain = union_of(*plain, whole);
            continue;
        }
        // A FILE that cannot be read twice (a pipe) has its lines counted as it is scanned;
        // any other only when something was found, by a second read of its line breaks.
        const bool rereadable = std::fseek(stream, 0, SEEK_SET) == 0;
        FirstPlaces places(!rereadable);
        // watched is computed afresh for each FILE, after earlier FILEs' reports have cleared
        // their missing cells.
        const KanjiSet watched = watched_cells(rules, d);
        SjisScanner scanner(space);
        // outside sees the same bytes as the literal scanner, but with no literal filtering; its
        // cells go only to plain.
        SjisScanner outside(space);
        LiteralScanner literal_scanner(space);
        if (rules.literals) {
            literal_scanner.watch(watched, losses_told(rules, d), places.sink());
        } else {
            scanner.watch(watched, losses_told(rules, d), places.sink());
        }
        errno = 0;
        for (;;) {
            const std::size_t size = std::fread(block.data(), 1, block.size(), stream);
            if (size == 0) break;
            if (rules.literals) {
                places.feed(literal_scanner, block.data(), size);
                if (plain != nullptr) outside.feed(block.data(), size);
            } else {
                places.feed(scanner, block.data(), size);
            }
            // The read loop stops early once the active scanner reports that it has ended.
            if (rules.literals ? literal_scanner.ended() : scanner.ended()) break;
        }
        int error = stream_error(stream);
        // The second read, for line numbers, happens only for a seekable FILE that had findings.
        if (error == 0 && rereadable && !places.found().empty()) {
            errno = 0;
            if (std::fseek(stream, 0, SEEK_SET) != 0) {
                error = errno != 0 ? errno : EIO;
            } else {
                place_lines(file_reader(stream), places.found());
                error = stream_error(stream);
            }
        }
        std::fclose(stream);
        if (error != 0) return file_error(path, error);
        // Places are diagnosed only after their lines are known, in the order found lists them.
        for (const CharPosition& place : places.found()) diagnose(&d, place);
        const KanjiSet cells = rules.literals ? literal_scanner.cells() : scanner.cells();
        seen = union_of(seen, cells);
        // Without --literals, plain gets the same cells as seen.
        if (plain != nullptr) *plain = union_of(*plain, rules.literals ? outside.cells() : cells);
    }
    return kExitOk;
}

}  // namespace glyfor::cli
