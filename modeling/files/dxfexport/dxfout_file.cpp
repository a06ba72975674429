// The drawing writer's own entry over the export driver: one writer and one
// version table, so the filter's version index gives the same drawing format
// whichever entry writes it.
#include <cstdio>

#include "modeling/files/doc_services.h"
#include "modeling/files/dxfexport/dbfiller.h"
#include "modeling/files/dxfexport/dxf_export.h"
#include "modeling/files/filters/ffltrAutocad.h"

namespace {

// The version index of AC1014, taken when no filter is given.
constexpr int16_t kIndexAc1014 = 2;
// The failure number of a drawing that could not be saved.
constexpr int kSaveFailed = 2856;

// The unit code of the previous export: the one taken when no filter gives one.
int16_t gUnitsCode = 1;

}  // namespace

void DXFOUT_Fail(const std::string& text, int number) {
    char title[128];
    std::snprintf(title, sizeof title, "%s: %d", DOC_Text(DXFOUT_STR_WRITE_TITLE, "DXF/DWG Write").c_str(),
                  number);
    DOC_Services().messageBox(text, title);
}

int16_t DXFOUT_WriteFile(const FileSpec& target, int16_t scope, int16_t dxf,
                         const kelAutocadFilterC* filter) {
    int16_t versionIndex = kIndexAc1014;
    if (filter != nullptr) {
        versionIndex = static_cast<int16_t>(filter->ExportVersion);
        const int16_t units = dxf_UnitsCode(filter->Units);
        if (units > 0)
            gUnitsCode = units;
    }
    DxfWriter writer;
    writer.quiet = true;
    const int16_t written = writer.StartExport(target, scope, dxf != 0, gUnitsCode, versionIndex);
    if (written == 0)
        DXFOUT_Fail(writer.lastError, kSaveFailed);
    return written;
}
