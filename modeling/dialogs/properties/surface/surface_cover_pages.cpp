// The tangent blend, law cover, draft and polygon cover surface pages (see
// surface_cover_pages.h).
#include "modeling/dialogs/properties/surface/surface_cover_pages.h"

#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_dimension.h"
#include "modeling/dialogs/properties/entedit_pointlist.h"
#include "modeling/math/num.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

constexpr int32_t kDraftPageId = 53;
constexpr int32_t kPolyCoverPageId = 54;
constexpr int32_t kTangentPageId = 62;
constexpr int32_t kCapPageId = 90;

// The kinds of polygon cover; one of kind 59 names its polygon as its fifth parent.
constexpr uint8_t kFifthParentCover = 59;
constexpr int kPolygonParent = 3, kFramedPolygonParent = 5;

constexpr uint32_t kTextFactor = 1503, kTextSecondOption = 2120, kTextAngle = 623, kTextLength = 70;
// Passed to both unit conversions, so a length is converted back in the same unit it was shown in.
constexpr int16_t kDocumentUnit = -1;
constexpr uint32_t kAngleFormat = 6;
// The end switch value that leaves an end free (any other keeps it tangent).
constexpr int32_t kEndFree = 1;
// An option not chosen yet.
constexpr int16_t kOptionUnset = -1;
// The draw modes of a parent shown again and of one hidden.
constexpr int kDrawShown = 1, kDrawHidden = 4;

// What a switch box shows of an option: -1 "not chosen", else set or not.
int16_t OptionState(int16_t option) {
    // Any set value is reduced to 1, so options stored as 1 and 5 count as equal when the surfaces
    // are compared; 0 stays 0 and -1 stays -1.
    return option == kOptionUnset ? -1 : (option != 0 ? 1 : 0);
}

// The boxes of the tangent page with what each shows: the end switches
// (IntParam1, IntParam2; checked unless 1) and the options (ShortParam1,
// ShortParam2; checked when set).
int16_t TangentState(const ASurfFields& f, int i) {
    // The index order, start end, end end, first option, second option, is shared with
    // WriteTangentState and with boxes_; a change in one must be made in all three. The end
    // switches are inverted: a stored 1 shows clear, and 0 or any other number shows checked.
    switch (i) {
        case 0:
            return f.IntParam1 != kEndFree ? 1 : 0;
        case 1:
            return f.IntParam2 != kEndFree ? 1 : 0;
        case 2:
            return OptionState(f.ShortParam1);
        default:
            return OptionState(f.ShortParam2);
    }
}

// The inverse of TangentState for a box that is checked or clear. A checked end is stored as 0
// whatever number other than 1 it held before. The options take the value as it is, so passing -1
// would turn them back to "not chosen".
void WriteTangentState(ASurfFields& f, int i, int16_t checked) {
    switch (i) {
        case 0:
            f.IntParam1 = checked != 0 ? 0 : kEndFree;
            break;
        case 1:
            f.IntParam2 = checked != 0 ? 0 : kEndFree;
            break;
        case 2:
            f.ShortParam1 = checked;
            break;
        default:
            f.ShortParam2 = checked;
            break;
    }
}

}  // namespace

// ---- tangent blend ----

kelSurfTangentEditPage::kelSurfTangentEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelEntEditCtlPage(dialog, kTangentPageId, IString_Text(SOLIDPAGE_TEXT_TITLE).c_str(), flags) {
    EntEdit_AddGroupFrame(this, -1, SURFPAGE_TEXT_START, kelRect(0, 2, 194, 66));
    startFactor_ =
        SurfPage_AddNumber(this, {kTextFactor, 4, 21, 52, 34, TANPAGE_START_FACTOR, 56, 18, 188, 41});
    // Boxes 0 and 1 sit inside the start and end frames, 2 and 3 below them. Their place in the
    // array decides which field of the surface each one reads and writes.
    boxes_[0] = DimPage_AddBox(this, TANPAGE_START_TANGENT, SURFPAGE_TEXT_TANGENT, kelRect(24, 46, 190, 62));
    EntEdit_AddGroupFrame(this, -1, SURFPAGE_TEXT_END, kelRect(0, 77, 194, 141));
    endFactor_ =
        SurfPage_AddNumber(this, {kTextFactor, 4, 96, 52, 109, TANPAGE_END_FACTOR, 56, 93, 188, 116});
    boxes_[1] = DimPage_AddBox(this, TANPAGE_END_TANGENT, SURFPAGE_TEXT_TANGENT, kelRect(24, 121, 190, 137));
    boxes_[2] =
        DimPage_AddBox(this, TANPAGE_FIRST_OPTION, SURFPAGE_TEXT_FIRST_OPTION, kelRect(24, 146, 190, 162));
    boxes_[3] = DimPage_AddBox(this, TANPAGE_SECOND_OPTION, kTextSecondOption, kelRect(24, 171, 190, 187));
}

kelSurfTangentEditPage::~kelSurfTangentEditPage() = default;

// A surface of another kind adds nothing to the page, and the answer is then whatever IsAccepting
// says. The factors are gathered straight into their edit fields, the four switches into page
// members that Manage shows later.
bool kelSurfTangentEditPage::Accept(EntData* object) {
    ASurfClass* surface = SurfPage_OfferedSurface(this, object, {SURF_BLEND});
    if (surface == nullptr)
        return IsAccepting();
    // Must be worked out before Take adds the object to the page; afterwards the list is no longer
    // empty and the first blend would be compared with values that were never gathered.
    const bool first = Objects().empty();
    const ASurfFields& f = surface->fields;
    SurfPage_GatherNumber(startFactor_, f.Param[SURFPAGE_PARAM_FIRST], first);
    SurfPage_GatherNumber(endFactor_, f.Param[SURFPAGE_PARAM_SECOND], first);
    for (int i = 0; i < 4; ++i)
        switches_[i].Gather(TangentState(f, i), first);
    Take(object);
    return true;
}

void kelSurfTangentEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    if (!HasObjects())
        return;
    // Blends that all have an unchosen option agree with each other, so nothing else would mark
    // the box as mixed. Without the flag, -1 would pass the test for non-zero below and show as a
    // tick.
    for (int i = 0; i < 4; ++i) {
        // An option not chosen shows as the third state too.
        if (switches_[i].value == -1)
            switches_[i].varies = 1;
        switches_[i].Show(boxes_[i], switches_[i].value != 0);
    }
}

// Only the switches need clearing here, because the page keeps no copy of the two factors outside
// their edit fields.
void kelSurfTangentEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    for (SurfPageSwitch& s : switches_)
        s = SurfPageSwitch{};
}

void kelSurfTangentEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    for (kelCheckBtnControl* box : boxes_)
        if (box != nullptr && box->GetId() == controlId)
            SurfPage_ClickThreeState(box, event);
}

// All fields and boxes are read before any surface is touched, and if none was changed no surface
// is written.
void kelSurfTangentEditPage::Apply() {
    double factors[2] = {};
    const bool typed[2] = {SurfPage_ReadNumber(startFactor_, &factors[0]),
                           SurfPage_ReadNumber(endFactor_, &factors[1])};
    bool any = typed[0] || typed[1];
    // Read comes before the "or" so that it runs for all four boxes. It also updates each switch,
    // which the write loop below depends on.
    for (int i = 0; i < 4; ++i)
        any = switches_[i].Read(boxes_[i]) || any;
    if (!any)
        return;
    // The callback refers to local variables of Apply, so it may only run before Apply returns. It
    // returns false for an object that is not a surface and changes nothing in it.
    SurfPage_WriteEach(this, [&](EntData& object) {
        ASurfClass* surface = asurf_Of(&object);
        if (surface == nullptr)
            return false;
        ASurfFields& f = surface->fields;
        if (typed[0])
            f.Param[SURFPAGE_PARAM_FIRST] = factors[0];
        if (typed[1])
            f.Param[SURFPAGE_PARAM_SECOND] = factors[1];
        // A box left in its third state is not Changed, so blends that differ in that option each
        // keep their own setting.
        for (int i = 0; i < 4; ++i)
            if (switches_[i].Changed())
                WriteTangentState(f, i, switches_[i].value);
        return true;
    });
}

// ---- law cover ----

kelSurfCapPage::kelSurfCapPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelEntEditCtlPage(dialog, kCapPageId, IString_Text(SOLIDPAGE_TEXT_TITLE).c_str(), flags) {
    values_[0] = SurfPage_AddNumber(this, {kTextFactor, 4, 21, 52, 34, CAPPAGE_FIRST, 56, 18, 188, 41});
    values_[1] = SurfPage_AddNumber(this, {kTextFactor, 4, 96, 52, 109, CAPPAGE_SECOND, 56, 93, 188, 116});
}

kelSurfCapPage::~kelSurfCapPage() = default;

// Both numbers go directly into the edit fields, so the page has no values of its own and needs
// neither a Manage nor a Reset override.
bool kelSurfCapPage::Accept(EntData* object) {
    ASurfClass* surface = SurfPage_OfferedSurface(this, object, {SURF_LAW_COVER});
    if (surface == nullptr)
        return IsAccepting();
    const bool first = Objects().empty();
    SurfPage_GatherNumber(values_[0], surface->fields.Param[SURFPAGE_PARAM_FIRST], first);
    SurfPage_GatherNumber(values_[1], surface->fields.Param[SURFPAGE_PARAM_SECOND], first);
    Take(object);
    return true;
}

void kelSurfCapPage::Apply() {
    double values[2] = {};
    const bool typed[2] = {SurfPage_ReadNumber(values_[0], &values[0]),
                           SurfPage_ReadNumber(values_[1], &values[1])};
    // With neither field typed in, the covers are left untouched. If just one was typed, the
    // callback writes that one and each cover keeps its own other number.
    if (!typed[0] && !typed[1])
        return;
    SurfPage_WriteEach(this, [&](EntData& object) {
        ASurfClass* surface = asurf_Of(&object);
        if (surface == nullptr)
            return false;
        if (typed[0])
            surface->fields.Param[SURFPAGE_PARAM_FIRST] = values[0];
        if (typed[1])
            surface->fields.Param[SURFPAGE_PARAM_SECOND] = values[1];
        return true;
    });
}

// ---- draft ----

kelSurfDraftEditPage::kelSurfDraftEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelEntEditCtlPage(dialog, kDraftPageId, IString_Text(SOLIDPAGE_TEXT_TITLE).c_str(), flags) {
    angle_ = SurfPage_AddNumber(this, {kTextAngle, 4, 4, 59, 17, SURFDRAFTPAGE_ANGLE, 65, 1, 194, 24});
    // The field itself handles the angle form, so Accept and Apply pass the stored number without
    // converting it, unlike the length.
    angle_->SetIsAngle(true);
    angle_->SetAngleFormat(kAngleFormat);
    length_ = SurfPage_AddNumber(this, {kTextLength, 4, 33, 59, 46, SURFDRAFTPAGE_LENGTH, 65, 30, 194, 53});
}

kelSurfDraftEditPage::~kelSurfDraftEditPage() = default;

bool kelSurfDraftEditPage::Accept(EntData* object) {
    ASurfClass* surface = SurfPage_OfferedSurface(this, object, {SURF_DRAFT});
    if (surface == nullptr)
        return IsAccepting();
    const bool first = Objects().empty();
    SurfPage_GatherNumber(angle_, surface->fields.Param[SURFPAGE_PARAM_DRAFT_ANGLE], first);
    // The length is converted before it is gathered, so the field and the comparison between
    // surfaces both work in the display unit. Apply makes the opposite conversion before it stores
    // the number.
    SurfPage_GatherNumber(
        length_, UNIT_ToDisplay(surface->fields.Param[SURFPAGE_PARAM_DRAFT_LENGTH], kDocumentUnit), first);
    Take(object);
    return true;
}

void kelSurfDraftEditPage::Apply() {
    // The angle is read in full precision, as every other angle.
    double angle = 0.0, length = 0.0;
    const bool turned = SurfPage_ReadNumber(angle_, &angle);
    const bool sized = SurfPage_ReadNumber(length_, &length);
    // Zero is refused only if it was typed; an untouched field also leaves length at 0.0, which is
    // why sized is tested first. The return comes before any write, so an angle typed along with a
    // zero length is not stored either.
    if (sized && NUM_IsZero(length)) {
        kelSolidEditPage::RefuseValue(SURFPAGE_TEXT_ZERO_DRAFT, SOLIDPAGE_TEXT_SIZES);
        return;
    }
    if (!turned && !sized)
        return;
    // Converted once for all surfaces. When the length was not typed the result goes unused,
    // because the callback tests sized.
    length = UNIT_FromDisplay(length, kDocumentUnit);
    SurfPage_WriteEach(this, [&](EntData& object) {
        ASurfClass* surface = asurf_Of(&object);
        if (surface == nullptr)
            return false;
        if (turned)
            surface->fields.Param[SURFPAGE_PARAM_DRAFT_ANGLE] = angle;
        if (sized)
            surface->fields.Param[SURFPAGE_PARAM_DRAFT_LENGTH] = length;
        return true;
    });
}

// ---- polygon cover ----

kelSurfPolyCEditPage::kelSurfPolyCEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelEntEditCtlPage(dialog, kPolyCoverPageId, IString_Text(SOLIDPAGE_TEXT_TITLE).c_str(), flags) {
    box_ = DimPage_AddBox(this, POLYCPAGE_SHOW_PARENT, SURFPAGE_TEXT_SHOW_PARENT, kelRect(4, 4, 194, 17));
}

kelSurfPolyCEditPage::~kelSurfPolyCEditPage() = default;

// Finds the polygon through the cover's links: parent 5 for a cover of kind 59, parent 3 for the
// other kinds. The result is null for a null cover or when no such link is found, and callers must
// test for it.
EntData* kelSurfPolyCEditPage::CoveredPolygon(EntData* cover) {
    if (cover == nullptr)
        return nullptr;
    const int n = cover->IsSubType() == kFifthParentCover ? kFramedPolygonParent : kPolygonParent;
    EntData* parent = nullptr;
    if (!link_FindParent(cover->LinkHead(), LINK_POLY_SURF, n, &parent))
        return nullptr;
    return parent;
}

bool kelSurfPolyCEditPage::Accept(EntData* object) {
    ASurfClass* surface = SurfPage_OfferedSurface(this, object, {15, 26, 56, kFifthParentCover, 65});
    if (surface == nullptr)
        return IsAccepting();
    EntData* polygon = CoveredPolygon(surface);
    // The box describes the polygon, not the cover. A cover without a polygon counts as hidden, so
    // selecting it with a cover whose polygon is visible gathers 0 and 1, and the box shows its
    // third state.
    shown_.Gather(polygon != nullptr && polygon->Flags().hiddenState == 0 ? 1 : 0, Objects().empty());
    Take(object);
    return true;
}

void kelSurfPolyCEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    // With no cover taken, shown_ holds only its default value, which says nothing about any
    // polygon, so the box is left alone.
    if (HasObjects())
        shown_.Show(box_, shown_.value != 0);
}

void kelSurfPolyCEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    shown_ = SurfPageSwitch{};
}

void kelSurfPolyCEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    if (controlId == POLYCPAGE_SHOW_PARENT)
        SurfPage_ClickThreeState(box_, event);
}

void kelSurfPolyCEditPage::Apply() {
    // An untouched box ends here, so covers whose polygons differ keep them as they are. Otherwise
    // one state is applied to the polygons of all the covers.
    if (!shown_.Read(box_))
        return;
    // The polygons change and are recorded; the covers themselves do not.
    const bool show = shown_.value == 1;
    for (EntData* cover : LiveObjects()) {
        // The polygon is looked up again rather than remembered from Accept, so links that have
        // changed since then are respected. A cover that no longer has one is passed over and the
        // loop goes on.
        EntData* polygon = CoveredPolygon(cover);
        if (polygon == nullptr)
            continue;
        // The undo record is made before DrawAs, while the polygon is still in its old state.
        polygon->Undo(UNDO_FLAG, show ? UNDO_FLAG_SHOW : UNDO_FLAG_HIDE);
        polygon->DrawAs(show ? kDrawShown : kDrawHidden);
    }
}

// ---- factories ----

kelEntEditCtlPage* entedit_MakeSurfDraftPage(kelEntEditDlgC* dialog, int16_t general) {
    // The page is allocated with new and returned as a plain pointer, so deleting it is left to
    // the receiver. The other three factories below work the same way.
    return new kelSurfDraftEditPage(dialog, SolidPage_Flags(general));
}
kelEntEditCtlPage* entedit_MakeSurfPolyCoverPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSurfPolyCEditPage(dialog, SolidPage_Flags(general));
}
kelEntEditCtlPage* entedit_MakeSurfTangentPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSurfTangentEditPage(dialog, SolidPage_Flags(general));
}
kelEntEditCtlPage* entedit_MakeSurfCapPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSurfCapPage(dialog, SolidPage_Flags(general));
}
