// torvex_starter_library DATA: writes the starter render library the program
// ships into DATA/PhotoRender (its materials, backgrounds, environment maps
// and decals, with their previews in each folder's "tsi" sub-folder, and the
// pictures they use in Textures), made by the library's own writers and
// rendered by the program's preview world. The items are written in a scratch
// user folder first, so nothing of the caller's own library is read or
// changed; they then replace the shipped library folders whole, and the
// starter pictures are copied over their namesakes among the shipped textures.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/photorender/utils/render_preview_world.h"
#include "modeling/photorender/utils/scene_specs.h"
#include "modeling/photorender/utils/starter_library.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA-FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path target = fs::path(argv[1]) / "PhotoRender";
    char scratchName[] = "/tmp/torvex-starter-XXXXXX";
    if (!mkdtemp(scratchName)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string scratch = scratchName;
    setenv("XDG_DATA_HOME", (scratch + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);
    setenv("XDG_STATE_HOME", (scratch + "/state").c_str(), 1);
    setenv("XDG_CACHE_HOME", (scratch + "/cache").c_str(), 1);
    // The installation is the data folder seen through links, without the
    // library folders written here: the items and their previews go to the
    // scratch user folder, never over the ones shipped, and the previews use
    // the data folder's render settings.
    const fs::path data = fs::absolute(argv[1]);
    const fs::path share = fs::path(scratch) / "share";
    fs::create_directories(share / "PhotoRender");
    for (const fs::directory_entry& e : fs::directory_iterator(data))
        if (e.path().filename() != "PhotoRender")
            fs::create_symlink(e.path(), share / e.path().filename());
    for (const fs::directory_entry& e : fs::directory_iterator(data / "PhotoRender"))
        if (e.path().filename() != "Materials" && e.path().filename() != "Backgrounds" &&
            e.path().filename() != "EnvMaps" && e.path().filename() != "Decals")
            fs::create_symlink(e.path(), share / "PhotoRender" / e.path().filename());
    setenv("TORVEX_DATA_DIR", share.c_str(), 1);
    FILE_ResetFolderRoots();

    RenderPreviewPort previews;
    renderspec_SetPreviewPort(&previews);
    const int written = renlib_WriteStarterLibrary(true);
    IniFile_FlushAll();
    renderspec_SetPreviewPort(nullptr);

    int copied = 0;
    for (const short folder : {static_cast<short>(RENDMAT_FOLDER), SCENESPEC_BACKGROUND_FOLDER,
                               SCENESPEC_ENVMAP_FOLDER, SCENESPEC_DECAL_FOLDER}) {
        const fs::path from = FILE_GetFolderPathEx(folder, "");
        if (from.string().compare(0, scratch.size(), scratch) != 0) {
            std::fprintf(stderr, "%s is not the scratch user folder\n", from.c_str());
            return 1;
        }
        // "…/PhotoRender/Materials/": the folder's own name is its last part.
        const fs::path named = from.filename().empty() ? from.parent_path().filename() : from.filename();
        // The shipped folder is replaced whole: no item of an earlier run stays.
        std::error_code fault;
        fs::remove_all(target / named, fault);
        fs::create_directories(target / named, fault);
        if (!fault)
            fs::copy(from, target / named, fs::copy_options::recursive, fault);
        if (fault) {
            std::fprintf(stderr, "%s: %s\n", from.c_str(), fault.message().c_str());
            return 1;
        }
        ++copied;
    }
    const fs::path pictures = renlib_StarterPictureFolder();
    for (const std::string& file : renlib_StarterPictures()) {
        std::error_code fault;
        fs::copy_file(pictures / file, target / "Textures" / file, fs::copy_options::overwrite_existing,
                      fault);
        if (fault) {
            std::fprintf(stderr, "%s: %s\n", (pictures / file).c_str(), fault.message().c_str());
            return 1;
        }
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    std::printf("%d starter items written into %s\n", written, target.c_str());
    return written > 0 && copied == 4 ? 0 : 1;
}
