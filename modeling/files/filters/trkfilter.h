// kelTRKFilterC: the filter of the family's older model and drawing files
// (type 57, "trk" and "tk6"). The reader and writer of the foreign-format port
// do the work; the filter places an import (a new drawing window, or the open
// drawing as one undoable command), marks an export's scope and keeps five
// import options: layers created, empty layers kept, all layers shown, bodies
// healed and features recognised (the last one always off once the page is
// confirmed: the page offers no way to turn it on).
#pragma once

#include <cstdint>

#include "modeling/files/filters/filefilter.h"

class IniFile;
class kelCheckBtnControl;
class kelCtlPage;
class kelGroupControl;

inline constexpr int16_t TRK_FILTER_TYPE = 57;
inline constexpr int32_t TRK_ID_CREATE_LAYERS = 1602;
inline constexpr int32_t TRK_ID_KEEP_EMPTY_LAYERS = 1603;
inline constexpr int32_t TRK_ID_DISPLAY_ALL_LAYERS = 1604;
inline constexpr int32_t TRK_ID_AUTO_HEAL = 1605;
inline constexpr int32_t TRK_ID_FEATURE_RECOGNITION = 1606;

class kelTRKFilterC : public kelFileFilterC {
  public:
    // With lowerOptions the controls sit 250 dialog units lower.
    kelTRKFilterC(kelDialog* ownerDialog, int32_t lowerOptions, kelCtlPage* optionPage, const char* name);

    // Reads the file through the shared model import: the reader's result.
    int16_t Import(const FileSpec* spec) override;
    // Writes the whole model (scope 2), or with scopeFlag the selection and
    // everything linked to it (scope 3); the selection is restored afterwards.
    int16_t Export(const FileSpec& spec) override;
    bool TakesExtension(const std::string& extension) const override;
    int16_t ShowOptions(int16_t forImport) override;
    int16_t HideOptions() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void SaveOptions() override;
    void LoadOptions() override;
    void LoadAllOptions() override;

    // The layer boxes below "create layers" are enabled exactly when it is on.
    void OnCreateLayersClick(kelEvent* event);
    // OK: the options take the boxes' states.
    void OnConfirm();

    int16_t CreateLayers = 1;
    int16_t KeepEmptyLayers = 0;
    int16_t DisplayAllLayers = 1;
    int16_t AutoHeal = 1;
    int16_t AutoFeatRec = 0;

  private:
    bool HasOptions() const { return ownerDialog != nullptr && importDirection != 0; }
    void ReadOptions(IniFile& ini);
    kelGroupControl* group_ = nullptr;
    kelCheckBtnControl* createLayersBox_ = nullptr;
    kelCheckBtnControl* keepEmptyBox_ = nullptr;
    kelCheckBtnControl* displayAllBox_ = nullptr;
    kelCheckBtnControl* healBox_ = nullptr;
    kelCheckBtnControl* featuresBox_ = nullptr;
    kelCtlPage* optionPage;
    int32_t lowerOptions;
};
