// kelSATFilterC: the filter of kernel SAT text files (type 4, "sat"). The
// import hands the file to the SAT reader, the export the model's bodies to
// the SAT writer in the save version the user picks on the export page
// ("FlavorExport", an index into the version table).
#pragma once

#include <cstdint>

#include "modeling/files/filters/filefilter.h"

class IniFile;
class kelCtlPage;
class kelDropDownControl;
class kelGroupControl;

inline constexpr int16_t SAT_FILTER_TYPE = 4;
inline constexpr int32_t SAT_ID_VERSION = 401;
inline constexpr int32_t SAT_VERSION_COUNT = 15;
// The stored index of a fresh options file: version 16.0.
inline constexpr int32_t SAT_DEFAULT_VERSION_INDEX = 14;
inline constexpr uint32_t SAT_STR_VERSION = 8751;
inline constexpr uint32_t SAT_STR_UNREADABLE = 8753;
inline constexpr uint32_t SAT_STR_TITLE = 8754;
inline constexpr uint32_t SAT_STR_NOT_READ = 8755;
inline constexpr uint32_t SAT_STR_NOT_WRITTEN = 8756;
inline constexpr uint32_t SAT_STR_NOTHING_TO_WRITE = 8201;

// The SAT save version of a version-table index; any index outside the table
// gives the program's default save version.
void sat_VersionOfIndex(int32_t index, int32_t* major, int32_t* minor);
// The text the version list shows for an index ("16.0"); null outside the table.
const char* sat_VersionText(int32_t index);

class kelSATFilterC : public kelFileFilterC {
  public:
    kelSATFilterC(kelDialog* ownerDialog, kelCtlPage* optionPage, const char* name);

    // The SAT reader's answer: 0 when the file could not be read (the reader
    // tells the user why) or the request was cancelled.
    int16_t Import(const FileSpec* spec) override;
    // Writes the visible bodies (with scopeFlag: the selected ones) in the
    // chosen version through a temporary beside the target, which replaces the
    // target only when at least one body was written whole. 1 then, else 0.
    int16_t Export(const FileSpec& spec) override;
    int16_t ShowOptions(int16_t forImport) override;
    int16_t HideOptions() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void SaveOptions() override;
    void LoadOptions() override;
    void LoadAllOptions() override;

    int32_t FlavorExport = 0;

  private:
    void ReadOptions(IniFile& ini);
    kelGroupControl* versionGroup_ = nullptr;
    kelDropDownControl* versionList_ = nullptr;
    kelCtlPage* optionPage;
};
