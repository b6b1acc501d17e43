#include <windows.h>

#include <cctype>

#include "app/file_identity.h"

namespace glyfor {

namespace {

// Volume and file index of an existing file or directory; false when it cannot be opened.
// NUL, CON and pipes are no files on a disk: `regular` is false and the identity empty.
bool identify(const std::string& path, FileIdentity& identity, bool& regular) {
    // Opened for nothing but its attributes; a directory needs backup semantics to be opened.
    const HANDLE handle =
        CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
    const bool known = disk && GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    regular = false;
    if (!disk) return true;
    if (!known) return false;
    identity.volume = info.dwVolumeSerialNumber;
    identity.file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    regular = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    return true;
}

}  // namespace

FileIdentity file_identity(const std::string& path) {
    FileIdentity identity;
    bool regular = false;
    if (identify(path, identity, regular)) {
        identity.replaceable = regular;
        return identity;
    }
    identity = FileIdentity{true, 0, 0, path};
    const std::size_t slash = path.find_last_of("/\\:");
    const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    // Names differ from one another on Windows only beyond ASCII case.
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!identify(directory, identity, regular)) return identity;
    identity.new_name = name;
    return identity;
}

}  // namespace glyfor
