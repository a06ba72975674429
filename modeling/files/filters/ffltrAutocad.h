// The filters of the exchange drawing formats: kelAutocadFilterC (the
// "Autodesk AutoCAD" program entry, type 64) and its two faces kelDWGFilterC
// (type 18) and kelDXFFilterC (type 3). They keep the import's layer and units
// options and the export's units and version, show them on one page per
// direction, store them under the filter's display text, and hand each read
// or write to the drawing exchange (dwg_Port).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modeling/files/filters/filefilter.h"

class IniFile;

class kelCheckBtnControl;
class kelCtlPage;
class kelDropDownControl;
class kelGroupControl;

// The page's control ids.
inline constexpr int32_t DXF_ID_CREATE_LAYERS = 304;
inline constexpr int32_t DXF_ID_KEEP_EMPTY_LAYERS = 305;
inline constexpr int32_t DXF_ID_DISPLAY_ALL_LAYERS = 306;
inline constexpr int32_t DXF_ID_UNITS = 308;
inline constexpr int32_t DXF_ID_EXPORT_VERSION = 309;
// The export versions offered (Release 12 to 2007).
inline constexpr int32_t DXF_EXPORT_VERSIONS = 6;
// The texts of the filter's own questions.
inline constexpr uint32_t DXF_STR_REPLACE_DXF = 8154;

// The units code of a units entry (1 inches, 2 feet, 4 millimetres, 5
// centimetres, 6 metres; -1 for any other entry).
int16_t dxf_UnitsCode(int16_t units);
// The DXF name of a target: the name cut after its last point (a point added
// when it has none) and "dxf" appended.
std::string dxf_RedirectedName(const std::string& name);

class kelAutocadFilterC : public kelFileFilterC {
  public:
    // The "Autodesk AutoCAD" entry: type 64, "dwg", binary.
    kelAutocadFilterC(kelDialog* ownerDialog, int32_t lowerOptions, kelCtlPage* optionPage);
    kelAutocadFilterC(kelDialog* ownerDialog, int16_t typeCode, const char* displayText,
                      const char* defaultExtension, int16_t canImport, int16_t canExport, int16_t textFormat,
                      int32_t lowerOptions, kelCtlPage* optionPage);

    // Reads the drawing through the shared model import; the reader's result.
    int16_t Import(const FileSpec* spec) override;
    // Writes the model (the selection with scopeFlag) as DXF or DWG. A DWG
    // target that cannot be written as DWG is offered as DXF; 0 when the user
    // declines or the writer fails.
    int16_t Export(const FileSpec& spec) override;
    int16_t ShowOptions(int16_t forImport) override;
    int16_t HideOptions() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void SaveOptions() override;
    void LoadOptions() override;
    // Without a dialog (File > Export): the options the user stored in the
    // dialogs' settings file.
    void LoadAllOptions() override;

    int32_t ExportVersion = 0;
    int16_t CreateLayers = 1;
    int16_t KeepEmptyLayers = 0;
    int16_t DisplayAllLayers = 1;
    int16_t Units = 0;

  protected:
    kelGroupControl* versionGroup_ = nullptr;
    kelGroupControl* layerGroup_ = nullptr;
    kelCheckBtnControl* createLayersBox_ = nullptr;
    kelCheckBtnControl* keepEmptyBox_ = nullptr;
    kelCheckBtnControl* displayAllBox_ = nullptr;
    // One units list and frame per direction, so that each page reads its own.
    kelDropDownControl* importUnitsList_ = nullptr;
    kelGroupControl* importUnitsGroup_ = nullptr;
    kelDropDownControl* exportUnitsList_ = nullptr;
    kelGroupControl* exportUnitsGroup_ = nullptr;
    kelDropDownControl* versionList_ = nullptr;
    kelCtlPage* optionPage;
    int32_t lowerOptions;

  private:
    void ReadOptions(IniFile& ini);
    bool BuildImportPage(int16_t down);
    bool BuildExportPage(int16_t down);
    void EnableLayerBoxes();
    // The target the export writes: the given one, or its DXF name when the
    // drawing goes out as DXF. False when the user declines.
    bool ChooseTarget(const FileSpec& given, FileSpec* target, bool* writeDxf);
};

class kelDWGFilterC : public kelAutocadFilterC {
  public:
    kelDWGFilterC(kelDialog* ownerDialog, int32_t lowerOptions, kelCtlPage* optionPage,
                  const char* displayText);
    // The page of the base with the DWG frames' titles.
    int16_t ShowOptions(int16_t forImport) override;
};

class kelDXFFilterC : public kelAutocadFilterC {
  public:
    kelDXFFilterC(kelDialog* ownerDialog, int32_t lowerOptions, kelCtlPage* optionPage,
                  const char* displayText);
    // Without a dialog: a carrier of import options ("DXF").
    kelDXFFilterC();

    // The fifth import option word: 2 when a catalogue part's drawing brings
    // its layers by number, else 0.
    int16_t LayerOption = 0;
};

// The drawing filters of one list of a dialog: "*.DWG" and "*.DXF" by
// pattern; "2D", "ArchiCAD" (both DXF) and "Autodesk AutoCAD" by program.
std::vector<std::unique_ptr<kelFileFilterC>> dxf_MakeFilters(kelDialog* ownerDialog, kelCtlPage* optionPage,
                                                             FilterList list);
