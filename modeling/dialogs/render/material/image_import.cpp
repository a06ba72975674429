// Pictures imported into a data folder (see image_import.h).
#include "modeling/dialogs/render/material/image_import.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/folder.h"
#include "modeling/base/istring.h"
#include "modeling/dialogs/render/material/material_texts.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/ui/msgbox/msgbox.h"

namespace fs = std::filesystem;

namespace {

// The file type whose open request takes the long list.
constexpr int16_t kLongListType = 66;
// How many entries of the table form the short list.
constexpr std::size_t kShortCount = 8;

// The one stored ask function, made on first call and returned by reference so that
// imageimport_SetAsk can assign to it.
ImageImportAsk& Ask() {
    static ImageImportAsk ask;
    return ask;
}

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Leaves path untouched when the request returns 0; an empty full path also counts as nothing
// chosen.
bool AskDefault(int16_t fileType, std::string* path) {
    FileSpec spec;
    if (win_OpenFileRequest(&spec, fileType) == 0)
        return false;
    *path = spec.FullPath();
    return !path->empty();
}

// A name that may be created in the folder: not empty, no folder marks, no
// "..", no control characters.
bool NameOk(const std::string& name) {
    // The search for ".." covers the whole name, so "a..b.png" is refused as well.
    if (name.empty() || name == "." || name.find("..") != std::string::npos)
        return false;
    // Read as unsigned, bytes above 127 pass; as signed chars they would be negative and fail the
    // test against 32.
    return std::none_of(name.begin(), name.end(),
                        [](unsigned char c) { return c == '/' || c == '\\' || c < 32; });
}

void Tell(uint32_t head, const std::string& source, const std::string& target, const char* title) {
    const std::string text = IString_Text(head) + "\n\n" + IString_Text(mattext::kFrom) + "\n" + source +
                             "\n\n" + IString_Text(mattext::kTo) + "\n" + target;
    msgbox_Run(text.c_str(), title, 1);
}

// Copies source over target through a temporary file beside it; the target
// ends writable. False leaves the target as it was.
bool CopyOver(const fs::path& source, const fs::path& target) {
    return FILE_CopyFile(source.string(), target.string(), true);
}

}  // namespace

const std::vector<std::string>& imageimport_Extensions(bool longList) {
    static const std::vector<std::string> table = {
        "bmp", "jpg", "jpe", "jpeg", "lwi", "tif", "tiff", "tga",  // the short list, then the long one's rest
        "png", "pbm", "pgm", "ppm",  "xbm", "xpm", "gif",  "hdr", "ico", "wbmp", "cut",
        "g3",  "iff", "lbm", "jng",  "koa", "mng", "pcd",  "pcx", "psd", "ras",  "sgi"};
    // Copies the first eight entries, "bmp" to "tga", so the order of the table matters: "png",
    // the ninth, is in the long list only.
    static const std::vector<std::string> shortList(table.begin(), table.begin() + kShortCount);
    return longList ? table : shortList;
}

bool imageimport_HasPictureExtension(const std::string& name, bool longList) {
    const std::size_t dot = name.rfind('.');
    // Refuses "photo", ".png" and "photo."; in "a.b.PNG" the last dot counts and the extension
    // compared is "png".
    if (dot == std::string::npos || dot == 0 || dot + 1 >= name.size())
        return false;
    const std::string extension = Lower(name.substr(dot + 1));
    const auto& list = imageimport_Extensions(longList);
    return std::find(list.begin(), list.end(), extension) != list.end();
}

// Checks the name, then the type, then copies, with a message for each outcome. Sets name only on
// success, to the bare file name without its folder.
ImageImportResult imageimport_CopyIntoFolder(const std::string& source, int32_t folderId, int16_t fileType,
                                             std::string* name) {
    const std::string chosen = fs::path(source).filename().string();
    if (!NameOk(chosen)) {
        msgbox_Run(IString_Text(mattext::kBadPictureName).c_str(), "Warning!", 1);
        return ImageImportResult::badName;
    }
    if (!imageimport_HasPictureExtension(chosen, fileType == kLongListType)) {
        msgbox_Run(IString_Text(mattext::kBadPictureType).c_str(), "Warning!", 1);
        return ImageImportResult::badType;
    }
    kelFolder folder(static_cast<short>(folderId), "", "", 1, 31);
    std::string target;
    folder.GetEntryPath(chosen, target);
    std::error_code error;
    // True when the user picked the file already in the folder, which then needs no copy. With the
    // error argument, a target that does not exist yet gives false instead of an exception, and
    // the copy goes ahead.
    const bool same = !target.empty() && fs::equivalent(source, target, error);
    if (target.empty() || (!same && !CopyOver(source, target))) {
        Tell(mattext::kNotCopied, source, target, "Error");
        return ImageImportResult::copyFailed;
    }
    // CopyOver, which leaves its target writable, was skipped here, so the write permission is
    // added separately; a failure to add it does not change the result.
    if (same)
        fs::permissions(target, fs::perms::owner_write, fs::perm_options::add, error);
    FILE_ClearFolderListCache();
    Tell(mattext::kCopied, source, target, "");
    *name = chosen;
    return ImageImportResult::copied;
}

// Replaces the file dialog for later ImportImageFile calls; an empty function brings the dialog
// back.
void imageimport_SetAsk(ImageImportAsk ask) {
    Ask() = std::move(ask);
}

// Returns 1 only for a finished import. A cancelled choice and a refused or failed copy both give
// 0, but only the latter shows a message.
int16_t ImportImageFile(std::string* name, int32_t folderId, int16_t fileType) {
    std::string source;
    const bool chosen = Ask() ? Ask()(fileType, &source) : AskDefault(fileType, &source);
    if (!chosen)
        return 0;
    return imageimport_CopyIntoFolder(source, folderId, fileType, name) == ImageImportResult::copied ? 1 : 0;
}
