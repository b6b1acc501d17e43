// A depfile for make and ninja, as gcc's -MD writes one: the output, then every file it was
// made from, so that the build reruns the generator when one of them changes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace glyfor {

// A file name as make reads it, quoted as gcc quotes it: a space or tab gets a backslash, and
// so does each backslash right before it; a # gets a backslash; a $ is doubled.
std::string depfile_name(std::string_view name);

// "TARGET: PREREQUISITE...\n" with every name quoted.
std::string depfile_text(std::string_view target, const std::vector<std::string>& prerequisites);

}  // namespace glyfor
