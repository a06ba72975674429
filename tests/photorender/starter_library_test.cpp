// The starter render library the program ships in data/PhotoRender: its
// materials and backgrounds listed by category from the installation, each
// with a 64 x 64 preview that shows its object, and its files exactly what
// the library's own writers write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/base/iniutils.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/photorender/render_item.h"
#include "modeling/photorender/utils/scene_specs.h"
#include "modeling/photorender/utils/starter_library.h"
#include "platform/render/image_files.h"
#include "tests/support/folder_roots.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

namespace fs = std::filesystem;

const fs::path kShipped = fs::path(TORVEX_SOURCE_DIR) / "data" / "PhotoRender";

std::string Text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class StarterLibrary : public ::testing::Test {
  protected:
    void SetUp() override {
        // The installation holds the shipped library folders, as an
        // installed program's share folder does.
        for (const char* folder : {"Materials", "Backgrounds"}) {
            const fs::path to = fs::path(dir.file("roots")) / "share" / "PhotoRender" / folder;
            fs::create_directories(to);
            fs::copy(kShipped / folder, to, fs::copy_options::recursive);
        }
        FILE_ClearFolderListCache();
    }
    void TearDown() override { FILE_ClearFolderListCache(); }

    // How many distinct colours the picture holds.
    static std::size_t Colours(const ImgPixels& p) {
        std::set<uint32_t> seen;
        for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4)
            seen.insert(uint32_t(p.rgba[i]) << 16 | uint32_t(p.rgba[i + 1]) << 8 | p.rgba[i + 2]);
        return seen.size();
    }

    TempDir dir;
    FolderRoots roots{dir.file("roots")};
};

// The libraries list every starter item under its category, none dropped,
// each with its preview: a shaded object over its backdrop, not a flat
// square.
TEST_F(StarterLibrary, TheShippedItemsAreListedByCategoryEachWithItsPreview) {
    kelRenderMaterialDB materials(1);
    std::map<std::string, int> byCategory;
    for (int i = 0; i < materials.GetCount(); ++i) {
        kelRenderSpec* item = materials.GetAt(i);
        ++byCategory[item->GetCategory()];
        const ImgPixels& preview = item->PreviewImage();
        EXPECT_EQ(preview.width, 64) << item->GetDisplayName();
        EXPECT_EQ(preview.height, 64) << item->GetDisplayName();
        EXPECT_GT(Colours(preview), 40u) << item->GetDisplayName() << ": its preview shows no shaded object";
        EXPECT_TRUE(item->IsSysDefined()) << item->GetDisplayName() << " is not the program's own";
    }
    EXPECT_GE(materials.GetCount(), 12);
    EXPECT_EQ(materials.GetCount(), static_cast<int>(renlib_StarterMaterials().size()))
        << "a starter material is missing from the library";
    for (const char* category : {"Metal", "Plastic", "Rubber", "Glass", "Wood", "Stone"})
        EXPECT_GT(byCategory[category], 0) << "no " << category << " material";
    for (const StarterItem& m : renlib_StarterMaterials())
        EXPECT_NE(materials.FindSpec(m.category, m.name), nullptr) << m.category << "." << m.name;

    kelBackgroundSpecDB backgrounds(1);
    std::set<std::string> kinds;
    for (int i = 0; i < backgrounds.GetCount(); ++i) {
        kelRenderSpec* item = backgrounds.GetAt(i);
        kinds.insert(item->GetCategory());
        EXPECT_EQ(item->PreviewImage().width, 64) << item->GetDisplayName();
    }
    EXPECT_EQ(backgrounds.GetCount(), static_cast<int>(renlib_StarterBackgrounds().size()));
    EXPECT_EQ(kinds, (std::set<std::string>{"Gradient", "Plain", "Sky"}));
}

// Written again by the writers into the user's folders, every starter file
// reads as the one shipped, byte for byte.
TEST_F(StarterLibrary, TheShippedFilesAreWhatTheWritersWrite) {
    ASSERT_EQ(renlib_WriteStarterLibrary(false),
              static_cast<int>(renlib_StarterMaterials().size() + renlib_StarterBackgrounds().size()));
    IniFile_FlushAll();
    const std::vector<std::pair<short, const char*>> folders = {{short(RENDMAT_FOLDER), "Materials"},
                                                                {SCENESPEC_BACKGROUND_FOLDER, "Backgrounds"}};
    int compared = 0;
    for (const auto& [id, name] : folders) {
        const fs::path written = FILE_GetFolderPathEx(id, "");
        for (const fs::directory_entry& e : fs::directory_iterator(written)) {
            if (!e.is_regular_file())
                continue;
            const fs::path shipped = kShipped / name / e.path().filename();
            ASSERT_TRUE(fs::exists(shipped)) << shipped << " is not shipped";
            EXPECT_EQ(Text(e.path()), Text(shipped)) << e.path().filename();
            ++compared;
        }
    }
    EXPECT_EQ(compared,
              static_cast<int>(renlib_StarterMaterials().size() + renlib_StarterBackgrounds().size()));
}

}  // namespace
}  // namespace torvex::test
