// Entities from translated items (see xlat_import.h).
#include "modeling/files/xlat/xlat_import.h"

#include <memory>

#include "modeling/acis/booleans/healing.h"
#include "modeling/acis/curves/edge_curves.h"
#include "modeling/acis/documents/restored.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/services.h"
#include "modeling/base/kellist.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/files/doc_services.h"
#include "modeling/status/status_progress.h"
#include "platform/kernel/bodies/query.h"

namespace {

// Turns translated kernel items into entities and reports what was left out. XLAT_ImportItems
// walks the items and picks a converter by kind: bodies and faces meet in AdoptBody, while edges
// and points build their entity themselves, and all of them hand it over through Append. The
// converters share one XlatImportCounts, which the walk reads at the end to decide on the summary
// box. Entities go in one at a time, and a later failure does not take earlier ones back out.
constexpr const char* kSource = "stepread";
constexpr int32_t kCurveType = 16;

// Takes a new entity into the caller's list, else the model; one the list
// refuses is deleted.
int16_t Append(std::unique_ptr<EntData> entity, kelList* into) {
    // Ownership moves only on success: release() runs after the list has accepted the raw pointer,
    // so on the early returns the unique_ptr still holds the entity and deletes it. Releasing
    // first would leak a refused one.
    if (into != nullptr) {
        if (!into->Add(entity.get()))
            return 0;
    } else if (ModelList == nullptr || !ModelList->Append(entity.get()))
        return 0;
    entity.release();
    return 1;
}

// A kernel curve carries its NURBS data: subtype 20.
void MakeNurbsCurve(EntData* curve) {
    // Callers pass whatever curve they made; a line or a circle fails these tests and stays as it
    // is.
    auto* kernelCurve = dynamic_cast<ACurveClass*>(curve);
    if (kernelCurve == nullptr || curve->Type() != kCurveType)
        return;
    kernelCurve->SetSubType(ACURVE_NURBS);
    kernelCurve->MakeNurbData();
}

// The entity a whole body makes, coloured and appended, silhouettes off.
int16_t AdoptBody(const tvk::BodyPtr& body, XlatImportCounts* counts, kelList* into) {
    AcisEntityKind kind = AcisEntityKind::kernelCurve;
    std::unique_ptr<EntData> entity(GEI_EntityOfWholeBody(body, &kind));
    if (!entity)
        return 0;
    // The two flags live in different structs, hence the casts; what is neither solid nor surface
    // is tried as a kernel curve.
    if (auto* solid = dynamic_cast<SolidClass*>(entity.get()))
        solid->data.Silhouette = 0;
    else if (auto* surface = dynamic_cast<ASurfClass*>(entity.get()))
        surface->fields.Silhouette = 0;
    else
        MakeNurbsCurve(entity.get());
    // Colour and update come before Append, so the list receives a finished entity.
    XLAT_TakeKernelColour(entity.get(), KernelObject::OfBody(body));
    entity->Update();
    // Append empties the unique_ptr, so a plain pointer is kept for the steps after it. It may be
    // used only once Append has answered 1, as a refused entity is already deleted.
    EntData* made = entity.get();
    if (Append(std::move(entity), into) != 1)
        return 0;
    if (kind == AcisEntityKind::solid) {
        // The solid keeps the ids its body was given, as every solid read does.
        if (auto* holder = dynamic_cast<KernelBodyHolder*>(made)) {
            // The ids are read from the body the entity itself holds, not from the argument.
            const tvk::Body& own = *GEI_GetBody(made).body;
            holder->StoreSubEntityIds(own.faceIds(), own.edgeIds());
        }
    }
    if (counts != nullptr) {
        // Raised only after the append, so Made() counts entities that were really taken. A kind
        // other than solid or surface counts as a curve.
        int& count = kind == AcisEntityKind::solid     ? counts->solids
                     : kind == AcisEntityKind::surface ? counts->surfaces
                                                       : counts->curves;
        ++count;
    }
    return 1;
}

void ShowSummary(const XlatImportCounts& counts, const std::string& title, const std::string& path,
                 const std::vector<std::string>& notes) {
    std::string text = counts.Made() == 0
                           ? DOC_Text(XLAT_STR_NOTHING_IMPORTED, "Nothing could be imported from the file:")
                           : DOC_Text(XLAT_STR_SUMMARY, "Part of the file could not be imported:");
    if (!path.empty())
        text += " " + path;
    // A zero count adds no line: with 2 skipped bodies, 0 far points and 1 failed item, the text
    // gets "2 bodies that make no entity" and one line for the failed item, then the notes.
    auto line = [&](int count, uint32_t id, const char* fallback) {
        if (count > 0)
            text += "\n" + std::to_string(count) + " " + DOC_Text(id, fallback);
    };
    line(counts.skippedBodies, XLAT_STR_SKIPPED_BODIES, "bodies that make no entity");
    line(counts.farPoints, XLAT_STR_FAR_POINTS, "points too far from the origin");
    line(counts.failed, XLAT_STR_FAILED_ITEMS, "faces, edges or points that could not be converted");
    for (const std::string& note : notes)
        text += "\n" + note;
    DOC_Services().messageBox(text, title);
}

}  // namespace

XlatImportCounts XLAT_ImportItems(const std::vector<tvk::StepItem>& items, bool repair,
                                  const std::string& title, const std::string& path,
                                  const std::vector<std::string>& notes) {
    XlatImportCounts counts;
    const int32_t n = static_cast<int32_t>(items.size());
    // The total is at least 5 and the step a tenth of the items, at least 1: 3 items give total 5
    // and step 1, 25 items give total 25 and step 2.
    const int32_t step = n >= 10 ? n / 10 : 1;
    const int32_t total = n > 4 ? n : 5;
    const std::string progress = DOC_Text(XLAT_STR_ADDING, "Adding entities to the model...");
    for (int32_t i = 0; i < n; ++i) {
        ui_SpinBusy(1, progress.c_str(), total, step, i + 1);
        const tvk::StepItem& item = items[static_cast<size_t>(i)];
        if (!item.body)
            continue;
        switch (item.kind) {
            case tvk::StepItemKind::body:
                STEP_ImportBody(item.body, repair ? 1 : 0, &counts);
                break;
            case tvk::StepItemKind::face:
                XLAT_ImportFace(KernelObject::OfFace(item.body, 0), &counts);
                break;
            case tvk::StepItemKind::edge:
                XLAT_ImportEdge(KernelObject::OfEdge(item.body, 0), &counts);
                break;
            case tvk::StepItemKind::point:
                XLAT_ImportPoint(item.body, &counts);
                break;
        }
    }
    // Notes alone are enough for the box, even when every item was converted. An empty item list
    // makes nothing, so it brings up the box as well.
    if (counts.LeftOut() > 0 || !notes.empty() || counts.Made() == 0)
        ShowSummary(counts, title, path, notes);
    return counts;
}

// The heading is written even for an empty list, so callers test for that first.
std::string XLAT_RefusedText(const std::vector<std::string>& refused) {
    std::string text = DOC_Text(XLAT_STR_REFUSED,
                                "Left out, for coordinates that are not finite or beyond the model's range:");
    for (const std::string& item : refused)
        text += "\n" + item;
    return text;
}

void XLAT_ShowRefused(const std::vector<std::string>& refused, const std::string& path,
                      const std::string& title) {
    if (refused.empty())
        return;
    DOC_Services().messageBox(DOC_Text(XLAT_STR_REFUSED_TITLE, "Part of the file could not be imported:") +
                                  " " + path + "\n" + XLAT_RefusedText(refused),
                              title);
}

int16_t STEP_ImportBody(const tvk::BodyPtr& body, int16_t repair, XlatImportCounts* counts, kelList* into) {
    if (!body)
        return 0;
    // Not null from here on: the repair hands back its input when healing does not succeed.
    const tvk::BodyPtr used = repair != 0 ? STEP_RepairBody(body) : body;
    // AdoptBody raises the count of a success itself; only a miss is counted here.
    if (AdoptBody(used, counts, into) == 1)
        return 1;
    // Nothing stands in for a body that makes no entity: it is left out.
    LOGGER_Error("A body of the file makes no entity; it was left out", kSource, __LINE__);
    if (counts != nullptr)
        ++counts->skippedBodies;
    return 0;
}

tvk::BodyPtr STEP_RepairBody(const tvk::BodyPtr& body) {
    if (!body)
        return body;
    const std::string text = DOC_Text(XLAT_STR_REPAIRING, "Repairing a body...");
    ui_SpinBusy(1, text.c_str(), 5, 5, 5);
    // Both tests are needed: a solid that fails the validity check goes on to healing, as does a
    // body with faces that is no solid.
    if (body->kind() == tvk::BodyKind::solid && tvk::isValid(*body))
        return body;
    // A body of edges or points only has no faces to heal.
    if (body->faceCount() == 0)
        return body;
    HealOptions options;
    options.simplify = 0;
    options.secondFlag = 0;
    options.stitchTolerance = 0.2;
    options.geometryTolerance = 0.0;
    options.makeTolerant = 1;
    options.splitFailing = 0;
    options.check = 1;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The attempt number doubles as the flag: 0 on the first pass, 1 on the second. Both
        // passes start from the original body, not from the first one's result.
        options.splitFailing = static_cast<int16_t>(attempt);
        std::vector<tvk::BodyPtr> healed;
        // Only a closed result is accepted; a healing that leaves the body open is dropped in
        // favour of the next attempt or the unrepaired body.
        if (GEI_HealBodies({body}, &healed, options) == GEI_HEAL_CLOSED && !healed.empty() && healed.front())
            return healed.front();
    }
    return body;
}

// AdoptBody takes the whole body and never sees the face index, so the body must hold this face
// alone; other faces in it would come in too.
int16_t XLAT_ImportFace(const KernelObject& face, XlatImportCounts* counts, kelList* into) {
    if (face.body && face.kind == tvk::TopoKind::face && AdoptBody(face.body, counts, into) == 1)
        return 1;
    if (counts != nullptr)
        ++counts->failed;
    return 0;
}

int16_t XLAT_ImportEdge(const KernelObject& edge, XlatImportCounts* counts, kelList* into) {
    EntData* made = nullptr;
    if (GEI_EdgeToCurve(edge, nullptr, GEI_CURVE_KERNEL, acis_Services().CurveDisplaySetting(), &made) != 1 ||
        made == nullptr) {
        if (counts != nullptr)
            ++counts->failed;
        return 0;
    }
    // Takes charge of the raw pointer at once, so a curve that Append refuses is freed.
    std::unique_ptr<EntData> curve(made);
    XLAT_TakeKernelColour(curve.get(), edge);
    MakeNurbsCurve(curve.get());
    if (Append(std::move(curve), into) != 1)
        return 0;
    if (counts != nullptr)
        ++counts->curves;
    return 1;
}

int16_t XLAT_ImportPoint(const tvk::BodyPtr& point, XlatImportCounts* counts, kelList* into) {
    return XLAT_ImportVertex(KernelObject::OfVertex(point, 0), counts, into);
}

int16_t XLAT_ImportVertex(const KernelObject& vertex, XlatImportCounts* counts, kelList* into) {
    // The tests run left to right, so the body is reached only through a valid object.
    // XLAT_ImportPoint always asks for index 0; on a body without vertices 0 >= 0 holds and the
    // item counts as failed.
    if (!vertex || vertex.index < 0 || vertex.index >= vertex.body->vertexCount()) {
        if (counts != nullptr)
            ++counts->failed;
        return 0;
    }
    const tvk::Point3 p = vertex.body->vertexPoint(vertex.index);
    const Pt3D position(p.x, p.y, p.z);
    int32_t status = 0;
    EntData* made = nullptr;
    entapi_CreatePoint(&status, &position, &made);
    // Any refusal by the entity model counts as a far point, apart from the failed count used
    // above for a bad vertex.
    if (status != 0 || made == nullptr) {
        if (counts != nullptr)
            ++counts->farPoints;
        return 0;
    }
    std::unique_ptr<EntData> entity(made);
    XLAT_TakeKernelColour(entity.get(), vertex);
    if (Append(std::move(entity), into) != 1)
        return 0;
    if (counts != nullptr)
        ++counts->points;
    return 1;
}

// Mind the order of arguments: GEI_PullColor takes the kernel object first, the entity second.
// With either one missing nothing happens.
void XLAT_TakeKernelColour(EntData* entity, const KernelObject& object) {
    if (entity != nullptr && object)
        GEI_PullColor(object, entity);
}
