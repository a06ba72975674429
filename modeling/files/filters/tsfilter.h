// kelTSFilterC: the filter of the family's solids program's files (type 59,
// "ts"). Such a file is our native document in one of the older generations
// those releases read, so the filter reads through the native import and
// writes through the native save with the generation of the release the user
// picks on the export page ("FlavorExport", an index into the release table).
#pragma once

#include <cstdint>

#include "modeling/files/filters/filefilter.h"

class IniFile;
class kelCtlPage;
class kelDropDownControl;
class kelGroupControl;

inline constexpr int16_t TS_FILTER_TYPE = 59;
inline constexpr int32_t TS_ID_FLAVOR = 5901;
inline constexpr int32_t TS_FLAVOR_COUNT = 5;
inline constexpr uint32_t TS_STR_VERSION = 8760;

// The release text the list shows for an index ("TS 98"); null outside the table.
const char* ts_FlavorText(int32_t flavor);

class kelTSFilterC : public kelFileFilterC {
  public:
    // With lowerOptions the controls sit 250 dialog units lower.
    kelTSFilterC(kelDialog* ownerDialog, int32_t lowerOptions, kelCtlPage* optionPage, const char* name);

    // Writes in the generation of the chosen release (0..4 give 4..0); a
    // flavour outside the table keeps the generation in force. The current
    // generation is back afterwards, whatever the export's result.
    int16_t Export(const FileSpec& spec) override;
    int16_t ShowOptions(int16_t forImport) override;
    int16_t HideOptions() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void SaveOptions() override;
    void LoadOptions() override;
    void LoadAllOptions() override;

    int32_t FlavorExport = 0;

  private:
    bool HasOptions() const { return ownerDialog != nullptr && importDirection == 0; }
    void ReadOptions(IniFile& ini);
    kelGroupControl* versionGroup_ = nullptr;
    kelDropDownControl* versionList_ = nullptr;
    kelCtlPage* optionPage;
    int32_t lowerOptions;
};
