#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <string>
#include <utility>

#include "app/replace_file_platform.h"

namespace glyfor::platform {

namespace {

constexpr const char* kForeignLink =
    "a link of another user in a sticky, world-writable directory, not followed";
constexpr const char* kDanglingLink = "a link to a file that does not exist";

// The directory that holds `path`'s last component.
std::string directory_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The kernel's fs.protected_symlinks rule, which it applies to the links it follows but not
// to those a program reads and follows itself: in a sticky, world-writable directory such as
// /tmp a link is followed only when it belongs to the follower or to the directory's owner.
// Anyone else's link there may be a trap laid for the files of the follower.
bool may_follow(const std::string& link, const struct stat& link_status) {
    if (link_status.st_uid == geteuid()) return true;
    struct stat directory;
    if (stat(directory_of(link).c_str(), &directory) != 0) return false;
    const bool shared = (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0;
    return !shared || link_status.st_uid == directory.st_uid;
}

// As the kernel resolves a path: a chain of symbolic links, each relative to its own
// directory, down to the file they lead to, whose `status` it gives. False with errno ENOENT
// and no note when the path names nothing, not even a link: a new file is made there. A link
// to nothing is refused, or the file would be made wherever it points.
bool follow_links(Target& target, struct stat& status) {
    constexpr int kMaxLinks = 40;  // Linux's own limit
    std::string last_link;
    for (int links = 0; links <= kMaxLinks; ++links) {
        if (lstat(target.file.c_str(), &status) != 0) {
            if (errno != ENOENT || links == 0) return false;
            target.file = std::move(last_link);
            target.note = kDanglingLink;
            errno = ENOENT;
            return false;
        }
        if (!S_ISLNK(status.st_mode)) return true;
        if (!may_follow(target.file, status)) {
            target.note = kForeignLink;
            errno = EACCES;
            return false;
        }
        std::string link(static_cast<std::size_t>(status.st_size) + 1, '\0');
        const ssize_t length = readlink(target.file.c_str(), link.data(), link.size());
        if (length < 0) return false;
        // A link rewritten since lstat: its new text is not the one that was checked.
        if (static_cast<std::size_t>(length) >= link.size()) {
            errno = EAGAIN;
            return false;
        }
        link.resize(static_cast<std::size_t>(length));
        if (link.empty()) {
            errno = EINVAL;
            return false;
        }
        if (link.front() != '/') {
            const std::size_t slash = target.file.rfind('/');
            link = (slash == std::string::npos ? std::string() : target.file.substr(0, slash + 1)) +
                   link;
        }
        last_link = std::exchange(target.file, std::move(link));
    }
    errno = ELOOP;
    return false;
}

// Temporary files in the making, for the signal handler: plain arrays that it may read at
// any moment, each published by its flag only once its name is complete.
constexpr int kWatchEntries = 4;
struct WatchedFile {
    std::array<char, PATH_MAX> path{};
    std::atomic<bool> armed{false};
};
std::array<WatchedFile, kWatchEntries> watched;
// SIGABRT too: an exception that nobody catches, std::bad_alloc in the middle of a picture,
// ends the program through abort() without unwinding to the replacement's destructor.
constexpr std::array<int, 5> kFatalSignals = {SIGINT, SIGTERM, SIGHUP, SIGABRT, SIGXFSZ};

void on_fatal_signal(int signal_number) {
    // A file grown past `ulimit -f`: the write that did it fails with EFBIG once the signal is
    // caught, and its error path removes the file and names the target.
    if (signal_number == SIGXFSZ) return;
    for (WatchedFile& file : watched) {
        if (file.armed.load()) unlink(file.path.data());
    }
    // Then the signal ends the program as it would have: the caller sees its usual status.
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// Once per process; a signal that the caller ignores (nohup) stays ignored.
void install_handlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (const int signal_number : kFatalSignals) {
        struct sigaction previous {};
        if (sigaction(signal_number, nullptr, &previous) != 0) continue;
        if (previous.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = on_fatal_signal;
        sigemptyset(&action.sa_mask);
        for (const int other : kFatalSignals) sigaddset(&action.sa_mask, other);
        sigaction(signal_number, &action, nullptr);
    }
}

}  // namespace

bool inspect_target(const char* path, Target& target) {
    target = Target{TargetKind::kMissing, path, 0, nullptr};
    struct stat status;
    if (!follow_links(target, status)) return errno == ENOENT && target.note == nullptr;
    if (S_ISDIR(status.st_mode)) {
        target.kind = TargetKind::kDirectory;
    } else if (!S_ISREG(status.st_mode)) {
        target.kind = TargetKind::kStream;
    } else {
        // The permissions stay, but not setuid, setgid or sticky: a file made by this program
        // is not the program that someone once marked to run with its owner's rights.
        target.kind = TargetKind::kRegular;
        target.mode = static_cast<unsigned int>(status.st_mode & 0777);
    }
    return true;
}

std::FILE* create_new_file(const std::string& path, const Target& target) {
    // 0666 less the umask for a new file, as any program creating one would make it.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    if (target.kind == TargetKind::kRegular && fchmod(fd, target.mode) != 0) {
        const int error = errno;
        close(fd);
        unlink(path.c_str());
        errno = error;
        return nullptr;
    }
    std::FILE* stream = fdopen(fd, "wb");
    if (stream == nullptr) {
        const int error = errno;
        close(fd);
        unlink(path.c_str());
        errno = error;
    }
    return stream;
}

bool move_over(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

int watch_temp_file(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    install_handlers();
    for (int entry = 0; entry < kWatchEntries; ++entry) {
        WatchedFile& file = watched[static_cast<std::size_t>(entry)];
        if (file.armed.load()) continue;
        path.copy(file.path.data(), path.size());
        file.path[path.size()] = '\0';
        file.armed.store(true);
        return entry;
    }
    return -1;
}

void unwatch_temp_file(int entry) {
    if (entry < 0 || entry >= kWatchEntries) return;
    watched[static_cast<std::size_t>(entry)].armed.store(false);
}

void hold_fatal_signals(bool on) {
    // The caller's own mask comes back as it was, whatever it held back itself.
    static sigset_t previous;
    const int error = errno;  // as the creation left it
    if (on) {
        sigset_t signals;
        sigemptyset(&signals);
        for (const int signal_number : kFatalSignals) sigaddset(&signals, signal_number);
        sigprocmask(SIG_BLOCK, &signals, &previous);
    } else {
        sigprocmask(SIG_SETMASK, &previous, nullptr);
    }
    errno = error;
}

}  // namespace glyfor::platform
