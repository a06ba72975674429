// kelMeshFilterC: the export of the grid meshes as a quad mesh file or as
// panel-code geometry (type 17, "*.QM", export only, text). Its page offers
// the layout ("QuadFormat": quad mesh, panel code, and a third layout shown
// disabled) and the boilerplate header and footer of panel-code output
// ("CMARCHdrFtr"), kept in the owner's settings file.
#pragma once

#include <cstdint>

#include "modeling/files/filters/filefilter.h"

class kelBoxControl;
class kelCheckBtnControl;
class kelCtlPage;
class kelRadioBtnControl;
class kelTextControl;

// The page's control ids: the three layouts and the header box.
inline constexpr int32_t MESH_FILTER_QUAD_ID = 1700;
inline constexpr int32_t MESH_FILTER_PANEL_ID = 1701;
inline constexpr int32_t MESH_FILTER_OTHER_ID = 1702;
inline constexpr int32_t MESH_FILTER_HEADER_ID = 1703;

class kelMeshFilterC : public kelFileFilterC {
  public:
    // With lowerOptions the controls sit 250 dialog units lower.
    kelMeshFilterC(kelDialog* ownerDialog, int32_t lowerOptions, kelCtlPage* optionPage);
    ~kelMeshFilterC() override;

    int16_t Import(const FileSpec* spec) override;
    // Writes the chosen layout (the selection only with scopeFlag); the
    // selection is as before afterwards. 1 when written; 0 without a model or
    // when the file cannot be written.
    int16_t Export(const FileSpec& spec) override;
    int16_t ShowOptions(int16_t forImport) override;
    int16_t HideOptions() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void SaveOptions() override;
    void LoadOptions() override;

    // Quad mesh records until the options are loaded, so that a filter
    // without a dialog writes the usual layout.
    int16_t quadFormat = 1;
    int16_t headerFooter = 0;

  private:
    bool ExportPage() const { return ownerDialog != nullptr && importDirection == 0; }
    void BuildControls();

    kelBoxControl* groupFrame_ = nullptr;
    kelTextControl* groupTitle_ = nullptr;
    kelRadioBtnControl* formatRadio_[3] = {nullptr, nullptr, nullptr};
    kelCheckBtnControl* headerCheck_ = nullptr;
    kelCtlPage* optionPage_;
    int32_t lowerOptions_;
};
