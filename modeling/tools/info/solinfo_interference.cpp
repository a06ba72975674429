// The interference check (see solinfo_interference.h).
#include "modeling/tools/info/solinfo_interference.h"

#include <string>

#include "modeling/acis/booleans/boolean_bodies.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/info/solinfo_common.h"
#include "modeling/tools/info/solinfo_report.h"
#include "modeling/tools/info/solinfo_services.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

// Finds the volumes that selected solids share and adds each one to the model as a new solid.
// Bounding boxes are taken once per solid and rule out pairs cheaply; the remaining pairs go to
// the kernel, and a result is kept only if it has a body and a non-zero volume. The search owns
// its results through unique_ptr and does not touch the model. The command then appends them,
// hands over ownership, records them in one undo list and closes or aborts that list after the
// report.
constexpr uint8_t kIntersectionSubtype = 202;
constexpr uint32_t kTextUndo = 3469;
constexpr uint32_t kTextProgress = 3470;
constexpr uint32_t kTextFailedPair = 3471;
// Boxes must overlap by more than this on all three axes to count as meeting.
constexpr double kBoxGap = 1e-6;

struct Box {
    bool valid = false;
    Pt3D min, max;
};

Box BoxOf(EntData* solid) {
    Box box;
    // The box starts inside out, so it stays invalid if the extents call writes nothing, and Meet
    // then rejects it.
    box.min = Pt3D(1e300, 1e300, 1e300);
    box.max = Pt3D(-1e300, -1e300, -1e300);
    GEI_GetBodyExtents(solid, 0, &box.min, &box.max);
    box.valid = box.min.x <= box.max.x && box.min.y <= box.max.y && box.min.z <= box.max.z;
    return box;
}

// Whether the boxes share a part of positive volume: boxes that only touch
// (solids standing on one another) hold no common volume.
bool Meet(const Box& a, const Box& b) {
    // Along x, boxes 0..10 and 10..20 fail because 10 < 10 - 1e-6 is false; 0..10 and 9..20 pass
    // because 9 < 9.999999.
    return a.valid && b.valid && a.min.x < b.max.x - kBoxGap && b.min.x < a.max.x - kBoxGap &&
           a.min.y < b.max.y - kBoxGap && b.min.y < a.max.y - kBoxGap && a.min.z < b.max.z - kBoxGap &&
           b.min.z < a.max.z - kBoxGap;
}

}  // namespace

bool solinfo_BoxesMeet(EntData* first, EntData* second) {
    return Meet(BoxOf(first), BoxOf(second));
}

std::vector<SolInfoInterference> solinfo_FindInterferences(const std::vector<EntData*>& solids,
                                                           const std::function<void(int)>& progress) {
    std::vector<SolInfoInterference> found;
    std::vector<Box> boxes;
    boxes.reserve(solids.size());
    // boxes[i] must stay parallel to solids[i], because the pair loops index both with the same
    // number.
    for (EntData* solid : solids)
        boxes.push_back(BoxOf(solid));
    const int count = static_cast<int>(solids.size());
    for (int i = 0; i < count; ++i) {
        if (progress)
            progress(i);
        // Starting at i + 1 visits each pair once and never pairs a solid with itself: four solids
        // give six box tests.
        for (int j = i + 1; j < count; ++j) {
            if (!Meet(boxes[i], boxes[j]))
                continue;
            // The result belongs to this iteration, so each continue below frees it.
            auto result = std::make_unique<SolidClass>();
            result->SetSubType(kIntersectionSubtype);
            const int16_t answer = GEI_BuildIntersect(solids[i], solids[j], result.get(), 0);
            SolInfoInterference pair;
            pair.first = i;
            pair.second = j;
            // The kernel answers -1 also for solids that do not meet at all (no
            // section edges: mode 0); only solids that meet and could not be
            // intersected are a failed pair.
            if (answer == -1 && result->data.S1 == 0)
                continue;
            if (answer == -1) {
                // A failed pair is still returned, without a solid, so that the caller can list
                // it.
                pair.failed = true;
                found.push_back(std::move(pair));
                continue;
            }
            if (answer != 1 || result->data.S1 != 1 || !result->Body())
                continue;
            MassProperties mass{};
            // A shared part with no volume is dropped here, even when the kernel did build a body.
            if (GEI_MassProperties(result.get(), &mass) == 0 || mass.volume == 0.0)
                continue;
            pair.volume = mass.volume;
            pair.centroid = Pt3D(mass.centroid[0], mass.centroid[1], mass.centroid[2]);
            pair.solid = std::move(result);
            found.push_back(std::move(pair));
        }
    }
    return found;
}

void solinfo_InterferenceCheck() {
    std::vector<EntData*> solids = solinfo_SelectedInModelOrder();
    // The indices in the found pairs refer to this filtered list, so it must not change before the
    // names are read.
    std::erase_if(solids, [](EntData* e) { return e->Type() != ENT_SOLID; });
    std::vector<std::string> lines;
    size_t failedPairs = 0;
    UndoList* history = undo_GetCurrent();
    bool open = false;
    // With fewer than two solids nothing is searched, yet the report still opens with no lines.
    if (solids.size() >= 2) {
        // Without an undo list the solids are still added, but no undo step is recorded and the
        // function returns right after the report.
        open = history != nullptr && history->InitList(app_Text(kTextUndo).c_str(), 0) != 0;
        const std::string title = app_Text(kTextProgress);
        const int32_t total = static_cast<int32_t>(solids.size());
        std::vector<SolInfoInterference> found =
            solinfo_FindInterferences(solids, [&](int i) { ui_SpinBusy(1, title.c_str(), total, 0, i + 1); });
        ui_EndProgress(1);
        const std::string unitName = UNIT_GetName(-1, 2);
        for (SolInfoInterference& pair : found) {
            const std::string first = solinfo_EntityName(solids[pair.first], 64);
            const std::string second = solinfo_EntityName(solids[pair.second], 64);
            if (pair.failed) {
                lines.push_back(solinfo_FailedPairLine(first, second, app_Text(kTextFailedPair)));
                ++failedPairs;
                continue;
            }
            SolidClass* solid = pair.solid.get();
            // Ownership passes only after Append succeeds. On failure the unique_ptr still holds
            // the solid and frees it along with the list of results.
            if (ModelList == nullptr || !ModelList->Append(solid))
                continue;
            pair.solid.release();
            if (open)
                solid->Undo(UNDO_REMOVE, 0);
            solid->DrawAs(1);
            Pt3D centroid;
            UNIT_PointToDisplay(&centroid, pair.centroid, -1);
            lines.push_back(solinfo_InterferenceLine(
                first, second, solinfo_EntityName(solid, 64),
                solinfo_InterferenceVolume(UNIT_VolumeToDisplay(pair.volume, -1), unitName), centroid));
        }
    }
    // The report is shown while the command is still open, so that dismissing
    // it takes back exactly the solids this check added (and leaves no Redo
    // entry), never a command of the user's.
    const int16_t answer = solinfo_Dialogs().InterferenceReport(lines);
    if (!open)
        return;
    // More lines than failed pairs means at least one solid was added: three lines with two
    // failures is one new solid. If every line is a failure, there is nothing to take back and the
    // list is simply closed.
    if (answer == 0 && lines.size() > failedPairs)
        history->AbortOpen();
    else
        history->CloseList();
}
