// The starter render library the program ships in data/PhotoRender: its
// materials, backgrounds, environment maps and decals listed by category from
// the installation, each with a 64 x 64 preview that shows its object, the
// pictures they use real pictures among the shipped textures, and its files
// exactly what the library's own writers and the image writer write.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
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
        const fs::path share = fs::path(dir.file("roots")) / "share" / "PhotoRender";
        for (const char* folder : {"Materials", "Backgrounds", "EnvMaps", "Decals"}) {
            fs::create_directories(share / folder);
            fs::copy(kShipped / folder, share / folder, fs::copy_options::recursive);
        }
        fs::create_directories(share / "Textures");
        for (const std::string& file : renlib_StarterPictures())
            fs::copy_file(kShipped / "Textures" / file, share / "Textures" / file);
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

    kelEnvMapSpecDB maps(1);
    kelDecalSpecDB decals(1);
    const std::vector<std::pair<kelRenderSpecDB*, const std::vector<StarterItem>*>> scenes = {
        {&maps, &renlib_StarterEnvMaps()}, {&decals, &renlib_StarterDecals()}};
    for (const auto& [library, items] : scenes) {
        EXPECT_GT(library->GetCount(), 0);
        EXPECT_EQ(library->GetCount(), static_cast<int>(items->size()));
        for (const StarterItem& m : *items) {
            kelRenderSpec* item = library->FindSpec(m.category, m.name);
            ASSERT_NE(item, nullptr) << m.category << "." << m.name;
            EXPECT_TRUE(item->IsSysDefined()) << m.name;
            EXPECT_EQ(item->PreviewImage().width, 64) << m.name;
            EXPECT_GT(Colours(item->PreviewImage()), 40u) << m.name << ": its preview is flat";
        }
    }
    // A map's preview shows its sky in the ball (coloured pixels, not the
    // greys of the backdrop and an unlit object), a decal's the dark
    // lettering of its label.
    const auto count = [](const ImgPixels& p, const std::function<bool(int, int, int)>& test) {
        int n = 0;
        for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4)
            n += test(p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]) ? 1 : 0;
        return n;
    };
    for (const StarterItem& m : renlib_StarterEnvMaps())
        if (kelRenderSpec* item = maps.FindSpec(m.category, m.name))
            EXPECT_GT(count(item->PreviewImage(),
                            [](int r, int g, int b) {
                                return std::max({r, g, b}) - std::min({r, g, b}) > 60;
                            }),
                      200)
                << m.name << ": its sky does not show";
    for (const StarterItem& m : renlib_StarterDecals())
        if (kelRenderSpec* item = decals.FindSpec(m.category, m.name))
            EXPECT_GT(
                count(item->PreviewImage(), [](int r, int g, int b) { return r < 60 && g < 60 && b < 60; }),
                20)
                << m.name << ": its picture does not show";
}

// Wood and stone are pictures laid on the object, each picture a real one
// of the shipped textures (not a placeholder), of 64 to 256 pixels.
TEST_F(StarterLibrary, WoodAndStoneAreTexturedWithShippedPictures) {
    std::set<std::string> used;
    for (const StarterItem& m : renlib_StarterMaterials()) {
        if (std::string(m.category) != "Wood" && std::string(m.category) != "Stone")
            continue;
        IniFile ini((kShipped / "Materials" / m.file).string(), true);
        EXPECT_EQ(ini.GetText("Color", "Type"), "wrapped image") << m.name;
        const std::string picture = ini.GetText("Color", "file name");
        EXPECT_FALSE(picture.empty()) << m.name;
        used.insert(picture);
    }
    EXPECT_EQ(used.size(), 4u);
    for (const std::string& file : renlib_StarterPictures()) {
        ImgPixels p;
        std::string message;
        ASSERT_TRUE(img_Read((kShipped / "Textures" / file).string(), IMG_PNG, &p, &message))
            << file << message;
        EXPECT_GE(std::min(p.width, p.height), 64) << file;
        EXPECT_LE(std::max(p.width, p.height), 256) << file;
        EXPECT_GT(Colours(p), 2u) << file;
        used.erase(file);
    }
    EXPECT_TRUE(used.empty()) << *used.begin() << " is not a starter picture";
}

// Written again by the writers into the user's folders, every starter file
// reads as the one shipped, byte for byte.
TEST_F(StarterLibrary, TheShippedFilesAreWhatTheWritersWrite) {
    const int items = static_cast<int>(renlib_StarterMaterials().size() + renlib_StarterBackgrounds().size() +
                                       renlib_StarterEnvMaps().size() + renlib_StarterDecals().size());
    ASSERT_EQ(renlib_WriteStarterLibrary(false), items);
    IniFile_FlushAll();
    const std::vector<std::pair<short, const char*>> folders = {{short(RENDMAT_FOLDER), "Materials"},
                                                                {SCENESPEC_BACKGROUND_FOLDER, "Backgrounds"},
                                                                {SCENESPEC_ENVMAP_FOLDER, "EnvMaps"},
                                                                {SCENESPEC_DECAL_FOLDER, "Decals"}};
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
    EXPECT_EQ(compared, items);
    // The pictures went to the user's own textures folder, as the image
    // writer wrote them.
    const fs::path pictures = renlib_StarterPictureFolder();
    ASSERT_NE(pictures.string().find(dir.file("roots")), std::string::npos);
    for (const std::string& file : renlib_StarterPictures())
        EXPECT_EQ(Text(pictures / file), Text(kShipped / "Textures" / file)) << file;
}

}  // namespace
}  // namespace torvex::test
