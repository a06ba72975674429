// Kernel error reports.
#include "modeling/acis/session/report.h"

#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/services.h"
#include "modeling/acis/session/session.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/ports/message_port.h"

namespace {

int16_t g_reporting = 1;
uint32_t g_reports = 0;

// The id of the edge behind a failure: the culprit edge's own, or the first edge of a
// culprit face of the solid's body.
tvk::Id CulpritEdgeId(const EntData* solid, const tvk::Outcome& outcome) {
    if (outcome.culpritKind == tvk::TopoKind::edge)
        return outcome.culpritId;
    if (outcome.culpritKind != tvk::TopoKind::face)
        return tvk::kNoId;
    const KernelObject object = GEI_GetBody(solid);
    if (!object)
        return tvk::kNoId;
    const tvk::Body& body = *object.body;
    int face = outcome.culpritId != tvk::kNoId ? body.findFace(outcome.culpritId) : -1;
    if (face < 0 && outcome.culpritId == tvk::kNoId)
        face = outcome.culpritIndex;
    const std::vector<int> edges = body.faceEdges(face);
    return edges.empty() ? tvk::kNoId : body.edgeId(edges.front());
}

}  // namespace

int16_t GEI_SetErrorReporting(int16_t on) {
    g_reporting = on;
    return g_reporting;
}

int16_t GEI_GetErrorReporting() {
    return g_reporting;
}

uint32_t GEI_ReportCount() {
    return g_reports;
}

EntData* GEI_UserNamed(EntData* entity) {
    return entity != nullptr && entity->HasName() ? entity : nullptr;
}

void GEI_AppendFeatureName(EntData* solid, const tvk::Outcome& outcome, std::string* message) {
    if (solid == nullptr || message == nullptr)
        return;
    const tvk::Id edgeId = CulpritEdgeId(solid, outcome);
    if (edgeId == tvk::kNoId)
        return;
    EntData* feature = acis_Services().Solid_FindFeatureLink(solid, edgeId);
    if (feature == nullptr || feature == solid)
        return;
    *message += ": ";
    *message += acis_Text(GEI_TEXT_FEATURE, "");
    *message += " ";
    *message += feature->GetName(nullptr, 0);
}

void GEI_ReportError(const tvk::Outcome& outcome, EntData* entity, const char* text) {
    AcisKernelState& state = acis_KernelState();
    if (g_reporting == 0 || state.reporting != 0)
        return;
    // The application can also switch reports off (after the user interrupted a kernel
    // operation, say).
    if (globals != nullptr && globals->ReportKernelErrors == 0)
        return;

    // The user reads the program's words for the failure; the kernel's own text is
    // the developer's and goes to the log.
    std::string message = text != nullptr ? std::string(text) : GEI_KernelMessage(outcome);
    if (text == nullptr && !outcome.message.empty())
        LOGGER_Info(("Kernel failure: " + outcome.message).c_str(), __FILE__, __LINE__);
    uint8_t savedHidden = 0;
    if (entity != nullptr) {
        // The message is a sentence of its own: the entity's name follows on its line.
        message += "\n";
        message += entity->GetName(nullptr, 0);
        if (entity->Type() == ENT_SOLID)
            GEI_AppendFeatureName(entity, outcome, &message);
        savedHidden = entity->Flags().hiddenState;
        entity->Flags().hiddenState = 1;
    }

    state.reporting = 1;
    ++g_reports;
    const uint8_t savedUpdate = globals != nullptr ? globals->KernelUpdateEnabled : 1;
    if (globals != nullptr)
        globals->KernelUpdateEnabled = 0;
    if (globals == nullptr || globals->Quiet == 0)
        message_Port().MessageBox(3, message, acis_Text(GEI_TEXT_REPORT_CAPTION, ""));
    // Everything goes back to what it was, the kernel-update switch included (a report
    // raised while updates were off must not switch them on).
    if (globals != nullptr)
        globals->KernelUpdateEnabled = savedUpdate;
    state.reporting = 0;
    if (entity != nullptr)
        entity->Flags().hiddenState = savedHidden;
}
