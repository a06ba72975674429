// Folder file lists over directories built here: merging without duplicate
// names, sorting without regard to case, lookup by name with and without
// extension, patterns, and sub-folder listing.
#include "modeling/base/folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using torvex::test::TempDir;

// Parent directories are made first, so a test can name a nested file such as a/deep/one.ext in
// one call. The single byte of content plays no part in the checks.
void Touch(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    torvex::test::WriteFileBytes(path.string(), "x");
}

// A failed lookup is recorded without stopping, and an entry is still added, so later names keep
// their indexes.
std::vector<std::string> Names(const _kelIFolder& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i) {
        std::string name;
        EXPECT_TRUE(list.GetName(i, name));
        names.push_back(name);
    }
    return names;
}

using V = std::vector<std::string>;

TEST(FolderLists, MergedListHidesLaterNamesIgnoringCase) {
    TempDir dir;
    const auto first = dir.path() / "first";
    const auto second = dir.path() / "second";
    Touch(first / "Alpha.ext");
    Touch(first / "beta.ext");
    Touch(first / "other.txt");
    Touch(first / ".hidden.ext");
    // This directory matches the pattern by name, yet must not be listed among the files.
    std::filesystem::create_directories(first / "folder.ext");
    // Equal to Alpha.ext but for case, so the entry of the earlier directory hides it. The order
    // of the directories given to the list decides which one wins.
    Touch(second / "alpha.EXT");
    Touch(second / "Gamma.Ext");

    // The third directory does not exist; it adds no names and does not spoil the others.
    _kelMultiFolder list({first.string(), second.string(), (dir.path() / "missing").string()}, ".ext", 0);
    EXPECT_EQ(Names(list), (V{"Alpha.ext", "beta.ext", "Gamma.Ext"}));
    std::string path;
    ASSERT_TRUE(list.GetFullPath(0, path));
    EXPECT_EQ(path, (first / "Alpha.ext").string());
    // Index 2 crosses into the second directory, so the path must be built from the directory that
    // supplied the name, not from the first one.
    ASSERT_TRUE(list.GetFullPath(2, path));
    EXPECT_EQ(path, (second / "Gamma.Ext").string());
    // One past the end: the call fails and also empties the path left by the previous lookup.
    EXPECT_FALSE(list.GetFullPath(3, path));
    EXPECT_EQ(path, "");
    EXPECT_TRUE(list.HasName("GAMMA.ext"));
    EXPECT_FALSE(list.HasName("other.txt"));

    // A new pattern lists again; a pattern in other letter case does not change it.
    EXPECT_TRUE(list.SetPattern(".txt", 1));
    EXPECT_EQ(Names(list), (V{"other.txt"}));
    EXPECT_FALSE(list.SetPattern(".nothing", 1));
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(FolderLists, SortIgnoresCaseAndFindUsesEveryForm) {
    TempDir dir;
    for (const char* name : {"c.ext", "B.ext", "a.ext", "Alpha.ext", "Beta", "dup.ext", "DUP.ext"}) {
        Touch(dir.path() / name);
    }
    kelFolder folder(dir.path().string(), "", false);
    // The empty pattern admits Beta, which has no extension. Within one directory dup.ext and
    // DUP.ext both count, which needs a case-sensitive file system. Stopping here on a wrong count
    // protects the fixed indexes used below.
    ASSERT_EQ(folder.GetCount(), 7);

    folder.Sort(1);
    EXPECT_TRUE(folder.IsSortedAscending());
    EXPECT_FALSE(folder.IsSortedDescending());
    const V ascending = Names(*folder.List());
    // Ignoring case, a.ext precedes Alpha.ext because '.' sorts before 'l', and B.ext precedes
    // Beta because '.' sorts before 'e'. A plain byte comparison would put the capitals first.
    EXPECT_EQ(ascending[0], "a.ext");
    EXPECT_EQ(ascending[1], "Alpha.ext");
    EXPECT_EQ(ascending[2], "B.ext");
    EXPECT_EQ(ascending[3], "Beta");
    EXPECT_EQ(ascending[4], "c.ext");
    // The two names equal but for case come out in reversed listing order.
    EXPECT_EQ(FOLDER_CompareNoCase(ascending[5], "dup.ext"), 0);
    EXPECT_EQ(ascending[5], "dup.ext");
    EXPECT_EQ(ascending[6], "DUP.ext");

    folder.Sort(0);
    // The prefix is compared with case, so dup.ext must lead here too: the equal pair keeps its
    // order in both directions instead of swapping.
    EXPECT_EQ(Names(*folder.List())[0].substr(0, 3), "dup");
    EXPECT_EQ(Names(*folder.List()).back(), "a.ext");

    const std::string base = dir.path().string() + "/";
    const struct {
        const char* query;
        const char* found;  // null: not found
    } cases[] = {{"Alpha", "Alpha.ext"},  {"Alpha.ext", "Alpha.ext"}, {"ALPHA.EXT", "Alpha.ext"},
                 {"Beta.ext", "Beta"},    {"beta", "Beta"},           {"DUP.ext", "DUP.ext"},
                 {"missing.ext", nullptr}};
    // Pass 0 searches the unsorted list, 1 the ascending and 2 the descending one; the answers
    // must not depend on the order.
    for (int sorted = 0; sorted < 3; ++sorted) {
        kelFolder view(dir.path().string(), "", false);
        if (sorted) {
            view.Sort(sorted == 1 ? 1 : 0);
        }
        for (const auto& c : cases) {
            // The marker shows that a failed Find leaves its output alone, unlike GetFullPath
            // above.
            std::string path = "unchanged";
            const bool found = view.Find(c.query, path);
            EXPECT_EQ(found, c.found != nullptr) << c.query;
            EXPECT_EQ(path, c.found ? base + c.found : "unchanged") << c.query;
        }
    }
}

TEST(FolderLists, SubFoldersAreListedEvenWithoutFilesOfTheirOwn) {
    TempDir dir;
    Touch(dir.path() / "b" / "two.ext");
    Touch(dir.path() / "a" / "deep" / "one.ext");
    Touch(dir.path() / "a" / "three.ext");
    Touch(dir.path() / ".hidden" / "four.ext");
    kelFolder folder(dir.path().string(), ".ext", true);
    // Names carry their path relative to the root, and the files under a/deep come before those
    // directly in a. The .hidden folder is not entered.
    EXPECT_EQ(Names(*folder.List()), (V{"a/deep/one.ext", "a/three.ext", "b/two.ext"}));
    std::string path;
    ASSERT_TRUE(folder.Find("b/two.ext", path));
    EXPECT_EQ(path, dir.path().string() + "/b/two.ext");
    // Without sub-folders the same directory lists nothing.
    kelFolder flat(dir.path().string(), ".ext", false);
    EXPECT_EQ(flat.GetCount(), 0);
    EXPECT_FALSE(flat.Refresh(0));
}

TEST(FolderLists, LinksToFilesAreListedAndLinksToFoldersAreNotFollowed) {
    TempDir dir;
    Touch(dir.path() / "real.ext");
    Touch(dir.path() / "sub" / "inner.ext");
    namespace fs = std::filesystem;
    fs::create_symlink(dir.path() / "real.ext", dir.path() / "link.ext");
    // The target is never created, which leaves the link dangling.
    fs::create_symlink(dir.path() / "missing.ext", dir.path() / "dangling.ext");
    // If this link were followed, inner.ext would show up a second time as loop/inner.ext.
    fs::create_directory_symlink(dir.path() / "sub", dir.path() / "loop");
    fs::create_directories(dir.path() / "folder.ext");
    // A link to a file is a file; a dangling link, a folder named like a
    // file and a link to a folder are not, with or without sub-folders.
    kelFolder flat(dir.path().string(), ".ext", false);
    EXPECT_EQ(Names(*flat.List()), (V{"link.ext", "real.ext"}));
    kelFolder deep(dir.path().string(), ".ext", true);
    // Files of sub-folders precede the folder's own, so sub/inner.ext comes before link.ext
    // despite the alphabet.
    EXPECT_EQ(Names(*deep.List()), (V{"sub/inner.ext", "link.ext", "real.ext"}));
}

TEST(FolderLists, PathsAndIndexes) {
    TempDir dir;
    const auto first = dir.path() / "first";
    const auto second = dir.path() / "second";
    Touch(second / "only.ext");
    // The first directory does not exist yet, but it still determines the paths checked below.
    kelFolder folder(std::make_shared<_kelMultiFolder>(V{first.string(), second.string()}, ".ext", 0));
    std::string path;
    EXPECT_TRUE(folder.GetPath(path));
    EXPECT_EQ(path, first.string() + "/");
    // A new file goes into the first directory.
    EXPECT_TRUE(folder.GetEntryPath("new.ext", path));
    EXPECT_EQ(path, first.string() + "/new.ext");
    EXPECT_STREQ(folder.GetNameCStr(0), "only.ext");
    EXPECT_EQ(folder.GetNameCStr(1), nullptr);
    EXPECT_EQ(folder.GetNameCStr(-1), nullptr);
    EXPECT_FALSE(folder.GetFullPath(-1, path));

    // A file added later appears after a forced refresh.
    Touch(first / "later.ext");
    // The list is a snapshot: the new file stays unseen until the refresh.
    EXPECT_EQ(folder.GetCount(), 1);
    EXPECT_TRUE(folder.Refresh(1));
    EXPECT_EQ(Names(*folder.List()), (V{"later.ext", "only.ext"}));

    kelFolder empty(std::string(), ".ext", false);
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_FALSE(empty.GetPath(path));
}

}  // namespace
