// IGES import and export (see iges.h).
#include "modeling/files/xlat/iges.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "modeling/acis/booleans/healing.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/documents/collect.h"
#include "modeling/acis/draw/body_curves.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/session.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/filters/ffltrIGS.h"
#include "modeling/files/xlat/stepwrite.h"
#include "modeling/files/xlat/xlat_import.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/status/status_progress.h"
#include "platform/filesys/tempbeside.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/io/io_iges.h"

// Read sets this to 1 and IGES_Export sets it to 0; no other function here writes it.
int16_t IGES_LastWasImport = 0;

namespace {

// Read replaces this on each import or entity read. An export leaves it alone, so the counts of
// the last read stay available after it.
IgesResults g_results;

// One label of the results window: the string id to look up and the English text handed to
// DOC_Text with it.
struct IgesResultRowText {
    uint32_t rowTextId;
    const char* fallback;
};
// Same order as IgesResults::rows, because Show pairs the two by index. A row moved in one must
// move in the other, or the counts appear under the wrong label.
constexpr IgesResultRowText kIgesResultRowTexts[IgesResults::kRows] = {
    {IGES_STR_RESULTS_ENTITIES, "Entities in the file"},
    {IGES_STR_RESULTS_BODIES, "Bodies"},
    {IGES_STR_RESULTS_FACES, "Faces"},
    {IGES_STR_RESULTS_CURVES, "Curves"},
    {IGES_STR_RESULTS_POINTS, "Points"},
};
IgesResultsPort g_defaultResultsPort;
// Null stands for the default port. The pointer is borrowed: nothing here deletes it, so an
// installed port must stay alive until another one, or null, is set.
IgesResultsPort* g_resultsPort = nullptr;

// This and the next three are all compared with EntData::Category(), whatever their names say.
constexpr int32_t kSolidType = 4;
constexpr int32_t kSurfaceType = 15;
constexpr int32_t kCurveCategory = 1;
constexpr int32_t kGroupType = 22;
constexpr int16_t kWireframeFlavour = 4;
// The gap (inches) within which the faces of a file are sewn into one body.
constexpr double kStitchTolerance = 0.1;
// Groups nest no deeper than this (a damaged model could link a group to itself).
constexpr int kDeepestGroup = 64;

std::string Title() {
    return DOC_Text(IGES_STR_TITLE, "IGES");
}

// The entity a conversion just delivered: the last of the caller's list, else
// the model's tail.
EntData* LastDelivered(kelList* list) {
    // An empty list gives null and does not fall back to the model's tail, which would be an
    // entity the conversion had nothing to do with.
    if (list != nullptr)
        return list->GetCount() > 0 ? static_cast<EntData*>(list->GetAt(list->GetCount() - 1)) : nullptr;
    const EntListElement* tail = ModelList != nullptr ? ModelList->GetTail() : nullptr;
    return tail != nullptr ? tail->GetEntity() : nullptr;
}

// Runs straight after a conversion, while the new entity is still the last one. When made is not 1
// the last entity is an older one, and touching it would move it to a wrong layer. The
// conversion's answer is passed on unchanged.
int16_t Delivered(int16_t made, int level, kelList* list) {
    if (made == 1)
        IGES_ApplyAttributes(LastDelivered(list), level);
    return made;
}

// Only 2 and 3 force a choice; any other option, such as 0 or 1, keeps the preference stated in
// the file.
tvk::IgesCurvePreference CurvePreference(int32_t trimCurveOption) {
    return trimCurveOption == 2   ? tvk::IgesCurvePreference::parameterSpace
           : trimCurveOption == 3 ? tvk::IgesCurvePreference::modelSpace
                                  : tvk::IgesCurvePreference::file;
}

// Reads the file; on failure one message naming it.
bool Read(const std::string& path, tvk::IgesCurvePreference curves, tvk::IgesReadResult* read) {
    // Set before the read, so a file that cannot be read also counts as the last import.
    IGES_LastWasImport = 1;
    tvk::IgesReadOptions options;
    options.curves = curves;
    const tvk::Outcome outcome = tvk::readIges(path, options, *read);
    // The old counts go even when the read failed. Only the entities row is filled here; the other
    // rows restart at zero, so CountRead has to run after this function and not before it.
    g_results = IgesResults{};
    g_results.entities().read = read->roots;
    g_results.entities().converted = read->translatedRoots;
    if (outcome.ok())
        return true;
    DOC_Services().messageBox(DOC_Text(IGES_STR_UNREADABLE, "The IGES file could not be read:") + " " + path +
                                  "\n" + outcome.message,
                              Title());
    return false;
}

// A point leaves the switch and takes the return at the end, so the function has a row for every
// value it is given.
IgesResults::Row& ResultRow(tvk::StepItemKind kind) {
    switch (kind) {
        case tvk::StepItemKind::body:
            return g_results.bodies();
        case tvk::StepItemKind::face:
            return g_results.faces();
        case tvk::StepItemKind::edge:
            return g_results.curves();
        case tvk::StepItemKind::point:
            break;
    }
    return g_results.points();
}

// Chooses the entry for the item's kind; the item's level goes along, so that the layer can be set
// once the entity exists.
int16_t Convert(const tvk::StepItem& item, kelList* list) {
    switch (item.kind) {
        case tvk::StepItemKind::body:
            return IGES_ImportBody(item.body, item.level, list);
        case tvk::StepItemKind::face:
            return IGES_ImportFace(item.body, item.level, list);
        case tvk::StepItemKind::edge:
            return IGES_ImportEdge(item.body, item.level, list);
        case tvk::StepItemKind::point:
            return IGES_ImportPoint(item.body, item.level, list);
    }
    return 0;
}

// Converts one item, counting it as converted when an entity was made (it was
// counted as read when the file was read).
int16_t ImportItem(const tvk::StepItem& item, kelList* list) {
    const int16_t made = Convert(item, list);
    // Only an answer of exactly 1 counts, the same test by which Delivered decides whether there
    // is an entity to put on a layer.
    ResultRow(item.kind).converted += made == 1 ? 1 : 0;
    return made;
}

// Items without a body are not counted, just as the import loops skip them; the read column
// therefore holds only what a conversion is tried for.
void CountRead(const tvk::IgesReadResult& read) {
    for (const tvk::StepItem& item : read.items)
        ResultRow(item.kind).read += item.body ? 1 : 0;
}

// The stitch tolerance is the constant HealSheets also groups with, so sheets judged to meet are
// sewn with the same gap. Changing one without the other could group sheets that the sewing then
// leaves apart.
HealOptions IgesHealOptions() {
    HealOptions options;
    options.simplify = 1;
    options.secondFlag = 1;
    options.stitchTolerance = kStitchTolerance;
    options.geometryTolerance = 0.1;
    options.makeTolerant = 1;
    options.splitFailing = 0;
    options.check = 1;
    return options;
}

// What the healing of an import did: the warning shown once for the sets that
// stayed open.
struct Healing {
    // The progress caption, looked up once by IGES_Import and shown again for each set and each
    // level.
    std::string text;
    // One Healing lives for one import, so the warning can come once per import and again in the
    // next.
    bool warned = false;
    void Warn() {
        if (!warned)
            DOC_Services().messageBox(
                DOC_Text(
                    IGES_STR_NOT_HEALED,
                    "Some bodies and faces could not be healed into closed bodies; they were imported as "
                    "they are."),
                Title());
        // Set whether or not the box was shown just now, so later open sets stay silent.
        warned = true;
    }
};

// The items healed together into one body: brought in as that body when it
// closes, else as they were read (after the one warning). 1 when the healed
// body was brought in.
int16_t HealGroup(const std::vector<const tvk::StepItem*>& items, int level, Healing& healing,
                  bool warnWhenOpen = true) {
    ui_SpinBusy(1, healing.text.c_str(), 10, 1, 0);
    std::vector<tvk::BodyPtr> in;
    for (const tvk::StepItem* item : items)
        in.push_back(item->body);
    std::vector<tvk::BodyPtr> healed;
    // The order of the tests matters: the import into the model comes last and runs only for a
    // closed, non-empty result. Only the first healed body is looked at. If that import makes
    // nothing, control falls through to the unhealed items, so the set is not lost.
    if (GEI_HealBodies(in, &healed, IgesHealOptions()) == GEI_HEAL_CLOSED && !healed.empty() &&
        healed.front() && IGES_ImportBody(healed.front(), level, nullptr) == 1) {
        // What the set held is in the model within the healed body.
        for (const tvk::StepItem* item : items)
            ++ResultRow(item->kind).converted;
        // Six loose faces healed into one solid have now added 6 to the converted faces and
        // nothing to the bodies. Each row thus compares like with like, and no row converts more
        // than it read.
        return 1;
    }
    if (warnWhenOpen)
        healing.Warn();
    // The items go in one by one through ImportItem, which does their counting. The 0 returned
    // below therefore means that no healed body came in, not that nothing did.
    for (const tvk::StepItem* item : items)
        ImportItem(*item, nullptr);
    return 0;
}

// Each solid on its own: as it was read when it is sound, else healed alone.
void ImportSolid(const tvk::StepItem& item, Healing& healing) {
    // The body is dereferenced without a test; IGES_Import has already skipped items that have
    // none.
    if (tvk::isValid(*item.body)) {
        ImportItem(item, nullptr);
        return;
    }
    // A set of one: if healing does not close it, the solid is imported as read and the warning is
    // shown.
    HealGroup({&item}, item.level, healing);
}

// The sheets of each level (shells and loose faces), grouped by the edges they
// share: only sheets that meet are sewn, so that two bodies side by side stay
// two. A group whose faces close is healed into a solid; a sheet that meets no
// other comes in as it is.
void HealSheets(const std::vector<const tvk::StepItem*>& sheets, Healing& healing) {
    // Sheets of different levels are never sewn together, because a healed body can lie on one
    // layer only. The map also makes the levels come in ascending order.
    std::map<int, std::vector<const tvk::StepItem*>> byLevel;
    for (const tvk::StepItem* item : sheets)
        byLevel[item->level].push_back(item);
    for (const auto& [level, items] : byLevel) {
        ui_SpinBusy(1, healing.text.c_str(), 10, 1, 0);
        std::vector<tvk::BodyPtr> bodies;
        for (const tvk::StepItem* item : items)
            bodies.push_back(item->body);
        std::vector<bool> closed;
        // The groups hold positions in bodies. That vector was filled one for one from items, so
        // the same position finds the item again; skipping an entry while filling it would break
        // this. The closed flags are indexed by group, not by sheet.
        const std::vector<std::vector<size_t>> groups = GEI_GroupByEdges(bodies, kStitchTolerance, &closed);
        for (size_t g = 0; g < groups.size(); ++g) {
            std::vector<const tvk::StepItem*> group;
            for (const size_t at : groups[g])
                group.push_back(items[at]);
            // A sheet that meets no other is a solid when healing closes it
            // (a whole sphere), else it comes in as it is, without a warning.
            HealGroup(group, level, healing, group.size() > 1 || closed[g]);
        }
    }
}

// The kernel edges of the display curves made for one solid or surface; the
// curves themselves are freed once their edges are in.
void CollectCurves(EntData* entity, kelList* curves, KernelWriteList* list) {
    for (int32_t i = 0; i < curves->GetCount(); ++i) {
        // Takes over the curve at once, so that it is freed on the skipping paths too. The list
        // keeps its stale pointer until RemoveAll below, so nothing may read the list's entries in
        // between or leave the function early.
        std::unique_ptr<EntData> curve(static_cast<EntData*>(curves->GetAt(i)));
        if (!curve)
            continue;
        const KernelObject edge = GEI_GetOrMakeCurveBody(curve.get());
        if (!edge)
            continue;
        // A separate object for the colour, which comes from the solid or surface being exported
        // and not from its temporary display curve. The id stored with the body is that entity's
        // as well.
        KernelObject coloured = KernelObject::OfBody(edge.body);
        IGES_PutColour(entity, &coloured);
        list->AddBody(coloured.body, entity->GetId());
    }
    // Drops the pointers to curves that are already freed, before the caller's list goes out of
    // scope.
    curves->RemoveAll();
}

void CollectWireframe(EntData* entity, KernelWriteList* list, int16_t silhouettes) {
    kelList edges, outlines;
    Pt3D eye, target;
    // Silhouettes depend on the viewing direction, so they need a current view as well as the
    // option. Without a view the edges are still written, only the outlines are left out.
    const bool seen = silhouettes != 0 && gCurView != nullptr;
    if (seen) {
        double nearDistance = 0, farDistance = 0;
        gCurView->GetEyeAndTarget(&eye, &target, &nearDistance, &farDistance, 0);
    }
    if (GEI_MakeEdgeCurves(entity, 0, seen ? 1 : 0, seen ? &eye : nullptr, seen ? &target : nullptr, &edges,
                           seen ? &outlines : nullptr) == 0)
        return;
    // Edges first, then outlines. When no silhouettes were asked for, the outlines list was never
    // handed out and is empty, so the second call adds nothing.
    CollectCurves(entity, &edges, list);
    CollectCurves(entity, &outlines, list);
}

// Carries the arguments of CollectAt through the untyped pointer of the link walk.
struct GroupCollecting {
    KernelWriteList* list;
    int16_t silhouettes, flavour;
    // Depth of the group being walked; its members are collected one deeper.
    int depth;
};

// Declared ahead because CollectMember and CollectAt call each other for nested groups.
void CollectAt(EntData* entity, KernelWriteList* list, int16_t silhouettes, int16_t flavour, int depth);

int CollectMember(EntData* member, void* argument) {
    const auto* collecting = static_cast<const GroupCollecting*>(argument);
    // Deleted members are passed over here, since IGES_IsExported was asked only about the
    // outermost entity and not about what it holds.
    if (member != nullptr && member->Flags().DeleteState() == 0)
        CollectAt(member, collecting->list, collecting->silhouettes, collecting->flavour,
                  collecting->depth + 1);
    return 1;
}

void CollectAt(EntData* entity, KernelWriteList* list, int16_t silhouettes, int16_t flavour, int depth) {
    // The outermost entity has depth 0, so one at depth 64 is still collected and one at depth 65
    // is dropped without a message. This ends the recursion for a group linked to itself.
    if (entity == nullptr || list == nullptr || depth > kDeepestGroup)
        return;
    if (entity->Category() == kCurveCategory) {
        IGES_CollectCurve(entity, list);
    } else if (entity->Category() == kSolidType) {
        IGES_CollectSolid(entity, list, silhouettes, flavour);
    } else if (entity->Category() == kSurfaceType) {
        IGES_CollectSurface(entity, list, silhouettes, flavour);
    } else if (entity->Category() == kGroupType) {
        // Lives on this stack frame, which is enough because it is used only during the walk
        // below. Each nested group gets its own copy with its own depth.
        GroupCollecting collecting{list, silhouettes, flavour, depth};
        link_ForEachParent(entity, LINK_GROUP, CollectMember, &collecting);
    } else {
        // Polygon outlines and points as the STEP export writes them.
        STEP_CollectEntity(entity, list);
    }
}

// The one message form for all export failures, from an empty model to a failed rename; the
// callers end any running progress first, so the box does not appear over it.
void ShowUnwritable(const std::string& path, const std::string& reason) {
    DOC_Services().messageBox(
        DOC_Text(IGES_STR_UNWRITABLE, "The IGES file could not be written:") + " " + path + "\n" + reason,
        Title());
}

}  // namespace

int16_t IGES_Import(const FileSpec& spec, kelIGSFilterC* filter) {
    // Holds the default filter for the whole call when the caller gave none. A filter passed in
    // stays the caller's and is only read.
    std::unique_ptr<kelIGSFilterC> made;
    if (filter == nullptr) {
        made = std::make_unique<kelIGSFilterC>(nullptr, 0, nullptr);
        filter = made.get();
    }
    const std::string path = FileSpec_ToFullPath(spec);
    const std::string reading = DOC_Text(IGES_STR_READING, "Reading the IGES file...");
    ui_SpinBusy(1, reading.c_str(), 10, 1, 0);
    tvk::IgesReadResult read;
    // Read has already told the user, so all that is left is to close the progress.
    if (!Read(path, CurvePreference(filter->TrimCrvOpt), &read)) {
        ui_EndProgress(1);
        return 0;
    }
    CountRead(read);
    const int32_t n = static_cast<int32_t>(read.items.size());
    // About ten steps whatever the size: 57 items give 5, 1000 give 100. Below 10 items the
    // division would give 0, so the step is then 1.
    const int32_t step = n >= 10 ? n / 10 : 1;
    const std::string adding = DOC_Text(XLAT_STR_ADDING, "Adding entities to the model...");
    Healing healing;
    healing.text = DOC_Text(IGES_STR_HEALING, "Healing the bodies and faces...");
    // Points into read.items, so that vector must not change until HealSheets has finished.
    std::vector<const tvk::StepItem*> sheets;
    for (int32_t i = 0; i < n; ++i) {
        ui_SpinBusy(1, adding.c_str(), n, step, i + 1);
        const tvk::StepItem& item = read.items[static_cast<size_t>(i)];
        if (!item.body)
            continue;
        const bool body = item.kind == tvk::StepItemKind::body;
        // A body counts as a sheet when it is not a solid, for example an open shell; a loose face
        // is one too. Edges and points are neither and are never healed.
        const bool sheet =
            (body && item.body->kind() != tvk::BodyKind::solid) || item.kind == tvk::StepItemKind::face;
        // Solids are dealt with at once, but sheets wait until the loop has seen them all, because
        // which ones meet is known only then. With healing on, sheets therefore follow all other
        // items into the model. With it off, everything takes the last branch in file order.
        if (filter->AutoHeal != 0 && body && !sheet)
            ImportSolid(item, healing);
        else if (filter->AutoHeal != 0 && sheet)
            sheets.push_back(&item);
        else
            ImportItem(item, nullptr);
    }
    if (!sheets.empty())
        HealSheets(sheets, healing);
    ui_EndProgress(1);
    int32_t brought = 0;
    // Starts at row 1, since row 0 counts the file's entities that gave shapes and not what
    // reached the model. A file with 3 translated entities, none of which became a model entity,
    // must still come out as 0.
    for (int row = 1; row < IgesResults::kRows; ++row)
        brought += g_results.rows[row].converted;
    // A file that gives nothing is no import: the user is told why, and a
    // batch conversion counts the file as failed.
    if (brought == 0) {
        std::string why = DOC_Text(IGES_STR_NOTHING, "Nothing in it could be translated into the model");
        // With no shape from 12 entities this adds "(0 of its 12 entities gave a shape)."
        why += " (" + std::to_string(read.translatedRoots) + " " + DOC_Text(IGES_STR_OF_ENTITIES, "of its") +
               " " + std::to_string(read.roots) + " " +
               DOC_Text(IGES_STR_ENTITIES_SHAPED, "entities gave a shape") + ").";
        // Refused items join this same text, so that a failed import shows one box; after a
        // successful one they get their own message below.
        if (!read.refused.empty())
            why += "\n" + XLAT_RefusedText(read.refused);
        DOC_Services().messageBox(
            DOC_Text(IGES_STR_UNREADABLE, "The IGES file could not be read:") + " " + path + "\n" + why,
            Title());
        return 0;
    }
    if (!read.refused.empty())
        XLAT_ShowRefused(read.refused, path, Title());
    if (gCurView != nullptr)
        gCurView->DoCommand(VIEW_CMD_FIT);
    IGES_ShowResults();
    return 1;
}

int16_t IGES_ReadEntities(const FileSpec& spec, kelList* list) {
    tvk::IgesReadResult read;
    // A null list ends the call before Read runs, so there is no message and the counts of the
    // last read stay. Otherwise those counts are replaced as in an import, but no results window
    // is shown and the view is left alone.
    if (list == nullptr || !Read(FileSpec_ToFullPath(spec), tvk::IgesCurvePreference::file, &read))
        return 0;
    CountRead(read);
    for (const tvk::StepItem& item : read.items)
        if (item.body)
            ImportItem(item, list);
    // Says that the file was read, even when the list received nothing; a caller who needs to know
    // must look at the list or the counts.
    return 1;
}

// The level is not part of the conversion itself; Delivered uses it afterwards to choose the
// layer.
int16_t IGES_ImportBody(const tvk::BodyPtr& body, int level, kelList* list) {
    return Delivered(STEP_ImportBody(body, 0, nullptr, list), level, list);
}

// The face arrives as a sheet body, and its first face, index 0, is the one converted. Edges and
// points below are taken from their bodies in the same way.
int16_t IGES_ImportFace(const tvk::BodyPtr& sheet, int level, kelList* list) {
    return Delivered(XLAT_ImportFace(KernelObject::OfFace(sheet, 0), nullptr, list), level, list);
}

int16_t IGES_ImportEdge(const tvk::BodyPtr& edge, int level, kelList* list) {
    return Delivered(XLAT_ImportEdge(KernelObject::OfEdge(edge, 0), nullptr, list), level, list);
}

int16_t IGES_ImportPoint(const tvk::BodyPtr& point, int level, kelList* list) {
    return IGES_ImportVertex(KernelObject::OfVertex(point, 0), level, list);
}

// Separate from IGES_ImportPoint so that a vertex already at hand as a kernel object can be
// converted without a body of its own.
int16_t IGES_ImportVertex(const KernelObject& vertex, int level, kelList* list) {
    return Delivered(XLAT_ImportVertex(vertex, nullptr, list), level, list);
}

void IGES_ApplyAttributes(EntData* entity, int level) {
    if (entity == nullptr || level < 1)
        return;
    // Level 7 becomes the layer "IGES_7".
    const std::string name = "IGES_" + std::to_string(level);
    int32_t status = 0;
    // Has to come before the visibility test, which reads the layer number from the entity's
    // flags: before this call they still name the old layer.
    entapi_SetLayerByName(&status, entity, name.c_str(), 1);
    // Shown once: showing a layer walks the whole model, so a layer already
    // shown is left as it is.
    int16_t shown = 0;
    // Without a layer table shown stays 0, and the layer is then simply shown by name.
    if (CurrentLayerTable != nullptr)
        CurrentLayerTable->IsVisible(entity->Flags().layer, &shown);
    if (shown == 0)
        entapi_SetLayerVisible(&status, name.c_str(), 1);
}

bool IGES_IsExported(const EntData* entity, int16_t mode) {
    return XLAT_IsExported(entity, mode);
}

// Wireframe replaces the body by its curves; it does not add them to it, so an entity is never
// written in both forms.
void IGES_CollectSolid(EntData* entity, KernelWriteList* list, int16_t silhouettes, int16_t flavour) {
    if (flavour == kWireframeFlavour)
        CollectWireframe(entity, list, silhouettes);
    else
        GEI_CollectBody(entity, list);
}

void IGES_CollectSurface(EntData* entity, KernelWriteList* list, int16_t silhouettes, int16_t flavour) {
    IGES_CollectSolid(entity, list, silhouettes, flavour);
}

void IGES_CollectCurve(EntData* entity, KernelWriteList* list) {
    // CollectAt has checked the category already; the test is for callers that come here directly,
    // and an entity of another category adds nothing.
    if (entity != nullptr && entity->Category() == kCurveCategory)
        STEP_CollectEntity(entity, list);
}

void IGES_CollectGroup(EntData* entity, KernelWriteList* list, int16_t silhouettes, int16_t flavour) {
    // As for curves, an entity that is no group is ignored. The depth count starts anew at 0 for
    // this group.
    if (entity != nullptr && entity->Category() == kGroupType)
        CollectAt(entity, list, silhouettes, flavour, 0);
}

void IGES_CollectEntity(EntData* entity, KernelWriteList* list, int16_t silhouettes, int16_t flavour) {
    CollectAt(entity, list, silhouettes, flavour, 0);
}

void IGES_PutColour(EntData* entity, KernelObject* object) {
    if (entity != nullptr && object != nullptr)
        GEI_PushColor(entity, object);
}

const IgesResults& IGES_LastResults() {
    return g_results;
}

int32_t IGES_ResultPercent(const IgesResults::Row& row) {
    // Keeps the division below from running on a row of nothing read.
    if (row.read == 0)
        return 0;
    // The cast comes before the division, since whole-number division would turn every partial row
    // into 0. With 2 of 3 converted the result is 66, not 67.
    return static_cast<int32_t>(static_cast<double>(row.converted) / row.read * 100.0);
}

void IgesResultsPort::Show(const IgesResults& results) {
    const std::string read = DOC_Text(IGES_STR_RESULTS_READ, "read");
    const std::string converted = DOC_Text(IGES_STR_RESULTS_CONVERTED, "converted");
    std::string text;
    for (int i = 0; i < IgesResults::kRows; ++i) {
        const IgesResults::Row& row = results.rows[i];
        // A row of 12 faces read and 9 converted gives "Faces: 12 read, 9 converted (75%)". The
        // line break goes before every row but the first, so the text does not end in an empty
        // line.
        text += (i > 0 ? "\n" : "") +
                DOC_Text(kIgesResultRowTexts[i].rowTextId, kIgesResultRowTexts[i].fallback) + ": " +
                std::to_string(row.read) + " " + read + ", " + std::to_string(row.converted) + " " +
                converted + " (" + std::to_string(IGES_ResultPercent(row)) + "%)";
    }
    DOC_Services().messageBox(text, DOC_Text(IGES_STR_RESULTS_TITLE, "IGES Import Results"));
}

IgesResultsPort& iges_ResultsPort() {
    // Looked up on each call, so a port installed or removed between two imports takes effect at
    // the next one.
    return g_resultsPort != nullptr ? *g_resultsPort : g_defaultResultsPort;
}

void iges_SetResultsPort(IgesResultsPort* port) {
    g_resultsPort = port;
}

bool iges_ResultsPortInstalled() {
    return g_resultsPort != nullptr;
}

void IGES_ShowResults() {
    iges_ResultsPort().Show(g_results);
}

const char* IGES_UnitName(int16_t units) {
    switch (units) {
        case 1:
            return "FT";
        case 2:
            return "MM";
        case 3:
            return "CM";
        case 4:
            return "M";
        default:
            return "INCH";
    }
}

// Collects the kernel objects first, then writes them to a temporary file and only then replaces
// the target. Every failure returns before the target is touched.
int16_t IGES_Export(const FileSpec& spec, int16_t mode, kelIGSFilterC* filter) {
    std::unique_ptr<kelIGSFilterC> made;
    if (filter == nullptr) {
        made = std::make_unique<kelIGSFilterC>(nullptr, 0, nullptr);
        filter = made.get();
    }
    const std::string path = FileSpec_ToFullPath(spec);
    const auto flavour = static_cast<int16_t>(filter->FlavorExport);
    KernelWriteList list;
    // With no model list nothing is collected, and the export ends in the message about an empty
    // model.
    if (ModelList != nullptr)
        for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next())
            if (IGES_IsExported(e->GetEntity(), mode))
                IGES_CollectEntity(e->GetEntity(), &list, filter->WriteSilhouette, flavour);
    // Set before the test for an empty list, so that an export that wrote nothing also counts as
    // the last operation.
    IGES_LastWasImport = 0;
    // Nothing to write is said before any file is made: a file of no entity
    // would pass for an export of the model.
    if (list.Empty()) {
        ShowUnwritable(
            path, DOC_Text(IGES_STR_NOTHING_TO_WRITE,
                           "The model holds nothing to export: no solid, surface, curve or point is shown."));
        return 0;
    }
    const std::string writing = DOC_Text(IGES_STR_WRITING, "Writing the IGES file...");
    ui_SpinBusy(1, writing.c_str(), 10, 1, 0);
    // The flavour can override the filter: flavour 3 turns parameter curves off even when
    // Write2dCurves is set, and flavour 5 turns them on even when it is not.
    tvk::IgesWriteOptions options;
    options.unit = IGES_UnitName(filter->Units);
    // Trisk v3.0, Trisk v2.7 and Alias take solids as solids whatever the choice.
    options.solidsAsSolids = flavour == 3 || flavour == 4 || flavour == 6 || filter->WriteMSBO != 0;
    // Trisk v3.0 takes model-space curves only, Pro/E the parameter-space ones too.
    options.parameterCurves = flavour != 3 && (flavour == 5 || filter->Write2dCurves != 0);
    // Without preferences the author and company keep the defaults of the options.
    if (gPrefsMgr != nullptr) {
        options.author = gPrefsMgr->userName;
        options.company = gPrefsMgr->companyName;
    }
    options.product = GEI_GetProductName();
    TempBeside temporary(path);
    if (!temporary.IsOpen()) {
        ui_EndProgress(1);
        ShowUnwritable(path, std::strerror(errno));
        return 0;
    }
    const tvk::Outcome written = tvk::writeIges(temporary.Path(), list.Pointers(), options);
    // Commit is tried only after a complete write, so a half-written file never replaces an
    // existing target.
    if (!written.ok() || !temporary.Commit()) {
        ui_EndProgress(1);
        ShowUnwritable(path, written.ok() ? std::strerror(errno) : written.message);
        return 0;
    }
    ui_EndProgress(1);
    return 1;
}

void IGES_Start() {}

void IGES_Stop() {}

void IGES_Close() {}
