/*
 * Runs the scan command by loading the saved settings, then the user glyphs, then deriving the
 * scan rules, and scanning every FILE into a set of cells. The cells already registered under the
 * chosen charset are removed, and the rest is printed to stdout as set text, with their count
 * going to stderr. With --literals, a second set taken from the whole text is kept, so the
 * characters seen only outside literals can be counted too. The first step that returns anything
 * but kExitOk ends the command with that code.
 */
#include "app/cli/scan.h"

#include <CLI/CLI.hpp>
#include <array>
#include <cstdio>
#include <memory>

#include "app/binary_stdout.h"
#include "app/cli/input.h"
#include "app/cli/output.h"
#include "charset/registration.h"

namespace glyfor::cli {

const CommandHelp kScanHelp = {
    "scan",
    "scan [--settings INI] [--glyphs BDF] [--literals] [--charset NAME] [-q] FILE...\n"
    "scan ... [--input-charset CS] FILE...\n",
    "scan       Prints the characters of the FILEs that are not registered in INI to stdout\n"
    "           as Shift-JIS text in JIS order, 30 to a CR LF line, and their number to\n"
    "           stderr; with --literals also how many were skipped as only outside literals.\n"
    "  --glyphs BDF  the user's own glyphs: their user-defined codes are characters too\n"
    "             (INI's file when not given)\n",
    true,
};

// Binds each option to its field of ScanOptions; FILE is positional and takes every remaining
// argument into inputs.
void declare_scan(CLI::App& command, ScanOptions& options) {
    command.add_option("--glyphs", options.glyphs);
    command.add_option("--settings", options.settings_file);
    command.add_flag("--literals", options.literals);
    command.add_option("--input-charset", options.input_charset);
    command.add_flag("-q", options.quiet);
    command.add_option("--charset", options.charset);
    command.add_option("FILE", options.inputs);
}

int run_scan(const ScanOptions& options) {
    if (options.inputs.empty()) return usage_error("scan needs at least one input FILE");
    const auto state = std::make_unique<SavedState>();
    if (const int code = load_saved_state(options.settings_file, *state); code != kExitOk) {
        return code;
    }
    UserGlyphs glyphs;
    // The loaded settings are passed along so that, without --glyphs, the settings' own glyph file
    // can be used.
    if (const int code = load_user_glyphs(options.glyphs, state.get(), glyphs); code != kExitOk) {
        return code;
    }
    ScanRules rules;
    if (const int code =
            scan_rules_of({options.literals, options.quiet, options.charset, options.input_charset},
                          state->values, glyphs, rules);
        code != kExitOk) {
        return code;
    }
    const auto diagnostics = builtin_diagnostics(rules.charset, message_charset(), glyphs);
    KanjiSet seen;
    KanjiSet plain;
    // The whole-text set is gathered only under the literal rules; otherwise a null pointer tells
    // scan_inputs not to collect it.
    if (const int code = scan_inputs(options.inputs, rules, *diagnostics, seen,
                                     rules.literals ? &plain : nullptr);
        code != kExitOk) {
        return code;
    }
    const KanjiSet registered = registered_of(*state, rules.charset, glyphs);
    // Only the cells seen in the FILEs and not registered remain, and they are what gets printed
    // and counted.
    const KanjiSet detected = unregistered_cells(seen, registered);
    const auto text = std::make_unique<std::array<char, kMaxSetTextSize>>();
    const std::size_t length = build_set_text(detected, text->data());
    // Switched just before the set text goes out, so its CR LF line ends are written as they are.
    use_binary_stdout();
    if (const int code = print(text->data(), length); code != kExitOk) return code;
    std::fprintf(stderr, "%d characters detected\n", count_set(detected));
    if (rules.literals) {
        // Both sets have the registered cells removed first: 12 unregistered in the whole text and
        // 9 in literals give 3 skipped.
        const int skipped = count_set(unregistered_cells(plain, registered)) - count_set(detected);
        std::fprintf(stderr, "%d characters skipped: only outside string literals\n", skipped);
    }
    return kExitOk;
}

}  // namespace glyfor::cli
