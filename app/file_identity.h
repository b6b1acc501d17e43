// Tells when two names are one file, so that an output never replaces an input or another
// output that merely has a different name: a link, a hard link, "./x" for "x".
#pragma once

#include <cstdint>
#include <string>

namespace glyfor {

struct FileIdentity {
    // A device or a FIFO is written into, never replaced, and several outputs may share one
    // (/dev/null); only a regular file, or one not made yet, is worth telling apart.
    bool replaceable = false;
    std::uint64_t volume = 0;  // of the file, or of the directory a new file would be made in
    std::uint64_t file = 0;
    std::string new_name;  // the name of a file not made yet, within that directory
};

// The identity of what `path` names, links followed. A name whose directory cannot be looked
// at stands for itself.
FileIdentity file_identity(const std::string& path);

inline bool operator==(const FileIdentity& a, const FileIdentity& b) {
    return a.replaceable == b.replaceable && a.volume == b.volume && a.file == b.file &&
           a.new_name == b.new_name;
}

}  // namespace glyfor
