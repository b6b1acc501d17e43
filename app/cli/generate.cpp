/*
 * Runs the generate command, which writes the font source for the INI's registered characters plus
 * those found in the FILEs. run_generate first checks its options and rejects any overlap among
 * output and input paths. It then fixes the banner time and loads the INI. Only after that is the
 * glyph path known, so the overlap check is repeated with it. It then loads the user glyphs and
 * builds the scan rules. The scan adds every found cell to the registered set, and the font is
 * written through write_output. When a preview is asked for, a tee keeps the written bytes, which
 * are parsed back and drawn. A depfile, if requested, is written last.
 */
#include "app/cli/generate.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "app/banner_time.h"
#include "app/cli/input.h"
#include "app/cli/output.h"
#include "app/cli/preview.h"
#include "app/clock.h"
#include "app/depfile.h"
#include "font/font_writer.h"

namespace glyfor::cli {

const CommandHelp kGenerateHelp = {
    "generate",
    "generate [--settings INI] [--glyphs BDF] [--charset NAME] [-o OUT] FILE...\n"
    "generate ... [--cc-rl] [--signed] [--literals] [--input-charset CS] [-q] FILE...\n"
    "generate ... [--depfile DEP] FILE...\n"
    "generate ... [--preview PNG [--scale N]] FILE...\n",
    "generate   Writes the font source file OUT (default Glyfor.inc) for the registered\n"
    "           characters: those of INI, if given, and every character found in the FILEs.\n"
    "           Without FILEs, INI is needed and gives all of them. OUT is replaced only by\n"
    "           a complete new file, and left untouched when its bytes would not change;\n"
    "           OUT - is standard output. No output may be another output or an input.\n"
    "  --cc-rl    section directives for the CC-RL compiler instead of @@CNSTL\n"
    "  --signed   glyph bytes printed as signed values (-128..127)\n"
    "             (either one is also on when INI has it on)\n"
    "  -o OUT     the file to write\n"
    "  --glyphs BDF  the user's own glyphs, a BDF font: they add user-defined characters\n"
    "             and replace built-in glyphs of their codes (INI's file when not given)\n"
    "  --preview PNG  also draws the file just written, read back, as preview does\n"
    "  --depfile DEP  also writes DEP for make and ninja, OUT: INI BDF FILE..., names quoted\n"
    "                 as gcc -MD quotes them\n"
    "  The banner shows the local time, or the UTC time of SOURCE_DATE_EPOCH (seconds since\n"
    "  1970-01-01) when that is set.\n",
    true,
};

namespace {

// banner_time reads this variable and names it in its error.
constexpr const char* kEpochVariable = "SOURCE_DATE_EPOCH";

// The time for the banner: SOURCE_DATE_EPOCH in UTC when it is set, so that a build can
// reproduce its output byte for byte; the local clock otherwise.
int banner_time(LocalTime& when) {
    // An unset variable means the local clock. A set value, whatever it holds, must pass
    // parse_epoch_seconds.
    const char* epoch = std::getenv(kEpochVariable);
    if (epoch == nullptr) {
        when = local_time_now();
        return kExitOk;
    }
    std::int64_t seconds = 0;
    // A value that fails to parse is a usage error, and the message states the largest second
    // allowed.
    if (!parse_epoch_seconds(epoch, seconds)) {
        return usage_error(std::string(kEpochVariable) +
                           " must be a whole number of seconds since 1970-01-01 UTC, at most " +
                           std::to_string(kLastBannerSecond));
    }
    when = utc_time(seconds);
    return kExitOk;
}

// Both sinks get every byte: the font file and the copy that the preview is drawn from.
struct TeeSink {
    Sink file;
    // The copy string belongs to the caller; the tee only appends to it.
    std::string* copy;
};

bool write_tee(void* context, const char* data, std::size_t size) {
    auto& tee = *static_cast<TeeSink*>(context);
    // The chunk is appended to the copy before the file write, so the copy also gets bytes whose
    // file write fails. The result returned is the file's.
    tee.copy->append(data, size);
    return tee.file.write(tee.file.context, data, size);
}

// The font file; its bytes are also kept in `copy` when one is given.
int write_font(const std::string& path, const KanjiSet& set, const FontOptions& font_options,
               const LocalTime& when, CodeRange previous, std::string* copy) {
    return write_output(path, [&](Sink sink) {
        TeeSink tee{sink, copy};
        // Without a copy, the sink passes through unchanged and the tee is never used.
        const Sink out = copy != nullptr ? Sink{&tee, write_tee} : sink;
        // Only the ok flag of the writer's result is handed back to write_output.
        return write_font_source(out, set, font_options, when, previous).ok;
    });
}

}  // namespace

// The options bind to fields that run_generate reads after CLI11 has parsed the command line.
void declare_generate(CLI::App& command, GenerateOptions& options) {
    command.add_option("--glyphs", options.glyphs);
    command.add_option("--settings", options.settings_file);
    command.add_flag("--cc-rl", options.cc_rl);
    command.add_flag("--signed", options.as_signed);
    command.add_flag("--literals", options.literals);
    command.add_option("--input-charset", options.input_charset);
    command.add_flag("-q", options.quiet);
    command.add_option("--charset", options.charset);
    command.add_option("-o", options.output);
    command.add_option("--preview", options.preview);
    command.add_option("--scale", options.scale);
    command.add_option("--depfile", options.depfile);
    command.add_option("FILE", options.inputs);
}

int run_generate(const GenerateOptions& options) {
    // Without a settings file there would be nothing to generate but an empty font.
    if (options.inputs.empty() && options.settings_file.empty()) {
        return usage_error("generate needs at least one input FILE");
    }
    // A depfile names the file that the build rule makes.
    if (!options.depfile.empty() && options.output == kStdout) {
        return usage_error("--depfile needs an output file, not standard output");
    }
    int scale = 0;
    // scale is text with a default of kDefaultPreviewScale; parse_scale turns it into a number
    // before any file is touched.
    if (const int code = parse_scale(options.scale, scale); code != kExitOk) return code;
    // Outputs carry true and inputs false, so refuse_shared_files can tell the two kinds apart.
    std::vector<NamedFile> named{{"OUT", options.output, true}};
    if (!options.preview.empty()) named.push_back({"PNG", options.preview, true});
    if (!options.depfile.empty()) named.push_back({"DEP", options.depfile, true});
    if (!options.settings_file.empty()) named.push_back({"INI", options.settings_file, false});
    if (!options.glyphs.empty()) named.push_back({"BDF", options.glyphs, false});
    for (const std::string& input : options.inputs) named.push_back({"FILE", input, false});
    if (const int code = refuse_shared_files(named); code != kExitOk) return code;
    LocalTime when{};
    // The banner time is fixed before the INI is read, so a bad SOURCE_DATE_EPOCH stops the
    // command before any input is loaded.
    if (const int code = banner_time(when); code != kExitOk) return code;
    const auto state = std::make_unique<SavedState>();
    // An empty settings path leaves state at its defaults and succeeds.
    if (const int code = load_saved_state(options.settings_file, *state); code != kExitOk) {
        return code;
    }
    // The glyph file that INI names is known only now; it is an input like the others.
    const std::string glyph_path = user_glyph_path(options.glyphs, state.get());
    // The list grows, and is checked again, only when the glyph file came from the INI, since
    // --glyphs was already in it.
    if (options.glyphs.empty() && !glyph_path.empty()) {
        named.push_back({"BDF", glyph_path, false});
        if (const int code = refuse_shared_files(named); code != kExitOk) return code;
    }
    UserGlyphs glyphs;
    // The path is already resolved, so no state is passed.
    if (const int code = load_user_glyphs(glyph_path, nullptr, glyphs); code != kExitOk) {
        return code;
    }
    // As the window does it: each file is scanned, then all it detected is added.
    ScanRules rules;
    // Literals are on if either the flag or the INI turns them on, and -q comes only from the
    // command line. The charset and input charset come from the options when given, else from the
    // INI.
    if (const int code =
            scan_rules_of({options.literals, options.quiet, options.charset, options.input_charset},
                          state->values, glyphs, rules);
        code != kExitOk) {
        return code;
    }
    // Blank glyphs are those of the built-in font under the chosen charset, minus user-drawn ones.
    // No font is set, so nothing here fails the run.
    const auto diagnostics = builtin_diagnostics(rules.charset, message_charset(), glyphs);
    // set starts as the INI's registered characters; scan_inputs adds to it every cell it finds,
    // so OUT holds both.
    KanjiSet set = registered_of(*state, rules.charset, glyphs);
    if (const int code = scan_inputs(options.inputs, rules, *diagnostics, set, nullptr);
        code != kExitOk) {
        return code;
    }
    // Either the flag or the INI setting turns on CC-RL sections and signed bytes.
    const FontOptions font_options{options.cc_rl || state->values[kOptionCcRl] != 0,
                                   options.as_signed || state->values[kOptionSigned] != 0,
                                   rules.charset, &glyphs};
    // The bytes are kept only for a preview.
    std::string written;
    // The INI's minimum and maximum codes are passed as the previous code range.
    if (const int code = write_font(options.output, set, font_options, when,
                                    CodeRange{state->values[kMinCode], state->values[kMaxCode]},
                                    options.preview.empty() ? nullptr : &written);
        code != kExitOk) {
        return code;
    }
    if (!options.preview.empty()) {
        // Drawn from the bytes just written, through the reader, so that the picture shows what
        // the file holds.
        const auto font = std::make_unique<FontFile>();
        // load_font parses the kept bytes rather than reopening OUT, so this also works when OUT
        // is standard output; the path only labels messages.
        if (const int code = load_font(options.output, written, *font); code != kExitOk) {
            return code;
        }
        // The user glyphs are passed along with the parsed font to the preview writer.
        if (const int code = write_preview(options.preview, *font, scale, &glyphs);
            code != kExitOk) {
            return code;
        }
    }
    // The depfile is written last, once OUT and any preview have succeeded.
    if (options.depfile.empty()) return kExitOk;
    std::vector<std::string> sources;
    // Sources are listed as INI, BDF, then the FILEs, the order the help gives for DEP.
    if (!options.settings_file.empty()) sources.push_back(options.settings_file);
    if (!glyph_path.empty()) sources.push_back(glyph_path);
    sources.insert(sources.end(), options.inputs.begin(), options.inputs.end());
    const std::string text = depfile_text(options.output, sources);
    // The whole depfile text goes to the sink in a single write.
    return write_output(options.depfile, [&](Sink sink) {
        return sink.write(sink.context, text.data(), text.size());
    });
}

}  // namespace glyfor::cli
