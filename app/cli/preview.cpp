/*
 * The preview subcommand, in two modes. run_preview either draws every glyph of FONT as a PNG or
 * hands --text and --text-file to run_text_preview, which draws them with the firmware's text
 * drawer into a W x H frame. Both paths check every option, refuse an OUT that is one of the
 * inputs, and load the user glyphs and FONT before write_output runs. As a result, a usage or read
 * error never touches OUT. A text preview also warns once for each code that is drawn blank, and
 * notes a NUL that ends the text early.
 */
#include "app/cli/preview.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <climits>
#include <cstdio>
#include <memory>
#include <string_view>

#include "app/cli/input.h"
#include "app/cli/output.h"
#include "app/cli/terminal.h"
#include "font/firmware_text.h"

namespace glyfor::cli {

// Each synopsis form must end in '\n', because synopsis_lines splits at every newline. The final
// false keeps the input FILE notes out of preview's usage.
const CommandHelp kPreviewHelp = {
    "preview",
    "preview [--glyphs BDF] [--scale N] [-o OUT.png] FONT\n"
    "preview --text TEXT | --text-file FILE --size WxH [--at X,Y] [--glyphs BDF] [--scale N] "
    "-o OUT.png FONT\n"
    "preview ... --text-file FILE [--input-charset CS] ... FONT\n",
    "preview    Draws every glyph of the font file FONT as a PNG, 16 to a row in JIS order,\n"
    "           each labelled with its code; a blank glyph has a grey, hatched cell.\n"
    "           With --text or --text-file, draws the text instead as the firmware draws it\n"
    "           with FONT: by the firmware's own drawer (font_text.c) and readers, into a\n"
    "           W x H frame. A character that has no glyph gets a grey, hatched cell and a\n"
    "           warning.\n"
    "  --glyphs BDF  the user's own glyphs: FONT's glyphs that are theirs get a thick border;\n"
    "             with a text, they are drawn over FONT's as generate --glyphs writes them\n"
    "  --scale N  pixels per glyph dot or frame pixel, 1..8 (default 3); above 1 each frame\n"
    "             pixel is a dot with a thin gap, as on an LCD\n"
    "  -o OUT     the picture (default FONT with its extension replaced by .png; required\n"
    "             with a text); - is standard output\n"
    "  --text TEXT       in the terminal's character set: UTF-8 is converted to CP932\n"
    "  --text-file FILE  Shift-JIS bytes as stored; LF starts a new line, CR is skipped, and a\n"
    "                    NUL byte ends the text as it ends a C string\n"
    "  --input-charset CS  cp932 (default) or utf-8: a UTF-8 FILE is converted to CP932 as\n"
    "                    gcc -fexec-charset=CP932 converts it\n"
    "  --size WxH        the frame, 1..1024 pixels each way\n"
    "  --at X,Y          the top left corner of the first character (default 0,0); it may\n"
    "                    lie outside the frame\n",
    false,
};

int write_preview(const std::string& path, const FontFile& font, int scale,
                  const UserGlyphs* user) {
    // Only a kOk status counts as every byte taken; any other status makes write_output fail and
    // leaves an existing OUT as it was.
    return write_output(path, [&font, scale, user](Sink sink) {
        return write_font_preview(sink, font, scale, user) == PreviewStatus::kOk;
    });
}

int parse_scale(const std::string& text, int& scale) {
    const char* end = text.data() + text.size();
    // from_chars accepts a leading minus and stops at the first non-digit. So the text must not be
    // empty, must not start with '-', must be used up, and must lie in range. For example, "3x"
    // stops at 'x' and "-0" is refused.
    const auto [stop, error] = std::from_chars(text.data(), end, scale);
    if (!text.empty() && text[0] != '-' && error == std::errc{} && stop == end &&
        scale >= kMinPreviewScale && scale <= kMaxPreviewScale) {
        return kExitOk;
    }
    return usage_error("--scale must be a whole number from " + std::to_string(kMinPreviewScale) +
                       " to " + std::to_string(kMaxPreviewScale));
}

// Every value is kept as typed and checked later by run_preview. FONT collects each leftover word,
// and main adds those after "--"; run_preview then requires exactly one.
void declare_preview(CLI::App& command, PreviewOptions& options) {
    command.add_option("--glyphs", options.glyphs);
    command.add_option("--scale", options.scale);
    command.add_option("-o", options.output);
    command.add_option("--text", options.text);
    command.add_option("--text-file", options.text_file);
    command.add_option("--input-charset", options.input_charset);
    command.add_option("--size", options.size);
    command.add_option("--at", options.at);
    command.add_option("FONT", options.inputs);
}

namespace {

// A wording table is kilobytes; the limit only keeps an endless input (a device, a runaway
// pipe) from taking all memory.
constexpr std::size_t kMaxTextFileSize = std::size_t{16} << 20;

// FONT's name with its extension, if any, replaced by .png.
std::string default_preview_path(const std::string& font) {
    const std::size_t name = font.find_last_of("/\\");
    const std::size_t dot = font.rfind('.');
    // A dot counts only after the last slash or backslash, and not as the name's first character.
    // "dir/font.bin" gives "dir/font.png", while "dir/.hidden" gives "dir/.hidden.png" and
    // "a.b/font" gives "a.b/font.png".
    const bool has_extension =
        dot != std::string::npos && dot > 0 && (name == std::string::npos || dot > name + 1);
    return (has_extension ? font.substr(0, dot) : font) + ".png";
}

// Two whole numbers with a separator, each in [low, high]: "128x64", "-3,20".
bool parse_pair(const std::string& text, char separator, int low, int high, int& a, int& b) {
    // The first separator splits the text, and each side must be one whole number that is used up
    // and lies in [low, high]. "1x2x3" fails, because "2x3" stops at 'x', and "128x" fails on its
    // empty side.
    const std::size_t at = text.find(separator);
    if (at == std::string::npos) return false;
    const auto number = [low, high](std::string_view part, int& value) {
        const char* end = part.data() + part.size();
        const auto [stop, error] = std::from_chars(part.data(), end, value);
        return !part.empty() && error == std::errc{} && stop == end && value >= low &&
               value <= high;
    };
    const std::string_view whole(text);
    return number(whole.substr(0, at), a) && number(whole.substr(at + 1), b);
}

// The largest frame: far beyond any LCD, and at the largest scale still a picture that fits
// in memory.
constexpr int kMaxFrameSide = 1024;

// Where a byte of the text file lies, as compilers count: LINE from 1 by LF, COL in bytes
// from 1. The offsets come in increasing order.
struct TextPlace {
    std::string_view text;
    std::size_t offset = 0;
    std::size_t line = 1;
    std::size_t line_start = 0;

    void advance(std::size_t to) {
        for (; offset < to; ++offset) {
            if (text[offset] == '\n') {
                ++line;
                line_start = offset + 1;
            }
        }
    }
};

// One warning for each code the frame shows as a blank cell, at its first use.
void warn_blank_cells(const TextFrame& frame, const std::string& text, const std::string& file,
                      const std::string& font) {
    const MessageCharset charset = message_charset();
    // One flag per code, indexed by blank.code, so a code repeated later in the text gets no
    // second warning.
    std::vector<bool> warned(0x10000);
    TextPlace place{text};
    for (const BlankCell& blank : frame.blank) {
        if (warned[blank.code]) continue;
        warned[blank.code] = true;
        // Typed --text has no file, so the warning has no place; only a text file advances the
        // place.
        if (file.empty()) {
            std::fprintf(stderr, "%s: warning: ", kProgram);
        } else {
            place.advance(blank.offset);
            std::fprintf(stderr, "%s:%zu:%zu: warning: ", file.c_str(), place.line,
                         blank.offset - place.line_start + 1);
        }
        // A code above 0xFF is a double-byte character that FONT draws. A single byte, such as
        // 0xB1, belongs to the half-width font.
        std::fprintf(stderr, "%s is not in %s\n", describe_code(blank.code, charset).c_str(),
                     blank.code > 0xFF ? font.c_str() : "the half-width font");
    }
}

// A wording file may hold its strings as C stores them, each ending in NUL; the firmware
// draws one string, so the rest of the file is not in the picture.
void note_text_end(const std::string& text, const std::string& file) {
    const std::size_t nul = text.find('\0');
    // A missing NUL, or one that is the last byte as a C string's terminator, is silent. "AB\0CD"
    // gives a note at 1:3 that 2 bytes are not drawn.
    if (nul == std::string::npos || nul + 1 == text.size()) return;
    TextPlace place{text};
    place.advance(nul);
    std::fprintf(stderr,
                 "%s:%zu:%zu: note: the text ends at this NUL byte, as a C string does; the %zu "
                 "bytes after it are not drawn\n",
                 file.c_str(), place.line, nul - place.line_start + 1, text.size() - nul - 1);
}

int run_text_preview(const PreviewOptions& options) {
    if (!options.text.empty() && !options.text_file.empty())
        return usage_error("--text and --text-file cannot go together");
    // Unlike the glyph sheet, a text preview has no default OUT.
    if (options.output.empty()) return usage_error("preview --text needs -o OUT.png");
    int width = 0;
    int height = 0;
    if (!parse_pair(options.size, 'x', 1, kMaxFrameSide, width, height)) {
        return usage_error(options.size.empty() ? "preview --text needs --size WxH"
                                                : "--size must be WxH, each from 1 to " +
                                                      std::to_string(kMaxFrameSide));
    }
    int x = 0;
    int y = 0;
    // The corner may be any int, since it may lie outside the frame; without --at it stays 0,0.
    if (!options.at.empty() && !parse_pair(options.at, ',', INT_MIN, INT_MAX, x, y))
        return usage_error("--at must be X,Y, two whole numbers");
    int scale = 0;
    if (const int code = parse_scale(options.scale, scale); code != kExitOk) return code;
    bool utf8 = false;
    // Typed text is converted from the terminal's character set, so the option applies only to
    // file bytes. Without it the file is read as CP932, and no settings file is consulted.
    if (!options.input_charset.empty() && options.text_file.empty())
        return usage_error("--input-charset goes with --text-file");
    if (const int code = parse_input_charset(options.input_charset, false, utf8); code != kExitOk)
        return code;
    const std::string& path = options.inputs.front();
    std::vector<NamedFile> files = {{"OUT", options.output, true}, {"FONT", path, false}};
    if (!options.text_file.empty()) files.push_back({"FILE", options.text_file, false});
    if (!options.glyphs.empty()) files.push_back({"BDF", options.glyphs, false});
    if (const int code = refuse_shared_files(files); code != kExitOk) return code;
    UserGlyphs glyphs;
    // With no settings file, only --glyphs can name a BDF.
    if (const int code = load_user_glyphs(options.glyphs, nullptr, glyphs); code != kExitOk) {
        return code;
    }
    std::string text;
    if (!options.text.empty()) {
        // The last value given; main refuses the option when it is given twice.
        const TerminalText typed = shift_jis_from_terminal(options.text.back(), argument_charset());
        if (!typed.ok) return usage_error("--text: " + typed.message);
        text = typed.bytes;
    } else if (const int code =
                   read_whole_file(options.text_file, kMaxTextFileSize, "text file to draw", text);
               code != kExitOk) {
        return code;
    } else if (utf8) {
        // The bytes the firmware stores, as the compiler writes them; a byte order mark that
        // an editor put at the start is no text.
        if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
        // UTF-8 whatever the locale. A failure here is a fault of FILE, so it exits 1 rather than
        // as a usage error.
        const TerminalText converted = shift_jis_from_terminal(text, MessageCharset::kUtf8);
        if (!converted.ok) {
            std::fprintf(stderr, "%s: %s: %s\n", kProgram, options.text_file.c_str(),
                         converted.message.c_str());
            return kExitFileError;
        }
        text = converted.bytes;
    }
    const auto font = std::make_unique<FontFile>();
    if (const int code = read_font(path, *font); code != kExitOk) return code;
    // The frame the firmware draws once FONT is generated again with these glyphs.
    put_user_glyphs(glyphs, *font);
    // Drawn only after the user's glyphs are in FONT, so those glyphs replace FONT's own.
    const TextFrame frame = draw_firmware_text(*font, text, width, height, x, y);
    warn_blank_cells(frame, text, options.text_file, path);
    if (!options.text_file.empty()) note_text_end(text, options.text_file);
    return write_output(options.output, [&frame, scale](Sink sink) {
        return write_frame_preview(sink, frame, scale) == PreviewStatus::kOk;
    });
}

}  // namespace

int run_preview(const PreviewOptions& options) {
    if (options.inputs.size() != 1) return usage_error("preview needs one FONT");
    // Text options are routed before the checks below, so those checks apply only to the glyph
    // sheet.
    if (!options.text.empty() || !options.text_file.empty()) return run_text_preview(options);
    if (!options.input_charset.empty()) return usage_error("--input-charset goes with --text-file");
    if (!options.size.empty() || !options.at.empty())
        return usage_error("--size and --at go with --text or --text-file");
    int scale = 0;
    if (const int code = parse_scale(options.scale, scale); code != kExitOk) return code;
    const std::string& path = options.inputs.front();
    const std::string output = options.output.empty() ? default_preview_path(path) : options.output;
    std::vector<NamedFile> files = {{"OUT", output, true}, {"FONT", path, false}};
    if (!options.glyphs.empty()) files.push_back({"BDF", options.glyphs, false});
    if (const int code = refuse_shared_files(files); code != kExitOk) return code;
    UserGlyphs glyphs;
    if (const int code = load_user_glyphs(options.glyphs, nullptr, glyphs); code != kExitOk) {
        return code;
    }
    const auto font = std::make_unique<FontFile>();
    if (const int code = read_font(path, *font); code != kExitOk) return code;
    return write_preview(output, *font, scale, &glyphs);
}

}  // namespace glyfor::cli
