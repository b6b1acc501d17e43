// The scan of one UTF-8 FILE for glyfor-cli, with its messages: the counterpart of the
// Shift-JIS scan in scan_inputs.
#pragma once

#include <cstdio>

#include "app/cli/diagnostics.h"
#include "app/cli/input.h"
#include "charset/charset.h"

namespace glyfor::cli {

// Collects the cells of the stream into `cells`, and, when `plain` is given, those of the
// whole text into it (the same cells unless the literal rules apply). The stream is read a second
// time, by the positioned walk, only when a message is due; when it cannot be read twice (a
// pipe) the walk runs alongside the scan. Returns 0 or the errno of a failed read.
// `space` holds the characters: the reading's code space with the user's codes.
int scan_utf8_stream(std::FILE* stream, const ScanRules& rules, const CodeSpace& space,
                     Diagnostics& d, KanjiSet& cells, KanjiSet* plain);

}  // namespace glyfor::cli
