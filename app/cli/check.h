// glyfor-cli check: the CI gate that a committed font file holds every character the FILEs
// use.
#pragma once

#include <string>
#include <vector>

#include "app/cli/help.h"

namespace CLI {
class App;
}

namespace glyfor::cli {

struct CheckOptions {
    std::string font;
    std::string glyphs;  // the user glyph file
    bool literals = false;
    bool exact = false;
    std::string input_charset;
    bool quiet = false;
    std::string charset;
    std::vector<std::string> inputs;
};

extern const CommandHelp kCheckHelp;
void declare_check(CLI::App& command, CheckOptions& options);
int run_check(const CheckOptions& options);

}  // namespace glyfor::cli
