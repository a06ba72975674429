// kelSTEPFilterC: the STEP file filter (type 34, "stp"). The STEP reader and
// writer of the foreign-format port do the work; the filter places an import
// (a new drawing window, or the open drawing as one undoable command), marks
// an export's scope and keeps one import option: whether every body read is
// repaired ("AutoRepair").
#pragma once

#include <cstdint>

#include "modeling/files/filters/filefilter.h"

class kelCheckBtnControl;
class IniFile;
class kelCtlPage;

inline constexpr int16_t STEP_FILTER_TYPE = 34;
// The import page's repair box.
inline constexpr int32_t STEP_ID_AUTO_REPAIR = 3401;
inline constexpr uint32_t STEP_STR_AUTO_REPAIR = 8750;

class kelSTEPFilterC : public kelFileFilterC {
  public:
    kelSTEPFilterC(kelDialog* ownerDialog, int32_t lowerOptions, kelCtlPage* optionPage, const char* name);

    // Reads the file through the shared model import: the reader's result.
    int16_t Import(const FileSpec* spec) override;
    // Writes the whole model (scope 2), or with scopeFlag the selection and
    // everything linked to it (scope 3); the selection is restored afterwards.
    int16_t Export(const FileSpec& spec) override;
    int16_t ShowOptions(int16_t forImport) override;
    int16_t HideOptions() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void SaveOptions() override;
    void LoadOptions() override;
    void LoadAllOptions() override;

    // 0 until the options are loaded; loading without a stored value gives 1.
    int16_t AutoRepair = 0;

  private:
    void ReadOptions(IniFile& ini);
    kelCheckBtnControl* repairBox_ = nullptr;
    kelCtlPage* optionPage;
    int32_t lowerOptions;
};
