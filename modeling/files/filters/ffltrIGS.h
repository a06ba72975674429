// kelIGSFilterC: the IGES file filter (type 6, "*.IGS, *.IGES"). It keeps the
// IGES options of both directions (flavours, healing, trimmed curves and
// surfaces, 2D curves, units), edits them on one page per direction, stores
// them in the dialog settings file and hands each file to the IGES
// translator (foreign_Port). Without a dialog, LoadAllOptions reads the
// stored options of both directions for the CAM hand-off and the conversion
// mode.
#pragma once

#include <cstdint>

#include "modeling/files/filters/filefilter.h"

class IniFile;
class kelCheckBtnControl;
class kelCtlPage;
class kelDropDownControl;
class kelGroupControl;
class kelRadioBtnControl;

// The filter's file type.
inline constexpr int16_t IGES_FILTER_TYPE = 6;
// The section of the stored options.
inline constexpr const char* IGES_FILTER_SECTION = "*.IGS, *.IGES";
// The page's control ids.
inline constexpr int32_t IGES_ID_FLAVOR = 601;
inline constexpr int32_t IGES_ID_SOLIDS = 602;  // import: the heal box
inline constexpr int32_t IGES_ID_TRIMMED_SURFACES = 604;
inline constexpr int32_t IGES_ID_CURVES_FIRST = 605;
inline constexpr int32_t IGES_ID_CURVES_SECOND = 606;
inline constexpr int32_t IGES_ID_UNITS = 607;
inline constexpr int32_t IGES_ID_TRIM_CURVES = 608;
// The flavours the lists offer.
inline constexpr int32_t IGES_EXPORT_FLAVORS = 7;
inline constexpr int32_t IGES_IMPORT_FLAVORS = 3;
// Export flavours with their own rules.
inline constexpr int32_t IGES_FLAVOR_TRISK30 = 3;
inline constexpr int32_t IGES_FLAVOR_TRISK27 = 4;
inline constexpr int32_t IGES_FLAVOR_PROE = 5;
inline constexpr int32_t IGES_FLAVOR_ALIAS = 6;

// The 2D-curve choice a flavour leaves: Pro/E forces 2, Trisk v3.0 forces 1,
// any other flavour keeps 1 and turns every other choice into 2.
int16_t iges_CurveChoice(int32_t flavor, int16_t choice);

class kelIGSFilterC : public kelFileFilterC {
  public:
    kelIGSFilterC(kelDialog* ownerDialog, int32_t lowerOptions, kelCtlPage* optionPage);

    // Reads the file through the shared model import; the reader's result.
    int16_t Import(const FileSpec* spec) override;
    // Writes the visible entities (scope 2; the selection with scopeFlag: 3).
    int16_t Export(const FileSpec& spec) override;
    // Always forced: a two-character line end rewrites the file too.
    int16_t RewriteLineEnds(const std::string& path, const std::string& lineEnd, int16_t force) override;
    int16_t ShowOptions(int16_t forImport) override;
    int16_t HideOptions() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void SaveOptions() override;
    void LoadOptions() override;
    // Reads the options of both directions from the dialog settings file; needs no dialog.
    void LoadAllOptions() override;

    int32_t FlavorExport = 0;
    int16_t WriteMSBO = 1;
    int16_t Write2dCurves = 1;
    int16_t WriteSilhouette = 0;
    int16_t WriteTrimmedSurfacesAsNurbs = 0;
    int16_t Units = 0;
    int32_t FlavorImport = 0;
    int16_t AutoHeal = 1;
    int16_t reserved = 0;
    int32_t TrimCrvOpt = -1;

  private:
    void BuildFlavorControls(int16_t down);
    void BuildImportPage(int16_t down);
    void BuildExportPage(int16_t down);
    // The solids box, the trimmed-surfaces box and the 2D-curve controls as a flavour shows them.
    void ShowFlavorControls(int32_t flavor);
    void LoadImportKeys(IniFile& ini);
    void LoadExportKeys(IniFile& ini);

    kelGroupControl* flavorGroup_ = nullptr;
    kelDropDownControl* flavorList_ = nullptr;
    kelGroupControl* trimGroup_ = nullptr;
    kelDropDownControl* trimList_ = nullptr;
    kelCheckBtnControl* solidsBox_ = nullptr;  // the heal box on the import page
    kelCheckBtnControl* trimmedBox_ = nullptr;
    kelGroupControl* curvesGroup_ = nullptr;
    kelRadioBtnControl* firstCurves_ = nullptr;
    kelRadioBtnControl* secondCurves_ = nullptr;
    kelGroupControl* unitsGroup_ = nullptr;
    kelDropDownControl* unitsList_ = nullptr;
    kelCtlPage* optionPage;
    int32_t lowerOptions;
    // The direction the page was built for; a filter serves one direction.
    int16_t builtFor_ = -1;
};
