// Files written through a temporary beside their target: the permissions the new
// file gets, the removal of temporaries left by killed writers (and only those),
// a failed commit that leaves the target and no temporary behind, links written
// through to the file they name and nodes that are no file refused.
#include "platform/filesys/tempbeside.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using torvex::test::ReadFileBytes;
using torvex::test::TempDir;
using torvex::test::WriteFileBytes;

mode_t TypeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

std::vector<std::string> Names(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A new file gets the usual permissions under the umask, never mkstemp's 0600; a
// replaced file keeps its own.
TEST(TempBeside, NewFilesGetTheUsualPermissionsAndReplacedOnesKeepTheirs) {
    TempDir dir;
    const mode_t before = ::umask(022);
    const std::string fresh = dir.file("fresh.txt");
    ASSERT_TRUE(FILE_WriteReplacing(fresh, "new"));
    EXPECT_EQ(ModeOf(fresh), 0644u);
    const std::string kept = dir.file("kept.txt");
    WriteFileBytes(kept, "old");
    ::chmod(kept.c_str(), 0640);
    ASSERT_TRUE(FILE_WriteReplacing(kept, "new"));
    EXPECT_EQ(ModeOf(kept), 0640u);
    EXPECT_EQ(ReadFileBytes(kept), "new");
    ::umask(before);
}

// A temporary of the target's pattern that no writer holds was left by a killed
// writer: the next save of that target removes it. A temporary a live writer
// holds, and files of other names, stay.
TEST(TempBeside, StaleTemporariesOfTheTargetGoAtItsNextSave) {
    TempDir dir;
    const std::string target = dir.file("doc.tx");
    // A writer killed in the middle of its write.
    const pid_t child = ::fork();
    if (child == 0) {
        TempBeside temp(target);
        (void)!::write(temp.Fd(), "half", 4);
        ::_exit(temp.IsOpen() ? 0 : 1);  // no destructor: the temporary stays
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<std::string> names = Names(dir);
    ASSERT_EQ(names.size(), 1u);
    const std::string stale = names[0];
    EXPECT_EQ(stale.rfind("doc.tx.tmp", 0), 0u);

    WriteFileBytes(dir.file("doc.tx.tmpABC"), "not ours: the pattern has six letters");
    WriteFileBytes(dir.file("other.tx.tmpABCDEF"), "another target's");
    TempBeside live(target);  // a writer still at work
    ASSERT_TRUE(live.IsOpen());
    ASSERT_TRUE(FILE_WriteReplacing(target, "whole"));
    names = Names(dir);
    EXPECT_EQ(std::count(names.begin(), names.end(), stale), 0);
    EXPECT_TRUE(fs::exists(live.Path()));
    EXPECT_TRUE(fs::exists(dir.file("doc.tx.tmpABC")));
    EXPECT_TRUE(fs::exists(dir.file("other.tx.tmpABCDEF")));
    EXPECT_EQ(ReadFileBytes(target), "whole");
}

TEST(TempBeside, AFailedCommitLeavesTheTargetAndNoTemporary) {
    TempDir dir;
    const std::string target = dir.file("folder");
    fs::create_directory(target);
    WriteFileBytes(target + "/inside", "x");
    EXPECT_FALSE(FILE_WriteReplacing(target, "cannot replace a folder"));
    EXPECT_EQ(Names(dir), std::vector<std::string>{"folder"});
    {
        TempBeside discarded(dir.file("t.txt"));
        ASSERT_TRUE(discarded.IsOpen());
    }
    EXPECT_EQ(Names(dir), std::vector<std::string>{"folder"});
    EXPECT_FALSE(TempBeside(dir.file("missing/t.txt")).IsOpen());
}

// A target that is a link is written through: the file at the end of its chain
// (relative links taken from their own folder) gets the new content and keeps
// its permissions, the temporary is made in that file's folder, and every link
// stays the link it was; a dangling link makes the file it names. Links that
// never end are refused.
TEST(TempBeside, ALinkIsWrittenThroughToTheFileItNames) {
    TempDir dir;
    const mode_t before = ::umask(022);
    fs::create_directories(dir.file("links"));
    fs::create_directories(dir.file("real/deep"));
    const std::string file = dir.file("real/deep/part.tx");
    WriteFileBytes(file, "old");
    ::chmod(file.c_str(), 0640);
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // link, what it names
        std::string target;
        std::string written;  // the file that must hold the new content
        mode_t mode;
    };
    const std::vector<Case> cases = {
        {"absolute", {{"links/a", file}}, "links/a", file, 0640},
        {"relative, through another link",
         {{"links/b", "../real/c"}, {"real/c", "deep/part.tx"}},
         "links/b",
         file,
         0640},
        {"dangling", {{"links/new", "../real/fresh.tx"}}, "links/new", dir.file("real/fresh.tx"), 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [link, names] : c.links)
            fs::create_symlink(names, dir.file(link));
        const std::string target = dir.file(c.target);
        ASSERT_TRUE(FILE_WriteReplacing(target, c.what)) << std::strerror(errno);
        for (const auto& [link, names] : c.links) {
            EXPECT_EQ(TypeOf(dir.file(link)), mode_t(S_IFLNK)) << link << " was replaced";
            EXPECT_EQ(fs::read_symlink(dir.file(link)).string(), names);
        }
        EXPECT_EQ(ReadFileBytes(c.written), c.what);
        EXPECT_EQ(TypeOf(c.written), mode_t(S_IFREG));
        EXPECT_EQ(ModeOf(c.written), c.mode);
        // The temporary went where the file is, and is gone.
        for (const char* folder : {"links", "real", "real/deep"})
            for (const auto& entry : fs::directory_iterator(dir.file(folder)))
                EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
        std::string resolved;
        ASSERT_TRUE(TempBeside::WrittenFile(target, &resolved));
        EXPECT_EQ(fs::canonical(resolved), fs::canonical(c.written));
        for (const auto& [link, names] : c.links)
            fs::remove(dir.file(link));
    }
    fs::create_symlink("loop2", dir.file("links/loop1"));
    fs::create_symlink("loop1", dir.file("links/loop2"));
    errno = 0;
    EXPECT_FALSE(FILE_WriteReplacing(dir.file("links/loop1"), "never"));
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(TypeOf(dir.file("links/loop1")), mode_t(S_IFLNK));
    ::umask(before);
}

// A target that is not a regular file (a pipe, a socket, a device node, a
// folder) is refused before anything is written: it stays the node it was, and
// no temporary is left beside it.
TEST(TempBeside, ANodeThatIsNoFileIsRefusedAndStays) {
    TempDir dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string socketPath = dir.file("sock");
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string device = dir.file("null");
    // A device node of our own (the null device's numbers), where the system lets
    // us make one: never the system's own, which a failing writer would replace.
    const bool haveDevice = ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    fs::create_directory(dir.file("folder"));
    struct Case {
        const char* what;
        std::string path;
        mode_t type;
        int error;
    };
    std::vector<Case> cases = {
        {"pipe", fifo, S_IFIFO, EPERM},
        {"socket", socketPath, S_IFSOCK, EPERM},
        {"folder", dir.file("folder"), S_IFDIR, EISDIR},
    };
    if (haveDevice)
        cases.push_back({"device", device, S_IFCHR, EPERM});
    // Reached through a link, the node is refused the same, the link kept.
    fs::create_symlink("pipe", dir.file("to-pipe"));
    cases.push_back({"link to the pipe", dir.file("to-pipe"), S_IFLNK, EPERM});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errno = 0;
        TempBeside temp(c.path);
        EXPECT_FALSE(temp.IsOpen());
        EXPECT_EQ(errno, c.error);
        EXPECT_FALSE(FILE_WriteReplacing(c.path, "refused"));
        EXPECT_EQ(TypeOf(c.path), c.type);
    }
    EXPECT_EQ(TypeOf(fifo), mode_t(S_IFIFO));
    ::close(s);
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// A temporary may end with the target's extension, for writers that choose a
// format by it; the next save of the target takes a stale one of that pattern.
TEST(TempBeside, ATemporaryKeepsTheSuffixItIsGiven) {
    TempDir dir;
    const std::string target = dir.file("clip.mp4");
    TempBeside temp(target, ".mp4");
    ASSERT_TRUE(temp.IsOpen());
    EXPECT_EQ(temp.Path().rfind(target + ".tmp", 0), 0u);
    EXPECT_EQ(temp.Path().substr(temp.Path().size() - 4), ".mp4");
    ASSERT_TRUE(temp.Commit());
    EXPECT_TRUE(fs::exists(target));
}

}  // namespace
