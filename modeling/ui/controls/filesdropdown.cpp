// The files drop-down (see filesdropdown.h).
#include "modeling/ui/controls/filesdropdown.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "modeling/base/filemgr_lists.h"
#include "modeling/base/folder.h"
#include "modeling/ui/controls/control_services.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/nativectl.h"

namespace {

// Texts of the two fixed items.
constexpr uint32_t kNoFileText = 3691;
constexpr uint32_t kAddFileText = 5332;
// File types of the add-file dialog: pictures of the listed kinds, any picture.
constexpr int16_t kListedPictures = 66;
constexpr int16_t kAnyPicture = 80;
// Texts copied from a twin are read up to this size (the names the folder gives
// are file names, far shorter).
constexpr int16_t kItemTextSize = 1024;

// The pictures listed without an extension list.
const char* const kKnownPictures[] = {"bmp", "jpg", "lwi", "tif", "tga", "jpeg"};

std::vector<kelFilesDropDownControl*> gRegistry;
// Set while one files drop-down handles an event.
bool gBusy = false;
// The selection noted when a mouse button went down in one of them.
int32_t gRememberedIndex = 0;

// Whether the name ends in "." and the extension, letter case ignored.
bool HasExtension(const std::string& name, std::string_view extension) {
    if (extension.size() + 1 > name.size())
        return false;
    const std::size_t dot = name.size() - extension.size() - 1;
    if (name[dot] != '.')
        return false;
    for (std::size_t i = 0; i < extension.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[dot + 1 + i])) !=
            std::tolower(static_cast<unsigned char>(extension[i])))
            return false;
    return true;
}

class BusyScope {
  public:
    BusyScope() { gBusy = true; }
    ~BusyScope() { gBusy = false; }
};

}  // namespace

kelFilesDropDownControl::kelFilesDropDownControl(kelDialog* dialog, int32_t id, uint32_t flags,
                                                 const kelRect& rect, const char* fontFace, int16_t fontSize,
                                                 int16_t fontStyle, int16_t folderId, const char* extensions)
    : kelDropDownControl(dialog, id, flags, rect, fontFace, fontSize, fontStyle),
      folderId_(folderId),
      extensions_(extensions ? extensions : "") {
    gRegistry.push_back(this);
    if (!CopyFromTwin())
        Scan();
}

kelFilesDropDownControl::~kelFilesDropDownControl() {
    gRegistry.erase(std::remove(gRegistry.begin(), gRegistry.end(), this), gRegistry.end());
    if (gRegistry.empty())
        gRegistry.shrink_to_fit();
}

const std::vector<kelFilesDropDownControl*>& kelFilesDropDownControl::Registry() {
    return gRegistry;
}

bool kelFilesDropDownControl::CopyFromTwin() {
    for (kelFilesDropDownControl* other : gRegistry) {
        if (other == this)
            return false;  // only earlier ones
        if (other->folderId_ != folderId_ || other->extensions_ != extensions_)
            continue;
        const int32_t count = other->GetCount();
        for (int32_t i = 0; i < count; ++i) {
            char text[kItemTextSize] = {};
            other->GetItemText(i, text, kItemTextSize);
            AddItem(text, 0);
        }
        SetCurSel(0);
        return true;
    }
    return false;
}

bool kelFilesDropDownControl::Lists(const std::string& name, const std::string& extensions) {
    if (extensions.empty()) {
        for (const char* known : kKnownPictures)
            if (HasExtension(name, known))
                return true;
        return false;
    }
    const std::string_view list(extensions);
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string_view::npos)
            end = list.size();
        if (end > start && HasExtension(name, list.substr(start, end - start)))
            return true;
        start = end + 1;
    }
    return false;
}

void kelFilesDropDownControl::Scan() {
    ResetContent();
    kelFolder folder(folderId_, "", "", 1, FOLDER_SOURCE_ALL);
    folder.Sort(1);
    SetRedraw(0);
    AddItem(ctl_Text(kNoFileText).c_str(), 0);
    AddItem(ctl_Text(kAddFileText).c_str(), 0);
    for (int i = 0; i < folder.GetCount(); ++i) {
        const std::string* name = folder.NameAt(i);
        if (name && Lists(*name, extensions_))
            AddItem(name->c_str(), 0);
    }
    SetCurSel(KEL_FILES_NO_FILE_ITEM);
    SetRedraw(1);
}

std::string kelFilesDropDownControl::SelectedFileName() {
    int32_t index = -1;
    int16_t length = 0;
    if (!GetCurSel(&index, nullptr, 0) || index == KEL_FILES_NO_FILE_ITEM ||
        !win_ComboTextLength(GetHwnd(), index, &length) || length < 0)
        return std::string();
    std::string name(static_cast<std::size_t>(length) + 1, '\0');
    if (!GetItemText(index, name.data(), static_cast<int16_t>(length + 1)))
        return std::string();
    name.resize(static_cast<std::size_t>(length));
    return name;
}

void kelFilesDropDownControl::RescanAll(int16_t folderId) {
    // A scan may not change the registry, but a copy keeps the walk safe anyway.
    const std::vector<kelFilesDropDownControl*> all = gRegistry;
    for (kelFilesDropDownControl* control : all) {
        if (control->folderId_ != folderId)
            continue;
        const std::string kept = control->SelectedFileName();
        control->Scan();
        if (!kept.empty())
            control->SelectString(kept.c_str());
    }
}

void kelFilesDropDownControl::AddNameToAll(const char* name, int16_t folderId) {
    if (!name)
        return;
    for (kelFilesDropDownControl* control : gRegistry)
        if (control->folderId_ == folderId)
            control->AddItem(name, 0);
}

bool kelFilesDropDownControl::GetCurSelIndex(int32_t* index, char* buffer, int16_t size) {
    return GetCurSel(index, buffer, size);
}

bool kelFilesDropDownControl::GetSelFileName(char* buffer, int16_t size) {
    int32_t index = -1;
    if (!GetCurSel(&index, nullptr, 0) || index == KEL_FILES_NO_FILE_ITEM)
        return false;
    return GetSelText(buffer, size);
}

void kelFilesDropDownControl::HandleEvent(kelDialog* dialog, kelEvent* event) {
    if (gBusy || !event)
        return;
    BusyScope busy;
    if (event->group == KEL_GROUP_RAW && event->code == KEL_RAW_MOUSEBTN) {
        int32_t index = -1;
        if (GetCurSel(&index, nullptr, 0))
            gRememberedIndex = index;
    }
    kelDropDownControl::HandleEvent(dialog, event);
    if (event->group != KEL_GROUP_LIST || event->code != KEL_LIST_SELCHANGE)
        return;
    // The add-file item is known by its place, never by its text: a file may
    // be named like it.
    int32_t index = -1;
    if (!GetCurSel(&index, nullptr, 0) || index != KEL_FILES_ADD_FILE_ITEM)
        return;
    std::string added;
    int16_t fileType = extensions_.empty() ? kAnyPicture : kListedPictures;
    if (ctl_Services().AddFileToFolder(folderId_, fileType, &added) && !added.empty()) {
        RescanAll(folderId_);
        SelectString(added.c_str());
    } else {
        SetCurSel(gRememberedIndex);
    }
}
