/*
 * Runs the check command, which makes sure a font file holds every character the input files use.
 * run_check reads FONT, points a Diagnostics at FONT's cells and passes it to scan_inputs. Setting
 * that pointer makes diagnose report and count missing and dropped characters once over all FILEs
 * rather than once per FILE. After the scan, the cells of FONT that no FILE used are counted, and
 * with --exact each is named. One summary line follows. The exit code fails on any missing,
 * dropped or no-CP932 character, and with --exact also on any unused cell.
 */
#include "app/cli/check.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "app/cli/input.h"
#include "app/cli/output.h"
#include "charset/registration.h"

namespace glyfor::cli {

// The example line in the description has the form that report in diagnostics.cpp prints for a
// missing character.
const CommandHelp kCheckHelp = {
    "check",
    "check --font FONT [--glyphs BDF] [--literals] [--charset NAME] [--exact] [-q] FILE...\n"
    "check ... [--input-charset CS] FILE...\n",
    "check      Checks that the font file FONT shows every character the FILEs use. Each\n"
    "           one it lacks is an error at its first use over all FILEs:\n"
    "           FILE:LINE:COL: error: 0x88a0 (U+4E9C) is not in FONT. So is a character\n"
    "           that is dropped (a code no font has) and, in a UTF-8 FILE, one without a\n"
    "           CP932 code; a blank glyph in FONT is a warning.\n"
    "           The last line tells how many are missing, dropped and blank, and how many\n"
    "           characters of FONT no FILE uses (28 bytes each). -q turns off only the\n"
    "           warnings; the errors stay.\n"
    "  --glyphs BDF  the user's own glyphs: their user-defined codes are characters too\n"
    "  --exact    a character of FONT that no FILE uses is an error too: FONT: error: ...\n",
    true,
};

namespace {

// Prints one error per flagged cell of unused, in cell order, naming each by its Shift-JIS code
// read under the charset in d. Nothing is counted here because the caller already holds the count.
void report_unused(const std::string& font, const KanjiSet& unused, const Diagnostics& d) {
    for (cell c = 0; c < kCellCount; ++c) {
        if (unused.flags[static_cast<std::size_t>(c)] == 0) continue;
        std::fprintf(stderr, "%s: error: %s is used by no FILE\n", font.c_str(),
                     describe_code(sjis_from_cell(c), d.charset, d.reading).c_str());
    }
}

}  // namespace

// FILE is positional and binds to a vector, so CLI11 collects every remaining argument into
// inputs.
void declare_check(CLI::App& command, CheckOptions& options) {
    command.add_option("--glyphs", options.glyphs);
    command.add_option("--font", options.font);
    command.add_flag("--literals", options.literals);
    command.add_flag("--exact", options.exact);
    command.add_option("--input-charset", options.input_charset);
    command.add_flag("-q", options.quiet);
    command.add_option("--charset", options.charset);
    command.add_option("FILE", options.inputs);
}

int run_check(const CheckOptions& options) {
    // Both FONT and at least one FILE are required before anything is read.
    if (options.font.empty()) return usage_error("check needs --font FONT");
    if (options.inputs.empty()) return usage_error("check needs at least one input FILE");
    UserGlyphs glyphs;
    // With no settings state passed, only --glyphs names the glyph file; an empty option leaves
    // glyphs empty and succeeds.
    if (const int code = load_user_glyphs(options.glyphs, nullptr, glyphs); code != kExitOk) {
        return code;
    }
    Charset charset = Charset::kCp932;
    // check reads no INI, so an empty --charset falls back to the charset of a default Settings.
    if (const int code = parse_charset(options.charset, Settings{}, charset); code != kExitOk)
        return code;
    // Warnings stay on unless -q is given; --literals makes scan_inputs use the literal scanner
    // instead of the plain one.
    ScanRules rules{options.literals, !options.quiet, charset};
    // Passing false means that, without --input-charset, the FILEs are read as CP932.
    if (const int code = parse_input_charset(options.input_charset, false, rules.utf8);
        code != kExitOk) {
        return code;
    }
    // Diagnostics holds a bitset of 0x110000 bits, so it and the font are made on the heap rather
    // than on the stack.
    const auto font = std::make_unique<FontFile>();
    if (const int code = read_font(options.font, *font); code != kExitOk) return code;
    // The glyphs that count are FONT's own: a team may have drawn one by hand.
    auto d = std::make_unique<Diagnostics>();
    d->charset = message_charset();
    d->reading = charset;
    // Blank glyphs are judged from FONT's own glyphs, and only for cells FONT holds.
    d->blank = blank_cells(font->glyphs, font->set);
    d->blank_source = options.font;
    // A non-null font turns diagnose into the gate: missing and dropped characters become counted
    // errors, told once over all FILEs.
    d->font = &font->set;
    d->font_path = options.font;
    // A code FONT holds is a character even without the glyph file it was drawn from.
    rules.user_glyphs = &glyphs;
    // scan_inputs unions these cells into its code space, so every code FONT holds is read as a
    // character.
    rules.more_cells = &font->set;
    // The compiler rejects such a character, so the build would fail anyway.
    d->no_cp932_is_error = true;
    KanjiSet used;
    // used gathers every cell found in any FILE; no plain set is needed here.
    if (const int code = scan_inputs(options.inputs, rules, *d, used, nullptr); code != kExitOk) {
        return code;
    }
    // The result is taken as FONT's cells that no FILE used; it drives both --exact and the byte
    // count.
    const KanjiSet unused_cells = unregistered_cells(font->set, used);
    const int unused = count_set(unused_cells);
    // With --exact a stale glyph is an error, each one named so that it can be removed.
    if (options.exact) report_unused(options.font, unused_cells, *d);
    // The byte figure is the unused count times kGlyphSize. With 28 bytes per glyph, as the help
    // states, 5 unused cells print 5 x 28 = 140.
    std::fprintf(stderr,
                 "%d characters missing from %s, %d dropped, %d with a blank glyph; %d "
                 "characters of it used by no FILE (%d x %d = %d bytes of flash)\n",
                 d->missing, options.font.c_str(), d->dropped, d->blank_used, unused, unused,
                 kGlyphSize, unused * kGlyphSize);
    if (d->no_cp932_errors > 0) {
        std::fprintf(stderr, "%d characters have no CP932 code\n", d->no_cp932_errors);
    }
    // Blank glyphs never fail the check; only missing, dropped and no-CP932 counts do.
    const bool lost = d->missing + d->dropped + d->no_cp932_errors > 0;
    // The || binds before ?:, so the whole condition selects the exit code.
    return lost || (options.exact && unused > 0) ? kExitFileError : kExitOk;
}

}  // namespace glyfor::cli
