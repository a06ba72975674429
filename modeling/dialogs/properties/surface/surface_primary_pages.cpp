// The plane, revolved, extruded and tube surface pages (see
// surface_primary_pages.h).
#include "modeling/dialogs/properties/surface/surface_primary_pages.h"

#include <cmath>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/math/num.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/dialog/dialog.h"

namespace {

// Four pages edit the planes, revolved, extruded and tube surfaces of a selection, several objects
// at a time. On each page Accept takes a fitting object and gathers its values, Manage shows what
// was gathered, and Reset empties the page's own gathered members. Apply reads the fields back
// first, drops a refused direction, and only then writes through SurfPage_WriteEach. Values the
// user left alone are taken again from each object at that point, so surfaces that differ stay
// different. Accept has to look at Objects().empty() before it calls Take, because the first
// object starts the gathering and later ones are merged into it.
constexpr int32_t kPlanePageId = 20;
constexpr int32_t kRevolvedPageId = 21;
constexpr int32_t kSweepPageId = 22;
constexpr int32_t kPipePageId = 23;

constexpr uint8_t kPlaneType = 2;
// A revolution about a curve, and a tube that follows a spatial path.
constexpr uint8_t kRevolvedAboutCurve = 24;
constexpr uint8_t kTubeSpatial = 32;

constexpr uint32_t kTextCentreX = 2365, kTextY = 135, kTextZ = 136, kTextDY = 151, kTextDZ = 152;
constexpr uint32_t kTextAngle = 623, kTextStartX = 2363, kTextEndX = 2364, kTextLength = 236;

constexpr int16_t kPointMode = 0, kVectorMode = 1;
// Passed to both UNIT_ToDisplay and UNIT_FromDisplay by the extruded page; the two calls must
// agree on the unit, or an applied length would come back scaled.
constexpr int16_t kDocumentUnit = -1;
// A direction typed within this of a surface's own, per component, leaves it alone.
constexpr double kSameDirection = 1e-6;

// The comparison is by component and does not normalise. Against (0, 0, 1), the direction
// (0.0000005, 0, 1) has not moved and (0.000002, 0, 1) has.
bool DirectionMoved(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) >= kSameDirection || std::fabs(a.y - b.y) >= kSameDirection ||
           std::fabs(a.z - b.z) >= kSameDirection;
}

// The typed direction as each object would take it, normalised: false (after
// telling the user once) when it is too short to give a direction for any
// of them, so that none is written.
bool NormaliseEach(const SolidPagePoint& typed, const std::vector<EntData*>& objects, Pt3D (*own)(EntData&)) {
    // Each object needs its own test, since components not typed come from the object. A typed X
    // of 0 leaves (0, 0, 1) usable but turns (1, 0, 0) into a zero vector, and that one object
    // refuses the direction for the whole selection.
    for (EntData* object : objects) {
        Pt3D v = typed.Over(own(*object));
        if (!v.Normalize()) {
            kelSolidEditPage::RefuseValue(SURFPAGE_TEXT_ZERO_DIRECTION, SOLIDPAGE_TEXT_SIZES);
            return false;
        }
    }
    return true;
}

Pt3D PlaneNormal(EntData& object) {
    SurfClass* plane = plane_Of(&object);
    return plane != nullptr ? plane->fields.normal : Pt3D();
}

// The result of Normalized is not passed on, so a caller with typed components has to run
// NormaliseEach first, as both Apply methods that use this do.
Pt3D Normalised(const Pt3D& v) {
    Pt3D out;
    v.Normalized(&out);
    return out;
}

// Gives the axis at unit length, the same form the page shows, so that the check joins typed
// components on the same scale as the later write. With a stored axis of (0, 0, 10), a typed X of
// 1 makes (1, 0, 1) and not (1, 0, 10).
Pt3D SweepDirection(EntData& object) {
    ASurfClass* surface = asurf_Of(&object);
    return surface != nullptr ? Normalised(surface->fields.FirstAxis) : Pt3D();
}

}  // namespace

// ---- plane ----

kelSurfPlnEditPage::kelSurfPlnEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelEntEditCtlPage(dialog, kPlanePageId, IString_Text(SOLIDPAGE_TEXT_TITLE).c_str(), flags) {
    // Each row holds the label's text and rectangle, then the field's id and rectangle. The Y and
    // Z fields take the two ids after their X field, because a triple is bound by its X id alone.
    static const SolidPageField kFields[] = {
        {kTextCentreX, 8, 9, 62, 22, PLANEPAGE_CENTER_X, 68, 6, 194, 29},
        {kTextY, 8, 34, 62, 46, PLANEPAGE_CENTER_X + 1, 68, 30, 194, 53},
        {kTextZ, 8, 56, 62, 69, PLANEPAGE_CENTER_X + 2, 68, 53, 194, 76},
        {SURFPAGE_TEXT_NORMAL_X, 2, 93, 62, 106, PLANEPAGE_NORMAL_X, 68, 90, 194, 113},
        {kTextDY, 2, 116, 62, 129, PLANEPAGE_NORMAL_X + 1, 68, 113, 194, 136},
        {kTextDZ, 2, 139, 62, 152, PLANEPAGE_NORMAL_X + 2, 68, 136, 194, 158},
        {SURFPAGE_TEXT_FIRST_ANGLE, 2, 169, 62, 182, PLANEPAGE_FIRST_ANGLE, 68, 166, 194, 188},
        {SURFPAGE_TEXT_SECOND_ANGLE, 2, 189, 62, 202, PLANEPAGE_SECOND_ANGLE, 68, 188, 194, 210},
    };
    SurfPage_AddFields(this, kFields);
    SurfPage_BindTriple(this, &centre_, kPointMode, PLANEPAGE_CENTER_X);
    SurfPage_BindTriple(this, &normal_, kVectorMode, PLANEPAGE_NORMAL_X);
}

kelSurfPlnEditPage::~kelSurfPlnEditPage() = default;

bool kelSurfPlnEditPage::Accept(EntData* object) {
    // An object that is no fitting plane leaves the gathered values untouched, and the answer is
    // then whether the page is still accepting.
    SurfClass* plane = plane_Of(SurfPage_Offered(this, object, kPlaneType, {PLANE_SUBTYPE}));
    if (plane == nullptr)
        return IsAccepting();
    // Has to be read before Take adds the object: it tells Gather to start from this plane's
    // angles instead of comparing them with earlier ones.
    const bool first = Objects().empty();
    MixedValue_Add(&centre_, plane->Centre());
    MixedValue_Add(&normal_, plane->fields.normal);
    first_.Gather(plane->fields.firstAngle, first);
    second_.Gather(plane->fields.secondAngle, first);
    Take(object);
    return true;
}

void kelSurfPlnEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    if (!HasObjects())
        return;
    MixedValue_Show(&centre_);
    MixedValue_Show(&normal_);
    SolidPage_ShowValue(this, PLANEPAGE_FIRST_ANGLE, &first_, SolidValueForm::kAngle);
    SolidPage_ShowValue(this, PLANEPAGE_SECOND_ANGLE, &second_, SolidValueForm::kAngle);
}

void kelSurfPlnEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    MixedValue_Clear(&centre_);
    MixedValue_Clear(&normal_);
    first_ = SolidPageValue{};
    second_ = SolidPageValue{};
}

// All fields are read and checked before the first plane is written, so a refusal cannot leave
// some planes with the new normal and others with the old one.
void kelSurfPlnEditPage::Apply() {
    SolidPagePoint centre, normal;
    centre.Read(&centre_);
    normal.Read(&normal_);
    const bool firstTyped =
        SolidPage_ReadValue(this, PLANEPAGE_FIRST_ANGLE, &first_, SolidValueForm::kAngle, false);
    // Read in a statement of its own: joined to the first read by ||, it would be skipped whenever
    // the first angle had been typed.
    const bool secondTyped =
        SolidPage_ReadValue(this, PLANEPAGE_SECOND_ANGLE, &second_, SolidValueForm::kAngle, false);
    // Only the normal is dropped on a refusal; a centre or angle typed along with it is still
    // applied.
    if (normal.changed && !NormaliseEach(normal, LiveObjects(), PlaneNormal))
        normal.changed = false;
    const bool turned = firstTyped || secondTyped;
    if (!centre.changed && !normal.changed && !turned)
        return;
    SurfPage_WriteEach(this, [&](EntData& object) {
        SurfClass* plane = plane_Of(&object);
        if (plane == nullptr)
            return false;
        // The centre moves first, because the plane is then placed again around it, by its angles
        // or by its size style.
        if (centre.changed) {
            const Pt3D at = centre.Over(plane->Centre());
            plane->SetPts(0, at.x, at.y, at.z);
        }
        // SetAngles takes both angles at once, so the one not typed is filled in from this plane.
        // If only the first was typed, two planes with different second angles keep them.
        if (turned)
            plane->SetAngles(first_.Over(plane->fields.firstAngle), second_.Over(plane->fields.secondAngle));
        else
            plane->SetSurfaceStyle(plane->fields.sizeStyle);
        // The typed components join the normal the plane has at this point, after the placement
        // above. A typed X of 1 over (0, 0, 1) makes (1, 0, 1), stored as about (0.707, 0, 0.707).
        if (normal.changed)
            plane->SetNormal(Normalised(normal.Over(plane->fields.normal)));
        // Every plane that gets here is reported as written, even when the typed values equal its
        // own.
        return true;
    });
}

// ---- revolved ----

kelSurfRevEditPage::kelSurfRevEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelEntEditCtlPage(dialog, kRevolvedPageId, IString_Text(SOLIDPAGE_TEXT_TITLE).c_str(), flags) {
    SurfPage_AddField(this, {kTextAngle, 4, 4, 59, 17, REVPAGE_ANGLE, 65, 1, 194, 24});
    // The point rows' labels have ids of their own: the page hides them with their fields.
    static const SolidPageField kPoints[] = {
        {kTextStartX, 14, 35, 59, 48, REVPAGE_START_X, 65, 32, 194, 55},
        {kTextY, 14, 59, 59, 72, REVPAGE_START_X + 1, 65, 56, 194, 79},
        {kTextZ, 14, 84, 59, 97, REVPAGE_START_X + 2, 65, 81, 194, 103},
        {kTextEndX, 14, 115, 59, 128, REVPAGE_END_X, 65, 111, 194, 134},
        {kTextY, 14, 139, 59, 152, REVPAGE_END_X + 1, 65, 136, 194, 158},
        {kTextZ, 14, 163, 59, 176, REVPAGE_END_X + 2, 65, 160, 194, 183},
    };
    // Label i belongs to field i: the labels get ids 757 to 762 beside the fields 751 to 756.
    // Activate relies on this pairing when it hides both with one index.
    for (int32_t i = 0; i < 6; ++i)
        SurfPage_AddField(this, kPoints[i], REVPAGE_START_LABEL + i);
    SurfPage_BindTriple(this, &start_, kPointMode, REVPAGE_START_X);
    SurfPage_BindTriple(this, &end_, kPointMode, REVPAGE_END_X);
}

kelSurfRevEditPage::~kelSurfRevEditPage() = default;

void kelSurfRevEditPage::Activate(bool active, bool setFocus) {
    // The base activation goes first, so that the hiding below has the last word on which controls
    // are visible.
    kelEntEditCtlPage::Activate(active, setFocus);
    if (!active || allAboutPoints_ != 0)
        return;
    kelDialog* dialog = OwnerDialog();
    for (int32_t i = 0; i < 6; ++i) {
        // Six steps from the start X id also cover the end point, whose ids follow on directly:
        // 751 to 753 are the start, 754 to 756 the end. Moving REVPAGE_END_X would break this
        // loop.
        dialog->ShowItem(REVPAGE_START_X + i, false);
        dialog->ShowItem(REVPAGE_START_LABEL + i, false);
    }
}

bool kelSurfRevEditPage::Accept(EntData* object) {
    ASurfClass* surface = SurfPage_OfferedSurface(this, object, {SURF_REVOLVED, kRevolvedAboutCurve});
    if (surface == nullptr)
        return IsAccepting();
    const bool first = Objects().empty();
    angle_.Gather(surface->fields.Param[SURFPAGE_PARAM_ANGLE], first);
    // Both kinds of revolution are accepted for their angle, but only this one, with at least two
    // defining points, has points the page can edit.
    const bool aboutPoints = surface->IsSubType() == SURF_REVOLVED && surface->NumDefPts() >= 2;
    // The first surface sets the flag and a later one can only clear it. Two surfaces about points
    // followed by one about a curve give 1, 1, 0, and a further one about points leaves it at 0.
    if (first)
        allAboutPoints_ = aboutPoints ? 1 : 0;
    else if (!aboutPoints)
        allAboutPoints_ = 0;
    // Points gathered before the flag fell to 0 stay in start_ and end_, but Manage and Apply test
    // the same flag and leave them out.
    if (allAboutPoints_ != 0) {
        MixedValue_Add(&start_, surface->RefPts(0));
        MixedValue_Add(&end_, surface->RefPts(1));
    }
    Take(object);
    return true;
}

void kelSurfRevEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    if (!HasObjects())
        return;
    SolidPage_ShowValue(this, REVPAGE_ANGLE, &angle_, SolidValueForm::kAngle);
    if (allAboutPoints_ != 0) {
        MixedValue_Show(&start_);
        MixedValue_Show(&end_);
    }
}

void kelSurfRevEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    angle_ = SolidPageValue{};
    allAboutPoints_ = 0;
    MixedValue_Clear(&start_);
    MixedValue_Clear(&end_);
}

void kelSurfRevEditPage::Apply() {
    const bool turned = SolidPage_ReadValue(this, REVPAGE_ANGLE, &angle_, SolidValueForm::kAngle, false);
    SolidPagePoint start, end;
    // With the point fields hidden nothing is read from them, and start and end keep their initial
    // unchanged state.
    if (allAboutPoints_ != 0) {
        start.Read(&start_);
        end.Read(&end_);
    }
    if (!turned && !start.changed && !end.changed)
        return;
    SurfPage_WriteEach(this, [&](EntData& object) {
        ASurfClass* surface = asurf_Of(&object);
        if (surface == nullptr)
            return false;
        // A reference into the surface, so the assignment below is the write itself. When only a
        // point was typed, Over hands back the surface's own angle.
        double& angle = surface->fields.Param[SURFPAGE_PARAM_ANGLE];
        angle = angle_.Over(angle);
        if (allAboutPoints_ != 0 && surface->NumDefPts() >= 2) {
            // Coordinates not typed come from this surface: a typed end X of 5 over (1, 2, 3)
            // gives (5, 2, 3). Both points are then set, the untouched one to the position it
            // already had.
            const Pt3D a = start.Over(surface->RefPts(0));
            const Pt3D b = end.Over(surface->RefPts(1));
            surface->SetPts(0, a.x, a.y, a.z);
            surface->SetPts(1, b.x, b.y, b.z);
        }
        return true;
    });
}

// ---- extruded ----

kelSurfSweepEditPage::kelSurfSweepEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelEntEditCtlPage(dialog, kSweepPageId, IString_Text(SOLIDPAGE_TEXT_TITLE).c_str(), flags) {
    // The length is gathered directly into this control, not into a member value, so Manage is
    // left with only the direction to show.
    length_ = SurfPage_AddNumber(this, {kTextLength, 4, 4, 59, 17, SWEEPPAGE_LENGTH, 65, 1, 194, 24});
    static const SolidPageField kFields[] = {
        {SURFPAGE_TEXT_DIRECTION_X, 1, 35, 59, 48, SWEEPPAGE_DIRECTION_X, 65, 32, 194, 55},
        {kTextDY, 14, 59, 59, 72, SWEEPPAGE_DIRECTION_X + 1, 65, 56, 194, 79},
        {kTextDZ, 14, 84, 59, 97, SWEEPPAGE_DIRECTION_X + 2, 65, 81, 194, 103},
    };
    SurfPage_AddFields(this, kFields);
    SurfPage_BindTriple(this, &direction_, kVectorMode, SWEEPPAGE_DIRECTION_X);
}

kelSurfSweepEditPage::~kelSurfSweepEditPage() = default;

bool kelSurfSweepEditPage::Accept(EntData* object) {
    ASurfClass* surface = SurfPage_OfferedSurface(this, object, {SURF_EXTRUDED});
    if (surface == nullptr)
        return IsAccepting();
    SurfPage_GatherNumber(length_,
                          UNIT_ToDisplay(surface->fields.Param[SURFPAGE_PARAM_LENGTH], kDocumentUnit),
                          Objects().empty());
    // Normalising first makes surfaces with the same direction agree whatever the length of their
    // stored axis: (0, 0, 5) and (0, 0, 2) both gather as (0, 0, 1).
    MixedValue_Add(&direction_, Normalised(surface->fields.FirstAxis));
    Take(object);
    return true;
}

void kelSurfSweepEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    if (HasObjects())
        MixedValue_Show(&direction_);
}

void kelSurfSweepEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    MixedValue_Clear(&direction_);
}

void kelSurfSweepEditPage::Apply() {
    double length = 0.0;
    const bool lengthTyped = SurfPage_ReadNumber(length_, &length);
    // Runs also when nothing was typed; the result is used only under lengthTyped.
    length = UNIT_FromDisplay(length, kDocumentUnit);
    SolidPagePoint direction;
    direction.Read(&direction_);
    if (direction.changed && !NormaliseEach(direction, LiveObjects(), SweepDirection))
        direction.changed = false;
    if (!lengthTyped && !direction.changed)
        return;
    // Every surface is recorded, also one that the values leave as it was.
    SurfPage_WriteEach(this, [&](EntData& object) {
        ASurfClass* surface = asurf_Of(&object);
        if (surface == nullptr)
            return false;
        bool wrote = false;
        double& own = surface->fields.Param[SURFPAGE_PARAM_LENGTH];
        // A surface whose own length does not differ keeps its stored number exactly, without the
        // rounding of a trip through display units.
        if (lengthTyped && NUM_Differ8(own, length)) {
            own = length;
            wrote = true;
        }
        // The typed components join the direction as the page showed it (unit length).
        const Pt3D shown = Normalised(surface->fields.FirstAxis);
        const Pt3D axis = direction.Over(shown);
        // The test uses the direction before it is normalised. With a stored (0, 0, 5), a typed Z
        // of 1 equals the shown (0, 0, 1) and leaves the axis at length 5, while a typed Z of 2
        // counts as moved and stores (0, 0, 1).
        if (direction.changed && DirectionMoved(axis, shown)) {
            surface->fields.FirstAxis = Normalised(axis);
            wrote = true;
        }
        return wrote;
    });
}

// ---- tube ----

kelSurfPipeEditPage::kelSurfPipeEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelEntEditCtlPage(dialog, kPipePageId, IString_Text(SOLIDPAGE_TEXT_TITLE).c_str(), flags) {
    SurfPage_AddField(this, {SOLIDPAGE_TEXT_DIAMETER, 4, 4, 59, 17, PIPEPAGE_DIAMETER, 65, 1, 194, 24});
}

kelSurfPipeEditPage::~kelSurfPipeEditPage() = default;

bool kelSurfPipeEditPage::Accept(EntData* object) {
    ASurfClass* surface = SurfPage_OfferedSurface(this, object, {SURF_TUBE, kTubeSpatial});
    if (surface == nullptr)
        return IsAccepting();
    // The radius is what gets gathered; the diameter exists only in the field, through the
    // kDiameter form used both to show and to read it. A radius of 5 stands for a diameter of 10.
    radius_.Gather(surface->fields.Param[SURFPAGE_PARAM_RADIUS], Objects().empty());
    Take(object);
    return true;
}

void kelSurfPipeEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    if (HasObjects())
        SolidPage_ShowValue(this, PIPEPAGE_DIAMETER, &radius_, SolidValueForm::kDiameter);
}

void kelSurfPipeEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    radius_ = SolidPageValue{};
}

void kelSurfPipeEditPage::Apply() {
    if (!SolidPage_ReadValue(this, PIPEPAGE_DIAMETER, &radius_, SolidValueForm::kDiameter, false))
        return;
    SurfPage_WriteEach(this, [this](EntData& object) {
        ASurfClass* surface = asurf_Of(&object);
        if (surface == nullptr)
            return false;
        // No Over is needed: this runs only after a diameter was typed, and that one radius goes
        // to every tube, also where they differed before.
        surface->fields.Param[SURFPAGE_PARAM_RADIUS] = radius_.value;
        return true;
    });
}

// ---- factories ----

kelEntEditCtlPage* entedit_MakeSurfPlanePage(kelEntEditDlgC* dialog, int16_t general) {
    // The page is allocated here and handed out as a plain pointer; the factory keeps no hold on
    // it. The general argument reaches the page only as the flags SolidPage_Flags makes of it.
    return new kelSurfPlnEditPage(dialog, SolidPage_Flags(general));
}
kelEntEditCtlPage* entedit_MakeSurfRevolvedPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSurfRevEditPage(dialog, SolidPage_Flags(general));
}
kelEntEditCtlPage* entedit_MakeSurfSweepPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSurfSweepEditPage(dialog, SolidPage_Flags(general));
}
kelEntEditCtlPage* entedit_MakeSurfPipePage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSurfPipeEditPage(dialog, SolidPage_Flags(general));
}
