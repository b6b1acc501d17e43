#include "app/replace_file.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <utility>

#include "app/replace_file_platform.h"

namespace glyfor {

namespace {

// Names already taken are tried again with another number; so many clashes in a row mean
// something else is wrong.
constexpr int kNameAttempts = 100;

// Different in every process and every call, so that writers running at once never pick the
// same temporary name.
std::string temp_name(const std::string& file) {
    static std::mt19937_64 generator(
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::uint64_t number = generator();
    std::string name = file + ".";
    for (int i = 0; i < 8; ++i, number /= 36) name += kDigits[number % 36];
    return name + ".tmp";
}

bool fail(FileReplacement& file, const std::string& path, int error) {
    file.error_path = path;
    errno = error;
    return false;
}

// The temporary file goes, and with it the entry that would have removed it on a signal.
void discard_temp(FileReplacement& file) {
    std::remove(file.temp_path.c_str());
    platform::unwatch_temp_file(file.watch);
    file.watch = -1;
}

// Whether the file at `path` holds exactly the bytes of the file at `other`. Anything that
// cannot be read counts as different: the target is then replaced as usual.
bool same_contents(const std::string& path, const std::string& other) {
    std::FILE* a = std::fopen(path.c_str(), "rb");
    if (a == nullptr) return false;
    std::FILE* b = std::fopen(other.c_str(), "rb");
    if (b == nullptr) {
        std::fclose(a);
        return false;
    }
    std::array<char, 8192> block_a;
    std::array<char, 8192> block_b;
    bool same = true;
    for (;;) {
        const std::size_t n = std::fread(block_a.data(), 1, block_a.size(), a);
        const std::size_t m = std::fread(block_b.data(), 1, block_b.size(), b);
        if (n != m || std::memcmp(block_a.data(), block_b.data(), n) != 0) {
            same = false;
            break;
        }
        if (n < block_a.size()) break;
    }
    same = same && std::ferror(a) == 0 && std::ferror(b) == 0;
    std::fclose(a);
    std::fclose(b);
    return same;
}

// What is left of a replacement that was never committed goes; the target stays.
void abandon(FileReplacement& file) {
    if (file.stream == nullptr) return;
    std::fclose(file.stream);
    file.stream = nullptr;
    if (!file.temp_path.empty()) discard_temp(file);
}

}  // namespace

FileReplacement::FileReplacement(FileReplacement&& other) noexcept
    : stream(std::exchange(other.stream, nullptr)),
      target(std::move(other.target)),
      replaced(std::move(other.replaced)),
      temp_path(std::move(other.temp_path)),
      error_path(std::move(other.error_path)),
      error_note(other.error_note),
      watch(std::exchange(other.watch, -1)) {}

FileReplacement& FileReplacement::operator=(FileReplacement&& other) noexcept {
    if (this == &other) return *this;
    abandon(*this);
    stream = std::exchange(other.stream, nullptr);
    target = std::move(other.target);
    replaced = std::move(other.replaced);
    temp_path = std::move(other.temp_path);
    error_path = std::move(other.error_path);
    error_note = other.error_note;
    watch = std::exchange(other.watch, -1);
    return *this;
}

FileReplacement::~FileReplacement() {
    abandon(*this);
}

bool replace_file_open(FileReplacement& file, const char* target) {
    file = FileReplacement{};
    file.target = target;
    if (file.target.empty()) return fail(file, file.target, ENOENT);
    platform::Target found;
    if (!platform::inspect_target(target, found)) {
        file.error_note = found.note;
        return fail(file, found.note != nullptr ? found.file : file.target, errno);
    }
    switch (found.kind) {
        case platform::TargetKind::kDirectory:
            return fail(file, file.target, EISDIR);
        case platform::TargetKind::kStream:
            // A device or a FIFO would be replaced by a regular file, and what reads it would
            // never see the bytes.
            file.stream = std::fopen(found.file.c_str(), "wb");
            return file.stream != nullptr || fail(file, file.target, errno);
        case platform::TargetKind::kMissing:
        case platform::TargetKind::kRegular:
            break;
    }
    file.replaced = found.file;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = temp_name(found.file);
        platform::hold_fatal_signals(true);
        file.stream = platform::create_new_file(name, found);
        if (file.stream != nullptr) file.watch = platform::watch_temp_file(name);
        platform::hold_fatal_signals(false);
        if (file.stream != nullptr) {
            file.temp_path = std::move(name);
            return true;
        }
        if (errno == EEXIST) continue;
        // The temporary file is this program's business: the user named the target.
        return fail(file, file.target, errno);
    }
    return fail(file, file.target, EEXIST);
}

bool replace_file_commit(FileReplacement& file, bool written_ok) {
    // errno is kept from the first step that failed, so callers can tell the reason.
    int error = 0;
    const auto failed = [&error] {
        if (error == 0) error = errno != 0 ? errno : EIO;
    };
    if (!written_ok) failed();
    if (std::fflush(file.stream) != 0 || std::ferror(file.stream) != 0) failed();
    if (std::fclose(file.stream) != 0) failed();
    file.stream = nullptr;
    file.error_path = file.target;
    if (file.temp_path.empty()) {
        errno = error;
        return error == 0;
    }
    if (error == 0 && same_contents(file.temp_path, file.replaced)) {
        discard_temp(file);
        return true;
    }
    if (error == 0 && !platform::move_over(file.temp_path, file.replaced)) failed();
    if (error == 0) {
        platform::unwatch_temp_file(file.watch);
        file.watch = -1;
        return true;
    }
    discard_temp(file);
    errno = error;
    return false;
}

}  // namespace glyfor
