// Skin picture paths: three tries, each resolved through the known folders so
// that it looks in the user's, the all-users, the custom and the installation's
// skin folders.
#include "modeling/base/skinpaths.h"

#include "modeling/base/filemgr.h"

namespace {

// A skin name from the preferences is pasted into a path: one that could leave
// the skins folder is not used.
std::string SafeSkinName(const std::string& name, const std::string& fallback) {
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name == "." || name == "..") {
        return fallback;
    }
    return name;
}

std::string FallbackSkin() {
    return FILE_GetServices().iconsName() == "Classic" ? "Classic" : "Default";
}

std::string Resolve(const std::string& path) {
    return FILE_ResolveFile(FOLDERID_SKINS, path, false, false);
}

}  // namespace

const char* FILE_GetSkinSubFolder(int kind) {
    switch (kind) {
        case SKIN_KIND_NORMAL:
            return "Normal";
        case SKIN_KIND_HILITE:
            return "Hilite";
        case SKIN_KIND_OTHER:
            return "Other";
        case SKIN_KIND_DE:
            return "DE";
        case SKIN_KIND_BMP:
            return "bmp";
        case SKIN_KIND_CURSORS:
            return "cursors";
        default:
            return "";
    }
}

std::string FILE_GetSkinFilePath(int kind, const std::string& name) {
    const std::string sub = FILE_GetSkinSubFolder(kind);
    const std::string subPart = sub.empty() ? std::string() : sub + "/";
    const std::string fallback = FallbackSkin();

    std::string path;
    if (kind == SKIN_KIND_BMP || kind == SKIN_KIND_CURSORS) {
        path = Resolve(subPart + name);
    } else {
        path = Resolve(SafeSkinName(FILE_GetServices().skinName(), fallback) + "/" + subPart + name);
    }
    if (FILE_Exists(path)) {
        return path;
    }
    path = Resolve(fallback + "/" + subPart + name);
    if (FILE_Exists(path)) {
        return path;
    }
    return Resolve(fallback + "/DE/" + name);
}

std::string FILE_GetSkinCacheFolder() {
    return FILE_GetTempFolder() + "Cache/Skins/";
}

void FILE_ClearSkinCache() {
    FILE_DeleteFolderTree(FILE_GetSkinCacheFolder());
}
