// glyfor-cli preview: every glyph of a font file as a PNG, and the picture's options that
// generate --preview shares.
#pragma once

#include <string>
#include <vector>

#include "app/cli/help.h"
#include "font/font_preview.h"
#include "font/font_reader.h"

namespace CLI {
class App;
}

namespace glyfor::cli {

struct PreviewOptions {
    std::string scale = std::to_string(kDefaultPreviewScale);
    std::string output;
    std::string glyphs;  // the user glyph file
    std::vector<std::string> inputs;
    // A text drawn into a frame instead of the glyphs: typed, or in a file.
    std::vector<std::string> text;
    std::string text_file;
    std::string input_charset;  // of text_file
    std::string size;
    std::string at;
};

extern const CommandHelp kPreviewHelp;
void declare_preview(CLI::App& command, PreviewOptions& options);
int run_preview(const PreviewOptions& options);

// The value of --scale: a number in range and nothing else, no sign or blank.
int parse_scale(const std::string& text, int& scale);
// The preview PNG, replaced as a whole like the font file.
int write_preview(const std::string& path, const FontFile& font, int scale,
                  const UserGlyphs* user = nullptr);

}  // namespace glyfor::cli
