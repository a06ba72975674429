// The file-type table: first-match lookups by code and by extension, and the
// copies into caller buffers.
#include "modeling/base/filetypes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the lookups between file-type codes, extensions and names in both directions. Unknown
// input gives -1 or null, and the buffer forms cut the text to fit.
TEST(FileTypeTable, CodeByExtensionTakesTheFirstRowAndIgnoresCase) {
    const struct {
        const char* ext;
        short code;
    } cases[] = {{"TX", 1},   {"tx", 1},  {"mov", 10},  {"bmp", 19}, {"jpeg", 22}, {"lwi", 23},
                 {"x_t", 42}, {"ts", 59}, {"prt*", 37}, {"*", 0},    {"xyz", -1},  {"", -1}};
    // Stars are ordinary text here: "*" finds its own row, while xyz does not fall through to it
    // and gives -1.
    for (const auto& c : cases) {
        EXPECT_EQ(FILETYPE_IdByExt(c.ext), c.code) << c.ext;
    }
    EXPECT_EQ(FILETYPE_IdByExt(nullptr), -1);
}

TEST(FileTypeTable, EveryCodeInUseHasExtensionAndName) {
    int inUse = 0;
    // Runs past the codes in use at both ends. Of the 102 codes tried, 97 must have an entry, and
    // extension and name must be present or absent together.
    for (short code = -1; code <= 100; ++code) {
        const char* ext = FILETYPE_ExtById(code);
        const char* name = FILETYPE_NameById(code);
        EXPECT_EQ(ext == nullptr, name == nullptr) << code;
        if (ext != nullptr) {
            ++inUse;
            EXPECT_NE(std::string(ext), "") << code;
            EXPECT_NE(std::string(name), "") << code;
        }
    }
    EXPECT_EQ(inUse, 97);
    EXPECT_EQ(FILETYPE_ExtById(55), nullptr);
    EXPECT_EQ(FILETYPE_ExtById(73), nullptr);
    EXPECT_STREQ(FILETYPE_ExtById(37), "prt*");
    EXPECT_STREQ(FILETYPE_NameById(60), "Mechsoft Part");
    EXPECT_STREQ(FILETYPE_NameById(98), "Claris CAD");
}

TEST(FileTypeTable, BufferCopiesAreCutAndTerminated) {
    // Filled without a zero, so a missing terminator would show.
    char buffer[3] = {'x', 'x', 'x'};
    EXPECT_EQ(FILETYPE_ExtById(1, buffer, sizeof buffer), buffer);
    EXPECT_STREQ(buffer, "tx");
    EXPECT_STREQ(FILETYPE_ExtById(2, buffer, sizeof buffer), "as");
    char one[1] = {'x'};
    // One byte has room for the terminator alone.
    EXPECT_STREQ(FILETYPE_NameById(1, one, sizeof one), "");
    // An unknown code gives null even when a buffer is supplied.
    EXPECT_EQ(FILETYPE_NameById(55, buffer, sizeof buffer), nullptr);
}

}  // namespace
