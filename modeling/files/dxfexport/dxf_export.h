// The DXF export driver: fills a fresh drawing database with the entities of
// the export's scope and writes it as DXF in the chosen version and unit,
// through a temporary file beside the target that replaces it only when the
// whole drawing is written. DWG drawings are not written.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/files/dxfimport/dxf_import.h"
#include "platform/dwg/dxf_writer.h"

class FileSpec;

inline constexpr uint32_t DXFW_STR_CANNOT_WRITE = 9006;
inline constexpr uint32_t DXFW_STR_LEFT_OUT = 9007;
inline constexpr uint32_t DXFW_STR_NOT_NUMBERS = 9018;
inline constexpr uint32_t DXFW_STR_NAMES_CUT = 9019;
inline constexpr uint32_t DXFW_STR_TITLE = 9020;
inline constexpr uint32_t DXFW_STR_CANNOT_MAKE = 9021;
inline constexpr uint32_t DXFW_STR_WRITTEN = 9022;

class DxfWriter {
  public:
    // scope 3 the selection, any other the whole model; writeDxf 0 (DWG) is
    // refused with a message. unitsCode 1 inches, 2 and 3 feet, 4 mm, 5 cm,
    // 6 m, any other the model's inches; versionIndex 0 AC1009 .. 5 AC1021,
    // any other AC1021. 1 when the file was written, else 0 with a message.
    int16_t StartExport(const FileSpec& file, int16_t scope, bool writeDxf, int16_t unitsCode,
                        int16_t versionIndex);

    // The fill's progress dialog; the built-in self-check runs without windows.
    bool showProgress = true;
    // Failures are kept in lastError instead of being shown (the closing note
    // of a written drawing is still shown).
    bool quiet = false;
    std::string lastError;

  private:
    void Fail(const std::string& text);
};

class kelAutocadFilterC;

// The drawing writer's own entry: the filter's version index (no filter:
// AC1014) and units (no filter: those of the previous call, inches at first)
// through the export driver. 1 when written; else 0 after DXFOUT_Fail's
// message, the target as it was.
int16_t DXFOUT_WriteFile(const FileSpec& target, int16_t scope, int16_t dxf, const kelAutocadFilterC* filter);
// The writer's failure message: the text under the title "DXF/DWG Write: <number>".
void DXFOUT_Fail(const std::string& text, int number);

// The library version code of a version index: 16, 19, 21, 23, 25, else 27.
void DXFW_GetDwgVersion(int* versionCode, int versionIndex);
// The drawing format of a version code.
dwg::DxfVersion DXFW_FormatOf(int versionCode);
// Model inches to the unit of the code.
double DXFW_UnitFactor(int16_t unitsCode);

// The drawing exchange's port with the DXF reader behind its import and the
// writer behind its export.
class DxfExchangePort : public DxfImportPort {
  public:
    int16_t StartExport(const FileSpec& spec, int16_t scope, bool writeDxf, int16_t unitsCode,
                        int16_t versionIndex) override;
};
