// Path texts: last component and same-file comparison, with either separator.
#include "modeling/base/path.h"

#include <gtest/gtest.h>

namespace {

TEST(PathFileName, LastComponentWithEitherSeparator) {
    EXPECT_EQ(Path::FileName("C:\\Data\\Prefs.ini"), "Prefs.ini");
    EXPECT_EQ(Path::FileName("C:/Data/Prefs.ini"), "Prefs.ini");
    EXPECT_EQ(Path::FileName("Prefs.ini"), "Prefs.ini");
    EXPECT_EQ(Path::FileName("C:\\Data\\"), "");
    EXPECT_EQ(Path::FileName("C:"), "C:");
    EXPECT_EQ(Path::FileName(""), "");
}

struct EqualCase {
    const char* a;
    const char* b;
    bool equal;
};

TEST(PathEqual, Table) {
    const EqualCase cases[] = {
        {"C:\\Data\\Prefs.ini", "c:/data/PREFS.INI", true},
        {"C:\\Data\\Sub\\..\\Prefs.ini", "C:\\Data\\Prefs.ini", true},
        {"/home/u/a/../x.ini", "/home/U/X.INI", true},
        // One side without a separator is compared whole.
        {"Prefs.ini", "C:\\Data\\Prefs.ini", false},
        // A single point is not folded.
        {"C:\\Data\\.\\Prefs.ini", "C:\\Data\\Prefs.ini", false},
        // An empty last component differs from a name.
        {"C:\\Data\\Prefs.ini", "C:\\Data\\Prefs.ini\\", false},
        // Only one ".." is folded per step.
        {"C:\\X\\A\\B\\..\\..\\Prefs.ini", "C:\\X\\Prefs.ini", false},
        {"", "", true},
        {"", "a", false},
        {"a\\b", "a/c", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Path::Equal(c.a, c.b), c.equal) << c.a << " vs " << c.b;
        EXPECT_EQ(Path::Equal(c.b, c.a), c.equal) << c.b << " vs " << c.a;
    }
}

}  // namespace
