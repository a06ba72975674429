// The face move and ellipsoid pages (see solid_point_pages.h).
#include "modeling/dialogs/properties/solid/solid_point_pages.h"

#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_primitives.h"

namespace {

// Shows and edits the point data of two kinds of solid, each on its own page. Accept gathers a
// solid's values into the page's members, Manage shows those members in the fields, and Reset
// empties them again. Apply reads the fields back into the same members, stops when nothing was
// changed, and otherwise has WriteSolids run a lambda on the solids. That lambda fetches the
// solid's own values first, so that Over can fill in whatever was not typed.
constexpr int32_t kFaceMovePageId = 67, kEllipsoidPageId = 81;
constexpr uint32_t kTextLength = 236, kTextX = 7506, kTextDY = 151, kTextDZ = 152;
constexpr uint32_t kTextCentreX = 2365, kTextY = 135, kTextZ = 136, kTextAxes[] = {7516, 7517, 7518};
// The MixedValue mode of lengths.
constexpr int16_t kLengths = 0;

// The move of a face-move solid: from point 0 to point 1.
Pt3D MoveOf(const SolidClass& s) {
    // A solid with fewer than two defining points has no move to measure; the default point is
    // returned rather than reading a point that is not there.
    return s.NumDefPts() >= 2 ? s.RefPts(1) - s.RefPts(0) : Pt3D();
}

}  // namespace

// ---- face move ----

kelSolFaceMoveEditPage::kelSolFaceMoveEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelSolidEditPage(dialog, kFaceMovePageId, flags) {
    static const SolidPageField kFields[] = {
        {kTextLength, 2, 4, 62, 17, MOVEPAGE_DISTANCE, 67, 1, 195, 24},
        {kTextX, 2, 70, 62, 83, MOVEPAGE_X, 67, 67, 195, 89},
        {kTextDY, 2, 94, 62, 107, MOVEPAGE_X + 1, 67, 91, 195, 114},
        {kTextDZ, 2, 118, 62, 131, MOVEPAGE_X + 2, 67, 115, 195, 138},
    };
    AddFields(kFields);
    // Comes after AddFields, so that the three direction controls exist when they are bound.
    SolidPage_BindPoint(this, &direction_, kLengths, MOVEPAGE_X, MOVEPAGE_X + 1, MOVEPAGE_X + 2);
}

kelSolFaceMoveEditPage::~kelSolFaceMoveEditPage() = default;

bool kelSolFaceMoveEditPage::IsFaceMove(const EntData* object) {
    return SolidPage_IsSubType(object, solidsub::moveFace, solidsub::moveFace);
}

bool kelSolFaceMoveEditPage::Accept(EntData* object) {
    // Only the first object can pass, because Objects() is no longer empty once one is held; a
    // second face move is turned down.
    const bool ofKind = Objects().empty() && IsFaceMove(object);
    return AcceptSolid(object, ofKind, [this](SolidClass& s, bool first) {
        Pt3D move = MoveOf(s);
        // The length has to be taken before Normalize, which would make it 1. A move of (3, 0, 4)
        // gives the distance 5 and the direction (0.6, 0, 0.8).
        distance_.Gather(move.Length(), first);
        move.Normalize();
        MixedValue_Add(&direction_, move);
    });
}

void kelSolFaceMoveEditPage::Manage() {
    kelSolidEditPage::Manage();
    ShowValue(MOVEPAGE_DISTANCE, &distance_, SolidValueForm::kLength);
    MixedValue_Show(&direction_);
}

void kelSolFaceMoveEditPage::Reset() {
    kelSolidEditPage::Reset();
    distance_ = SolidPageValue{};
    MixedValue_Clear(&direction_);
}

void kelSolFaceMoveEditPage::Apply() {
    if (LiveObjects().size() != 1)
        return;
    // The last argument turns the size check off, so a distance of 0 is not refused here as a size
    // would be.
    const bool moved = ReadValue(MOVEPAGE_DISTANCE, &distance_, SolidValueForm::kLength, false);
    SolidPagePoint direction;
    direction.Read(&direction_);
    if (!moved && !direction.changed)
        return;
    WriteSolids([this, direction](SolidClass& s) {
        if (s.NumDefPts() < 2)
            return;
        Pt3D move = MoveOf(s);
        // Own length first, then the unit direction, as in Accept. With points (0, 0, 0) and (3,
        // 0, 4) and only the distance changed, to 10, the direction stays (0.6, 0, 0.8) and point
        // 1 lands on (6, 0, 8).
        const double distance = distance_.Over(move.Length());
        move.Normalize();
        Pt3D to;
        Pt3D_WithLength(&to, direction.Over(move), distance);
        to = s.RefPts(0) + to;
        s.SetPts(1, to.x, to.y, to.z);
    });
}

// ---- ellipsoid ----

kelSolEllipsoidEditPage::kelSolEllipsoidEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelSolidEditPage(dialog, kEllipsoidPageId, flags) {
    static const SolidPageField kFields[] = {
        {kTextCentreX, 8, 9, 62, 22, ELLIPSOIDPAGE_CENTER_X, 68, 6, 194, 29},
        {kTextY, 8, 34, 62, 46, ELLIPSOIDPAGE_CENTER_X + 1, 68, 30, 194, 53},
        {kTextZ, 8, 56, 62, 69, ELLIPSOIDPAGE_CENTER_X + 2, 68, 53, 194, 76},
        {kTextAxes[0], 2, 93, 62, 106, ELLIPSOIDPAGE_AXIS, 68, 90, 194, 113},
        {kTextAxes[1], 2, 118, 62, 131, ELLIPSOIDPAGE_AXIS + 1, 68, 115, 194, 138},
        {kTextAxes[2], 2, 143, 62, 156, ELLIPSOIDPAGE_AXIS + 2, 68, 140, 194, 163},
    };
    AddFields(kFields);
    SolidPage_BindPoint(this, &centre_, kLengths, ELLIPSOIDPAGE_CENTER_X, ELLIPSOIDPAGE_CENTER_X + 1,
                        ELLIPSOIDPAGE_CENTER_X + 2);
}

kelSolEllipsoidEditPage::~kelSolEllipsoidEditPage() = default;

bool kelSolEllipsoidEditPage::IsEllipsoid(const EntData* object) {
    return SolidPage_IsSubType(object, solidsub::ellipsoid, solidsub::ellipsoidBox);
}

bool kelSolEllipsoidEditPage::Accept(EntData* object) {
    return AcceptSolid(object, IsEllipsoid(object), [this](SolidClass& s, bool first) {
        SolidSizes3 radii;
        Pt3D centre;
        Solid_GetEllipsoidParams(s, &radii, &centre);
        axes_[0].Gather(radii.x, first);
        axes_[1].Gather(radii.y, first);
        axes_[2].Gather(radii.z, first);
        MixedValue_Add(&centre_, centre);
    });
}

void kelSolEllipsoidEditPage::Manage() {
    kelSolidEditPage::Manage();
    // The members hold semi-axes while the fields show whole axes: a semi-axis of 5 reads as 10,
    // before any change of unit.
    for (int i = 0; i < 3; ++i)
        ShowValue(ELLIPSOIDPAGE_AXIS + i, &axes_[i], SolidValueForm::kDiameter);
    MixedValue_Show(&centre_);
}

void kelSolEllipsoidEditPage::Reset() {
    kelSolidEditPage::Reset();
    for (SolidPageValue& v : axes_)
        v = SolidPageValue{};
    MixedValue_Clear(&centre_);
}

void kelSolEllipsoidEditPage::Apply() {
    SolidPagePoint centre;
    centre.Read(&centre_);
    bool sized = false;
    // ReadValue stands to the left of || so that it runs for all three axes; the other way round,
    // the first changed axis would leave the later fields unread.
    for (int i = 0; i < 3; ++i)
        sized = ReadValue(ELLIPSOIDPAGE_AXIS + i, &axes_[i], SolidValueForm::kDiameter) || sized;
    if (!sized && !centre.changed)
        return;
    WriteSolids([this, centre](SolidClass& s) {
        SolidSizes3 radii;
        Pt3D own;
        // Each ellipsoid's own values are fetched afresh, so several of different sizes can share
        // one typed axis and still keep their other axes and centres.
        Solid_GetEllipsoidParams(s, &radii, &own);
        Solid_SetEllipsoidParams(s, centre.Over(own), axes_[0].Over(radii.x), axes_[1].Over(radii.y),
                                 axes_[2].Over(radii.z));
    });
}

kelEntEditCtlPage* entedit_MakeFaceMovePage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSolFaceMoveEditPage(dialog, SolidPage_Flags(general));
}
kelEntEditCtlPage* entedit_MakeEllipsoidPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSolEllipsoidEditPage(dialog, SolidPage_Flags(general));
}
