// The point list of the point-by-point pages (see entedit_pointlist.h).
#include "modeling/dialogs/properties/entedit_pointlist.h"

#include <cmath>
#include <cstdio>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/dialogs/properties/entedit_curve_fields.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_table.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/nativectl.h"
#include "modeling/windows/wintable.h"

namespace {

// Keeps an editable copy of one object's def points as rows, in step with a list box, three
// coordinate fields and a diamond marker. Build comes first, since it stores the page and makes
// the controls; LoadPoints, FillPointList and SelectFirstRow then bring an object in. From there
// current_ ties the parts together: ShowCurrentPoint moves typed text into the row it names before
// showing the next one. The object is changed only by WritePoints, which should follow Commit so
// that the fields typed last have reached the rows.
constexpr uint32_t kTextX = 134, kTextY = 135, kTextZ = 136;
constexpr uint32_t kTextGroup = 2374, kTextRow = 2375;
constexpr uint32_t kTabStop = 0x10000000;
constexpr int16_t kDocumentUnit = -1;
constexpr std::size_t kNumberSize = 32;
constexpr double kMoved = 1e-6;
// The diamond's draw mode: invert.
constexpr int kInvert = 2;

// A titled group frame.
class GroupFrame : public kelControl {
  public:
    GroupFrame(kelDialog* dialog, int32_t id, const char* text, const kelRect& rect)
        : kelControl(dialog, KEL_KIND_GROUP, id, 0) {
        if (dialog != nullptr)
            SetHwnd(win_CreateGroupBox(dialog->GetHwnd(), id, rect, text, 0));
    }
};

}  // namespace

// The test is per coordinate, not a distance: a shift of 0.9e-6 in all three is about 1.56e-6 long
// and still counts as not moved.
bool EntEdit_PointMoved(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) >= kMoved || std::fabs(a.y - b.y) >= kMoved || std::fabs(a.z - b.z) >= kMoved;
}

void EntEdit_AddGroupFrame(kelEntEditCtlPage* page, int32_t id, uint32_t textId, const kelRect& rect) {
    page->AddControl(new GroupFrame(page->OwnerDialog(), id, IString_Text(textId).c_str(), rect), false);
}

// The pointer titleFormat is kept, not the text, so the string must outlive this list. It has to
// take one string and two long values, in that order, as ShowCurrentPoint passes them.
void EntEditPointList::Build(kelEntEditCtlPage* page, const EntEditPointListIds& ids,
                             const EntEditPointListLayout& layout, const char* titleFormat) {
    page_ = page;
    ids_ = ids;
    titleFormat_ = titleFormat;
    MixedValue_Init(&collector_, 0);
    kelDialog* dialog = page->OwnerDialog();
    EntEdit_AddGroupFrame(page, ids.group, kTextGroup, layout.group);
    const uint32_t texts[3] = {kTextX, kTextY, kTextZ};
    const int32_t labelIds[3] = {ids.xLabel, ids.yLabel, ids.zLabel};
    const int32_t fieldIds[3] = {ids.x, ids.y, ids.z};
    const kelRect labels[3] = {layout.xLabel, layout.yLabel, layout.zLabel};
    const kelRect fields[3] = {layout.x, layout.y, layout.z};
    kelEditControl* made[3] = {};
    for (int i = 0; i < 3; ++i) {
        page->AddControl(
            new kelTextControl(dialog, labelIds[i], 0x4, IString_Text(texts[i]).c_str(), labels[i]), false);
        made[i] = new kelEditControl(dialog, fieldIds[i], 0, "", fields[i]);
        page->AddControl(made[i], false);
    }
    // Set after MixedValue_Init; through these pointers the collector works with the three fields.
    collector_.xControl = made[0];
    collector_.yControl = made[1];
    collector_.zControl = made[2];
    list_ = new kelListControl(dialog, ids.list, kTabStop, layout.list, 0);
    page->AddControl(list_, false);
}

bool EntEditPointList::LoadPoints(const EntData* entity, int32_t count, int32_t titleCount) {
    // Cleared before the entity is checked, so a failed load leaves no rows of an earlier object
    // behind.
    rows_.clear();
    titleCount_ = titleCount;
    if (entity == nullptr || !entity->HasPoints())
        return false;
    // The count is cut to the points the entity has, while titleCount_ stays as the caller gave
    // it.
    if (count > entity->NumDefPts())
        count = entity->NumDefPts();
    rows_.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
    for (int32_t i = 0; i < count; ++i) {
        Pt3D p;
        entity->GetPts(&p, i);
        rows_.push_back({p, p});
    }
    return true;
}

void EntEditPointList::FillPointList() {
    if (list_ == nullptr)
        return;
    // A long list is refilled without a repaint per line.
    list_->SetRedraw(0);
    list_->ResetContent();
    char x[kNumberSize], y[kNumberSize], z[kNumberSize];
    // Three numbers of up to 31 characters, two separators of 2 and the terminator need 98 of
    // these 104 bytes.
    char line[3 * kNumberSize + 8];
    for (const EntEditPointRow& row : rows_) {
        Pt3D shown;
        // The conversion goes into a copy; the row itself stays in inches, the unit WritePoints
        // hands to the entity.
        UNIT_PointToDisplay(&shown, row.edited, kDocumentUnit);
        TXT_FormatNumber(shown.x, x, kNumberSize, false, 0);
        TXT_FormatNumber(shown.y, y, kNumberSize, false, 0);
        TXT_FormatNumber(shown.z, z, kNumberSize, false, 0);
        std::snprintf(line, sizeof line, "%s, %s, %s", x, y, z);
        list_->AddItem(line, 0);
    }
    list_->SetRedraw(1);
}

void EntEditPointList::SelectFirstRow() {
    if (list_ == nullptr)
        return;
    list_->SetCurSel(0);
    ShowCurrentPoint();
}

void EntEditPointList::ShowCurrentPoint() {
    if (list_ == nullptr || page_ == nullptr)
        return;
    kelDialog* dialog = page_->OwnerDialog();
    int32_t selected = -1;
    // Without a usable selection the fields are emptied unread, and current_ becomes -1 so that a
    // later ReadCurrentPoint has no row to write to.
    if (!list_->GetCurSel(&selected, nullptr, 0) || selected < 0 ||
        selected >= static_cast<int32_t>(rows_.size())) {
        ToggleMarker(current_);
        dialog->SetItemText(ids_.x, "");
        dialog->SetItemText(ids_.y, "");
        dialog->SetItemText(ids_.z, "");
        current_ = -1;
        MixedValue_Clear(&collector_);
        return;
    }
    // What was typed into the fields belongs to the current row, also when
    // the user chose that same row again.
    ToggleMarker(current_);
    // This has to run while current_ still names the old row, because that is where
    // ReadCurrentPoint stores the typed values. Refilling empties the list box, so the scroll
    // position is taken before it and the selection is set again after it.
    if (ReadCurrentPoint()) {
        int32_t top = 0;
        list_->GetTopIndex(&top);
        FillPointList();
        list_->SetTopIndex(top);
        list_->SetCurSel(selected);
    }
    current_ = selected;
    ToggleMarker(current_);
    // The collector then holds this one point alone, so no coordinate can count as varying.
    MixedValue_Clear(&collector_);
    MixedValue_Add(&collector_, rows_[static_cast<std::size_t>(current_)].edited);
    MixedValue_Show(&collector_);
    char title[256];
    // Rows count from 0 and the title from 1: row 0 of 4 gives the row word followed by "1 / 4"
    // with the usual format. The casts match the %ld fields.
    std::snprintf(title, sizeof title, titleFormat_, IString_Text(kTextRow).c_str(),
                  static_cast<long>(current_ + 1), static_cast<long>(titleCount_));
    dialog->SetItemText(ids_.group, title);
}

void EntEditPointList::ToggleMarker(int32_t row) {
    // While a marker is shown the row argument is ignored; what goes away is what marker_
    // recorded, even if the row has been edited since.
    if (marker_.shown) {
        DrawMarker(false);
        return;
    }
    if (row < 0 || row >= static_cast<int32_t>(rows_.size()) || globals == nullptr ||
        globals->CurDrawWindow < 0 || gCurView == nullptr)
        return;
    const EntEditPointRow& r = rows_[static_cast<std::size_t>(row)];
    marker_.window = globals->CurDrawWindow;
    marker_.count = 1;
    // The first diamond marks the point as loaded; a second is added only for an edited position
    // that differs, so count stays within the two places of at.
    marker_.at[0] = r.loaded;
    if (EntEdit_PointMoved(r.edited, r.loaded))
        marker_.at[marker_.count++] = r.edited;
    DrawMarker(true);
}

// Adds or removes the recorded marker in its own drawing window; the
// current window is made current again afterwards. The diamonds invert what
// lies under them, so drawing them again takes them away and leaves a
// selection handle under them as it was; in an OpenGL window a frame may
// have wiped them meanwhile, and then the removal draws nothing (drawing
// would leave a stale diamond).
void EntEditPointList::DrawMarker(bool add) {
    if (globals == nullptr)
        return;
    const int16_t current = globals->CurDrawWindow;
    const bool elsewhere = marker_.window != current;
    if (!add) {
        // Cleared before the window check, so that a closed window also ends with no marker
        // recorded and the next toggle can draw.
        marker_.shown = false;
        // A window closed since took its marks with it.
        if (marker_.window < 0 || !win_IsValidWindow(marker_.window))
            return;
    }
    // The drawing calls below work on the current window, so the marker's own window has to be the
    // current one until they are done.
    if (elsewhere)
        globals->CurDrawWindow = marker_.window;
    EntServices& s = ent_Services();
    s.ActivateDrawWindow();
    s.win2d_SetOverlay(true);
    // Both values are read after the overlay is switched on, when adding as well as when removing,
    // so that the comparison is between like states.
    const bool overlay = s.win2d_OverlayOn();
    const uint64_t generation = s.win2d_OverlayGeneration();
    bool draw = add;
    if (add) {
        marker_.overlay = overlay;
        marker_.generation = generation;
        marker_.shown = true;
    } else {
        // Either difference means the surface is not the one the diamonds were drawn on, and
        // inverting would add marks instead of removing them.
        draw = overlay == marker_.overlay && generation == marker_.generation;
    }
    if (draw)
        for (int i = 0; i < marker_.count; ++i)
            s.draw_Diamond3D(marker_.at[i], kInvert, kInvert);
    s.win2d_SetOverlay(false);
    if (elsewhere) {
        globals->CurDrawWindow = current;
        if (current >= 0)
            win_ActivateWindow(current, 0);
    }
}

bool EntEditPointList::ReadCurrentPoint() {
    if (current_ < 0 || current_ >= static_cast<int32_t>(rows_.size()))
        return false;
    Pt3D typed;
    // A flag that comes back as 0 marks a typed coordinate. Only those are copied: after typing Y
    // alone, X and Z keep their full precision instead of taking the rounded text of the fields.
    int16_t same[3] = {1, 1, 1};
    if (!MixedValue_Read(&collector_, &typed, &same[0], &same[1], &same[2]))
        return false;
    Pt3D& edited = rows_[static_cast<std::size_t>(current_)].edited;
    if (same[0] == 0)
        edited.x = typed.x;
    if (same[1] == 0)
        edited.y = typed.y;
    if (same[2] == 0)
        edited.z = typed.z;
    // The collector now holds the typed values as the fields show them.
    return true;
}

bool EntEditPointList::PointsChanged(const EntData* entity) const {
    if (entity == nullptr)
        return false;
    const int32_t n = entity->NumDefPts();
    // The comparison is with the entity's points as they are now, not with the loaded ones. Rows
    // beyond its last def point are skipped.
    for (std::size_t i = 0; i < rows_.size() && static_cast<int32_t>(i) < n; ++i) {
        Pt3D own;
        entity->GetPts(&own, static_cast<int32_t>(i));
        if (EntEdit_PointMoved(rows_[i].edited, own))
            return true;
    }
    return false;
}

bool EntEditPointList::WritePoints(EntData* entity, int32_t closingIndex) const {
    if (entity == nullptr)
        return false;
    const int32_t n = entity->NumDefPts();
    bool wrote = false;
    for (std::size_t i = 0; i < rows_.size() && static_cast<int32_t>(i) < n; ++i) {
        Pt3D own;
        entity->GetPts(&own, static_cast<int32_t>(i));
        const Pt3D& p = rows_[i].edited;
        if (!EntEdit_PointMoved(p, own))
            continue;
        entity->SetPts(static_cast<int32_t>(i), p.x, p.y, p.z);
        // A closed outline stores its first point twice. With 5 def points and closingIndex 4,
        // moving row 0 writes points 0 and 4, which keeps the outline closed.
        if (i == 0 && closingIndex >= 0 && closingIndex < n)
            entity->SetPts(closingIndex, p.x, p.y, p.z);
        wrote = true;
    }
    return wrote;
}

// Unlike Commit, this does not read the fields, so text typed for the current row is dropped.
void EntEditPointList::Reset() {
    ToggleMarker(current_);
    current_ = -1;
    MixedValue_Clear(&collector_);
}

void EntEditPointList::Commit() {
    ToggleMarker(current_);
    // The result is not needed: the edit is in rows_ now, where PointsChanged and WritePoints look
    // for it. It must come before current_ is cleared.
    ReadCurrentPoint();
    current_ = -1;
}

void EntEditPointList::ShowControls(bool show) {
    if (page_ == nullptr)
        return;
    kelDialog* dialog = page_->OwnerDialog();
    for (int32_t id : {ids_.group, ids_.x, ids_.y, ids_.z, ids_.xLabel, ids_.yLabel, ids_.zLabel, ids_.list})
        dialog->ShowItem(id, show);
}
