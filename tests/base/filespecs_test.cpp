// FileSpec: folder and name split and joined without truncation, buffer forms,
// and the read-only state of the named file.
#include "modeling/base/filespecs.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"

namespace {

// Checks that a path taken apart into folder and name comes back as the same path. The early tests
// split and join through the string fields, including very long paths. The later ones cover the
// forms that write into a caller's buffer and the calls that look at the real file. Apart from
// that last group no file is touched.
TEST(FileSpec, SplitsAtTheLastSeparator) {
    const struct {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {{"/models/part.tx", "/models/", "part.tx"},
                 {"part.tx", "", "part.tx"},
                 {"/models/", "/models/", ""},
                 {"/a/b/c.d/e", "/a/b/c.d/", "e"},
                 {"", "", ""}};
    // The folder keeps its trailing slash, so joining is plain concatenation: /a/b/c.d/ and e give
    // /a/b/c.d/e. A dot in a folder name plays no part in the split.
    for (const auto& c : cases) {
        FileSpec spec(c.path);
        EXPECT_EQ(spec.folder, c.folder) << c.path;
        EXPECT_EQ(spec.name, c.name) << c.path;
        EXPECT_EQ(spec.FullPath(), c.path);
        EXPECT_EQ(spec.volume, 0);
        EXPECT_EQ(spec.directory, 0);
    }
    FileSpec none(nullptr);
    // A null path is told apart from an empty one by the volume: -255 against 0.
    EXPECT_EQ(none.volume, -255);
    EXPECT_EQ(none.untitled, 1);
}

TEST(FileSpec, SetFromPathResetsEveryField) {
    FileSpec spec("/x/y.tx");
    // The fields get values other than their defaults, so that a field left out of the reset shows
    // up.
    spec.untitled = 0;
    spec.openedReadOnly = 1;
    spec.extra = "kept?";
    spec.SetFromPath("/z/w.tx");
    EXPECT_EQ(spec.untitled, 1);
    EXPECT_EQ(spec.openedReadOnly, 0);
    EXPECT_EQ(spec.extra, "");
    EXPECT_EQ(spec.FullPath(), "/z/w.tx");
}

// A long path must name the same file after the round trip: cutting it would
// open or overwrite a different file.
TEST(FileSpec, LongPathsAreKeptWhole) {
    std::string folder = "/";
    // Each piece adds 26 characters, so the loop ends at 625 and the full path has 928.
    while (folder.size() < 600) {
        folder += "a-rather-long-folder-name/";
    }
    const std::string full = folder + std::string(300, 'n') + ".tx";
    FileSpec spec(full.c_str());
    EXPECT_EQ(spec.FullPath(), full);
    EXPECT_EQ(FileSpec_ToFullPath(spec), full);
    EXPECT_STREQ(spec.GetFullPath(), full.c_str());
    FileSpec copy;
    copy.CopyFrom(spec);
    EXPECT_EQ(copy.FullPath(), full);
    FileSpec joined;
    // The folder is passed without its trailing slash, which has to be put back.
    joined.SetFolderAndName(folder.substr(0, folder.size() - 1), std::string(300, 'n') + ".tx");
    EXPECT_EQ(joined.FullPath(), full);
}

TEST(FileSpec, FolderAndName) {
    FileSpec spec;
    spec.SetFolderAndName("/models", "part.tx");
    EXPECT_EQ(spec.folder, "/models/");
    EXPECT_EQ(spec.name, "part.tx");
    // A name holding a separator is refused, and both fields are cleared so that no half-set path
    // remains.
    spec.SetFolderAndName("/models/", "sub/part.tx");
    EXPECT_EQ(spec.folder, "");
    EXPECT_EQ(spec.name, "");
    spec.SetFolderAndName("", "part.tx");
    // An empty folder gets no slash; adding one would turn a relative name into a file at the
    // root.
    EXPECT_EQ(spec.FullPath(), "part.tx");
}

TEST(FileSpec, BufferFormsWriteOnlyWhatFits) {
    FileSpec spec("/ab/cdefgh.tx");  // 13 characters
    char small[10] = "untouched";
    EXPECT_EQ(spec.GetFullPath(small, sizeof small), nullptr);
    EXPECT_STREQ(small, "untouched");
    char exact[13];
    // 13 bytes hold the characters but not the ending zero, so the call gives null; 14 is the
    // least that works.
    EXPECT_EQ(spec.GetFullPath(exact, sizeof exact), nullptr);
    char fits[14];
    EXPECT_STREQ(spec.GetFullPath(fits, sizeof fits), "/ab/cdefgh.tx");
    char cut[4];
    // Unlike the full path, folder and name are cut to fit: 4 bytes leave 3 characters and the
    // zero.
    EXPECT_STREQ(spec.GetFolder(cut, sizeof cut), "/ab");
    EXPECT_STREQ(spec.GetName(cut, sizeof cut), "cde");
    FileSpec unnamed;
    // A spec without a name still offers one to show, ending in .tx.
    EXPECT_NE(std::string(unnamed.GetName()), "");
    EXPECT_EQ(std::string(unnamed.GetName()).substr(std::string(unnamed.GetName()).size() - 3), ".tx");
}

TEST(FileSpec, ExistsAndReadOnly) {
    torvex::test::TempDir dir;
    const std::string path = dir.file("part.tx");
    FileSpec spec(path.c_str());
    EXPECT_FALSE(FileSpec_Exists(spec));
    EXPECT_FALSE(FileSpec_SetReadOnly(spec, true));
    torvex::test::WriteFileBytes(path, "x");
    // Starts as true, so the check below passes only if the call really writes the state.
    bool readOnly = true;
    ASSERT_TRUE(FileSpec_Exists(spec, &readOnly));
    EXPECT_FALSE(readOnly);
    EXPECT_FALSE(FileSpec_SetReadOnly(spec, false));  // already in that state
    // The result says whether the state changed, so setting the state already present gives false.
    EXPECT_TRUE(FileSpec_SetReadOnly(spec, true));
    ASSERT_TRUE(FileSpec_Exists(spec, &readOnly));
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(FileSpec_SetReadOnly(spec, false));
    FileSpec folder(dir.path().c_str());
    // A folder does not count as an existing file.
    EXPECT_FALSE(FileSpec_Exists(folder));
}

}  // namespace
