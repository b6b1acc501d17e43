/*
 * Identifies a path by the device and inode that stat reports, following links. A path stat cannot
 * see is identified instead by its directory's device and inode plus its last component.
 */
#include "app/file_identity.h"

#include <sys/stat.h>

#include <cerrno>

namespace glyfor {

FileIdentity file_identity(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) == 0) {
        return FileIdentity{S_ISREG(status.st_mode),
                            static_cast<std::uint64_t>(status.st_dev),
                            static_cast<std::uint64_t>(status.st_ino),
                            {}};
    }
    // Not there yet: the same name in the same directory, however that directory is spelled.
    const std::size_t slash = path.rfind('/');
    // For example, x gives . and x, /x gives / and x, and a/b/x gives a/b and x. Any stat failure
    // on the path, not only a missing file, leads here.
    const std::string directory =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Volume and file then stay 0, and the whole path serves as the name.
    if (stat(directory.c_str(), &status) != 0) return FileIdentity{true, 0, 0, path};
    return FileIdentity{true, static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino), name};
}

}  // namespace glyfor
