// The part reader's modeller bodies: the SAT text a REGION, 3DSOLID or BODY
// carries, decoded and restored from memory as one solid, surface or curve.
#include <string>

#include "modeling/acis/documents/sat_text.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/dxfpart/dxfin_context.h"
#include "modeling/files/dxfpart/dxfin_reader.h"
#include "platform/dwg/dxf_database.h"

namespace {

// The drawing keeps the SAT lines encoded: every character but the blank
// stands for 159 minus its code. Text that already begins with a digit (the
// SAT version) is plain.
std::string SatTextOf(const dwg::Record& e) {
    std::string text;
    bool any = false;
    for (const dwg::Group& g : e.groups) {
        if (g.code == 1) {
            if (any)
                text += '\n';
            text += g.text;
            any = true;
        } else if (g.code == 3 && any) {
            text += g.text;
        }
    }
    if (text.empty() || (text[0] >= '0' && text[0] <= '9'))
        return text;
    for (char& c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (c != ' ' && c != '\n' && code >= 32 && code <= 127)
            c = static_cast<char>(159 - code);
    }
    return text;
}

}  // namespace

void DXFIN_ConvertModelerBody(const dwg::Record& e) {
    DxfReadContext& c = *dxfin_Context();
    const std::string text = SatTextOf(e);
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
