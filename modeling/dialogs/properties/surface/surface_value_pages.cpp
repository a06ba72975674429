// The fillet blend, offset, free surface and tangent cover pages (see
// surface_value_pages.h).
#include "modeling/dialogs/properties/surface/surface_value_pages.h"

#include <functional>

#include "modeling/acis/surfaces/spline_faces.h"
#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_dimension.h"
#include "modeling/dialogs/properties/entedit_pointlist.h"
#include "modeling/ui/controls/edit.h"

namespace {

// Builds four pages that show one or more selected surfaces, three of them editable. On those
// three, Accept goes through GatherParam, which copies one slot of the surface's Param array into
// the page's numeric field, and Apply goes through WriteParam, which puts the typed number back
// into that slot of each taken surface. Lengths are converted to the display unit on the way out
// and back again on the way in, so both directions must be given the same slot and the same length
// flag. The free surface page has no Apply and fills static texts from spline data instead.
constexpr int32_t kBlendPageId = 66;
constexpr int32_t kOffsetPageId = 78;
constexpr int32_t kFacePageId = 83;
constexpr int32_t kTanCoverPageId = 89;

constexpr uint32_t kTextDistance = 222, kTextTanCover = 2111;
// Both Shown and WriteParam pass this unit. If the two differed, applying an unchanged number
// would alter the stored length.
constexpr int16_t kDocumentUnit = -1;
constexpr uint32_t kCentred = 0x4;

// The labelled numeric field of a one-number page.
constexpr SolidPageField kBlendField = {SURFPAGE_TEXT_BLEND_SIZE, 4,  21, 52,  34,
                                        SURFBLENDPAGE_SIZE,       56, 18, 188, 41};
// A text id with its rectangle, then the field id with its rectangle. The numbers match the blend
// page's, so the two pages look alike.
constexpr SolidPageField kOffsetField = {kTextDistance,           4,  21, 52,  34,
                                         SURFOFFSETPAGE_DISTANCE, 56, 18, 188, 41};
constexpr SolidPageField kTanCoverField = {kTextTanCover, 2, 4, 77, 17, TANCOVERPAGE_VALUE, 82, 1, 162, 24};

// The inverse of the conversion in WriteParam. With length false the stored number passes through
// unchanged.
double Shown(double stored, bool length) {
    return length ? UNIT_ToDisplay(stored, kDocumentUnit) : stored;
}

// Gathers one parameter of the surface into the page's numeric field and takes
// the surface; what Accept answers.
bool GatherParam(kelEntEditCtlPage* page, EntData* object, uint8_t kind, kelFloatControl* field, int param,
                 bool length, const std::function<void(EntData*)>& take) {
    // The kind filter matters because the meaning of a Param slot depends on the surface's kind:
    // blend and offset both use slot 0.
    ASurfClass* surface = SurfPage_OfferedSurface(page, object, {kind});
    // Nothing was gathered, so the field and the taken objects are left alone here and the answer
    // is the page's own accepting state.
    if (surface == nullptr)
        return page->IsAccepting();
    // This has to run before the take below, because the last argument tells the helper whether
    // this is the first object of the selection.
    SurfPage_GatherNumber(field, Shown(surface->fields.Param[param], length), page->Objects().empty());
    take(object);
    return true;
}

// Apply of a one-number page: when the user typed a number that `accept`
// takes (in the shown form), it is written into the parameter of every
// surface; a refused one writes nothing. Words typed beep.
void WriteParam(kelEntEditCtlPage* page, kelFloatControl* field, int param, bool length,
                const std::function<bool(double)>& accept) {
    // The value stays in display form until the checks have passed, so limits in `accept` are
    // compared with what the user sees.
    double value = 0.0;
    // The order counts: `accept` may put up a message, so it is asked last and only about a number
    // that was really read.
    if (DimPage_Unreadable(field) || !SurfPage_ReadNumber(field, &value) || !accept(value))
        return;
    // Converted once before the loop, so each surface receives exactly the same stored value.
    const double stored = length ? UNIT_FromDisplay(value, kDocumentUnit) : value;
    SurfPage_WriteEach(page, [&](EntData& object) {
        // The surface record is looked up again for each object. One without a record is skipped
        // and reported as not written, and the others still get the value.
        ASurfClass* surface = asurf_Of(&object);
        if (surface == nullptr)
            return false;
        surface->fields.Param[param] = stored;
        return true;
    });
}

// The arrays of a spline record freed when it goes.
struct HeldSplineData {
    TrimData record;
    // Cleared at once so that the destructor frees a defined record even when the fetch fails and
    // never fills it.
    HeldSplineData() { TrimData::Clear(&record); }
    ~HeldSplineData() { TrimData::Free(&record); }
    // A copy would hold the same array pointers, and both destructors would then free them.
    HeldSplineData(const HeldSplineData&) = delete;
    HeldSplineData& operator=(const HeldSplineData&) = delete;
};

}  // namespace

// ---- blend ----

kelSurfBlendEditPage::kelSurfBlendEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelEntEditCtlPage(dialog, kBlendPageId, IString_Text(SOLIDPAGE_TEXT_TITLE).c_str(), flags) {
    // Accept and Apply both use this pointer, so the field has to be created here, before either
    // can run.
    size_ = SurfPage_AddNumber(this, kBlendField);
}

kelSurfBlendEditPage::~kelSurfBlendEditPage() = default;

// Gathers slot 0 as a length. The lambda hands the surface to Take only after its size has been
// read into the field.
bool kelSurfBlendEditPage::Accept(EntData* object) {
    return GatherParam(this, object, SURF_FILLET, size_, SURFPAGE_PARAM_BLEND_SIZE, true,
                       [this](EntData* o) { Take(o); });
}

// The test sees the number as typed, in the display unit: 0.000001 passes, while 0.0000005, zero
// and negative sizes bring up the message. Returning false is what stops WriteParam before its
// conversion and loop.
void kelSurfBlendEditPage::Apply() {
    WriteParam(this, size_, SURFPAGE_PARAM_BLEND_SIZE, true, [](double size) {
        if (size >= SURFPAGE_MIN_BLEND)
            return true;
        kelSolidEditPage::RefuseValue(SURFPAGE_TEXT_SMALL_BLEND, SOLIDPAGE_TEXT_SIZES);
        return false;
    });
}

// ---- offset ----

kelSurfOffsetEditPage::kelSurfOffsetEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelEntEditCtlPage(dialog, kOffsetPageId, IString_Text(SOLIDPAGE_TEXT_TITLE).c_str(), flags) {
    distance_ = SurfPage_AddNumber(this, kOffsetField);
}

kelSurfOffsetEditPage::~kelSurfOffsetEditPage() = default;

// Works as the blend page does and reads the same slot number. SURF_OFFSET is what keeps a blend's
// size from being shown here as a distance.
bool kelSurfOffsetEditPage::Accept(EntData* object) {
    return GatherParam(this, object, SURF_OFFSET, distance_, SURFPAGE_PARAM_OFFSET, true,
                       [this](EntData* o) { Take(o); });
}

// The check accepts any number, so the only things that stop the write are the unreadable and
// failed-read tests in WriteParam.
void kelSurfOffsetEditPage::Apply() {
    WriteParam(this, distance_, SURFPAGE_PARAM_OFFSET, true, [](double) { return true; });
}

// ---- face ----

kelSurfFaceEditPage::kelSurfFaceEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelEntEditCtlPage(dialog, kFacePageId, IString_Text(SOLIDPAGE_TEXT_TITLE).c_str(), flags) {
    // Two framed groups of two rows each, 13 high: the degrees with their
    // rational marks, then the control point counts.
    EntEdit_AddGroupFrame(this, 3850, SURFPAGE_TEXT_DEGREE, kelRect(0, 0, 194, 60));
    // Ids run on from the frame's: 3851 to 3853 for the u row and 3854 to 3856 for the v row. Each
    // row holds the name, the degree and the rational mark. The named ids must stay in these
    // places, since ShowSplineData writes to them.
    const int32_t degreeIds[2][3] = {{3851, FACEPAGE_DEGREE_U, FACEPAGE_RATIONAL_U},
                                     {3854, FACEPAGE_DEGREE_V, FACEPAGE_RATIONAL_V}};
    const char* names[2] = {"U", "V"};
    for (int row = 0; row < 2; ++row) {
        // Rows start at 20 and 38, so the second ends at 51, inside the frame's bottom edge at 60.
        const int top = 20 + 18 * row;
        DimPage_AddStatic(this, kCentred, names[row], kelRect(3, top, 23, top + 13), degreeIds[row][0]);
        // Created empty. The text arrives when a surface is accepted.
        DimPage_AddStatic(this, kCentred, "", kelRect(28, top, 43, top + 13), degreeIds[row][1]);
        DimPage_AddStatic(this, 0, "", kelRect(48, top, 191, top + 13), degreeIds[row][2]);
    }
    EntEdit_AddGroupFrame(this, 3857, SURFPAGE_TEXT_CONTROL_POINTS, kelRect(0, 64, 194, 124));
    const int32_t countIds[2][2] = {{3858, FACEPAGE_COUNT_U}, {3860, FACEPAGE_COUNT_V}};
    for (int row = 0; row < 2; ++row) {
        // Rows start at 84 and 102, so the second ends at 115, inside the frame that closes at
        // 124.
        const int top = 84 + 18 * row;
        DimPage_AddStatic(this, kCentred, names[row], kelRect(3, top, 23, top + 13), countIds[row][0]);
        DimPage_AddStatic(this, kCentred, "", kelRect(28, top, 43, top + 13), countIds[row][1]);
    }
}

kelSurfFaceEditPage::~kelSurfFaceEditPage() = default;

// Unlike the other pages, this one does its own filtering instead of using GatherParam, because it
// needs a single object of one subtype and has no numeric field.
bool kelSurfFaceEditPage::Accept(EntData* object) {
    // A null object, or a page that no longer accepts, changes nothing and just reports the
    // current state.
    if (object == nullptr || !IsAccepting())
        return IsAccepting();
    // Exactly one free surface: a second object of any kind hides the page.
    if (!Objects().empty() || object->Type() != ENT_ASURF || object->IsSubType() != ASURF_FREE ||
        asurf_Of(object) == nullptr) {
        Refuse();
        return false;
    }
    Take(object);
    // The result does not depend on this call: a surface whose spline data cannot be fetched is
    // still taken.
    ShowSplineData(object);
    return true;
}

void kelSurfFaceEditPage::ShowSplineData(const EntData* object) {
    // The holder frees the fetched arrays on both ways out, the early return and the normal end.
    HeldSplineData data;
    if (GEI_GetFaceSplineData(object, &data.record) == 0)
        return;  // the texts stay as they were
    const TrimData& r = data.record;
    kelDialog* dialog = OwnerDialog();
    const std::string rational = IString_Text(SURFPAGE_TEXT_RATIONAL);
    dialog->SetItemShort(FACEPAGE_DEGREE_U, r.degreeU);
    dialog->SetItemShort(FACEPAGE_DEGREE_V, r.degreeV);
    // A direction that is not rational gets an empty text, which also wipes any mark already
    // there.
    dialog->SetItemText(FACEPAGE_RATIONAL_U, r.rationalU != 0 ? rational.c_str() : "");
    dialog->SetItemText(FACEPAGE_RATIONAL_V, r.rationalV != 0 ? rational.c_str() : "");
    dialog->SetItemULong(FACEPAGE_COUNT_U, static_cast<uint32_t>(r.countU));
    dialog->SetItemULong(FACEPAGE_COUNT_V, static_cast<uint32_t>(r.countV));
}

// ---- tangent cover ----

kelSurfTanCoverEditPage::kelSurfTanCoverEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelEntEditCtlPage(dialog, kTanCoverPageId, IString_Text(SOLIDPAGE_TEXT_TITLE).c_str(), flags) {
    value_ = SurfPage_AddNumber(this, kTanCoverField);
    // A starting number inside the accepted range, in place before any surface is gathered.
    value_->SetValue(10.0);
}

kelSurfTanCoverEditPage::~kelSurfTanCoverEditPage() = default;

// Passes false for the length flag, so the number is shown exactly as stored. Apply must pass
// false as well, or the value would be scaled on its way back.
bool kelSurfTanCoverEditPage::Accept(EntData* object) {
    return GatherParam(this, object, SURF_TANGENT_COVER, value_, SURFPAGE_PARAM_TANGENT_COVER, false,
                       [this](EntData* o) { Take(o); });
}

// Both limits are excluded: 1 and 100 are refused, 1.5 and 99.5 are written. The refusal shows its
// message first and then returns false, so no surface changes.
void kelSurfTanCoverEditPage::Apply() {
    WriteParam(this, value_, SURFPAGE_PARAM_TANGENT_COVER, false, [](double value) {
        if (value > SURFPAGE_TANGENT_COVER_LOW && value < SURFPAGE_TANGENT_COVER_HIGH)
            return true;
        kelSolidEditPage::RefuseValue(SURFPAGE_TEXT_TANGENT_COVER_RANGE, SOLIDPAGE_TEXT_SIZES);
        return false;
    });
}

// ---- factories ----

kelEntEditCtlPage* entedit_MakeSurfBlendPage(kelEntEditDlgC* dialog, int16_t general) {
    // `general` is turned into page flags here, so the constructors receive ready flags. The other
    // three factories do the same.
    return new kelSurfBlendEditPage(dialog, SolidPage_Flags(general));
}
kelEntEditCtlPage* entedit_MakeSurfOffsetPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSurfOffsetEditPage(dialog, SolidPage_Flags(general));
}
kelEntEditCtlPage* entedit_MakeSurfFacePage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSurfFaceEditPage(dialog, SolidPage_Flags(general));
}
kelEntEditCtlPage* entedit_MakeSurfTanCoverPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSurfTanCoverEditPage(dialog, SolidPage_Flags(general));
}
