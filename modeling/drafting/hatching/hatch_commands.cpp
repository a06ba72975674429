// Hatches from the selection and for section cuts (see hatch_commands.h).
#include "modeling/drafting/hatching/hatch_commands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/base/msglog.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/curveutils/curve_planes.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/drafting/hatching/hatch_library.h"
#include "modeling/ports/crosshatch_port.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/shell_services.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr int16_t kPenMenu = 134;
constexpr int16_t kHatchItem = 13;
// Where two boundary curves may touch: at an end of both (a chain's corner).
constexpr double kEndTolerance = 1e-6;

void LogOpenBoundary(kelList* /*curves*/) {
    LOGGER_Warning("Hatch: the boundary is open", __FILE__, __LINE__);
}

HatchOpenReport& OpenReport() {
    static HatchOpenReport report = LogOpenBoundary;
    return report;
}

void Report(uint32_t text) {
    msgbox_Show(1, IString_Text(text).c_str(), IString_Text(HATCH_STR_CAPTION).c_str());
}

// The update of the selection and the undo command of one run, each closed
// on every way out so that a refused selection leaves neither open.
class HatchRun {
  public:
    explicit HatchRun(Selection* selection) : selection_(selection) {
        selection_->BeginEndUpdate(SEL_UPDATE_BEGIN);
    }
    ~HatchRun() {
        if (opened_ != nullptr)
            opened_->CloseList();
        selection_->BeginEndUpdate(SEL_UPDATE_END);
    }
    HatchRun(const HatchRun&) = delete;
    HatchRun& operator=(const HatchRun&) = delete;

    // Opens the undo command unless it is open already.
    void OpenUndo() {
        UndoList* history = undo_GetCurrent();
        if (opened_ != nullptr || history == nullptr || history->IsOpen())
            return;
        if (history->InitList(IString_Text(HATCH_STR_UNDO_NAME).c_str(), 1) != 0)
            opened_ = history;
    }
    // Closes the command now, so that what was recorded stays one step even
    // when the run goes on to refuse its boundaries.
    void CloseUndo() {
        if (opened_ != nullptr)
            opened_->CloseList();
        opened_ = nullptr;
    }

  private:
    Selection* selection_;
    UndoList* opened_ = nullptr;
};

void AddBoundary(EntData* entity, std::vector<EntData*>* boundaries) {
    if (std::find(boundaries->begin(), boundaries->end(), entity) == boundaries->end())
        boundaries->push_back(entity);
}

void TakeBoundary(EntData* entity, std::vector<EntData*>* boundaries) {
    if (entity->Type() != ENT_GROUP) {
        AddBoundary(entity, boundaries);
        return;
    }
    kelList members;
    if (!group_CollectMembers(entity, &members, 1, nullptr))
        return;
    for (int32_t i = 0; i < members.GetCount(); ++i) {
        auto* member = static_cast<EntData*>(members.GetAt(i));
        if (member != nullptr && member != entity && member->Category() == 1)
            AddBoundary(member, boundaries);
    }
}

std::array<Pt3D, 2> Ends(EntData* entity, bool* known) {
    std::array<Pt3D, 2> ends{};
    auto* curve = dynamic_cast<CurveClass*>(entity);
    *known = curve != nullptr && curve->Evaluate(1, 0.0, &ends[0], nullptr) != 0 &&
             curve->Evaluate(1, 1.0, &ends[1], nullptr) != 0;
    return ends;
}

bool NearAny(const Pt3D& p, const std::array<Pt3D, 2>& ends) {
    return (p - ends[0]).Length() < kEndTolerance || (p - ends[1]).Length() < kEndTolerance;
}

struct Box {
    Pt3D min, max;
    bool known = false;
};

bool Overlap(const Box& a, const Box& b) {
    if (!a.known || !b.known)
        return true;
    const double t = kEndTolerance;
    return a.min.x <= b.max.x + t && b.min.x <= a.max.x + t && a.min.y <= b.max.y + t &&
           b.min.y <= a.max.y + t && a.min.z <= b.max.z + t && b.min.z <= a.max.z + t;
}

// The second curve of a pair that meets anywhere but at an end of both;
// null when no two cross. Only pairs whose boxes overlap are asked: the boxes
// are swept in the order of their low x, so a long outline costs about as
// many questions as it has neighbours, not every pair.
EntData* FirstCrossing(const std::vector<EntData*>& boundaries) {
    const std::size_t n = boundaries.size();
    std::vector<Box> boxes(n);
    std::vector<std::array<Pt3D, 2>> ends(n);
    std::vector<char> endsKnown(n, 0);
    std::vector<std::size_t> boxed, unboxed;
    for (std::size_t i = 0; i < n; ++i) {
        if (boundaries[i]->HasExtents()) {
            // GetExtents grows the box it is given: it starts empty, not at
            // the origin, which every box would then hold.
            boxes[i].min = Pt3D(HUGE_VAL, HUGE_VAL, HUGE_VAL);
            boxes[i].max = Pt3D(-HUGE_VAL, -HUGE_VAL, -HUGE_VAL);
            boundaries[i]->GetExtents(0, &boxes[i].min, &boxes[i].max);
            boxes[i].known = boxes[i].min.x <= boxes[i].max.x && boxes[i].min.y <= boxes[i].max.y &&
                             boxes[i].min.z <= boxes[i].max.z;
        }
        (boxes[i].known ? boxed : unboxed).push_back(i);
        bool known = false;
        ends[i] = Ends(boundaries[i], &known);
        endsKnown[i] = known ? 1 : 0;
    }
    std::array<Pt3D, CURVE_INTERSECT_CAPACITY> points;
    auto cross = [&](std::size_t a, std::size_t b) {
        const std::size_t i = std::min(a, b), j = std::max(a, b);
        if (!Overlap(boxes[i], boxes[j]))
            return false;
        int count = 0;
        curve_Intersect(boundaries[i], boundaries[j], 0, points.data(), &count, CURVE_INTERSECT_CAPACITY);
        for (int k = 0; k < count; ++k)
            if (!(endsKnown[i] && endsKnown[j] && NearAny(points[k], ends[i]) && NearAny(points[k], ends[j])))
                return true;
        return false;
    };
    // A boundary without a box may meet any other.
    for (std::size_t u = 0; u < unboxed.size(); ++u)
        for (std::size_t other = 0; other < n; ++other)
            if (other != unboxed[u] && (boxes[other].known || other > unboxed[u]) && cross(unboxed[u], other))
                return boundaries[std::max(unboxed[u], other)];
    std::sort(boxed.begin(), boxed.end(),
              [&](std::size_t a, std::size_t b) { return boxes[a].min.x < boxes[b].min.x; });
    std::vector<std::size_t> active;
    for (std::size_t next : boxed) {
        const double from = boxes[next].min.x - kEndTolerance;
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [&](std::size_t a) { return boxes[a].max.x < from; }),
                     active.end());
        for (std::size_t a : active)
            if (cross(a, next))
                return boundaries[std::max(a, next)];
        active.push_back(next);
    }
    return nullptr;
}

// The three checks in order; the first that fails is reported. True when
// the boundaries can be hatched.
bool BoundariesUsable(const std::vector<EntData*>& boundaries) {
    kelList list;
    kelList curves;
    for (EntData* b : boundaries) {
        list.Add(b);
        if (b->Category() == 1)
            curves.Add(b);
    }
    // The curve check knows no polygons and finds no plane without a curve:
    // a polygon's plane is the one its outline gives.
    Pt3D normal, point;
    if ((curves.GetCount() > 0 && curve_ListIsPlanar(&curves, 1) == 0) ||
        !hatch_FindPlane(boundaries, &normal, &point)) {
        Report(boundaries.size() == 1 ? HATCH_STR_NOT_PLANAR : HATCH_STR_NOT_COPLANAR);
        return false;
    }
    const std::vector<char> closed = hatch_ClosedBoundaries(boundaries);
    if (std::find(closed.begin(), closed.end(), 0) != closed.end()) {
        OpenReport()(&list);
        return false;
    }
    if (FirstCrossing(boundaries) != nullptr) {
        Report(HATCH_STR_INTERSECTING);
        return false;
    }
    return true;
}

void Repattern(HatchClass* hatch, const HatchDef& pattern, double scale, double rotation, HatchRun* run) {
    hatch->DrawAs(4);
    run->OpenUndo();
    hatch->Undo(UNDO_MISC_DATA, 0);
    hatch->SetDefinition(pattern);
    hatch->SetScale(UNIT_FromDisplay(scale, UNIT_DOCUMENT), true);
    hatch->SetRotation(rotation);
    hatch->Update();
    hatch->DrawAs(5);
}

}  // namespace

void hatch_SetOpenReport(HatchOpenReport report) {
    OpenReport() = report != nullptr ? report : LogOpenBoundary;
}

bool Hatch_SelectionCanBound(Selection* selection) {
    if (selection == nullptr)
        return false;
    for (const PickResult& record : selection->SelList())
        if (record.entity != nullptr && hatch_IsHatchable(record.entity))
            return true;
    return false;
}

void CrossHatch_UpdateMenu(int16_t code) {
    shell_Services().MenuEnable(kPenMenu, kHatchItem, code == 1 && Hatch_SelectionCanBound(gSelect));
}

int16_t CrossHatch_Command(int16_t mode, int16_t argument) {
    if (mode == CROSSHATCH_EXIT && argument == CROSSHATCH_EXIT) {
        crosshatch_DialogPort().CrossHatch_Delete();
        return 1;
    }
    HatchLib_EnsureCurrentPattern();
    if (mode == CROSSHATCH_OPEN_WINDOW) {
        crosshatch_DialogPort().CrossHatch_Show();
    } else if (mode == CROSSHATCH_HATCH_SELECTION && !gCurHatchPattern.name.empty() && gSelect != nullptr) {
        (void)Hatch_CreateFromSelection(gSelect, UNIT_ToDisplay(gCurHatchPattern.scale, UNIT_DOCUMENT),
                                        gCurHatchPattern.rotation, gCurHatchPattern, true);
    }
    return 1;
}

bool Hatch_CreateFromSelection(Selection* selection, double scale, double rotation, const HatchDef& pattern,
                               bool keepExisting) {
    if (selection == nullptr)
        return false;
    HatchRun run(selection);
    // The records are copied: re-patterning redraws, which may touch the set.
    std::vector<EntData*> selected;
    for (const PickResult& record : selection->SelList())
        if (record.entity != nullptr)
            selected.push_back(record.entity);
    int changed = 0;
    std::vector<EntData*> boundaries;
    for (EntData* entity : selected) {
        if (!entity->PointMarks().empty() || !entity->IsVisible())
            continue;
        if (entity->Type() == ENT_HATCH) {
            if (!keepExisting) {
                Repattern(static_cast<HatchClass*>(entity), pattern, scale, rotation, &run);
                ++changed;
            }
        } else if (hatch_IsHatchable(entity)) {
            TakeBoundary(entity, &boundaries);
        }
    }
    if (boundaries.empty()) {
        if (changed == 0)
            Report(HATCH_STR_NOTHING_SUITABLE);
        return changed > 0;
    }
    if (!BoundariesUsable(boundaries))
        return changed > 0;
    if (ModelList == nullptr)
        return changed > 0;
    auto made = std::make_unique<HatchClass>(&pattern);
    made->SetSubType(HATCH_CURVES);
    made->SetScale(UNIT_FromDisplay(scale, UNIT_DOCUMENT), true);
    made->SetRotation(rotation);
    run.OpenUndo();
    if (!ModelList->Append(made.get()))
        return changed > 0;
    HatchClass* hatch = made.release();
    for (EntData* b : boundaries)
        hatch->AddBoundary(b);
    hatch->Update();
    hatch->DrawAs(1);
    hatch->Undo(UNDO_REMOVE, 0);
    selection->DeselectAll(false);
    selection->Select(hatch, false, 1, false);
    return true;
}

HatchClass* Hatch_CreateForCurves(const std::vector<EntData*>& curves, uint8_t subType, double scale) {
    if (curves.empty() || ModelList == nullptr)
        return nullptr;
    HatchLib_EnsureCurrentPattern();
    auto hatch = std::make_unique<HatchClass>(&gCurHatchPattern);
    // Without a usable current pattern a cut still shows the standard
    // section lines, one family at 45 degrees, rather than an empty region.
    if (hatch->LayerCount() == 0) {
        HLayer family;
        family.LayerRotation = 45.0;
        family.LayerHeight = 0.125;
        hatch->AddLayer(family);
    }
    hatch->SetSubType(subType);
    hatch->SetScale(scale, true);
    if (!ModelList->Append(hatch.get()))
        return nullptr;
    HatchClass* made = hatch.release();
    for (EntData* c : curves)
        if (c != nullptr)
            link_Add(c, made, LINK_HATCH, 0, 2);
    made->Update();
    return made;
}
