#include "app/replace_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#ifndef _WIN32
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace glyfor {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Each test works in a directory of its own, so that it can tell every file left in it.
class ReplaceFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        dir = fs::path(::testing::TempDir()) /
              ("replace_file_test_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(stamp));
        fs::create_directories(dir);
        target = (dir / "out.inc").string();
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Writes `text` through a FileReplacement to `path` and commits it with the given outcome.
    bool replace(const std::string& text, bool written_ok, const std::string& path) {
        file = FileReplacement{};
        if (!replace_file_open(file, path.c_str())) return false;
        std::fwrite(text.data(), 1, text.size(), file.stream);
        return replace_file_commit(file, written_ok);
    }
    bool replace(const std::string& text, bool written_ok) {
        return replace(text, written_ok, target);
    }

    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir)) {
            found.insert(entry.path().filename().string());
        }
        return found;
    }

    fs::path dir;
    std::string target;
    FileReplacement file;
};

using Names = std::set<std::string>;

TEST_F(ReplaceFileTest, CreatesAndReplacesWholeFilesByteForByte) {
    ASSERT_TRUE(replace("first\r\n", true));
    EXPECT_EQ(read_file(target), "first\r\n");
    const std::string second("second, longer\r\n\x1A\0 tail", 23);
    ASSERT_TRUE(replace(second, true));
    EXPECT_EQ(read_file(target), second);
    EXPECT_EQ(names(), Names{"out.inc"});
}

TEST_F(ReplaceFileTest, TheTemporaryFileHasAFreshNameBesideTheTarget) {
    FileReplacement first;
    FileReplacement second;
    ASSERT_TRUE(replace_file_open(first, target.c_str()));
    ASSERT_TRUE(replace_file_open(second, target.c_str()));
    EXPECT_NE(first.temp_path, second.temp_path);
    EXPECT_EQ(fs::path(first.temp_path).parent_path(), dir);
    EXPECT_EQ(first.temp_path.rfind(target + ".", 0), 0u) << first.temp_path;
    // Both writers finish; the last rename wins and nothing else stays.
    std::fputs("first", first.stream);
    std::fputs("second", second.stream);
    ASSERT_TRUE(replace_file_commit(first, true));
    ASSERT_TRUE(replace_file_commit(second, true));
    EXPECT_EQ(read_file(target), "second");
    EXPECT_EQ(names(), Names{"out.inc"});
}

// The temporary file is the writer's business; the user named the target.
TEST_F(ReplaceFileTest, AFailedWriteKeepsTheOldFileAndNamesTheTarget) {
    ASSERT_TRUE(replace("kept", true));
    errno = ENOSPC;
    EXPECT_FALSE(replace("half a fi", false));
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(file.error_path, target);
    EXPECT_EQ(read_file(target), "kept");
    EXPECT_EQ(names(), Names{"out.inc"});
}

TEST_F(ReplaceFileTest, AFailedWriteCreatesNothing) {
    errno = 0;
    EXPECT_FALSE(replace("partial", false));
    EXPECT_NE(errno, 0);
    EXPECT_EQ(names(), Names{});
}

// Files named as a temporary file once was are somebody else's: never opened or removed.
TEST_F(ReplaceFileTest, LeavesFilesOfTheOldTemporaryNameAlone) {
    write_file(target + ".tmp", "someone else's");
    ASSERT_TRUE(replace("new", true));
    EXPECT_EQ(read_file(target), "new");
    EXPECT_EQ(read_file(target + ".tmp"), "someone else's");
    EXPECT_EQ(names(), (Names{"out.inc", "out.inc.tmp"}));
}

struct RefusedCase {
    const char* name;
    std::string path;
    int error;
    bool names_the_target;
};

TEST_F(ReplaceFileTest, RefusesWhatCannotBecomeTheFile) {
    fs::create_directory(dir / "d");
    write_file(dir / "d.tmp", "kept");
    const RefusedCase cases[] = {
        {"a directory", (dir / "d").string(), EISDIR, true},
        {"an empty name", "", ENOENT, true},
        {"a missing directory", (dir / "missing" / "out.inc").string(), ENOENT, true},
    };
    for (const RefusedCase& k : cases) {
        SCOPED_TRACE(k.name);
        FileReplacement refused;
        errno = 0;
        EXPECT_FALSE(replace_file_open(refused, k.path.c_str()));
        EXPECT_EQ(errno, k.error);
        EXPECT_EQ(refused.stream, nullptr);
        EXPECT_EQ(refused.error_path, k.path);
        EXPECT_TRUE(fs::is_directory(dir / "d"));
        EXPECT_EQ(read_file(dir / "d.tmp"), "kept");
        EXPECT_EQ(names(), (Names{"d", "d.tmp"}));
    }
}

#ifndef _WIN32
TEST_F(ReplaceFileTest, AnOldTemporaryNameLinkedElsewhereDoesNotRedirectTheFile) {
    write_file(dir / "victim", "precious");
    fs::create_symlink(dir / "victim", target + ".tmp");
    ASSERT_TRUE(replace("font", true));
    EXPECT_EQ(read_file(dir / "victim"), "precious");
    EXPECT_TRUE(fs::is_symlink(target + ".tmp"));
    EXPECT_EQ(read_file(target), "font");
}

TEST_F(ReplaceFileTest, ALinkToAFileReplacesTheFileAndStaysALink) {
    fs::create_directory(dir / "real");
    write_file(dir / "real" / "font.inc", "old");
    // A relative link, to a relative link, resolved from the directory of each.
    fs::create_symlink("real/font.inc", dir / "hop");
    fs::create_symlink("hop", target);
    ASSERT_TRUE(replace("new", true));
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_TRUE(fs::is_symlink(dir / "hop"));
    EXPECT_EQ(read_file(dir / "real" / "font.inc"), "new");
    EXPECT_EQ(names(), (Names{"hop", "out.inc", "real"}));
    EXPECT_EQ(fs::directory_iterator(dir / "real")->path().filename(), "font.inc");
}

// A link to nothing would make a file wherever it points, which is how a planted link
// redirects a write.
TEST_F(ReplaceFileTest, ALinkToNoFileIsRefused) {
    fs::create_directory(dir / "real");
    fs::create_symlink("real/made.inc", dir / "hop");
    fs::create_symlink("hop", target);
    errno = 0;
    EXPECT_FALSE(replace("new", true));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(file.error_path, (dir / "hop").string());
    EXPECT_NE(file.error_note, nullptr);
    EXPECT_TRUE(fs::is_empty(dir / "real"));
    EXPECT_EQ(names(), (Names{"hop", "out.inc", "real"}));
}

mode_t mode_of(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

TEST_F(ReplaceFileTest, KeepsThePermissionsOfTheReplacedFile) {
    const mode_t mask = umask(022);
    ASSERT_TRUE(replace("new", true));
    EXPECT_EQ(mode_of(target), 0644u);  // 0666 less the umask, not a temporary file's 0600
    for (const mode_t mode : {0640u, 0600u, 0755u, 0444u}) {
        ASSERT_EQ(chmod(target.c_str(), mode), 0);
        ASSERT_TRUE(replace("again", true)) << std::oct << mode;
        EXPECT_EQ(mode_of(target), mode);
    }
    umask(mask);
}

TEST_F(ReplaceFileTest, ADeviceIsWrittenIntoNotReplaced) {
    ASSERT_TRUE(replace("gone", true, "/dev/null"));
    EXPECT_TRUE(file.temp_path.empty());
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // A device that fails the write is reported under its own name.
    EXPECT_FALSE(replace(std::string(1 << 16, 'x'), true, "/dev/full"));
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(file.error_path, "/dev/full");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// Runs `body` in a child process and returns its wait status; the child exits 0 when `body`
// returns true. Under root the child can take another user's rights, which the kernel checks.
template <typename Body>
int in_child(Body body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) _exit(body() ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

struct passwd* nobody() {
    return getpwnam("nobody");
}

// As root the directory's permissions would not stop the write: the child gives them up.
bool become_unprivileged() {
    if (geteuid() != 0) return true;
    const struct passwd* user = nobody();
    return user != nullptr && setgid(user->pw_gid) == 0 && setuid(user->pw_uid) == 0;
}

TEST_F(ReplaceFileTest, ATemporaryFileThatCannotBeCreatedNamesTheTarget) {
    write_file(target, "kept");
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    const int status = in_child([this] {
        FileReplacement refused;
        return become_unprivileged() && !replace_file_open(refused, target.c_str()) &&
               errno == EACCES && refused.error_path == target;
    });
    chmod(dir.c_str(), 0755);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(read_file(target), "kept");
    EXPECT_EQ(names(), Names{"out.inc"});
}

TEST_F(ReplaceFileTest, NeverKeepsSetuidSetgidOrSticky) {
    for (const auto& [mode, kept] : {std::pair{04755u, 0755u}, std::pair{02750u, 0750u},
                                     std::pair{01644u, 0644u}, std::pair{07777u, 0777u}}) {
        write_file(target, "old");
        ASSERT_EQ(chmod(target.c_str(), mode), 0);
        ASSERT_EQ(mode_of(target), mode) << std::oct << mode;
        ASSERT_TRUE(replace("new", true)) << std::oct << mode;
        EXPECT_EQ(mode_of(target), kept) << std::oct << mode;
    }
}

// The kernel's fs.protected_symlinks rule, whatever the machine's setting: in a sticky,
// world-writable directory a link is followed only when it is the writer's own or belongs to
// the directory's owner.
struct LinkCase {
    const char* name;
    mode_t directory_mode;
    bool directory_of_nobody;
    bool link_of_nobody;
    bool followed;
};

TEST_F(ReplaceFileTest, LinksInSharedDirectoriesAreFollowedAsTheKernelWould) {
    if (geteuid() != 0 || nobody() == nullptr) GTEST_SKIP() << "needs root to give a link away";
    const uid_t other = nobody()->pw_uid;
    const LinkCase cases[] = {
        {"another user's link in a sticky world-writable directory", 01777, false, true, false},
        {"my own link there", 01777, false, false, true},
        {"the directory owner's link there", 01777, true, true, true},
        {"another user's link, not sticky", 0777, false, true, true},
        {"another user's link, sticky but not world-writable", 01775, false, true, true},
    };
    write_file(dir / "victim", "precious");
    for (const LinkCase& k : cases) {
        SCOPED_TRACE(k.name);
        const fs::path shared = dir / "shared";
        fs::remove_all(shared);
        fs::create_directory(shared);
        ASSERT_EQ(chmod(shared.c_str(), k.directory_mode), 0);
        ASSERT_EQ(chown(shared.c_str(), k.directory_of_nobody ? other : 0, 0), 0);
        const std::string link = (shared / "Glyfor.inc").string();
        fs::create_symlink(dir / "victim", link);
        ASSERT_EQ(lchown(link.c_str(), k.link_of_nobody ? other : 0, 0), 0);
        errno = 0;
        EXPECT_EQ(replace("font", true, link), k.followed);
        EXPECT_EQ(read_file(dir / "victim"), k.followed ? "font" : "precious");
        EXPECT_TRUE(fs::is_symlink(link));
        if (!k.followed) {
            EXPECT_EQ(errno, EACCES);
            EXPECT_EQ(file.error_path, link);
            EXPECT_NE(file.error_note, nullptr);
        }
        write_file(dir / "victim", "precious");
    }
    // The rule holds at every link of a chain: my own link to the planted one is refused too,
    // naming the planted one.
    const fs::path shared = dir / "shared";
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(chown(shared.c_str(), 0, 0), 0);
    ASSERT_EQ(lchown((shared / "Glyfor.inc").c_str(), other, 0), 0);
    fs::create_symlink(shared / "Glyfor.inc", target);
    EXPECT_FALSE(replace("font", true));
    EXPECT_EQ(file.error_path, (shared / "Glyfor.inc").string());
    EXPECT_EQ(read_file(dir / "victim"), "precious");
}

// A build tool compares times: a file whose bytes did not change keeps its time, and is the
// same file, not a copy.
TEST_F(ReplaceFileTest, ATargetThatWouldNotChangeIsLeftUntouched) {
    const std::string text(40000, 'x');  // more than one block of the comparison
    ASSERT_TRUE(replace(text, true));
    const auto old_time = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(target, old_time);
    struct stat before {};
    ASSERT_EQ(stat(target.c_str(), &before), 0);
    ASSERT_TRUE(replace(text, true));
    struct stat after {};
    ASSERT_EQ(stat(target.c_str(), &after), 0);
    EXPECT_EQ(fs::last_write_time(target), old_time);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(names(), Names{"out.inc"});
    // One byte more, one byte less or one byte other is a change.
    std::string other = text;
    other[0] = 'y';
    for (const std::string& changed : {text + "x", text.substr(1), other}) {
        ASSERT_TRUE(replace(changed, true));
        EXPECT_EQ(read_file(target), changed);
        EXPECT_NE(fs::last_write_time(target), old_time);
        fs::last_write_time(target, old_time);
    }
    EXPECT_EQ(names(), Names{"out.inc"});
}

// A replacement that is never committed, by an early return or an exception, takes its
// temporary file with it.
TEST_F(ReplaceFileTest, AReplacementDroppedUncommittedLeavesTheTargetAlone) {
    write_file(target, "kept");
    {
        FileReplacement dropped;
        ASSERT_TRUE(replace_file_open(dropped, target.c_str()));
        std::fputs("half", dropped.stream);
        EXPECT_EQ(names().size(), 2u);
    }
    EXPECT_EQ(read_file(target), "kept");
    EXPECT_EQ(names(), Names{"out.inc"});
}

// Killed while writing, or ended by an exception nobody caught, the program still leaves no
// temporary file, and dies of the signal as its caller expects.
TEST_F(ReplaceFileTest, AFatalSignalWhileWritingRemovesTheTemporaryFile) {
    write_file(target, "kept");
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGABRT}) {
        SCOPED_TRACE(signal_number);
        const int status = in_child([this, signal_number] {
            FileReplacement writing;
            if (!replace_file_open(writing, target.c_str())) return false;
            std::fputs("half", writing.stream);
            std::fflush(writing.stream);
            std::raise(signal_number);
            return false;
        });
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
        EXPECT_EQ(read_file(target), "kept");
        EXPECT_EQ(names(), Names{"out.inc"});
    }
}

// Past `ulimit -f` the write fails as a write: the target is named and nothing stays.
TEST_F(ReplaceFileTest, AFileSizeLimitIsAnErrorNamingTheTarget) {
    write_file(target, "kept");
    const int status = in_child([this] {
        const struct rlimit limit { 4096, 4096 };
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
        FileReplacement big;
        if (!replace_file_open(big, target.c_str())) return false;
        const std::string bytes(100000, 'x');
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), big.stream) == bytes.size();
        return !replace_file_commit(big, written) && errno == EFBIG && big.error_path == target;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(read_file(target), "kept");
    EXPECT_EQ(names(), Names{"out.inc"});
}
#endif

}  // namespace
}  // namespace glyfor
