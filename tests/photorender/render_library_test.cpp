// Render library items and libraries: reading and writing item files, labels
// and picture names, names that would leave the library folder, and the
// library scan with its sorting, duplicates, categories and kinds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/base/iniutils.h"
#include "modeling/photorender/render_item.h"
#include "modeling/photorender/render_library.h"
#include "platform/render/image_files.h"
#include "tests/support/folder_roots.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// The same folder number goes to the path lookup, the items and the library, so the files put down
// here are the ones the library scans.
constexpr short kMaterials = 11;

class RenderSpecs : public ::testing::Test {
  protected:
    void SetUp() override {
        // Cleared before the path is asked for, so that no list held from an earlier test answers
        // for this test's roots.
        FILE_ClearFolderListCache();
        folder = FILE_GetFolderPathEx(kMaterials, "");
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { FILE_ClearFolderListCache(); }

    // Joins without a separator, so the folder path must already end in one. The cache is cleared
    // after the write because a folder list taken earlier would not hold the new file.
    std::string Put(const std::string& name, const std::string& text) {
        const std::string path = folder + name;
        WriteFileBytes(path, text);
        FILE_ClearFolderListCache();
        return path;
    }
    static std::string Material(const std::string& category, const std::string& name) {
        return "[Material]\nCategory=" + category + "\nName=" + name + "\n";
    }

    // Must stay declared before the roots, which are built from a path inside it; members are
    // destroyed in reverse, so the directory also outlives them.
    TempDir dir;
    FolderRoots roots{dir.file("roots")};
    std::string folder;
};

TEST_F(RenderSpecs, ReadingItemFiles) {
    struct Case {
        const char* text;
        int read;
        const char* category;  // what the item holds after reading
    };
    const std::string longName(300, 'n');
    // Both names are needed for a result of 1. A missing Name still leaves the category in the
    // item, while a wrong section or an unclosed header leaves it empty.
    const std::vector<Case> cases = {
        {"[Material]\nCategory=Metal\nName=Chrome\nSysDefined=yes\n", 1, "Metal"},
        {"[Material]\nCategory=Metal\n", 0, "Metal"},
        {"[Info]\nCategory=Metal\nName=Chrome\n", 0, ""},
        {"[Material\nCategory=Metal\nName=Chrome\n", 0, ""},
    };
    for (const Case& c : cases) {
        // A null path makes an item with nothing read yet, so ReadSpecFile below is its first
        // read.
        kelRenderSpec item(kMaterials, nullptr, "Material");
        const std::string path = Put("a.tsm", c.text);
        EXPECT_EQ(item.ReadSpecFile(path.c_str()), c.read) << c.text;
        EXPECT_STREQ(item.GetCategory(), c.category) << c.text;
        EXPECT_EQ(item.IsValid(), c.read == 1) << c.text;
        // Holds for the first row too: SysDefined=yes does not count as set.
        EXPECT_EQ(item.IsSysDefined(), 0);
    }
    // Capturing starts before the item is made, because the constructor itself reads the file and
    // logs the refused 300-character name.
    LogCapture log;
    kelRenderSpec item(kMaterials, Put("b.tsm", Material("Metal", longName)).c_str(), "Material");
    EXPECT_FALSE(item.IsValid());
    EXPECT_TRUE(log.Contains("longer than 63"));
}

TEST_F(RenderSpecs, LabelsAndPictureNames) {
    kelRenderSpec chrome(kMaterials, Put("c.tsm", Material("Metal", "Chrome")).c_str(), "Material");
    EXPECT_STREQ(chrome.GetDisplayName(), "Metal.Chrome");
    // The picture name joins category and name without the dot of the label: Metal.Chrome becomes
    // MetalChrome.bmp, in the tsi folder.
    const std::string picture = chrome._MakeImageFileName("bmp", "tsi", nullptr, nullptr, 0);
    EXPECT_EQ(std::filesystem::path(picture).filename(), "MetalChrome.bmp");
    EXPECT_EQ(std::filesystem::path(picture).parent_path().filename(), "tsi");

    // A category of <NONE>, in whatever letter case, counts as no category, so both the label and
    // the picture name consist of the name alone.
    kelRenderSpec none(kMaterials, Put("d.tsm", Material("<NONE>", "Chrome")).c_str(), "Material");
    EXPECT_STREQ(none.GetDisplayName(), "Chrome");
    EXPECT_EQ(std::filesystem::path(none._MakeImageFileName("bmp", "tsi", nullptr, nullptr, 0)).filename(),
              "Chrome.bmp");
    // An item with no file behind it still gives a picture name, and it comes without a folder:
    // the whole returned string is compared.
    kelRenderSpec placeholder(kMaterials, nullptr, "Material");
    EXPECT_STREQ(placeholder._MakeImageFileName("bmp", "tsi", nullptr, nullptr, 0), "<None>.bmp");

    // An existing picture is found whatever its letter case.
    std::filesystem::create_directories(folder + "tsi");
    // Written directly and not through Put, so the folder cache has to be cleared by hand before
    // the lookup.
    WriteFileBytes(folder + "tsi/METALCHROME.BMP", "x");
    FILE_ClearFolderListCache();
    EXPECT_EQ(std::filesystem::path(chrome._MakeImageFileName("bmp", "tsi", nullptr, nullptr, 0)).filename(),
              "METALCHROME.BMP");
    // The deletion goes by the name as it stands on disk, so the upper-case file is removed even
    // where file names are case-sensitive. Here 0 means success, whereas WriteSpecFile returns 1
    // for it.
    EXPECT_EQ(chrome.DeletePreviewImage(), 0);
    EXPECT_FALSE(std::filesystem::exists(folder + "tsi/METALCHROME.BMP"));

    EXPECT_FALSE(chrome.AcceptsEntityType(9, 0));
    EXPECT_TRUE(chrome.AcceptsEntityType(36, 0));
}

TEST_F(RenderSpecs, NamesThatWouldLeaveTheFolderAreRefused) {
    const std::string outside = dir.file("outside.bmp");
    WriteFileBytes(outside, "keep");
    // The names cover a backslash, steps to a parent folder and a plain slash; each could turn a
    // file name into a path.
    for (const char* name : {"Sub\\Chrome", "../../outside", "a/b"}) {
        LogCapture log;
        kelRenderSpec named(kMaterials, nullptr, "Material");
        // This call gives the item its name; without it the item would still be the <None>
        // placeholder and the checks below would test nothing.
        named.WriteSpecFile(dir.file("e.tsm").c_str(), "X", name);
        EXPECT_EQ(named._MakeFileName("bmp", "tsi", nullptr, nullptr, 0), nullptr) << name;
        EXPECT_NE(named.DeletePreviewImage(), 0) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(outside));
}

TEST_F(RenderSpecs, WritingKeepsTheSectionsOfTheKinds) {
    const std::string path = Put("f.tsm",
                                 "[Material]\nCategory=Old\nName=Old\nSysDefined=TRUE\n"
                                 "[Color]\nClass=Color\nType=plain\n[Decal]\nMode=wrap\n"
                                 "[Preview]\nImgFile=x.bmp\nImgAllowed=FALSE\n");
    kelRenderSpec item(kMaterials, path.c_str(), "Material");
    // The file says SysDefined=TRUE and ImgAllowed=FALSE. Set to 0 and 1 here, both keys are
    // expected to vanish from the file instead of being written with the opposite value.
    item.SetSysDefined(0);
    item.SetImgAllowed(1);
    // With a null path the item is written back to the file it was read from.
    EXPECT_EQ(item.WriteSpecFile(nullptr, "Metal", "Chrome"), 1);
    // Written values may still be held in memory; flushing puts them on disk before the raw bytes
    // are read.
    IniFile_FlushAll();
    const std::string text = ReadFileBytes(path);
    for (const char* kept : {"[Color]", "Type=plain", "[Decal]", "ImgFile=x.bmp", "Name=Chrome"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << "\n" << text;
    // Old was both the category and the name, so one search shows that both were replaced.
    for (const char* gone : {"SysDefined", "ImgAllowed", "Old"})
        EXPECT_EQ(text.find(gone), std::string::npos) << gone << "\n" << text;
    kelRenderSpec empty(kMaterials, nullptr, "Material");
    // An empty category is refused with 0, even though the name is given.
    EXPECT_EQ(empty.WriteSpecFile(path.c_str(), "", "Name"), 0);
}

class MaterialLibrary : public kelRenderSpecDB {
  public:
    MaterialLibrary() : kelRenderSpecDB(kMaterials, "Materials", 3, 0) {}
    // The library makes its items through this override, each from one file path.
    kelRenderSpec* NewSpec(const char* path) override {
        return new kelRenderSpec(kMaterials, path, "Material");
    }
};

TEST_F(RenderSpecs, LibraryScan) {
    // Files 1 and 2 differ in letter case alone, so the second is a duplicate. File 5 is the
    // placeholder, file 6 has a name but no category, and file 7 lacks the Material section.
    Put("1.tsm", Material("Metal", "Chrome"));
    Put("2.tsm", Material("metal", "CHROME"));
    Put("3.tsm", Material("metal", "Brass"));
    Put("4.tsm", Material("Wood", "Oak"));
    Put("5.tsm", Material("<None>", "<None>"));
    Put("6.tsm", Material("<None>", "Stray"));
    Put("7.tsm", "[Info]\nCategory=Sky\nName=Evening\n");
    MaterialLibrary library;
    LogCapture log;
    // The load still returns 1: duplicates and unreadable files are logged and do not make it
    // fail.
    EXPECT_EQ(library.Load(0, 0), 1);
    EXPECT_TRUE(log.Contains("Skipped Duplicate Material (metal.CHROME)"));
    EXPECT_TRUE(log.Contains("Invalid TSM file"));

    // Seven files give five labels, since the duplicate and Stray are left out. They sort by
    // character code, digits and < before capitals and capitals before small letters, which puts
    // metal.Brass after Wood.Oak.
    std::vector<std::string> labels;
    for (int i = 0; i < library.GetCount(); ++i)
        labels.push_back(library.GetAt(i)->GetDisplayName());
    // The file that is no item is listed under its name, marked damaged.
    EXPECT_EQ(labels, (std::vector<std::string>{"7", "<None>", "Metal.Chrome", "Wood.Oak", "metal.Brass"}));
    for (int i = 0; i < library.GetCount(); ++i)
        EXPECT_EQ(library.GetAt(i)->IsDamaged(), labels[static_cast<std::size_t>(i)] == "7") << labels[i];

    // The library keeps the position of this walk between calls. Metal and metal count as one
    // category, <None> is not among them, and asking again past the end still gives null until
    // GetFirstCategory restarts the walk.
    std::vector<std::string> categories;
    for (const char* c = library.GetFirstCategory(nullptr, 0); c; c = library.GetNextCategory(nullptr, 0))
        categories.push_back(c);
    EXPECT_EQ(categories, (std::vector<std::string>{"Metal", "Wood"}));
    EXPECT_EQ(library.GetNextCategory(nullptr, 0), nullptr);
    EXPECT_STREQ(library.GetFirstCategory(nullptr, 0), "Metal");

    // Removing the last item of a category removes the category; one of two keeps it.
    kelRenderSpec* oak = library.FindSpec("WOOD", "oak");
    ASSERT_NE(oak, nullptr);
    // RemoveSpec takes the item out of the library without deleting it, so the caller must delete
    // it afterwards.
    EXPECT_EQ(library.RemoveSpec(oak), 1);
    delete oak;
    EXPECT_EQ(library.HasCategory("Wood"), 0);
    kelRenderSpec* brass = library.FindSpec("metal", "brass");
    ASSERT_NE(brass, nullptr);
    EXPECT_EQ(library.RemoveSpec(brass), 1);
    delete brass;
    // Chrome is still there under Metal, and the category is matched without regard to letter
    // case.
    EXPECT_EQ(library.HasCategory("metal"), 1);
    EXPECT_EQ(library.RemoveSpec(nullptr), 0);

    EXPECT_EQ(library.HasKinds(2, 0), 1);
    EXPECT_EQ(library.HasKinds(6, 1), 0);
    library.RemoveAll();
    EXPECT_EQ(library.GetCount(), 0);
    EXPECT_EQ(library.GetFirstCategory(nullptr, 0), nullptr);
}

// A library item's preview is judged by the picture file's contents, not by
// its name; a file that holds no picture leaves the item listed without one.
TEST_F(RenderSpecs, PreviewPicturesAreReadByTheirContents) {
    // Each pixel's red is its index modulo 256, the other bytes staying 255. Pixel 1 has red 1 and
    // pixel 256 is back at 0, so a shifted or flipped picture would not compare equal.
    ImgPixels picture;
    picture.width = picture.height = 64;
    picture.rgba.assign(64 * 64 * 4, 255);
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
        picture.rgba[i] = static_cast<uint8_t>(i / 4);
    struct Case {
        const char* name;
        int format;         // the picture written, -1 for the bytes below
        const char* bytes;  // what the file holds otherwise
        int width;          // the preview read
    };
    // Bitmap and PNG lose nothing at this depth, which allows the exact comparison of bytes below.
    const std::vector<Case> cases = {
        {"Bitmap", IMG_BMP, nullptr, 64},
        {"Png", IMG_PNG, nullptr, 64},
        {"Junk", -1, "not a picture at all", 0},
        {"Empty", -1, "", 0},
    };
    std::filesystem::create_directories(folder + "tsi");
    for (const Case& c : cases) {
        Put(std::string(c.name) + ".tsm", Material("Set", c.name));
        // The name the item will look for: category Set and name Png give SetPng.bmp, with the bmp
        // ending whatever the contents are.
        const std::string target = folder + "tsi/Set" + c.name + ".bmp";
        if (c.format < 0) {
            WriteFileBytes(target, c.bytes);
            continue;
        }
        // Written under a neutral ending and then renamed, so that a PNG ends up in a file called
        // .bmp.
        const std::string written = dir.file(std::string(c.name) + ".pic");
        std::string message;
        ASSERT_TRUE(img_Write(written, c.format, picture, &message)) << message;
        std::filesystem::rename(written, target);
    }
    // The pictures were put down after the last clearing in Put, so the cache is cleared once more
    // before the library scans.
    FILE_ClearFolderListCache();
    MaterialLibrary library;
    EXPECT_EQ(library.Load(0, 0), 1);
    for (const Case& c : cases) {
        const kelRenderSpec* item = library.FindSpec("Set", c.name);
        ASSERT_NE(item, nullptr) << c.name;
        // A picture that cannot be read does not spoil its item; the width of 0 below is the sign
        // that there is no preview.
        EXPECT_TRUE(item->IsValid()) << c.name;
        EXPECT_EQ(item->PreviewImage().width, c.width) << c.name;
        if (c.width > 0)
            EXPECT_EQ(item->PreviewImage().rgba, picture.rgba) << c.name;
    }
}

}  // namespace
}  // namespace torvex::test
