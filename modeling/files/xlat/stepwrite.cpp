// STEP export (see stepwrite.h).
#include "modeling/files/xlat/stepwrite.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/documents/collect.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/session.h"
#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/xlat/stepread.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/status/status_progress.h"
#include "platform/filesys/tempbeside.h"
#include "platform/kernel/geometry/geom.h"

namespace {

constexpr int32_t kCurveCategory = 1;
constexpr int32_t kSolidType = 4;
constexpr int32_t kPolygonType = 7;
constexpr int32_t kPointType = 8;
constexpr int32_t kSurfaceType = 15;
constexpr int32_t kKernelCurveType = 16;
constexpr int32_t kGroupType = 22;
// Groups nest no deeper than this (a damaged model could link a group to itself).
constexpr int kDeepestGroup = 64;

struct Collecting {
    KernelWriteList* list;
    int depth;
};

void Collect(EntData* entity, KernelWriteList* list, int depth);

// A body made only for this export, with the entity's colour. The list keeps
// the coloured body itself: were it to record a body that goes away at once,
// the next body made at the same address would pass for one already in.
void AddMade(EntData* entity, const tvk::BodyPtr& body, KernelWriteList* list) {
    KernelObject coloured = KernelObject::OfBody(body);
    GEI_PushColor(entity, &coloured);
    list->AddBody(coloured.body, entity->GetId());
}

int CollectMember(EntData* member, void* argument) {
    auto* collecting = static_cast<Collecting*>(argument);
    if (member != nullptr && member->Flags().DeleteState() == 0)
        Collect(member, collecting->list, collecting->depth + 1);
    return 1;
}

// One edge per side of the polygon's closed outline, its last side included.
// The lines made for the edges are freed at once: only their edges are kept.
void CollectPolygon(EntData* entity, KernelWriteList* list) {
    auto* polygon = dynamic_cast<PolyClass*>(entity);
    std::vector<Pt3D> outline;
    if (polygon == nullptr || !PolyClass::BuildVertices(polygon, &outline) || outline.size() < 2)
        return;
    // The run is closed, whether or not the outline repeats its first point.
    const Pt3D& first = outline.front();
    const Pt3D& last = outline.back();
    if (first.x != last.x || first.y != last.y || first.z != last.z)
        outline.push_back(first);
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        int32_t status = 0;
        EntData* made = nullptr;
        entapi_CreateLine(&status, &outline[i], &outline[i + 1], &made);
        std::unique_ptr<EntData> line(made);
        if (status != 0 || !line)
            continue;
        const KernelObject edge = GEI_GetOrMakeCurveBody(line.get());
        if (edge)
            AddMade(entity, edge.body, list);
    }
}

void CollectPoint(EntData* entity, KernelWriteList* list) {
    if (entity->Flags().subType != 0 || !entity->HasPoints())
        return;
    const Pt3D p = entity->RefPts(0);
    const tvk::OpResult point = tvk::geom::makePointBody(tvk::Point3{p.x, p.y, p.z});
    if (point.ok())
        AddMade(entity, point.body, list);
}

void Collect(EntData* entity, KernelWriteList* list, int depth) {
    if (entity == nullptr || list == nullptr || depth > kDeepestGroup)
        return;
    if (entity->Category() == kCurveCategory) {
        if (entity->Type() == kKernelCurveType) {
            GEI_CollectCurve(entity, list, false);
        } else {
            const KernelObject edge = GEI_GetOrMakeCurveBody(entity);
            if (edge)
                list->Add(entity, KernelObject::OfBody(edge.body));
        }
        return;
    }
    switch (entity->Type()) {
        case kSolidType:
        case kSurfaceType:
            GEI_CollectBody(entity, list);
            return;
        case kPolygonType:
            CollectPolygon(entity, list);
            return;
        case kPointType:
            CollectPoint(entity, list);
            return;
        case kGroupType: {
            Collecting collecting{list, depth};
            link_ForEachParent(entity, LINK_GROUP, CollectMember, &collecting);
            return;
        }
        default:
            return;
    }
}

// An object of the model as a message names it: its name, else its kind and id.
std::string ObjectName(tvk::Id id) {
    EntData* entity = nullptr;
    if (ModelList != nullptr)
        for (EntListElement* e = ModelList->GetHead(); e != nullptr && entity == nullptr; e = e->Next())
            if (e->GetEntity() != nullptr && static_cast<tvk::Id>(e->GetEntity()->GetId()) == id)
                entity = e->GetEntity();
    if (entity != nullptr && entity->Name() != nullptr && *entity->Name() != '\0')
        return std::string("\"") + entity->Name() + "\"";
    const char* kind = entity == nullptr                      ? "object"
                       : entity->Type() == kSolidType         ? "solid"
                       : entity->Type() == kSurfaceType       ? "surface"
                       : entity->Category() == kCurveCategory ? "curve"
                                                              : "object";
    return std::string(kind) + " " + std::to_string(id);
}

void ShowUnwritable(const std::string& path, const std::string& reason) {
    DOC_Services().messageBox(
        DOC_Text(STEP_STR_UNWRITABLE, "The STEP file could not be written:") + " " + path + "\n" + reason,
        DOC_Text(STEP_STR_TITLE, "STEP"));
}

}  // namespace

bool XLAT_IsExported(const EntData* entity, int16_t mode) {
    if (entity == nullptr || !entity->IsVisible())
        return false;
    return mode != 3 || entity->Flags().selected != 0;
}

void STEP_CollectEntity(EntData* entity, KernelWriteList* list) {
    Collect(entity, list, 0);
}

tvk::StepHeader STEP_MakeHeader(const std::string& fileName) {
    tvk::StepHeader header;
    header.fileName = fileName;
    header.author = gPrefsMgr != nullptr ? gPrefsMgr->userName : "unknown author";
    header.organization = gPrefsMgr != nullptr ? gPrefsMgr->companyName : "unknown organization";
    const std::string& product = GEI_GetProductName();
    header.preprocessorVersion = "ACIS Interop";
    header.originatingSystem = "Quilmark, Incorporated";
    header.authorization = product + " BY QUILMARK, INCORPORATED";
    // The protocol is named as a text as well: the file schema itself carries the
    // protocol's schema name, which readers look for.
    header.description = {product, "AP203"};
    header.implementationLevel = "Build " + std::to_string(GEI_VersionBuild());
    return header;
}

int16_t STEP_Export(const FileSpec& spec, int16_t mode, kelSTEPFilterC*) {
    const std::string path = FileSpec_ToFullPath(spec);
    const std::string collecting = DOC_Text(STEP_STR_COLLECTING, "Collecting the entities to export...");
    ui_SpinBusy(1, collecting.c_str(), 5, 1, 5);
    KernelWriteList list;
    if (ModelList != nullptr)
        for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next())
            if (XLAT_IsExported(e->GetEntity(), mode))
                STEP_CollectEntity(e->GetEntity(), &list);
    // Nothing to write is said before any file is made: a file of an empty data
    // section would pass for an export of the model.
    if (list.Empty()) {
        ui_EndProgress(1);
        ShowUnwritable(
            path, DOC_Text(STEP_STR_NOTHING_TO_WRITE,
                           "The model holds nothing to export: no solid, surface, curve or point is shown."));
        return 0;
    }
    const std::string writing = DOC_Text(STEP_STR_WRITING, "Writing the STEP file...");
    ui_SpinBusy(1, writing.c_str(), 5, 1, 5);
    TempBeside temporary(path);
    if (!temporary.IsOpen()) {
        ui_EndProgress(1);
        ShowUnwritable(path, std::strerror(errno));
        return 0;
    }
    std::vector<size_t> unwritten;
    const tvk::Outcome written =
        tvk::writeStep(temporary.Path(), list.Pointers(), STEP_MakeHeader(spec.name), &unwritten);
    if (!written.ok()) {
        ui_EndProgress(1);
        ShowUnwritable(path, written.message);
        return 0;
    }
    // What the translator could not write is named; a file of none of the
    // model's objects is no export.
    if (!unwritten.empty()) {
        std::string names;
        for (const size_t at : unwritten)
            names += (names.empty() ? "" : ", ") + ObjectName(list.Tags()[at]);
        const std::string reason =
            DOC_Text(STEP_STR_NOT_WRITTEN_OBJECTS, "These objects could not be written in STEP:") + " " +
            names;
        if (unwritten.size() == list.Size()) {
            ui_EndProgress(1);
            ShowUnwritable(path, reason);
            return 0;
        }
        DOC_Services().messageBox(
            DOC_Text(STEP_STR_PART_WRITTEN, "The STEP file was written without some objects:") + " " + path +
                "\n" + reason,
            DOC_Text(STEP_STR_TITLE, "STEP"));
    }
    if (!temporary.Commit()) {
        ui_EndProgress(1);
        ShowUnwritable(path, std::strerror(errno));
        return 0;
    }
    ui_EndProgress(1);
    return 1;
}
