// kelVRMLFilterC: the export-only filter of VRML files (type 14) in the export
// and batch conversion dialogs. Its one option, the VRML version, is kept as
// "ExportFormat" (TRUE: VRML 1.0, FALSE: VRML 2.0, TRUE when none is stored)
// in the owner dialog's settings file under the instance's own section
// ("*.WRL", "I-DEAS", "Think3"). The "I-DEAS" and "Think3" instances always
// write VRML 2.0: their 1.0 button is off and disabled.
#pragma once

#include <cstdint>

#include "modeling/files/filters/filefilter.h"

class kelCtlPage;
class kelGroupControl;
class kelRadioBtnControl;

inline constexpr int16_t VRML_FILE_TYPE = 14;
// The two version buttons.
inline constexpr int32_t VRML_ID_VERSION1 = 1400;
inline constexpr int32_t VRML_ID_VERSION2 = 1401;

class kelVRMLFilterC : public kelFileFilterC {
  public:
    // displayText names the instance and its settings section. With
    // lowerOptions the controls sit 250 dialog units lower.
    kelVRMLFilterC(kelDialog* ownerDialog, int32_t lowerOptions, kelCtlPage* optionPage,
                   const char* displayText);
    ~kelVRMLFilterC() override;

    // Writes the model (scopeFlag: the selection with what it depends on);
    // the selection is as before afterwards. 1 when the file was written.
    int16_t Export(const FileSpec& spec) override;
    int16_t ShowOptions(int16_t forImport) override;
    int16_t HideOptions() override;
    // OK (98) goes to OnConfirm, a click of 1400 or 1401 to OnVersionClick.
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void SaveOptions() override;
    void LoadOptions() override;
    // The stored version, also without an owner dialog (from the program's
    // dialog settings), forced to 2.0 for the application entries.
    void LoadAllOptions() override;

    // The version from the buttons, then the owner's line-end choice follows.
    void OnVersionClick();
    // The version from the buttons when the dialog's OK arrives.
    void OnConfirm();
    // Whether this instance always writes VRML 2.0.
    bool ForcesVersion2() const;

    // 1: VRML 1.0, 0: VRML 2.0.
    int16_t ExportFormat = 1;

  private:
    void TakeButtons();
    void RefreshOwner();

    kelGroupControl* frame_ = nullptr;
    kelRadioBtnControl* version1_ = nullptr;
    kelRadioBtnControl* version2_ = nullptr;
    kelCtlPage* optionPage_;
    int32_t lowerOptions_;
};
