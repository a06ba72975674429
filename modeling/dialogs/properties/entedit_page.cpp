// The Edit Object page base and the value helpers (see entedit_page.h).
#include "modeling/dialogs/properties/entedit_page.h"

#include <algorithm>
#include <cmath>

#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linklock.h"
#include "modeling/math/num.h"
#include "modeling/ports/beep_port.h"
#include "modeling/selection/selection.h"
#include "modeling/ui/dialog/control.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/keluserobj.h"

namespace {

// The document's display unit.
constexpr int16_t kDocumentUnit = -1;
// The document's decimal setting and the toolkit's full width.
constexpr int16_t kDocumentDecimals = 0;
// MixedValue_Show and EditPage_DoubleChanged both format with this width, so reading a field back
// redraws it in the form it was first shown in.
constexpr int16_t kFieldWidth = 16;
// Angles are written in the user's angle format.
constexpr uint32_t kAngleFormat = 6;
// In degrees, which makes it about 0.13 of an arc second.
constexpr double kAngleTolerance = 3.6e-5;
// The longest field text read to tell an empty field from unreadable text.
constexpr int16_t kTextSize = 80;

bool IsEditField(kelUserObj* control) {
    return control != nullptr && control->GetKind() == KEL_KIND_EDIT;
}

// Whether the field shows anything but blanks.
bool HasText(kelUserObj* control) {
    // Zeroed first, so a control that writes nothing into it counts as empty.
    char text[kTextSize] = {};
    control->GetText(text, kTextSize);
    for (const char* p = text; *p != '\0'; ++p)
        if (*p != ' ' && *p != '\t')
            return true;
    return false;
}

// Reads the field through read; text that does not read beeps once and
// shows the previous value again, so the field holds what the objects hold.
template <class Read, class Write>
bool ReadField(kelUserObj* control, double previous, double* typed, Read read, Write write) {
    if (read(typed))
        return true;
    // An empty field is not an error: it may stand for values that differ, so it reads as
    // unchanged without a beep and stays blank.
    if (HasText(control)) {
        beep_Port().win_Beep();
        write(previous);
    }
    return false;
}

// Axis 0 is x, 1 is y and anything else z. This and the two helpers below return references, so
// the loops over the axes can write through them.
kelUserObj*& ControlOf(MixedValue* mv, int axis) {
    return axis == 0 ? mv->xControl : axis == 1 ? mv->yControl : mv->zControl;
}

int16_t& FlagOf(MixedValue* mv, int axis) {
    return axis == 0 ? mv->xFlag : axis == 1 ? mv->yFlag : mv->zFlag;
}

double& CoordinateOf(Pt3D& p, int axis) {
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

}  // namespace

// ---- kelEntEditCtlPage ----

kelEntEditCtlPage::kelEntEditCtlPage(kelDialog* dialog, int32_t pageId, const char* title, uint32_t flags)
    : kelCtlPage(dialog, pageId, title, flags) {}

kelEntEditCtlPage::~kelEntEditCtlPage() = default;

// The only place that lets a page that dropped out accept again. Derived pages call it and then
// clear what they collected themselves, since values left from the last selection would be
// compared with the new objects.
void kelEntEditCtlPage::Reset() {
    kelCtlPage::Reset();
    accepting_ = 1;
    objects_.clear();
    members_.clear();
}

void kelEntEditCtlPage::Notify(int32_t controlId, kelEvent* event) {
    HandleEvent(controlId, event);
}

bool kelEntEditCtlPage::TryAdd(Selection* selection, int32_t index) {
    // A page that refused an object of this distribution takes nothing more
    // (its Accept would answer the cleared flag).
    if (accepting_ == 0 || selection == nullptr || index < 0 || index >= selection->Count())
        return false;
    EntData* entity = selection->Record(index).entity;
    // An entity offered twice stops here, before Accept, so its values are not gathered again and
    // the page does not drop out because of it.
    if (entity == nullptr || Holds(entity))
        return false;
    return Accept(entity);
}

// The lists are left alone; HasObjects tests the flag first, so the page counts as holding
// nothing.
bool kelEntEditCtlPage::Accept(EntData*) {
    accepting_ = 0;
    return false;
}

bool kelEntEditCtlPage::CanApply() {
    if (!IsKindPage())
        return true;
    return std::none_of(objects_.begin(), objects_.end(),
                        [](EntData* object) { return Ent_IsLockedCurve(object, false); });
}

// The state is read anew on each call, through the stored pointers, so the objects must stay
// allocated for as long as the page lists them. The result is a separate list, and an Apply
// looping over it is not disturbed by changes to the page's own.
std::vector<EntData*> kelEntEditCtlPage::LiveObjects() const {
    std::vector<EntData*> live;
    for (EntData* object : objects_)
        if (object != nullptr && object->Flags().DeleteState() == ENT_LIVE)
            live.push_back(object);
    return live;
}

// Everything taken so far goes too: five lines followed by a circle leave a line page empty.
// Unlike Reset, the flag stays clear.
void kelEntEditCtlPage::Refuse() {
    accepting_ = 0;
    objects_.clear();
    members_.clear();
}

void kelEntEditCtlPage::Take(EntData* object) {
    // Only a first insertion is appended, which keeps the set and the ordered list holding the
    // same objects.
    if (members_.insert(object).second)
        objects_.push_back(object);
}

// ---- MixedValue ----

void MixedValue_Init(MixedValue* mv, int16_t mode) {
    if (mv == nullptr)
        return;
    mv->mode = mode;
    mv->value = Pt3D(0.0, 0.0, 0.0);
    // Pages must assign their controls after this call, since it drops them. An axis left null is
    // passed over when showing and reading.
    mv->xControl = mv->yControl = mv->zControl = nullptr;
    MixedValue_Clear(mv);
}

void MixedValue_Clear(MixedValue* mv) {
    if (mv == nullptr)
        return;
    mv->count = 0;
    mv->xFlag = mv->yFlag = mv->zFlag = 0;
    mv->value = Pt3D(0.0, 0.0, 0.0);
}

void MixedValue_Add(MixedValue* mv, const Pt3D& point) {
    if (mv == nullptr)
        return;
    // Only the first point is stored; the later ones are compared with it. After (1, 2, 3) and (1,
    // 5, 3) the value is still (1, 2, 3) and only yFlag is set.
    if (++mv->count == 1) {
        mv->value = point;
        return;
    }
    Pt3D p = point;
    for (int axis = 0; axis < 3; ++axis) {
        int16_t& varies = FlagOf(mv, axis);
        // A flag once set stays set, even if a later point agrees with the first again.
        if (varies == 0)
            varies = NUM_Differ8(CoordinateOf(p, axis), CoordinateOf(mv->value, axis)) ? 1 : 0;
    }
}

bool MixedValue_Show(MixedValue* mv) {
    if (mv == nullptr)
        return false;
    // Converted in place, so a second call without collecting again would convert twice: 2 inches
    // become 50.8 mm and then 1290.32.
    if (mv->mode == 0)
        UNIT_PointToDisplay(&mv->value, mv->value, kDocumentUnit);
    bool written = false;
    for (int axis = 0; axis < 3; ++axis) {
        kelUserObj* control = ControlOf(mv, axis);
        if (control == nullptr)
            continue;
        double& coordinate = CoordinateOf(mv->value, axis);
        if (FlagOf(mv, axis) != 0) {
            control->SetText("");
            // Stored after the conversion, so the marker itself is not scaled. Read compares with
            // it, and a number typed into the blank field therefore counts as a change.
            coordinate = ENTEDIT_VARIES;
        } else {
            control->SetDouble(coordinate, kDocumentDecimals, kFieldWidth);
        }
        written = true;
    }
    return written;
}

bool MixedValue_Read(MixedValue* mv, Pt3D* out, int16_t* xSame, int16_t* ySame, int16_t* zSame) {
    if (mv == nullptr)
        return false;
    bool changed = false;
    for (int axis = 0; axis < 3; ++axis) {
        // The flag changes its meaning here, from "varies" to "same". Typing 5 in y alone leaves
        // the flags 1, 0, 1.
        int16_t& same = FlagOf(mv, axis);
        same = 1;
        double typed = 0.0;
        kelUserObj* control = ControlOf(mv, axis);
        if (control != nullptr && EditPage_DoubleChanged(control, CoordinateOf(mv->value, axis), &typed)) {
            // The typed number becomes the value to compare with next time, so reading again
            // without further typing reports no change.
            CoordinateOf(mv->value, axis) = typed;
            same = 0;
            changed = true;
        }
    }
    if (out != nullptr) {
        // The whole point is converted, including unchanged coordinates and any ENTEDIT_VARIES
        // marker. Callers must consult the flags before using a coordinate.
        if (mv->mode == 0)
            UNIT_PointFromDisplay(out, mv->value, kDocumentUnit);
        else
            *out = mv->value;
    }
    if (xSame != nullptr)
        *xSame = mv->xFlag;
    if (ySame != nullptr)
        *ySame = mv->yFlag;
    if (zSame != nullptr)
        *zSame = mv->zFlag;
    return changed;
}

bool MixedValue_ShowControls(MixedValue* mv, bool active, int32_t xLabel, int32_t yLabel, int32_t zLabel) {
    if (mv == nullptr || !active)
        return false;
    const bool shown = mv->count > 0;
    kelDialog* dialog = nullptr;
    for (int axis = 0; axis < 3; ++axis) {
        if (auto* control = dynamic_cast<kelControl*>(ControlOf(mv, axis))) {
            control->SetVisible(shown ? 1 : 0);
            if (dialog == nullptr)
                dialog = control->GetDialog();
        }
    }
    // The labels are reached through the dialog of the first control found, so without a control
    // they are left as they are.
    if (dialog != nullptr)
        for (int32_t label : {xLabel, yLabel, zLabel})
            if (label != 0)
                dialog->ShowItem(label, shown);
    return shown;
}

// ---- changed fields ----

bool EditPage_DoubleChanged(kelUserObj* control, double previous, double* out) {
    double local = 0.0;
    double* typed = out != nullptr ? out : &local;
    if (!IsEditField(control))
        return false;
    auto read = [control](double* v) { return control->GetDouble(v) != 0; };
    auto write = [control](double v) { return control->SetDouble(v, kDocumentDecimals, kFieldWidth) != 0; };
    if (!ReadField(control, previous, typed, read, write))
        return false;
    // The previous value is written and read back to learn how the field rounds it. If 1/3 shows
    // as 0.333, an untouched field reads 0.333; compared with the full 1/3 it would look like a
    // change.
    double shown = previous;
    if (!write(previous) || !read(&shown))
        return false;
    // The field holds the previous value at this point, so the user's number has to be put back.
    if (!write(*typed))
        return false;
    return NUM_Differ8(*typed, shown);
}

// Works like EditPage_DoubleChanged, with a reader that takes angle notation and a writer that
// uses the angle format.
bool EditPage_AngleChanged(kelUserObj* control, double previous, double* out) {
    double local = 0.0;
    double* typed = out != nullptr ? out : &local;
    if (!IsEditField(control))
        return false;
    auto read = [control](double* v) {
        return control->GetValueWithUnits(v, nullptr, nullptr, nullptr) != 0;
    };
    auto write = [control](double v) { return control->SetLength(v, kAngleFormat) != 0; };
    if (!ReadField(control, previous, typed, read, write))
        return false;
    double shown = previous;
    if (!write(previous) || !read(&shown))
        return false;
    if (!write(*typed))
        return false;
    // A difference of 0.00001 degree is ignored, while 0.0001 counts as a change.
    return std::fabs(*typed - shown) >= kAngleTolerance;
}
