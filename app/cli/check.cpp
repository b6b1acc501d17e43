#include "app/cli/check.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "app/cli/input.h"
#include "app/cli/output.h"
#include "charset/registration.h"

namespace glyfor::cli {

const CommandHelp kCheckHelp = {
    "check",
    "check --font FONT [--literals] [--charset NAME] [--input-charset CS] [-q] FILE...\n",
    "check      Checks that the font file FONT holds every character the FILEs use. Each\n"
    "           one it lacks is an error at its first use over all FILEs:\n"
    "           FILE:LINE:COL: error: 0x88a0 is not in FONT. The last line tells how many\n"
    "           are missing and how many characters of FONT no FILE uses (28 bytes each).\n"
    "           Blank-glyph warnings are about FONT's own glyphs. In a UTF-8 FILE, a\n"
    "           character without a CP932 code is an error too.\n",
    true,
};

void declare_check(CLI::App& command, CheckOptions& options) {
    command.add_option("--font", options.font);
    command.add_flag("--literals", options.literals);
    command.add_option("--input-charset", options.input_charset);
    command.add_flag("-q", options.quiet);
    command.add_option("--charset", options.charset);
    command.add_option("FILE", options.inputs);
}

int run_check(const CheckOptions& options) {
    if (options.font.empty()) return usage_error("check needs --font FONT");
    if (options.inputs.empty()) return usage_error("check needs at least one input FILE");
    Charset charset = Charset::kCp932;
    if (const int code = parse_charset(options.charset, Settings{}, charset); code != kExitOk)
        return code;
    ScanRules rules{options.literals, !options.quiet, charset};
    if (const int code = parse_input_charset(options.input_charset, false, rules.utf8);
        code != kExitOk) {
        return code;
    }
    std::string bytes;
    if (const int error = read_whole_file(options.font, bytes); error != 0) {
        return file_error(options.font, error);
    }
    const auto font = std::make_unique<FontFile>();
    if (const int code = load_font(options.font, bytes, *font); code != kExitOk) return code;
    // The glyphs that count are FONT's own: a team may have drawn one by hand.
    auto d = std::make_unique<Diagnostics>();
    d->blank = blank_cells(font->glyphs, font->set);
    d->blank_source = options.font;
    d->font = &font->set;
    d->font_path = options.font;
    // The compiler rejects such a character, so the build would fail anyway.
    d->no_cp932_is_error = true;
    KanjiSet used;
    if (const int code = scan_inputs(options.inputs, rules, *d, used, nullptr); code != kExitOk) {
        return code;
    }
    const int unused = count_set(unregistered_cells(font->set, used));
    std::fprintf(stderr,
                 "%d characters missing from %s; %d characters of it used by no FILE (%d x %d = "
                 "%d bytes of flash)\n",
                 d->missing, options.font.c_str(), unused, unused, kGlyphSize, unused * kGlyphSize);
    if (d->no_cp932_errors > 0) {
        std::fprintf(stderr, "%d characters have no CP932 code\n", d->no_cp932_errors);
    }
    return d->missing == 0 && d->no_cp932_errors == 0 ? kExitOk : kExitFileError;
}

}  // namespace glyfor::cli
