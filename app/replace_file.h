// Replaces a file only by a complete new one: the bytes go to a temporary file of a unique
// name beside the target, which is renamed over it once everything was written and closed
// without error. Two writers of the same target leave one complete file, the last renamed.
// A target that already holds exactly the new bytes is left untouched, time and all, so that
// nothing a build made from it is made again.
#pragma once

#include <cstdio>
#include <string>

namespace glyfor {

struct FileReplacement {
    std::FILE* stream = nullptr;  // binary mode: the writers produce their own CR LF
    std::string target;           // as the caller named it
    std::string replaced;         // the regular file renamed over: the target, links followed
    std::string temp_path;        // empty when the bytes go straight into the target
    std::string error_path;       // the file a failure concerns: the target, or a link refused
    // Why, when errno alone would mislead: a link that is not followed, or leads nowhere.
    const char* error_note = nullptr;
    int watch = -1;  // the temporary file's entry in what a fatal signal removes

    FileReplacement() = default;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    FileReplacement(FileReplacement&& other) noexcept;
    FileReplacement& operator=(FileReplacement&& other) noexcept;
    // A replacement never committed, left by an early return or an exception, removes its
    // temporary file and keeps the target as it was.
    ~FileReplacement();
};

// Opens the temporary file; false when it cannot be created. A device or a FIFO is written
// straight into instead, a directory is refused. Links are followed as the kernel follows
// them with fs.protected_symlinks: in a sticky, world-writable directory only a link of the
// user or of the directory's owner; a link to nothing is refused.
bool replace_file_open(FileReplacement& file, const char* target);
// Closes the temporary file and moves it over the target. When anything failed the temporary
// file is removed, the target stays as it was, the result is false and errno tells why.
bool replace_file_commit(FileReplacement& file, bool written_ok);

}  // namespace glyfor
