// The SAT filter: the version table, the export page and the roads through
// the SAT reader and writer.
#include "modeling/files/filters/satfilter.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "modeling/acis/documents/collect.h"
#include "modeling/acis/documents/sat.h"
#include "modeling/acis/session/session.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/iniutils.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/filters/filter_merge.h"
#include "modeling/files/filters/filter_page.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/native/kelevent.h"
#include "platform/filesys/tempbeside.h"

namespace {

constexpr const char* kKeyFlavorExport = "FlavorExport";

struct VersionRow {
    const char* text;
    int32_t major, minor;
};
constexpr VersionRow kVersions[SAT_VERSION_COUNT] = {
    {"1.5", 1, 5}, {"1.6", 1, 6},   {"1.7", 1, 7},   {"2.0", 2, 0},   {"2.1", 2, 1},
    {"3.0", 3, 0}, {"4.0", 4, 0},   {"5.0", 5, 0},   {"6.0", 6, 0},   {"7.0", 7, 0},
    {"8.0", 8, 0}, {"10.0", 10, 0}, {"11.0", 11, 0}, {"12.0", 12, 0}, {"16.0", 16, 0},
};

bool InTable(int32_t index) {
    return index >= 0 && index < SAT_VERSION_COUNT;
}

}  // namespace

void sat_VersionOfIndex(int32_t index, int32_t* major, int32_t* minor) {
    if (InTable(index)) {
        *major = kVersions[index].major;
        *minor = kVersions[index].minor;
        return;
    }
    GEI_GetKernelSaveVersion(major, minor);
}

const char* sat_VersionText(int32_t index) {
    return InTable(index) ? kVersions[index].text : nullptr;
}

kelSATFilterC::kelSATFilterC(kelDialog* owner, kelCtlPage* page, const char* name)
    : kelFileFilterC(owner, SAT_FILTER_TYPE, name, "sat", 1, 1, 1), optionPage(page) {}

namespace {

// The filter's messages, in the words of the other exchange filters: what
// could not be done, the file, and why.
void TellNotRead(const std::string& path, const std::string& reason) {
    DOC_Services().messageBox(
        DOC_Text(SAT_STR_NOT_READ, "The SAT file could not be read:") + " " + path + "\n" + reason,
        DOC_Text(SAT_STR_TITLE, "SAT"));
}

void TellNotWritten(const std::string& path, const std::string& reason) {
    DOC_Services().messageBox(
        DOC_Text(SAT_STR_NOT_WRITTEN, "The SAT file could not be written:") + " " + path + "\n" + reason,
        DOC_Text(SAT_STR_TITLE, "SAT"));
}

}  // namespace

int16_t kelSATFilterC::Import(const FileSpec* given) {
    FileSpec spec;
    if (!filter_FileToRead(given, typeCode, &spec))
        return 0;
    const std::string path = spec.FullPath();
    // The reader answers a file it cannot open with no word of its own.
    if (FILE* probe = std::fopen(path.c_str(), "r"); probe != nullptr) {
        std::fclose(probe);
    } else {
        DOC_Services().messageBox(DOC_Text(SAT_STR_UNREADABLE, "The SAT file cannot be opened:") + " " +
                                      path + "\n" + std::strerror(errno),
                                  DOC_Text(SAT_STR_TITLE, "SAT"));
        return 0;
    }
    return filter_MergeImport(&spec, scopeFlag, [&]() -> int16_t {
        tvk::Outcome failure;
        if (GEI_ImportSatFile(path.c_str(), true, &failure))
            return 1;
        // A failure the import told already (no reader at all) is not told twice.
        if (!failure.ok())
            TellNotRead(path, failure.message);
        return 0;
    });
}

int16_t kelSATFilterC::Export(const FileSpec& spec) {
    const std::string path = spec.FullPath();
    const int16_t criterion = scopeFlag != 0 ? GEI_SAVE_SELECTED_LIVE : GEI_SAVE_VISIBLE;
    // Nothing to write is said before any file is made.
    if (!GEI_HasSatObjects(criterion)) {
        TellNotWritten(path, DOC_Text(SAT_STR_NOTHING_TO_WRITE,
                                      "The model holds no solid, surface, curve or point to write."));
        return 0;
    }
    TempBeside temp(path);
    if (!temp.IsOpen()) {
        TellNotWritten(path, std::strerror(errno));
        return 0;
    }
    const int fd = ::dup(temp.Fd());
    FILE* file = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (file == nullptr) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        temp.Discard();
        TellNotWritten(path, std::strerror(error));
        return 0;
    }
    int32_t major = 0, minor = 0;
    sat_VersionOfIndex(FlavorExport, &major, &minor);
    // A body the writer refuses is told by the writer, naming its face.
    const bool wrote = GEI_WriteSat(file, criterion, major, minor, false, true);
    bool flushed = std::fflush(file) == 0;
    int error = errno;
    if (std::fclose(file) != 0 && flushed) {
        flushed = false;
        error = errno;
    }
    if (!wrote || !flushed) {
        temp.Discard();
        if (wrote)
            TellNotWritten(path, std::strerror(error));
        return 0;
    }
    if (!temp.Commit()) {
        TellNotWritten(path, std::strerror(errno));
        return 0;
    }
    return 1;
}

int16_t kelSATFilterC::ShowOptions(int16_t forImport) {
    kelFileFilterC::ShowOptions(forImport);
    if (ownerDialog == nullptr && optionPage == nullptr)
        return 0;
    if (forImport != 0) {
        LoadOptions();
        return 0;
    }
    if (versionGroup_ == nullptr) {
        const FilterListFrame frame =
            filter_MakeListFrame(ownerDialog, optionPage, SAT_ID_VERSION, SAT_STR_VERSION, "SAT version", 0);
        versionGroup_ = frame.group;
        versionList_ = frame.list;
        for (const VersionRow& row : kVersions)
            versionList_->AddString(row.text);
        LoadOptions();
    }
    versionList_->SetCurSel(InTable(FlavorExport) ? FlavorExport : -1);
    versionGroup_->Show(1);
    versionList_->Show(1);
    return 1;
}

int16_t kelSATFilterC::HideOptions() {
    if (ownerDialog == nullptr)
        return 0;
    if (versionGroup_ != nullptr)
        versionGroup_->Show(0);
    if (versionList_ != nullptr)
        versionList_->Show(0);
    return 1;
}

void kelSATFilterC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr || importDirection != 0 || versionList_ == nullptr ||
        !kel_ButtonPushed(event, controlId, FILTER_ID_OK))
        return;
    // No selection (a stored index outside the table) keeps the default version.
    if (const int32_t index = filter_SelectedIndex(versionList_); index >= 0)
        FlavorExport = index;
}

void kelSATFilterC::SaveOptions() {
    if (ownerDialog == nullptr || importDirection != 0)
        return;
    IniFile ini(OptionsFile(), true);
    ini.WriteUINT32(SectionName().c_str(), kKeyFlavorExport, static_cast<uint32_t>(FlavorExport));
}

void kelSATFilterC::LoadOptions() {
    if (ownerDialog == nullptr || importDirection != 0)
        return;
    IniFile ini(OptionsFile(), true);
    ReadOptions(ini);
}

void kelSATFilterC::LoadAllOptions() {
    IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS), false);
    ReadOptions(ini);
}

void kelSATFilterC::ReadOptions(IniFile& ini) {
    FlavorExport = static_cast<int32_t>(ini.GetUINT32(SectionName().c_str(), kKeyFlavorExport,
                                                      static_cast<uint32_t>(SAT_DEFAULT_VERSION_INDEX)));
}
