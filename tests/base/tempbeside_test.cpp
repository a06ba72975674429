// Files written through a temporary beside their target: the permissions the new
// file gets, the removal of temporaries left by killed writers (and only those),
// and a failed commit that leaves the target and no temporary behind.
#include "modeling/base/tempbeside.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using torvex::test::ReadFileBytes;
using torvex::test::TempDir;
using torvex::test::WriteFileBytes;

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

}  // namespace
