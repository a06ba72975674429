// kelSTLFilterC: the filter of STL files (type 5) in the import and export
// dialogs and the batch conversion. It keeps two options in its owner
// dialog's settings file, under its own section: the unit an imported file is
// read in ("Units", an index 0..4: inches, feet, millimetres, centimetres,
// metres) and whether an export is ASCII or binary ("ExportFormat", TRUE for
// ASCII). A filter without an owner keeps ASCII and inches.
#pragma once

#include <cstdint>

#include "modeling/files/filters/filefilter.h"

class kelBoxControl;
class kelCtlPage;
class kelDropDownControl;
class kelRadioBtnControl;
class kelTextControl;

inline constexpr int16_t STL_FILE_TYPE = 5;
// The option controls' ids: the two format buttons and the unit list.
inline constexpr int32_t STL_ID_ASCII = 500;
inline constexpr int32_t STL_ID_BINARY = 501;
inline constexpr int32_t STL_ID_UNITS = 502;

class kelSTLFilterC : public kelFileFilterC {
  public:
    // displayText names the instance and its settings section ("*.STL",
    // "3dMAX", "CATIA v5"). With lowerOptions the controls sit 250 dialog
    // units lower.
    kelSTLFilterC(kelDialog* ownerDialog, int32_t lowerOptions, kelCtlPage* optionPage,
                  const char* displayText);
    ~kelSTLFilterC() override;

    // Reads the file (null: asks for one) through the shared model import:
    // merged as one undo step when scopeFlag is set, else into a new window.
    // 1 when meshes were read; 0 on cancel or failure (reported).
    int16_t Import(const FileSpec* spec) override;
    // Writes the model (scopeFlag: the selection) as ASCII or binary STL; the
    // selection is as before afterwards. 1 when the file was written.
    int16_t Export(const FileSpec& spec) override;
    int16_t ShowOptions(int16_t forImport) override;
    int16_t HideOptions() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void SaveOptions() override;
    void LoadOptions() override;

    int16_t ExportAscii() const { return exportAscii_; }
    void SetExportAscii(int16_t ascii);
    int16_t ImportUnitIndex() const { return importUnit_; }
    void SetImportUnitIndex(int16_t index) { importUnit_ = index; }

  private:
    // The export format from the buttons, then the owner's line-end choice follows.
    void TakeFormatButtons(bool refresh);
    void RefreshOwner();

    int16_t exportAscii_ = 1;
    int16_t importUnit_ = 0;
    kelBoxControl* exportFrame_ = nullptr;
    kelTextControl* exportTitle_ = nullptr;
    kelRadioBtnControl* asciiButton_ = nullptr;
    kelRadioBtnControl* binaryButton_ = nullptr;
    kelBoxControl* importFrame_ = nullptr;
    kelTextControl* importTitle_ = nullptr;
    kelDropDownControl* unitList_ = nullptr;
    kelCtlPage* optionPage_;
    int32_t lowerOptions_;
};
