// The slab page (see solid_slab_page.h).
#include "modeling/dialogs/properties/solid/solid_slab_page.h"

#include <cmath>

#include "modeling/cad_entities/solids/solid.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/native/kelevent.h"

namespace {

constexpr int32_t kSlabPageId = 26;
constexpr uint32_t kTextThickness = 1139, kTextDraft = 1030;
// The angle a blank angle field stands for: any typed angle differs from it.
constexpr double kVariesAngle = 9999.99;
// Degrees on either side of upright. IsUprightAngle compares with a strict less-than, so an angle
// off by the full tolerance still passes.
constexpr double kUprightTolerance = 0.0001;

// The vertex editor's rectangles, in page pixels.
EntEditPointListLayout VertexLayout() {
    // The first rectangle frames the other seven: three rows of a narrow label and a wide field,
    // then the list across the bottom.
    return {kelRect(0, 56, 194, 217),   kelRect(26, 76, 38, 89),   kelRect(44, 72, 190, 95),
            kelRect(26, 99, 38, 112),   kelRect(44, 96, 190, 118), kelRect(26, 122, 38, 135),
            kelRect(44, 119, 190, 142), kelRect(2, 144, 190, 213)};
}

}  // namespace

kelSolSlabEditPage::kelSolSlabEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelSolidEditPage(dialog, kSlabPageId, flags) {
    static const SolidPageField kFields[] = {
        {kTextThickness, 1, 9, 62, 22, SLABPAGE_THICKNESS, 68, 6, 194, 29},
        {kTextDraft, 1, 34, 62, 47, SLABPAGE_ANGLE, 68, 31, 194, 54},
    };
    AddFields(kFields);
    points_.Build(this, SLABPAGE_POINTS, VertexLayout(), "%s %ld / %ld");
}

kelSolSlabEditPage::~kelSolSlabEditPage() {
    points_.Reset();
}

bool kelSolSlabEditPage::IsSlab(const EntData* object) {
    return SolidPage_IsSubType(object, solidsub::slab, solidsub::slab);
}

// The sign is dropped and whole half turns are taken off, so what remains lies from 0 up to 180
// and is compared with 90. For 270, n is 1 and 270 - 180 - 90 gives 0, which is upright; for -45
// the distance is 45, which is not.
bool kelSolSlabEditPage::IsUprightAngle(double degrees) {
    const double a = std::fabs(degrees);
    const double n = std::floor(a / 180.0);
    return std::fabs(a - 180.0 * n - 90.0) < kUprightTolerance;
}

bool kelSolSlabEditPage::Accept(EntData* object) {
    return AcceptSolid(object, IsSlab(object), [this](SolidClass& s, bool first) {
        thickness_.Gather(s.data.D1, first);
        angle_.Gather(s.data.D2, first);
    });
}

// ToggleMarker flips the mark, so both branches ask MarkerShown first. Without that test,
// activating a page that is already active would take its mark away.
void kelSolSlabEditPage::Activate(bool active, bool setFocus) {
    kelSolidEditPage::Activate(active, setFocus);
    if (!active) {
        // A page out of sight leaves no mark behind.
        if (points_.MarkerShown())
            points_.ToggleMarker(-1);
        return;
    }
    points_.ShowControls(OneSlab());
    if (OneSlab() && !points_.MarkerShown())
        points_.ToggleMarker(points_.CurrentRow());
}

// The rows must be loaded before the list is filled, and filled before the first one is selected.
// With several slabs LoadPoints empties the point list and returns false, so neither step runs.
void kelSolSlabEditPage::Manage() {
    kelSolidEditPage::Manage();
    ShowValue(SLABPAGE_THICKNESS, &thickness_, SolidValueForm::kLength);
    ShowValue(SLABPAGE_ANGLE, &angle_, SolidValueForm::kAngle, kVariesAngle);
    if (LoadPoints()) {
        FillPointList();
        points_.SelectFirstRow();
    }
}

void kelSolSlabEditPage::Reset() {
    kelSolidEditPage::Reset();
    thickness_ = angle_ = SolidPageValue{};
    points_.Reset();
}

void kelSolSlabEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event != nullptr && controlId == SLABPAGE_POINTS.list && event->code == KEL_LIST_SELCHANGE) {
        SelectPoint();
        event->result = 1;
    }
}

bool kelSolSlabEditPage::LoadPoints() {
    if (!OneSlab()) {
        points_.LoadPoints(nullptr, 0, 0);
        return false;
    }
    const EntData* slab = Objects()[0];
    // The closing point is left out: a rectangular outline has five defining points and gives four
    // rows.
    const int32_t vertices = slab->NumDefPts() - 1;
    return vertices > 0 && points_.LoadPoints(slab, vertices, vertices);
}

void kelSolSlabEditPage::FillPointList() {
    points_.FillPointList();
}

void kelSolSlabEditPage::SelectPoint() {
    points_.ShowCurrentPoint();
}

bool kelSolSlabEditPage::StoreEditedPoint() {
    return points_.ReadCurrentPoint();
}

// With several slabs nothing is written, which lets Apply call this for every solid without a test
// of its own. The count passed must match the one LoadPoints used.
bool kelSolSlabEditPage::WritePoints(SolidClass& slab) const {
    if (!OneSlab())
        return false;
    return points_.WritePoints(&slab, slab.NumDefPts() - 1);
}

void kelSolSlabEditPage::MarkPoint(int32_t index) {
    points_.ToggleMarker(index);
}

void kelSolSlabEditPage::Apply() {
    // The mark goes and what was typed for the current vertex is kept.
    points_.Commit();
    const bool thick = ReadValue(SLABPAGE_THICKNESS, &thickness_, SolidValueForm::kLength);
    bool angled = ReadValue(SLABPAGE_ANGLE, &angle_, SolidValueForm::kAngle, false);
    // Setting keep again makes Over return each slab's own angle, so a refused 90 does not stop a
    // new thickness from being written.
    if (angled && IsUprightAngle(angle_.value)) {
        RefuseValue(SOLIDPAGE_TEXT_TOO_SMALL, SLABPAGE_TEXT_ANGLE_TITLE);
        angle_.keep = 1;
        angled = false;
    }
    const std::vector<EntData*> live = LiveObjects();
    // The slab held since Accept may be gone by now, so the live list is checked too before its
    // first element is used.
    const bool moved = OneSlab() && live.size() == 1 && points_.PointsChanged(live[0]);
    if (!thick && !angled && !moved)
        return;
    // Over yields the slab's own value where nothing was typed: slabs 2 and 5 thick keep those
    // thicknesses when only the angle changes.
    WriteSolids([this](SolidClass& s) {
        s.data.D1 = thickness_.Over(s.data.D1);
        s.data.D2 = angle_.Over(s.data.D2);
        WritePoints(s);
    });
}

kelEntEditCtlPage* entedit_MakeSlabPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSolSlabEditPage(dialog, SolidPage_Flags(general));
}
