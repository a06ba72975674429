// The part reader's modeller bodies: the SAT text a REGION, 3DSOLID or BODY
// carries, decoded and restored from memory as one solid, surface or curve.
#include <string>

#include "modeling/acis/documents/sat_text.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/dxfimport/dwgin_annotation.h"
#include "modeling/files/dxfpart/dxfin_context.h"
#include "modeling/files/dxfpart/dxfin_reader.h"
#include "platform/dwg/dxf_database.h"

void DXFIN_ConvertModelerBody(const dwg::Record& e) {
    DxfReadContext& c = *dxfin_Context();
    const std::string text = DWGIN_SatText(e);
    const std::string handle = e.Handle();
    const std::string kind = e.type + (handle.empty() ? "" : " " + handle) + ": ";
    // From AutoCAD 2013 on the modeller data is binary, kept outside the entity.
    if (text.empty()) {
        LOGGER_Write(kind + DOC_Text(DXFIN_STR_BODY_NO_TEXT, "it holds no SAT text (binary modeller data)") +
                     "\n");
        return;
    }
    EntData *solid = nullptr, *surface = nullptr, *curve = nullptr;
    std::string reason;
    if (GEI_RestoreSatText(text.data(), text.size(), nullptr, &solid, &surface, &curve, &reason) == 0) {
        LOGGER_Write(kind +
                     DOC_Text(DXFIN_STR_BODY_REFUSED, "its SAT text holds no body the kernel can restore") +
                     " (" + reason + ")\n");
        return;
    }
    EntData* made = solid != nullptr ? solid : surface != nullptr ? surface : curve;
    --c.counters[DXFIN_KindOf(e.type)];
    DXFIN_FinishEntity(made, e, false, true);
}
