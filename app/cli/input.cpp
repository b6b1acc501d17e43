#include "app/cli/input.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "app/cli/output.h"
#include "app/settings.h"
#include "app/user_glyph_file.h"
#include "charset/literal_scanner.h"
#include "charset/registration.h"
#include "charset/sjis_scanner.h"

namespace glyfor::cli {

int read_whole_file(const std::string& path, std::string& bytes) {
    std::FILE* stream = std::fopen(path.c_str(), "rb");
    if (stream == nullptr) return errno;
    errno = 0;
    char block[16384];
    std::size_t n = 0;
    while ((n = std::fread(block, 1, sizeof block, stream)) > 0) bytes.append(block, n);
    const int error = std::ferror(stream) != 0 ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(stream);
    return error;
}

int load_saved_state(const std::string& path, SavedState& state) {
    if (path.empty()) return kExitOk;
    std::string bytes;
    if (const int error = read_whole_file(path, bytes); error != 0) return file_error(path, error);
    const SettingsCheck check = check_settings_text(bytes.data(), bytes.size());
    if (!check.ok) {
        std::fprintf(stderr, "%s: %s: line %d: %s\n", kProgram, path.c_str(), check.line,
                     check.reason);
        return kExitFileError;
    }
    load_settings_text(bytes.data(), bytes.size(), state.values, state.slots);
    return kExitOk;
}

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

KanjiSet registered_of(const SavedState& state, Charset charset, const UserGlyphs& user) {
    KanjiSet set;
    const auto space = std::make_unique<CodeSpace>(code_space(charset, user));
    parse_set_text(state.slots[kSlotRegistered].data(), *space, set);
    return set;
}

int load_user_glyphs(const std::string& option, const SavedState* state, UserGlyphs& glyphs) {
    const std::string path = !option.empty() || state == nullptr
                                 ? option
                                 : std::string(state->slots[kSlotGlyphPath].data());
    glyphs.glyphs.clear();
    if (path.empty()) return kExitOk;
    const GlyphFileResult result = read_user_glyph_file(path.c_str(), glyphs);
    if (result.read_error != 0) return file_error(path, result.read_error);
    if (result.ok()) return kExitOk;
    std::fprintf(stderr, "%s\n", glyph_file_error_text(path.c_str(), result).c_str());
    return kExitFileError;
}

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

namespace {

int stream_error(std::FILE* stream) {
    return std::ferror(stream) != 0 ? (errno != 0 ? errno : EIO) : 0;
}

}  // namespace

int scan_inputs(const std::vector<std::string>& inputs, const ScanRules& rules, Diagnostics& d,
                KanjiSet& seen, KanjiSet* plain) {
    static std::array<unsigned char, kScanBlockSize> block;
    static const UserGlyphs kNone;
    auto space_of_rules = std::make_unique<CodeSpace>(
        code_space(rules.charset, rules.user_glyphs != nullptr ? *rules.user_glyphs : kNone));
    if (rules.more_cells != nullptr)
        space_of_rules->cells = union_of(space_of_rules->cells, *rules.more_cells);
    const CodeSpace& space = *space_of_rules;
    for (const std::string& path : inputs) {
        std::FILE* stream = std::fopen(path.c_str(), "rb");
        if (stream == nullptr) return file_error(path, errno);
        d.path = path.c_str();
        d.warnings = rules.warnings;
        d.warned_blank = KanjiSet{};
        d.warned_dropped = KanjiSet{};
        const bool rereadable = std::fseek(stream, 0, SEEK_SET) == 0;
        const bool may_need_walk = rules.warnings || d.font != nullptr;
        const WalkMode mode = rules.literals ? WalkMode::kLiterals : WalkMode::kPlain;
        CharWalker walker(mode, CharVisitor{&d, diagnose}, space);
        const bool walk_along = may_need_walk && !rereadable;
        SjisScanner scanner(space);
        SjisScanner outside(space);
        LiteralScanner literal_scanner(space);
        errno = 0;
        for (;;) {
            const std::size_t size = std::fread(block.data(), 1, block.size(), stream);
            if (size == 0) break;
            if (rules.literals) {
                literal_scanner.feed(block.data(), size);
                if (plain != nullptr) outside.feed(block.data(), size);
            } else {
                scanner.feed(block.data(), size);
            }
            if (walk_along) walker.feed(block.data(), size);
            if (rules.literals ? literal_scanner.ended() : scanner.ended()) break;
        }
        int error = stream_error(stream);
        const KanjiSet cells = rules.literals ? literal_scanner.cells() : scanner.cells();
        const bool drops =
            rules.literals ? literal_scanner.saw_user_defined() : scanner.saw_user_defined();
        const bool walk = !walk_along && error == 0 &&
                          ((rules.warnings && (drops || intersects(cells, d.blank))) ||
                           has_new_missing(cells, d));
        if (walk) {
            errno = 0;
            if (std::fseek(stream, 0, SEEK_SET) != 0) {
                error = errno != 0 ? errno : EIO;
            } else {
                walk_reader(file_reader(stream), walker);
                error = stream_error(stream);
            }
        }
        std::fclose(stream);
        if (error != 0) return file_error(path, error);
        seen = union_of(seen, cells);
        if (plain != nullptr) *plain = union_of(*plain, rules.literals ? outside.cells() : cells);
    }
    return kExitOk;
}

}  // namespace glyfor::cli
