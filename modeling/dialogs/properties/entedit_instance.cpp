// The instance pages (see entedit_instance.h).
#include "modeling/dialogs/properties/entedit_instance.h"

#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_dimension.h"
#include "modeling/dialogs/properties/entedit_onevalue.h"
#include "modeling/math/num.h"
#include "modeling/math/xform_build.h"
#include "modeling/ports/status_port.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/xform/instances/instance_entity.h"
#include "modeling/xform/instances/instances.h"

namespace {

constexpr int32_t kTransPageId = 49;
constexpr int32_t kScalePageId = 50;
constexpr int32_t kMirrorPageId = 51;
constexpr int32_t kRotatePageId = 52;
// ShowPoint and ReadPoint pass this same unit to their conversions. The two must agree, or a
// length would be shown in one unit and read back in another.
constexpr int16_t kDocumentUnit = -1;
constexpr uint8_t kInstanceVariant = 248;

// Row captions, as string ids. The first row of a group names the quantity; the rows below it use
// kTextY and kTextZ for points and scale factors, and kTextDY and kTextDZ for vectors such as a
// translation, an axis or a normal.
constexpr uint32_t kTextY = 135, kTextZ = 136, kTextDY = 151, kTextDZ = 152, kTextAngle = 623;
constexpr uint32_t kTextScale = 7400, kTextTranslation = 7404, kTextFactor = 7405, kTextPoint = 7406,
                   kTextNormal = 7407, kTextAxis = 7408;
// The status line's kind for a warning.
constexpr int16_t kStatusWarning = 4;

// Lets the point loops address x, y and z by index. Callers keep i within 0 to 2, since any index
// other than 0 or 1 yields z.
double* Coordinate(Pt3D* p, int i) {
    return i == 0 ? &p->x : (i == 1 ? &p->y : &p->z);
}

}  // namespace

// ---- the family ----

kelInstanceEditPage::kelInstanceEditPage(kelEntEditDlgC* dialog, int32_t pageId, int16_t kind,
                                         int16_t general)
    : kelSolidEditPage(dialog, pageId, SolidPage_Flags(general)), kind_(kind) {
    matrix_.Reset();
}

kelInstanceEditPage::~kelInstanceEditPage() = default;

// Null is answered with false, so callers may pass an unchecked object. The subtype is judged
// together with the entity type, because a subtype number means something only within its own
// type.
bool kelInstanceEditPage::IsInstance(const EntData* object) {
    if (object == nullptr)
        return false;
    const uint8_t sub = object->IsSubType();
    if (object->Type() == ENT_SOLID)
        return sub == solidsub::instance || sub == kInstanceVariant;
    return object->Type() == ENT_ASURF && sub == INST_SURFACE_SUBTYPE;
}

// Adds the caption and then the number field of one row. The field is registered under
// row.fieldId, the id by which Field, ShowPoint and ReadPoint find it later.
void kelInstanceEditPage::AddRow(const InstPageRow& row) {
    DimPage_AddLabel(this, row.text, kelRect(row.labelLeft, row.labelTop, row.labelRight, row.labelBottom),
                     row.labelControl);
    DimPage_AddNumber(this, row.fieldId, kelRect(row.left, row.top, row.right, row.bottom));
}

// Looks the control up by id and returns null when the id is absent or belongs to another sort of
// control. The const_cast is there because FindControl is called on a non-const page, while
// ReadPoint is const.
kelFloatControl* kelInstanceEditPage::Field(int32_t id) const {
    return dynamic_cast<kelFloatControl*>(const_cast<kelInstanceEditPage*>(this)->FindControl(id));
}

// Selection objects are offered here one at a time. The first must be an instance whose transform
// kind equals the page's kind_; anything else, including a second object, refuses the page. A null
// object changes nothing and just reports the current state.
bool kelInstanceEditPage::Accept(EntData* object) {
    if (object == nullptr || !IsAccepting())
        return IsAccepting();
    Matrix3D loaded;
    if (Objects().empty() && IsInstance(object) && Instance_GetTransform(object, &loaded, nullptr) == kind_) {
        // The order matters: ShowTransform reads matrix_, and Loaded sets the state derived from
        // the instance, so both the matrix and that state are in place before the fields are
        // filled. Take comes last, and from then on Objects() is no longer empty.
        matrix_ = loaded;
        Loaded(object);
        ShowTransform();
        Take(object);
        return true;
    }
    Refuse();
    return false;
}

void kelInstanceEditPage::Reset() {
    kelSolidEditPage::Reset();
    matrix_.Reset();
}

// Fills three fields whose ids step by 2, as the odd ids between them belong to captions or other
// rows. With firstId 2151, x goes to 2151, y to 2153 and z to 2155. Pass lengths as false for
// plain numbers such as scale factors, which must not be converted between units.
void kelInstanceEditPage::ShowPoint(int32_t firstId, const Pt3D& p, bool lengths) {
    Pt3D shown = p;
    for (int i = 0; i < 3; ++i) {
        double* c = Coordinate(&shown, i);
        if (kelFloatControl* field = Field(firstId + 2 * i))
            field->AddValue(lengths ? UNIT_ToDisplay(*c, kDocumentUnit) : *c);
    }
}

// Overwrites just the coordinates the user changed, so the caller must seed p with the stored
// point. With p at (10, 0, 5) and 25 typed into the first field, p becomes (25, 0, 5), given a
// display unit equal to the internal one. The result is false when no coordinate was taken.
bool kelInstanceEditPage::ReadPoint(int32_t firstId, Pt3D* p, bool lengths) const {
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        kelFloatControl* field = Field(firstId + 2 * i);
        // The null test has to stay first, since the two calls after it use the field.
        double typed = 0.0;
        // Words typed into a coordinate beep and leave it.
        if (field == nullptr || DimPage_Unreadable(field) || !field->GetChangedValue(&typed))
            continue;
        *Coordinate(p, i) = lengths ? UNIT_FromDisplay(typed, kDocumentUnit) : typed;
        any = true;
    }
    return any;
}

// Instance_ApplyTransform composes its argument after the stored transform, so a whole replacement
// must first cancel the stored one: stored * inverse(stored) * wanted = wanted. For a stored scale
// of 2 and a wanted scale of 3 about the same centre, the result scales by 1.5, and 2 * 1.5 = 3.
// If matrix_ has no inverse, wanted is returned as it is.
Matrix3D kelInstanceEditPage::Replacing(const Matrix3D& wanted) const {
    Matrix3D inverse;
    if (Matrix3D_Inverse(matrix_, &inverse) == 0)
        return wanted;
    // The product takes the records of its second factor.
    return Matrix3D_Multiply(inverse, wanted);
}

// Shows the message and yields kRefused in one step, so that BuildTransform can return the call
// directly.
kelInstanceEditPage::Edit kelInstanceEditPage::Refused(uint32_t message, uint32_t title) {
    RefuseValue(message, title);
    return Edit::kRefused;
}

// Shared by the four pages: BuildTransform turns the fields into a transform, and this method
// checks, records, applies and propagates it.
void kelInstanceEditPage::Apply() {
    // The object taken by Accept may no longer be live by now, in which case the list is empty and
    // there is nothing to edit.
    const std::vector<EntData*> live = LiveObjects();
    if (live.size() != 1)
        return;
    EntData* instance = live.front();
    Matrix3D transform;
    // kNone and kRefused both end here, before any undo record. A refusal has already shown its
    // message inside BuildTransform.
    if (BuildTransform(&transform) != Edit::kChanged)
        return;
    // The transform can be changed only while the instance hangs on its
    // source; otherwise nothing is recorded or marked.
    Matrix3D stored;
    // Acts as a probe: a result of 0 means that no transform is available, and the matrix it fills
    // is not used further.
    if (Instance_GetTransform(instance, &stored, nullptr) == 0) {
        status_Port().ui_ShowStatus(kStatusWarning, 0, IString_Text(INSTPAGE_TEXT_NOT_CHANGED).c_str());
        return;
    }
    // The undo record must be made while the instance still holds its old transform, so it
    // precedes Instance_ApplyTransform.
    instance->Undo(UNDO_MISC_DATA, 0);
    if (Instance_ApplyTransform(instance, transform) == 0) {
        status_Port().ui_ShowStatus(kStatusWarning, 0, IString_Text(INSTPAGE_TEXT_NOT_CHANGED).c_str());
        return;
    }
    // Dependents are notified last, once the new transform is in place.
    link_Propagate(1, instance);
}

// ---- translation ----

kelInstTransEditPage::kelInstTransEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelInstanceEditPage(dialog, kTransPageId, MATRIX3D_TRANSLATION, general) {
    static const InstPageRow kTranslationRows[] = {
        {2150, kTextTranslation, 8, 14, 62, 27, INSTPAGE_TRANS_X, 68, 11, 194, 34},
        {2152, kTextDY, 8, 37, 62, 50, INSTPAGE_TRANS_X + 2, 68, 34, 194, 57},
        {2154, kTextDZ, 8, 60, 62, 73, INSTPAGE_TRANS_X + 4, 68, 57, 194, 79},
    };
    AddRows(kTranslationRows);
}

kelInstTransEditPage::~kelInstTransEditPage() = default;

// A translation matrix keeps its vector in the origin point record, which is why that record fills
// the vector fields.
void kelInstTransEditPage::ShowTransform() {
    ShowPoint(INSTPAGE_TRANS_X, matrix_.GetOriginPoint(), true);
}

// Unlike the other pages, this one does not go through Replacing: translations add up, so the
// difference between the typed and the old vector is enough. An old vector of (10, 0, 0) with 25
// typed for X gives a step of (15, 0, 0), and 10 + 15 = 25.
kelInstanceEditPage::Edit kelInstTransEditPage::BuildTransform(Matrix3D* out) {
    const Pt3D old = matrix_.GetOriginPoint();
    Pt3D typed = old;
    if (!ReadPoint(INSTPAGE_TRANS_X, &typed, true))
        return Edit::kNone;
    // A translation adds its vector to the instance's own.
    const Pt3D step = typed - old;
    Matrix3D t;
    t.Translate(step.x, step.y, step.z);
    // Type and origin point are records kept beside the matrix elements. They are set here so that
    // the result is labelled as a translation and carries its own vector.
    t.SetType(MATRIX3D_TRANSLATION);
    t.SetOriginPoint(step);
    *out = t;
    return Edit::kChanged;
}

// ---- rotation ----

kelInstRotateEditPage::kelInstRotateEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelInstanceEditPage(dialog, kRotatePageId, MATRIX3D_ROTATION, general) {
    static const InstPageRow kRotationRows[] = {
        {2300, kTextAngle, 5, 16, 62, 29, INSTPAGE_ROTATE_ANGLE, 68, 11, 194, 34},
        {2302, kTextPoint, 8, 55, 62, 68, INSTPAGE_ROTATE_POINT_X, 68, 51, 194, 74},
        {2304, kTextY, 8, 77, 62, 90, INSTPAGE_ROTATE_POINT_X + 2, 68, 74, 194, 97},
        {2306, kTextZ, 8, 100, 62, 113, INSTPAGE_ROTATE_POINT_X + 4, 68, 97, 194, 119},
        {2308, kTextAxis, 8, 140, 62, 153, INSTPAGE_ROTATE_AXIS_X, 68, 137, 194, 160},
        {2310, kTextDY, 8, 163, 62, 176, INSTPAGE_ROTATE_AXIS_X + 2, 68, 160, 194, 183},
        {2312, kTextDZ, 8, 186, 62, 199, INSTPAGE_ROTATE_AXIS_X + 4, 68, 183, 194, 205},
    };
    AddRows(kRotationRows);
    // The field is looked up by id, so AddRows must already have created it; before that Field
    // would return null.
    Field(INSTPAGE_ROTATE_ANGLE)->SetIsAngle(true);
}

kelInstRotateEditPage::~kelInstRotateEditPage() = default;

// The axis is shown as a length here and read as one in BuildTransform. Both sides have to use the
// same setting, or editing one component would leave it in a different scale from the other two.
void kelInstRotateEditPage::ShowTransform() {
    Field(INSTPAGE_ROTATE_ANGLE)->SetValue(matrix_.GetAngle());
    ShowPoint(INSTPAGE_ROTATE_POINT_X, matrix_.GetOriginPoint(), true);
    ShowPoint(INSTPAGE_ROTATE_AXIS_X, matrix_.GetXAxis(), true);
}

kelInstanceEditPage::Edit kelInstRotateEditPage::BuildTransform(Matrix3D* out) {
    // Angle, point and axis start from the stored values, so a field left alone keeps its old
    // value while another one changes.
    double angle = matrix_.GetAngle();
    const bool turned = Field(INSTPAGE_ROTATE_ANGLE)->GetChangedValue(&angle);
    Pt3D point = matrix_.GetOriginPoint();
    const bool moved = ReadPoint(INSTPAGE_ROTATE_POINT_X, &point, true);
    Pt3D axis = matrix_.GetXAxis();
    // The three reads are separate statements rather than one joined condition. Short-circuiting
    // would skip the later fields as soon as an earlier one had changed.
    const bool tilted = ReadPoint(INSTPAGE_ROTATE_AXIS_X, &axis, true);
    if (!turned && !moved && !tilted)
        return Edit::kNone;
    // Tested on the merged axis, not on single components: with a stored axis of (0, 0, 1), typing
    // 0 into the last field leaves (0, 0, 0), which has no direction and is refused.
    if (NUM_IsZero(axis.Length()))
        return Refused(INSTPAGE_TEXT_ZERO_DIRECTION, INSTPAGE_TEXT_TITLE);
    Matrix3D wanted;
    Matrix3D_RotationAboutAxis(point, axis, angle, &wanted);
    // The axis as typed, so that the fields show it again.
    wanted.SetXAxis(axis);
    *out = Replacing(wanted);
    return Edit::kChanged;
}

// ---- scale ----

kelInstScaleEditPage::kelInstScaleEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelInstanceEditPage(dialog, kScalePageId, MATRIX3D_SCALE, general) {
    static const InstPageRow kScaleRows[] = {
        {INSTPAGE_SCALE_LABEL_X, kTextFactor, 5, 15, 62, 28, INSTPAGE_SCALE_X, 68, 11, 194, 34},
        {2202, kTextY, 5, 38, 62, 51, INSTPAGE_SCALE_X + 2, 68, 34, 194, 57},
        {2204, kTextZ, 5, 61, 62, 74, INSTPAGE_SCALE_X + 4, 68, 57, 194, 80},
        {2206, kTextPoint, 8, 101, 62, 114, INSTPAGE_SCALE_CENTRE_X, 68, 97, 194, 120},
        {2208, kTextY, 8, 123, 62, 136, INSTPAGE_SCALE_CENTRE_X + 2, 68, 120, 194, 143},
        {2210, kTextZ, 8, 146, 62, 159, INSTPAGE_SCALE_CENTRE_X + 4, 68, 143, 194, 165},
    };
    AddRows(kScaleRows);
}

kelInstScaleEditPage::~kelInstScaleEditPage() = default;

// Runs from Accept before the fields are filled. The scale counts as uniform when the instance has
// no carrier or its carrier's instanceCode is 0; Activate and BuildTransform both depend on this
// flag.
void kelInstScaleEditPage::Loaded(EntData* instance) {
    const InstanceCarrier* carrier = inst_Carrier(instance);
    uniform_ = carrier == nullptr || carrier->instanceCode == 0 ? 1 : 0;
}

// Adjusts the rows after the base call, so that the uniform choice has the last word on what is
// visible. For a uniform scale the Y and Z captions and fields are hidden, and the first caption
// changes to match.
void kelInstScaleEditPage::Activate(bool active, bool setFocus) {
    kelInstanceEditPage::Activate(active, setFocus);
    if (!active)
        return;
    kelDialog* dialog = OwnerDialog();
    dialog->SetItemText(INSTPAGE_SCALE_LABEL_X,
                        IString_Text(uniform_ != 0 ? kTextScale : kTextFactor).c_str());
    for (int32_t id : {2202, 2204, INSTPAGE_SCALE_X + 2, INSTPAGE_SCALE_X + 4})
        dialog->ShowItem(id, uniform_ == 0);
}

// The factors come from the matrix diagonal. A scale about a centre puts its shift in the
// translation part, so the diagonal still holds the pure factors. The Y and Z fields are filled
// even when they are hidden.
void kelInstScaleEditPage::ShowTransform() {
    ShowPoint(INSTPAGE_SCALE_X, Pt3D(matrix_.m[0][0], matrix_.m[1][1], matrix_.m[2][2]), false);
    ShowPoint(INSTPAGE_SCALE_CENTRE_X, matrix_.GetOriginPoint(), true);
}

kelInstanceEditPage::Edit kelInstScaleEditPage::BuildTransform(Matrix3D* out) {
    Pt3D factors(matrix_.m[0][0], matrix_.m[1][1], matrix_.m[2][2]);
    bool scaled = false;
    // A uniform scale reads the first field alone, because the other two are hidden; their factors
    // are copied from X below.
    for (int i = 0; i < (uniform_ != 0 ? 1 : 3); ++i) {
        double typed = 0.0;
        if (!Field(INSTPAGE_SCALE_X + 2 * i)->GetChangedValue(&typed))
            continue;
        // A zero factor would flatten the body and leave a matrix without an inverse, which
        // Replacing needs on the next edit. Negative factors pass this test.
        if (NUM_IsZero(typed))
            return Refused(ONEVALUE_TEXT_ZERO_SCALE, ONEVALUE_TEXT_SCALE_TITLE);
        *Coordinate(&factors, i) = typed;
        scaled = true;
    }
    // Runs even when just the centre moved, so the three factors stay equal for a uniform scale.
    if (uniform_ != 0)
        factors.y = factors.z = factors.x;
    Pt3D centre = matrix_.GetOriginPoint();
    const bool moved = ReadPoint(INSTPAGE_SCALE_CENTRE_X, &centre, true);
    if (!scaled && !moved)
        return Edit::kNone;
    // The scale the fields describe, about the centre they give.
    Matrix3D wanted;
    // Moving the centre to the origin, scaling and moving back keeps the centre fixed. With centre
    // x = 10 and factor 3, a point at 12 goes to 2, then 6, then 16, while the centre itself stays
    // at 10.
    wanted.Translate(-centre.x, -centre.y, -centre.z);
    wanted.Scale(factors.x, factors.y, factors.z);
    wanted.Translate(centre.x, centre.y, centre.z);
    wanted.SetType(MATRIX3D_SCALE);
    wanted.SetScalar(factors.x);
    wanted.SetOriginPoint(centre);
    *out = Replacing(wanted);
    return Edit::kChanged;
}

// ---- mirror ----

kelInstMirrorEditPage::kelInstMirrorEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelInstanceEditPage(dialog, kMirrorPageId, MATRIX3D_MIRROR, general) {
    static const InstPageRow kMirrorRows[] = {
        {2250, kTextPoint, 8, 15, 62, 28, INSTPAGE_MIRROR_POINT_X, 68, 11, 194, 34},
        {2252, kTextY, 8, 37, 62, 50, INSTPAGE_MIRROR_POINT_X + 2, 68, 34, 194, 57},
        {2254, kTextZ, 8, 60, 62, 73, INSTPAGE_MIRROR_POINT_X + 4, 68, 57, 194, 79},
        {2256, kTextNormal, 8, 100, 62, 113, INSTPAGE_MIRROR_NORMAL_X, 68, 97, 194, 120},
        {2258, kTextDY, 8, 123, 62, 136, INSTPAGE_MIRROR_NORMAL_X + 2, 68, 120, 194, 143},
        {2260, kTextDZ, 8, 146, 62, 159, INSTPAGE_MIRROR_NORMAL_X + 4, 68, 143, 194, 165},
    };
    AddRows(kMirrorRows);
}

kelInstMirrorEditPage::~kelInstMirrorEditPage() = default;

// The normal is kept in the X axis record and the plane's point in the origin point record, the
// same places BuildTransform writes to.
void kelInstMirrorEditPage::ShowTransform() {
    ShowPoint(INSTPAGE_MIRROR_POINT_X, matrix_.GetOriginPoint(), true);
    ShowPoint(INSTPAGE_MIRROR_NORMAL_X, matrix_.GetXAxis(), true);
}

kelInstanceEditPage::Edit kelInstMirrorEditPage::BuildTransform(Matrix3D* out) {
    Pt3D point = matrix_.GetOriginPoint();
    const bool moved = ReadPoint(INSTPAGE_MIRROR_POINT_X, &point, true);
    Pt3D normal = matrix_.GetXAxis();
    const bool tilted = ReadPoint(INSTPAGE_MIRROR_NORMAL_X, &normal, true);
    if (!moved && !tilted)
        return Edit::kNone;
    // Must precede the division by the length below.
    if (NUM_IsZero(normal.Length()))
        return Refused(INSTPAGE_TEXT_ZERO_DIRECTION, INSTPAGE_TEXT_TITLE);
    // The reflection in the plane through the point.
    Matrix3D there;
    // The mirror is built in three steps: shift the point to the origin, reflect, shift back. For
    // point (5, 0, 0) and normal (2, 0, 0), x = 7 becomes 2, then -2, then 3, which lies as far
    // from the plane x = 5 on the other side.
    there.Translate(-point.x, -point.y, -point.z);
    Matrix3D reflection;
    // The reflection gets a unit normal, whereas the record set below keeps the normal at its
    // typed length, so that the fields show it unchanged.
    Matrix3D_Mirror(normal * (1.0 / normal.Length()), &reflection);
    Matrix3D wanted = Matrix3D_Multiply(there, reflection);
    wanted.Translate(point.x, point.y, point.z);
    // The records are set after the multiplication, because the product takes over those of its
    // second factor and would replace anything set earlier.
    wanted.SetType(MATRIX3D_MIRROR);
    wanted.SetXAxis(normal);
    wanted.SetOriginPoint(point);
    *out = Replacing(wanted);
    return Edit::kChanged;
}

// The page is allocated with new and returned as its base type; this function keeps no pointer to
// it. The three makers below work the same way.
kelEntEditCtlPage* entedit_MakeInstScalePage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelInstScaleEditPage(dialog, general);
}

kelEntEditCtlPage* entedit_MakeInstTransPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelInstTransEditPage(dialog, general);
}

kelEntEditCtlPage* entedit_MakeInstMirrorPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelInstMirrorEditPage(dialog, general);
}

kelEntEditCtlPage* entedit_MakeInstRotatePage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelInstRotateEditPage(dialog, general);
}
