// The deformed and matched surface pages (see surface_deform_pages.h).
#include "modeling/dialogs/properties/surface/surface_deform_pages.h"

#include <cmath>
#include <cstdio>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surface_match_entry.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_dimension.h"
#include "modeling/dialogs/properties/entedit_pointlist.h"
#include "modeling/dialogs/properties/solid/solid_deform_page.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

// Two pages read construction values from the selected surfaces into controls and write back what
// the user changed. Accept gathers one surface at a time, Manage brings the sliders, box and radio
// buttons in line with the gathered result, HandleEvent answers clicks and slider moves, and Apply
// reads the controls and writes the live objects. The deform page tests its input before it
// touches an object and writes through SurfPage_WriteEach; the match page loops by itself to pass
// over surfaces that need no change.
constexpr int32_t kDeformPageId = 87;
constexpr int32_t kMatchPageId = 88;
constexpr uint32_t kTabStop = 0x10000000u;
// The deform page's labels, shared with the deformed solid's page.
constexpr uint32_t kTextPressure = 7700, kTextStretch = 7701, kTextBend = 7702, kTextFixed = 7705;
constexpr uint32_t kTextRefinement = 2111;
constexpr uint32_t kTextRefusalTitle = 1628;
constexpr int kInformBox = 1;
constexpr double kShortLow = -32768.0, kShortHigh = 32767.0;

// This table and the next two run parallel to fields_, so a row keeps the same index in all of
// them. The row is not the Param index: row 3, the refinement, lives in Param[5].
constexpr int kParams[4] = {SURFPAGE_PARAM_PRESSURE, SURFPAGE_PARAM_STRETCH, SURFPAGE_PARAM_BEND,
                            SURFPAGE_PARAM_REFINEMENT};
constexpr int32_t kFieldIds[4] = {SURFDEFORMPAGE_PRESSURE, SURFDEFORMPAGE_STRETCH, SURFDEFORMPAGE_BEND,
                                  SURFDEFORMPAGE_REFINEMENT};
constexpr uint32_t kDeformLabels[4] = {kTextPressure, kTextStretch, kTextBend, kTextRefinement};

void RefuseRefinement() {
    char text[256] = {};
    std::snprintf(text, sizeof text, IString_Text(SURFPAGE_TEXT_REFINEMENT).c_str(),
                  static_cast<int>(Deform_MaxRefinement()));
    msgbox_Show(kInformBox, text, IString_Text(kTextRefusalTitle).c_str());
}

}  // namespace

// Apply truncates first, so 32767.9 arrives as 32767 and is within 16 bits, while 32768 is not.
// Negative values pass down to -32768; a NaN fails the comparisons and is refused.
bool SurfPage_RefinementFits(double truncated) {
    return truncated >= kShortLow && truncated <= kShortHigh && truncated <= Deform_MaxRefinement();
}

// ---- deformed ----

kelSurfDeformEditPage::kelSurfDeformEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelEntEditCtlPage(dialog, kDeformPageId, IString_Text(SOLIDPAGE_TEXT_TITLE).c_str(), flags) {
    for (int i = 0; i < 4; ++i) {
        const int16_t top = static_cast<int16_t>(1 + 25 * i);
        const int32_t id = kFieldIds[i];
        DimPage_AddLabel(this, kDeformLabels[i], kelRect(2, top + 3, 77, top + 16), id - 1);
        // The pressure's field runs to where the others' sliders begin.
        const int16_t right = i == 0 ? 162 : 132;
        fields_[i] = DimPage_AddNumber(this, id, kelRect(82, top, right, top + 23));
        // The pressure has no slider, so sliders_[i - 1] belongs to fields_[i]; HandleEvent relies
        // on the same shift.
        if (i > 0)
            sliders_[i - 1].Build(this, id, kelRect(134, top, 194, top + 23));
    }
    fixed_ = DimPage_AddBox(this, SURFDEFORMPAGE_FIXED, kTextFixed, kelRect(2, 104, 77, 117));
}

kelSurfDeformEditPage::~kelSurfDeformEditPage() = default;

bool kelSurfDeformEditPage::Accept(EntData* object) {
    // A null object does not by itself make the page refuse, so the answer is the page's state
    // after the offer and not a plain false.
    ASurfClass* surface = SurfPage_OfferedSurface(this, object, {ASURF_DEFORM});
    if (surface == nullptr)
        return IsAccepting();
    // Must be read before Take: the first object sets the numbers and the switch, later ones are
    // added to them.
    const bool first = Objects().empty();
    for (int i = 0; i < 4; ++i)
        SurfPage_GatherNumber(fields_[i], surface->fields.Param[kParams[i]], first);
    // A non-zero flag counts as 1, so surfaces holding 1 and 2 do not show as differing.
    fixedSwitch_.Gather(surface->fields.ShortParam2 != 0 ? 1 : 0, first);
    Take(object);
    return true;
}

void kelSurfDeformEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    if (!HasObjects())
        return;
    for (EntEditSliderPair& pair : sliders_)
        pair.Follow(OwnerDialog(), 0.0);
    // This belongs after the gathering: Show turns a differing switch's value into -1, and a later
    // Gather would compare with that.
    fixedSwitch_.Show(fixed_, fixedSwitch_.value != 0);
}

void kelSurfDeformEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    for (EntEditSliderPair& pair : sliders_)
        pair.echo = false;
    fixedSwitch_ = SurfPageSwitch{};
}

void kelSurfDeformEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    for (int i = 0; i < 3; ++i) {
        kelFloatControl* field = fields_[i + 1];
        if (sliders_[i].HandleEvent(OwnerDialog(), controlId, event, false,
                                    [field](double value) { field->SetDisplayValue(value, 255, 255); }))
            return;
    }
    if (controlId == SURFDEFORMPAGE_FIXED)
        SurfPage_ClickThreeState(fixed_, event);
}

void kelSurfDeformEditPage::Apply() {
    for (kelFloatControl* field : fields_)
        if (DimPage_Unreadable(field))
            return;
    double values[4] = {};
    bool typed[4] = {};
    bool any = false;
    // The read stands left of the || so that it runs for every field; with any first, a changed
    // pressure would leave the other three unread.
    for (int i = 0; i < 4; ++i)
        any = (typed[i] = SurfPage_ReadNumber(fields_[i], &values[i])) || any;
    // An untouched refinement is not tested, so it cannot block the other edits. Typing 3.9 stores
    // 3, and -0.7 is tested as zero.
    if (typed[3]) {
        values[3] = std::trunc(values[3]);
        if (!SurfPage_RefinementFits(values[3])) {
            RefuseRefinement();
            return;
        }
    }
    // Read must run even when a number changed, as it sets the value and the keep flag that the
    // write below uses.
    any = fixedSwitch_.Read(fixed_) || any;
    if (!any)
        return;
    SurfPage_WriteEach(this, [&](EntData& object) {
        ASurfClass* surface = asurf_Of(&object);
        if (surface == nullptr)
            return false;
        // Each surface keeps the numbers the user did not type: with stretches of 10 and 20 and
        // only a bend of 5 typed, both get the bend and keep their own stretch.
        for (int i = 0; i < 4; ++i)
            if (typed[i])
                surface->fields.Param[kParams[i]] = values[i];
        if (fixedSwitch_.Changed())
            surface->fields.ShortParam2 = fixedSwitch_.value;
        return true;
    });
}

// ---- matched ----

kelSurfMatchEditPage::kelSurfMatchEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelEntEditCtlPage(dialog, kMatchPageId, IString_Text(SOLIDPAGE_TEXT_TITLE).c_str(), flags) {
    EntEdit_AddGroupFrame(this, -1, SURFPAGE_TEXT_CONTINUITY, kelRect(5, 5, 190, 70));
    const uint32_t texts[2] = {SURFPAGE_TEXT_TANGENT_MATCH, SURFPAGE_TEXT_CURVATURE_MATCH};
    for (int i = 0; i < 2; ++i) {
        const int top = 25 + 20 * i;
        // The ids follow from i, so the two must stay consecutive with tangent first; HandleEvent
        // turns an id back into an index by subtraction.
        modes_[i] = new kelRadioBtnControl(OwnerDialog(), MATCHPAGE_TANGENT + i, kTabStop,
                                           IString_Text(texts[i]).c_str(), kelRect(10, top, 185, top + 15));
        AddControl(modes_[i], false);
        modeSet_.Add(modes_[i]);
    }
}

kelSurfMatchEditPage::~kelSurfMatchEditPage() = default;

bool kelSurfMatchEditPage::Accept(EntData* object) {
    ASurfClass* surface = SurfPage_OfferedSurface(this, object, {SURF_MATCHED});
    if (surface == nullptr)
        return IsAccepting();
    // The set holds control ids, not modes; Apply turns the chosen id back into 0 or 1.
    modeSet_.AddValue(surface->fields.ShortParam1 != 0 ? MATCHPAGE_CURVATURE : MATCHPAGE_TANGENT);
    Take(object);
    return true;
}

void kelSurfMatchEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    if (!HasObjects())
        return;
    for (kelRadioBtnControl* button : modes_)
        modeSet_.SyncButton(button);
}

void kelSurfMatchEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr || event->code != KEL_RADIO_CLICKED ||
        (controlId != MATCHPAGE_TANGENT && controlId != MATCHPAGE_CURVATURE))
        return;
    modeSet_.ButtonClicked(modes_[controlId - MATCHPAGE_TANGENT]);
    for (kelRadioBtnControl* button : modes_)
        modeSet_.SyncButton(button);
    event->result = 1;
}

void kelSurfMatchEditPage::Apply() {
    int32_t chosen = 0;
    if (!modeSet_.GetChange(&chosen))
        return;
    const int16_t mode = chosen == MATCHPAGE_CURVATURE ? 1 : 0;
    // Surfaces that have the mode already are neither recorded nor rebuilt.
    for (EntData* object : LiveObjects()) {
        ASurfClass* surface = asurf_Of(object);
        if (surface == nullptr || surface->fields.ShortParam1 == mode)
            continue;
        // The record comes before the write so that it holds the old mode. With modes 0, 1, 1 and
        // curvature chosen, only the first surface gets here.
        object->Undo(UNDO_MISC_DATA, 0);
        surface->fields.ShortParam1 = mode;
        link_Propagate(1, object);
    }
}

// ---- factories ----

kelEntEditCtlPage* entedit_MakeSurfDeformPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSurfDeformEditPage(dialog, SolidPage_Flags(general));
}
kelEntEditCtlPage* entedit_MakeSurfMatchPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSurfMatchEditPage(dialog, SolidPage_Flags(general));
}
