/*
 * Quotes file names for a make depfile and joins a target and its prerequisites into one rule
 * line.
 */
#include "app/depfile.h"

namespace glyfor {

std::string depfile_name(std::string_view name) {
    std::string quoted;
    quoted.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        switch (c) {
            case ' ':
            case '\t':
                // Make reads 2N+1 backslashes before a blank as N backslashes and the blank.
                for (std::size_t j = i; j > 0 && name[j - 1] == '\\'; --j) quoted += '\\';
                quoted += '\\';
                break;
            case '#':
                quoted += '\\';
                break;
            case '$':
                quoted += '$';
                break;
            default:
                break;
        }
        quoted += c;
    }
    return quoted;
}

std::string depfile_text(std::string_view target, const std::vector<std::string>& prerequisites) {
    // With no prerequisites, the text is just the quoted target, a colon and a newline.
    std::string text = depfile_name(target) + ":";
    for (const std::string& name : prerequisites) {
        text += ' ';
        text += depfile_name(name);
    }
    text += '\n';
    return text;
}

}  // namespace glyfor
