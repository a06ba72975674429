// The skinned surface page (see surface_skin_page.h).
#include "modeling/dialogs/properties/surface/surface_skin_page.h"

#include <cmath>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_dimension.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

// One page edits seven switches and four end values of the skinned surfaces in a selection. Accept
// gathers them through SwitchOf and ValueOf, which turn the stored parameters into what the page
// shows, and Write does the reverse for one surface. The boxes, the gathered switches and the id
// tables share one index order, so they must change together. The two guide counters filled by
// Accept decide whether the closed switch is shown and read, and whether a closed skin still
// offers its twist switches. Apply reads everything, refuses bad angles, and then records and
// rebuilds only the surfaces that Write changed.
constexpr int32_t kSkinPageId = 84;
// The labels are the skinned solid page's: its seven boxes in the order of
// this page, the magnitudes.
constexpr uint32_t kSkinBoxTexts[] = {7716, 7717, 7718, 7719, 7720, 7721, 7722};
constexpr uint32_t kTextStartAngle = 2117, kTextEndAngle = 2118;
constexpr uint32_t kTextStartMagnitude = 7723, kTextEndMagnitude = 7724;

// The index into boxes_, switches_, kSkinBoxTexts, kBoxIds and kSwitchParams, and the order of the
// boxes from the top. A new switch needs an entry in each table and larger arrays in the class,
// which are sized 7.
enum Switch { kClosed, kSimplify, kAlign, kArcLength, kNoTwist, kNormal, kAngles, kSwitches };
constexpr int32_t kBoxIds[kSwitches] = {SURFSKINPAGE_CLOSED,     SURFSKINPAGE_SIMPLIFY, SURFSKINPAGE_ALIGN,
                                        SURFSKINPAGE_ARC_LENGTH, SURFSKINPAGE_NO_TWIST, SURFSKINPAGE_NORMAL,
                                        SURFSKINPAGE_ANGLES};
// The parameter of each switch kept in Param (-1: kept elsewhere).
constexpr int kSwitchParams[kSwitches] = {-1, 3, 2, 0, 1, -1, -1};

enum Value { kStartAngle, kEndAngle, kStartMagnitude, kEndMagnitude, kValues };
constexpr int32_t kValueIds[kValues] = {SURFSKINPAGE_START_ANGLE, SURFSKINPAGE_END_ANGLE,
                                        SURFSKINPAGE_START_MAGNITUDE, SURFSKINPAGE_END_MAGNITUDE};

// The stored end angles are the angles plus this; beyond kAnglesOn they are on.
constexpr double kAngleOffset = 360.0, kAnglesOn = 180.0;
// An angle of -180 would be stored as -180 + 360 = 180, which is not beyond kAnglesOn and would
// read back as switched off.
constexpr double kLowestAngle = -180.0;

// One of the two is enough. An end angle of 0 is stored as 360 and so counts as on, which a stored
// 0 does not.
bool AnglesOn(const ASurfFields& f) {
    return std::fabs(f.Param[4]) > kAnglesOn || std::fabs(f.Param[5]) > kAnglesOn;
}

int16_t SwitchOf(const ASurfFields& f, int i) {
    switch (i) {
        case kClosed:
            return f.ShortParam2 != 0 ? 1 : 0;
        case kNormal:
            return static_cast<int16_t>(f.IntParam1);
        case kAngles:
            return AnglesOn(f) ? 1 : 0;
        default:
            // Reached only by the four switches with a real index in kSwitchParams; those marked
            // -1 have cases of their own above and must keep them.
            return static_cast<int16_t>(f.Param[kSwitchParams[i]]);
    }
}

// A surface's own angles and magnitudes: 0 and 1 while its end angles are off.
double ValueOf(const ASurfFields& f, int i) {
    const bool on = AnglesOn(f);
    switch (i) {
        case kStartAngle:
            // A stored 390 is an angle of 30, and a stored 350 one of -10.
            return on ? f.Param[4] - kAngleOffset : 0.0;
        case kEndAngle:
            return on ? f.Param[5] - kAngleOffset : 0.0;
        case kStartMagnitude:
            return on ? f.FirstAxis.x : 1.0;
        default:
            return on ? f.FirstAxis.y : 1.0;
    }
}

// Sets the field and says whether that changed it.
template <typename T>
bool Store(T& field, T value) {
    if (field == value)
        return false;
    field = value;
    return true;
}

}  // namespace

kelSurfSkinEditPage::kelSurfSkinEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelEntEditCtlPage(dialog, kSkinPageId, IString_Text(SOLIDPAGE_TEXT_TITLE).c_str(), flags) {
    // The boxes in rows 15 high from the top.
    for (int i = 0; i < kSwitches; ++i) {
        // The tops run from 3 to 93, so the last box ends at 108, where the first angle row
        // begins.
        const int top = 3 + 15 * i;
        boxes_[i] = DimPage_AddBox(this, kBoxIds[i], kSkinBoxTexts[i], kelRect(4, top, 194, top + 15));
    }
    // The angle fields in the order start angle, start magnitude, end angle,
    // end magnitude; each label carries the id just below its field's.
    const struct {
        int value;
        uint32_t label;
    } rows[kValues] = {{kStartAngle, kTextStartAngle},
                       {kStartMagnitude, kTextStartMagnitude},
                       {kEndAngle, kTextEndAngle},
                       {kEndMagnitude, kTextEndMagnitude}};
    for (int r = 0; r < kValues; ++r) {
        const int16_t top = static_cast<int16_t>(108 + 21 * r);
        // The field ids lie two apart, which leaves the number below each free for its label: 3907
        // for the field 3908, 3909 for 3910.
        const int32_t id = kValueIds[rows[r].value];
        SurfPage_AddField(this,
                          {rows[r].label, 14, top, 94, static_cast<int16_t>(top + 21), id, 104, top, 184,
                           static_cast<int16_t>(top + 21)},
                          id - 1);
    }
}

kelSurfSkinEditPage::~kelSurfSkinEditPage() = default;

bool kelSurfSkinEditPage::HasGuide(EntData* surface) {
    EntData* guide = nullptr;
    // Only whether such a parent exists matters; the guide found is not used.
    return surface != nullptr && link_FindParent(surface->LinkHead(), LINK_SURFACE_GUIDECURVE, 1, &guide);
}

void kelSurfSkinEditPage::Activate(bool active, bool setFocus) {
    kelEntEditCtlPage::Activate(active, setFocus);
    if (active && AllGuided())
        OwnerDialog()->ShowItem(SURFSKINPAGE_CLOSED, false);
}

bool kelSurfSkinEditPage::Accept(EntData* object) {
    ASurfClass* surface = SurfPage_OfferedSurface(this, object, {SURF_SKINNED});
    if (surface == nullptr)
        return IsAccepting();
    const bool first = Objects().empty();
    const ASurfFields& f = surface->fields;
    for (int i = 0; i < kSwitches; ++i)
        switches_[i].Gather(SwitchOf(f, i), first);
    for (int i = 0; i < kValues; ++i)
        values_[i].Gather(ValueOf(f, i), first);
    // Each accepted surface raises exactly one of the two counters. AllGuided needs the second to
    // be 0, so a single surface without a guide keeps the closed box in view.
    ++(HasGuide(surface) ? withGuide_ : withoutGuide_);
    Take(object);
    return true;
}

void kelSurfSkinEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    if (!HasObjects())
        return;
    for (int i = 0; i < kSwitches; ++i)
        switches_[i].Show(boxes_[i], switches_[i].value != 0);
    for (int i = 0; i < kValues; ++i)
        SolidPage_ShowValue(this, kValueIds[i], &values_[i], SolidValueForm::kRatio);
    // Has to come after the boxes are shown, because it reads their state and not the gathered
    // values.
    UpdateEnabled();
}

void kelSurfSkinEditPage::UpdateEnabled() {
    const bool normal = boxes_[kNormal]->IsChecked();
    // An indeterminate end-angles box still leaves the fields usable, since some of the surfaces
    // have their angles on. An indeterminate normal box does not count as checked and locks
    // nothing.
    const bool angles = !normal && !boxes_[kAngles]->IsUnchecked();
    boxes_[kAngles]->Enable(normal ? 0 : 1);
    for (int32_t id : kValueIds)
        OwnerDialog()->EnableItem(id, angles);
    const bool twistFree = !(boxes_[kClosed]->IsChecked() && withGuide_ == 0);
    boxes_[kArcLength]->Enable(twistFree ? 1 : 0);
    boxes_[kNoTwist]->Enable(twistFree ? 1 : 0);
}

void kelSurfSkinEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    for (SurfPageSwitch& s : switches_)
        s = SurfPageSwitch{};
    for (SolidPageValue& v : values_)
        v = SolidPageValue{};
    // Without this, AllGuided would judge the next selection by the surfaces of the last one.
    withGuide_ = withoutGuide_ = 0;
}

void kelSurfSkinEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    for (kelCheckBtnControl* box : boxes_)
        if (box->GetId() == controlId && SurfPage_ClickThreeState(box, event)) {
            // A click on the closed, normal or end-angles box changes what other controls allow,
            // so the enabling is worked out again after every handled click.
            UpdateEnabled();
            return;
        }
}

void kelSurfSkinEditPage::Apply() {
    bool any = false;
    for (int i = 0; i < kSwitches; ++i) {
        // The closed switch of guided skins is theirs: hidden, never read.
        if (i == kClosed && AllGuided()) {
            switches_[i].keep = 1;
            continue;
        }
        // The read stands to the left of ||, so each box is read even after an earlier one has
        // changed.
        any = switches_[i].Read(boxes_[i]) || any;
    }
    for (int i = 0; i < kValues; ++i)
        any = SolidPage_ReadValue(this, kValueIds[i], &values_[i], SolidValueForm::kRatio, false) || any;
    // Only typed angles are checked: -180 is refused, -179.5 passes and is stored as 180.5. A
    // refusal returns before any surface is touched and drops the other changes of this Apply too.
    for (int i : {kStartAngle, kEndAngle})
        if (values_[i].Changed() && values_[i].value <= kLowestAngle) {
            kelSolidEditPage::RefuseValue(SURFPAGE_TEXT_SKIN_ANGLE, SOLIDPAGE_TEXT_SIZES);
            return;
        }
    if (!any)
        return;
    for (EntData* object : LiveObjects()) {
        ASurfClass* surface = asurf_Of(object);
        if (surface == nullptr)
            continue;
        // The undo record holds the surface as it was before the first write.
        const ASurfFields before = surface->fields;
        if (!Write(*surface, HasGuide(surface)))
            continue;
        const ASurfFields written = surface->fields;
        // The old fields go back in just for the Undo call, and the new ones return before
        // link_Propagate, so that the rebuild works from the written values.
        surface->fields = before;
        object->Undo(UNDO_MISC_DATA, 0);
        surface->fields = written;
        link_Propagate(1, object);
    }
}

bool kelSurfSkinEditPage::Write(ASurfClass& surface, bool guided) {
    ASurfFields& f = surface.fields;
    bool wrote = false;
    const SurfPageSwitch& closed = switches_[kClosed];
    // Compared as on or off, not by code: a surface holding code 3 already counts as closed and
    // keeps the 3 when the box is turned on.
    if (!guided && closed.Changed() && SwitchOf(f, kClosed) != closed.value)
        wrote |= Store<int16_t>(f.ShortParam2, closed.value != 0 ? SURFSKINPAGE_CLOSED_CODE : 0);
    for (int i : {kAlign, kSimplify, kArcLength, kNoTwist}) {
        // Arc length and no twist only where ShortParam1 is 0.
        if ((i == kArcLength || i == kNoTwist) && f.ShortParam1 != 0)
            continue;
        if (switches_[i].Changed() && SwitchOf(f, i) != switches_[i].value)
            wrote |= Store(f.Param[kSwitchParams[i]], double(switches_[i].value));
    }
    if (switches_[kNormal].Changed() && f.IntParam1 != switches_[kNormal].value)
        wrote |= Store<int32_t>(f.IntParam1, switches_[kNormal].value);
    if (f.ShortParam1 != 0)
        return wrote;
    // The end angles: each value typed, else the surface's own.
    const SurfPageSwitch& angles = switches_[kAngles];
    // Taken before the stores below, which change the very parameters AnglesOn reads. The four
    // values are collected in v beforehand for the same reason.
    const bool wasOn = AnglesOn(f);
    // If the switch was not changed, each surface follows its own state, so an angle typed over a
    // mixed selection goes only into surfaces whose angles are on.
    const bool on = angles.Changed() ? angles.value != 0 : wasOn;
    bool typed = angles.Changed();
    double v[kValues];
    for (int i = 0; i < kValues; ++i) {
        v[i] = values_[i].Over(ValueOf(f, i));
        typed |= values_[i].Changed();
    }
    if (!typed)
        return wrote;
    if (on) {
        // With a typed start of 30 and an own end of -10 this stores 390 and 350. Turning the
        // switch on with nothing typed stores 360 and 360 with magnitudes 1 and 1. The |= form
        // runs every Store, whatever the earlier ones returned.
        wrote |= Store(f.Param[4], v[kStartAngle] + kAngleOffset);
        wrote |= Store(f.Param[5], v[kEndAngle] + kAngleOffset);
        wrote |= Store(f.FirstAxis.x, v[kStartMagnitude]);
        wrote |= Store(f.FirstAxis.y, v[kEndMagnitude]);
    } else if (wasOn) {
        // Only the angles are cleared. The magnitudes stay in FirstAxis, but ValueOf reports 1
        // while the angles are off, so turning them on again starts from 1 and not from the old
        // numbers.
        wrote |= Store(f.Param[4], 0.0);
        wrote |= Store(f.Param[5], 0.0);
    }
    return wrote;
}

kelEntEditCtlPage* entedit_MakeSurfSkinPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSurfSkinEditPage(dialog, SolidPage_Flags(general));
}
