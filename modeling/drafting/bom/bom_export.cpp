// The bill-of-materials export (see bom.h): a header line of the field names
// and one line per distinct record, every cell ended by a TAB and every line
// by LF. A field of no kind writes an empty cell, so the columns stay under
// their names. The file is written beside the target and renamed over it.
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "modeling/base/istring.h"
#include "modeling/drafting/bom/bom.h"
#include "modeling/ports/message_port.h"
#include "platform/filesys/tempbeside.h"

namespace {

std::string Row(const AttributeClass& r, int32_t n) {
    std::string line;
    char cell[64];
    for (int i = 0; i < r.FieldCount(); ++i) {
        const AttributeField& f = r.Field(i);
        switch (f.kind) {
            case ATTR_INTEGER:
                std::snprintf(cell, sizeof cell, "%d",
                              static_cast<int>(static_cast<int16_t>(std::trunc(f.value))));
                line += cell;
                break;
            case ATTR_STRING:
            case ATTR_LAYER:
            case ATTR_NAME:
            case ATTR_MATERIAL:
                line += f.text;
                break;
            case ATTR_INDEX:
                std::snprintf(cell, sizeof cell, "%" PRId32, n);
                line += cell;
                break;
            case ATTR_PERIMETER:
            case ATTR_AREA:
            case ATTR_CGX:
            case ATTR_VOLUME:
            case ATTR_FLOAT:
            case ATTR_WEIGHT:
            case ATTR_DENSITY:
            case ATTR_SUM:
            case ATTR_QTY:
            case ATTR_CGY:
            case ATTR_CGZ:
                std::snprintf(cell, sizeof cell, "%lf", r.GetValue(i, true));
                line += cell;
                break;
            default:
                break;
        }
        line += '\t';
    }
    line += '\n';
    return line;
}

}  // namespace

bool bom_WriteFile(const std::string& path, const std::vector<AttributeClass*>& records,
                   const AttributeClass& templ) {
    std::string text;
    for (int i = 0; i < templ.FieldCount(); ++i)
        text += templ.Field(i).name + '\t';
    text += '\n';
    int32_t n = 0;
    for (AttributeClass* r : bom_DistinctRecords(records))
        text += Row(*r, ++n);

    return FILE_WriteReplacing(path, text);
}

bool bom_ExportFile(const AttributeClass& templ) {
    std::string path;
    if (!bom_Services().AskExportPath(&path) || path.empty())
        return false;
    std::vector<EntData*> entities;
    std::vector<AttributeClass*> records;
    bom_Gather(templ.Title(), 0, false, &entities, &records);
    if (entities.empty())
        return false;
    if (!bom_WriteFile(path, records, templ)) {
        message_Port().MessageBox(1, IString_Text(BOM_STR_CANNOT_WRITE), "");
        return false;
    }
    return true;
}

std::unique_ptr<AttributeClass> bom_OpenTemplate(const std::string& path) {
    BomTemplateError error = BomTemplateError::None;
    std::unique_ptr<AttributeClass> t = bom_ReadTemplate(path, &error);
    if (t == nullptr || error != BomTemplateError::None) {
        message_Port().MessageBox(1, IString_Text(BOM_STR_NO_TEMPLATE), "");
        return nullptr;
    }
    return t;
}
