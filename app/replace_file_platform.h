// What replacing a file needs from the platform; app/replace_file.cpp does the rest.
#pragma once

#include <cstdio>
#include <string>

namespace glyfor::platform {

enum class TargetKind {
    kMissing,    // a new regular file is created
    kRegular,    // replaced by a new file of the same permissions
    kDirectory,  // refused
    kStream,     // a device or a FIFO: written straight into, never replaced
};

struct Target {
    TargetKind kind = TargetKind::kMissing;
    // The file to create or replace: the path with its links followed. When a link is
    // refused, that link.
    std::string file;
    unsigned int mode = 0;       // the permission bits of a regular target
    const char* note = nullptr;  // why a link was refused
};

// False with errno set when the path cannot be looked at or a link on it is refused (then
// `target.file` is that link and `target.note` says why).
bool inspect_target(const char* path, Target& target);
// Creates `path` for writing in binary mode, never opening a file that exists: the result is
// null with errno EEXIST when the name is taken. The new file gets the permissions of a
// regular target, or the usual ones for a new file.
std::FILE* create_new_file(const std::string& path, const Target& target);
// Renames over an existing file; false with errno set on failure.
bool move_over(const std::string& from, const std::string& to);

// A temporary file that SIGINT, SIGTERM, SIGHUP or SIGABRT removes before the program ends, and
// that SIGXFSZ leaves to the failed write's own cleanup. Returns the entry to unwatch, or -1 when
// the platform has no such signals or every entry is taken.
int watch_temp_file(const std::string& path);
void unwatch_temp_file(int entry);
// Holds those signals back while on, so that none comes between the creation of a temporary
// file and its watch.
void hold_fatal_signals(bool on);

}  // namespace glyfor::platform
