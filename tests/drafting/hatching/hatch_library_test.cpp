// The pattern library read from "XHatch.ini": the listing forms and their
// precedence, which entries and families are kept, and a damaged file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/drafting/hatching/hatch_library.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// The names of a level and, for levels with children, of the level below
// the first item, joined as "a,b/c,d" down to the patterns.
std::string Shape(const ItemList& level) {
    // Only the first item of a level is followed downwards, so the children of later items do not
    // show in the result. The recursion ends at an empty level or at a first item without
    // children, and an empty root gives an empty string.
    std::string out;
    for (int32_t i = 0; i < level.Count(); ++i)
        out += (i ? "," : "") + level.Item(i).name + "=" + level.Item(i).displayName;
    if (level.Count() > 0 && level.Item(0).children != nullptr)
        out += "/" + Shape(*level.Item(0).children);
    return out;
}

// The smallest section that yields a family, as LayerHeight alone is enough. It brings its own
// header, so it can be appended to any of the texts below.
constexpr const char* kFamily = "[F]\nLayerHeight=0.25\n";

struct LoadCase {
    const char* what;
    std::string file;
    std::string shape;  // empty: nothing read
};

// An entry's key names the section that holds the next level. In the first case S=Std leads to
// [S], its G=Grp to [G], and P=Pat to the pattern section [P], so Standards has three levels,
// UserStandard two and UserHatch one. A listing yields nothing when its keys lead nowhere: in the
// second case there is no [S], so UserStandard is taken, and in the third there is no [G], so
// UserHatch is.
TEST(HatchLibrary, ListingFormsPrecedenceDuplicatesAndNames) {
    const LoadCase cases[] = {
        {"Standards wins over UserStandard",
         "[Standards]\nS=Std\n[S]\nG=Grp\n[G]\nP=Pat\n[P]\nHatchLayers=F\n"
         "[UserStandard]\nG=Other\n" +
             std::string(kFamily),
         "S=Std/G=Grp/P=Pat"},
        {"UserStandard when Standards yields nothing",
         "[Standards]\nS=Std\n[UserStandard]\nG=Grp\n[G]\nP=Pat\n[P]\nHatchLayers=F\n" + std::string(kFamily),
         "G=Grp/P=Pat"},
        {"UserHatch only when the others yield nothing",
         "[UserStandard]\nG=Grp\n[UserHatch]\nP=Pat\n[P]\nHatchLayers=F\n" + std::string(kFamily), "P=Pat"},
        {"an entry differing only in case is dropped",
         "[UserHatch]\nP=Pat\np=Pat\nQ=Q\n[P]\nHatchLayers=F\n[Q]\nHatchLayers=F\n" + std::string(kFamily),
         "P=Pat,Q=Q"},
        {"Name comes before the listing's value",
         "[UserHatch]\nP=Listed\n[P]\nName=Named\nHatchLayers=F\n" + std::string(kFamily), "P=Named"},
        {"a pattern without a usable family is not listed",
         "[UserHatch]\nP=P\nQ=Q\n[P]\nHatchLayers=Missing\n[Q]\nHatchLayers=F\n" + std::string(kFamily),
         "Q=Q"},
        {"no top listing", "[P]\nHatchLayers=F\n" + std::string(kFamily), ""},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so no case can read the file of the one before.
        TempDir dir;
        WriteFileBytes(dir.file("XHatch.ini"), c.file);
        ItemList root;
        // The expected shape also decides the expected result: loading returns false exactly when
        // nothing was listed.
        EXPECT_EQ(HatchLib_Load(&root, dir.file("XHatch.ini").c_str(), false), !c.shape.empty());
        EXPECT_EQ(Shape(root), c.shape);
    }
}

struct FamilyCase {
    const char* what;
    const char* section;  // body of section [F]
    int families;         // families the pattern gets
};

// A family needs a height, and a spacing other than 0 once LineCnt is above 1. The order inside
// PatternSpec matters too: "0,SOLID" is accepted and "SOLID,0" is not. A refused value drops the
// whole family and is not replaced by a default.
TEST(HatchLibrary, WhichFamiliesAreKept) {
    const FamilyCase cases[] = {
        {"height alone", "LayerHeight=0.25", 1},
        {"no height", "LineCnt=1", 0},
        {"LineCnt 1 needs no spacing", "LayerHeight=0.25\nLineCnt=1", 1},
        {"LineCnt 3 without spacing", "LayerHeight=0.25\nLineCnt=3", 0},
        {"LineCnt 3 with spacing 0", "LayerHeight=0.25\nLineCnt=3\nLineSpacing=0", 0},
        {"LineCnt 3 with spacing", "LayerHeight=0.25\nLineCnt=3\nLineSpacing=0.05", 1},
        {"dash spec refused", "LayerHeight=0.25\nPatternSpec=SOLID,0", 0},
        {"dash spec accepted", "LayerHeight=0.25\nPatternSpec=0,SOLID", 1},
        {"unknown word", "LayerHeight=0.25\nPatternSpec=wavy", 0},
    };
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // F is the pattern's only family, so refusing it leaves the pattern with none and the
        // reading returns false. The case's body goes last, because it fills the section that is
        // open at the end.
        WriteFileBytes(dir.file("x.ini"),
                       std::string("[P]\nHatchLayers=F\nDefHatchScale=2\n[F]\n") + c.section);
        HatchDef pattern;
        EXPECT_EQ(HatchLib_ReadPattern(&pattern, "P", dir.file("x.ini").c_str()), c.families > 0);
        EXPECT_EQ(static_cast<int>(pattern.layers.size()), c.families);
        // The name and scale follow only an accepted family.
        EXPECT_EQ(pattern.name, c.families > 0 ? "P" : "");
        // DefHatchScale=2 stands in the file in each case; a refused family still leaves the scale
        // at the 1.0 of a new HatchDef.
        EXPECT_DOUBLE_EQ(pattern.scale, c.families > 0 ? 2.0 : 1.0);
    }
}

// The list splits into A, a blank name and B. The blank one adds no layer, so B is at index 1, and
// the order of the list is kept.
TEST(HatchLibrary, LayerNamesLoseTheirBlanksAndEmptyNamesAreSkipped) {
    TempDir dir;
    WriteFileBytes(
        dir.file("x.ini"),
        "[P]\nHatchLayers=  A , ,B  \n[A]\nLayerHeight=0.5\n[B]\nLayerHeight=0.25\nLayerRotation=90\n");
    HatchDef pattern;
    ASSERT_TRUE(HatchLib_ReadPattern(&pattern, "P", dir.file("x.ini").c_str()));
    ASSERT_EQ(pattern.layers.size(), 2u);
    EXPECT_DOUBLE_EQ(pattern.layers[0].LayerHeight, 0.5);
    EXPECT_DOUBLE_EQ(pattern.layers[1].LayerRotation, 90);
}

// Bad1 fails on its dash spec and Bad2 on its negative height. P keeps Good and stays listed,
// while Q has no family left and disappears. The one message names the first failure, Bad1, and
// gives the total of 2.
TEST(HatchLibrary, DroppedFamiliesAreLoggedOncePerReading) {
    TempDir dir;
    WriteFileBytes(dir.file("x.ini"),
                   "[UserHatch]\nP=P\nQ=Q\n[P]\nHatchLayers=Bad1, Good\n[Q]\nHatchLayers=Bad2\n"
                   "[Bad1]\nLayerHeight=1\nPatternSpec=wavy\n[Bad2]\nLayerHeight=-1\n"
                   "[Good]\nLayerHeight=1\n");
    // Has to exist before the load, or the message would be missed.
    LogCapture capture;
    ItemList root;
    EXPECT_TRUE(HatchLib_Load(&root, dir.file("x.ini").c_str(), false));
    EXPECT_EQ(Shape(root), "P=P");
    const std::string log = capture.Text();
    std::size_t lines = 0;
    // Counts occurrences of the phrase, each search starting one character past the last hit.
    for (std::size_t at = log.find("cannot be drawn"); at != std::string::npos;
         at = log.find("cannot be drawn", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << log;
    EXPECT_NE(log.find("Bad1"), std::string::npos) << log;
    EXPECT_NE(log.find("2 family"), std::string::npos) << log;
}

TEST(HatchLibrary, TheShippedLibraryHoldsTheCurrentPatternAndFindsPatternsByName) {
    ItemList root;
    ASSERT_TRUE(HatchLib_Load(&root, TORVEX_SOURCE_DATA_DIR "/Environ/XHatch.ini", false));
    ASSERT_GE(root.Count(), 1);
    const HatchLibItem* found = nullptr;
    // The item found belongs to the tree under root, so it must not be used after root is gone.
    ASSERT_TRUE(HatchLib_FindPattern(&root, "isoiron", &found));
    ASSERT_NE(found->pattern, nullptr);
    EXPECT_EQ(found->pattern->name, HATCH_CURRENT_PATTERN);
    // A level's own name is not a pattern's.
    EXPECT_FALSE(HatchLib_FindPattern(&root, "ISO", nullptr));
    // The tree links back: the pattern's level, its group and the standard.
    const ItemList* patterns = found->owner;
    ASSERT_NE(patterns->parent, nullptr);
    // The way up and the way down must agree: the parent's item at indexInParent has to own this
    // very list. Code that moves or removes items has to keep both in step.
    EXPECT_EQ(patterns->parent->Item(patterns->indexInParent).children.get(), patterns);

    HatchDef current;
    // Reads the pattern straight from its own section, without the tree of listings.
    ASSERT_TRUE(
        HatchLib_ReadPattern(&current, HATCH_CURRENT_PATTERN, TORVEX_SOURCE_DATA_DIR "/Environ/XHatch.ini"));
    EXPECT_FALSE(current.layers.empty());
}

// A damaged file: every prefix and a byte-flipped copy of the shipped one
// load what they can without crashing.
TEST(HatchLibrary, ADamagedFileLoadsWhatItCan) {
    const std::string shipped = ReadFileBytes(TORVEX_SOURCE_DATA_DIR "/Environ/XHatch.ini");
    ASSERT_FALSE(shipped.empty());
    TempDir dir;
    const std::string path = dir.file("XHatch.ini");
    // The prefix lengths are 0, 97, 194 and so on, which begins with an empty file and cuts lines
    // at arbitrary places while keeping the number of loads small.
    for (std::size_t cut = 0; cut < shipped.size(); cut += 97) {
        std::string damaged = shipped.substr(0, cut);
        // Changes the bytes at 7, 60, 113 and so on; XOR with a value other than zero always
        // alters the byte. Only the copy is damaged, so each round starts from the shipped text.
        for (std::size_t i = 7; i < damaged.size(); i += 53)
            damaged[i] = static_cast<char>(damaged[i] ^ 0x5a);
        WriteFileBytes(path, damaged);
        ItemList root;
        (void)HatchLib_Load(&root, path.c_str(), false);
        // Whether the load succeeds is left open, as either result is possible. What must hold is
        // that each top item leads somewhere, to a lower level or to a pattern.
        for (int32_t i = 0; i < root.Count(); ++i)
            EXPECT_TRUE(root.Item(i).children != nullptr || root.Item(i).pattern != nullptr);
    }
}

}  // namespace
}  // namespace torvex::test
