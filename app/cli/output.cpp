/*
 * Formats the program's messages and writes its results. Usage and file errors go to stderr with
 * the program's name and return the matching exit code. print sends text to stdout and treats a
 * failed write as a file error. refuse_shared_files compares the identities of every named file
 * before a command reads or writes any of them.
 */
#include "app/cli/output.h"

#include <cstring>

#include "app/file_identity.h"

namespace glyfor::cli {

int usage_error(const std::string& message) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", kProgram, message.c_str(), kProgram);
    return kExitUsage;
}

int file_error(const std::string& path, int error) {
    std::fprintf(stderr, "%s: %s: %s\n", kProgram, path.c_str(), std::strerror(error));
    return kExitFileError;
}

int replacement_error(const FileReplacement& file, int error) {
    if (file.error_note == nullptr) return file_error(file.error_path, error);
    std::fprintf(stderr, "%s: %s: %s (%s)\n", kProgram, file.error_path.c_str(),
                 std::strerror(error), file.error_note);
    return kExitFileError;
}

int refuse_shared_files(const std::vector<NamedFile>& files) {
    std::vector<FileIdentity> identities;
    identities.reserve(files.size());
    for (const NamedFile& file : files) {
        // "-" gets an empty identity instead of a lookup of a file named "-"; two "-" outputs are
        // caught by both_stdout below.
        identities.push_back(file.path == kStdout ? FileIdentity{} : file_identity(file.path));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            // A pair matters only when at least one side is written; two inputs that are one file
            // harm nothing.
            if (!files[i].output && !files[j].output) continue;
            // Two outputs on standard output would run into one another there.
            const bool both_stdout = files[i].path == kStdout && files[j].path == kStdout;
            if (!both_stdout && (!identities[i].replaceable || !(identities[i] == identities[j]))) {
                continue;
            }
            std::fprintf(stderr, "%s: %s %s and %s %s are one file; nothing was written\n",
                         kProgram, files[j].role, files[j].path.c_str(), files[i].role,
                         files[i].path.c_str());
            return kExitFileError;
        }
    }
    return kExitOk;
}

int print(const char* text, std::size_t size) {
    std::fwrite(text, 1, size, stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        // fflush can fail without setting errno, and EIO then keeps the message from naming no
        // error at all.
        return file_error("stdout", errno != 0 ? errno : EIO);
    }
    return kExitOk;
}

}  // namespace glyfor::cli
