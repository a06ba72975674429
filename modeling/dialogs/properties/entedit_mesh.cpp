// The mesh pages (see entedit_mesh.h).
#include "modeling/dialogs/properties/entedit_mesh.h"

#include <cmath>
#include <cstdio>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/dialogs/properties/entedit_curve_fields.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/hook/undo.h"

namespace {

constexpr int32_t kMeshArbPageId = 18, kMeshCCrvPageId = 19;
constexpr uint32_t kKindTitle = 3989;
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kLabelFlags = 0x4;
constexpr int16_t kTextSize = 64;
constexpr uint32_t kTextVertices = 2437, kTextFacets = 2438, kTextMethod = 2440, kTextFirstMethod = 2441;
constexpr uint32_t kTextSegments = 2445;

const EntEditPointListLayout kMeshLayout{
    kelRect(0, 44, 194, 197),   kelRect(26, 64, 38, 77),   kelRect(44, 60, 190, 83),
    kelRect(26, 88, 38, 101),   kelRect(44, 85, 190, 107), kelRect(26, 112, 38, 125),
    kelRect(44, 109, 190, 132), kelRect(2, 136, 190, 193),
};

uint32_t KindFlags(int16_t general) {
    return general != 0 ? ENTEDIT_GENERAL_PAGE : 0;
}

// Controls that no later code addresses may pass -1 as their id; texts that are updated need a
// real one.
void AddText(kelEntEditCtlPage* page, int32_t id, const char* text, const kelRect& rect) {
    page->AddControl(new kelTextControl(page->OwnerDialog(), id, kLabelFlags, text, rect), false);
}

// The two count rows: labels and the static texts that show the counts.
void AddCounts(kelEntEditCtlPage* page, int32_t firstId) {
    // Captions take firstId and firstId + 2, the values firstId + 1 and firstId + 3. A firstId of
    // 608 gives 609 and 611, and 652 gives 653 and 655, which must match the VERTICES and FACETS
    // ids in the header.
    AddText(page, firstId, IString_Text(kTextVertices).c_str(), kelRect(1, 9, 85, 22));
    AddText(page, firstId + 1, "", kelRect(90, 9, 142, 22));
    AddText(page, firstId + 2, IString_Text(kTextFacets).c_str(), kelRect(1, 24, 85, 37));
    AddText(page, firstId + 3, "", kelRect(90, 24, 142, 37));
}

}  // namespace

// ---- free-form meshes ----

kelMeshArbEditPage::kelMeshArbEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelEntEditCtlPage(dialog, kMeshArbPageId, IString_Text(kKindTitle).c_str(), KindFlags(general)) {
    AddCounts(this, 608);
    points_.Build(this, MESHARBPAGE_POINTS, kMeshLayout, "%s %ld of %ld");
}

kelMeshArbEditPage::~kelMeshArbEditPage() = default;

// Exactly one mesh of subtype 1.
bool kelMeshArbEditPage::Accept(EntData* object) {
    // A null object, or a page whose point list was not built, leaves the accepting state as it
    // is.
    if (object == nullptr || points_.List() == nullptr)
        return IsAccepting();
    if (IsAccepting() && Objects().empty() && object->Type() == ENT_MESH &&
        object->IsSubType() == MESH_PLAIN && dynamic_cast<MeshClass*>(object) != nullptr) {
        const int32_t n = object->NumDefPts();
        // Meshes with another number of def points are still accepted, but show just their counts:
        // Activate hides the point controls and Apply writes nothing.
        editable_ = n == 3 || n == 4 ? 1 : 0;
        Take(object);
        return true;
    }
    if (IsAccepting())
        Refuse();
    return IsAccepting();
}

void kelMeshArbEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    editable_ = 0;
    points_.Reset();
}

void kelMeshArbEditPage::Activate(bool active, bool setFocus) {
    kelEntEditCtlPage::Activate(active, setFocus);
    // Follows the base call, so that the point controls end up shown or hidden according to
    // editable_.
    if (active && HasObjects())
        points_.ShowControls(editable_ != 0);
}

// Fills the page from the mesh taken by Accept. The counts are shown for any accepted mesh, the
// points just for an editable one.
void kelMeshArbEditPage::Manage() {
    if (points_.List() == nullptr)
        return;
    kelEntEditCtlPage::Manage();
    if (Objects().empty())
        return;
    auto* mesh = dynamic_cast<MeshClass*>(Objects()[0]);
    if (mesh == nullptr)
        return;
    kelDialog* dialog = OwnerDialog();
    dialog->SetItemULong(MESHARBPAGE_VERTICES, static_cast<uint32_t>(mesh->VertexCount()));
    dialog->SetItemULong(MESHARBPAGE_FACETS, static_cast<uint32_t>(mesh->FacetCount()));
    if (editable_ == 0)
        return;
    const int32_t n = mesh->NumDefPts();
    // Rows are filled and selected only after the points have loaded, and the list must have its
    // rows before the first can be selected.
    if (points_.LoadPoints(mesh, n, n)) {
        points_.FillPointList();
        points_.SelectFirstRow();
    }
}

void kelMeshArbEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    // Reacts to a change of row in the point list by showing that row's coordinates. Other events,
    // and a null event, pass through with their result untouched.
    if (event != nullptr && controlId == MESHARBPAGE_POINTS.list && event->code == KEL_LIST_SELCHANGE) {
        points_.ShowCurrentPoint();
        event->result = 1;
    }
}

// Records and writes the mesh only when a point really moved.
void kelMeshArbEditPage::Apply() {
    // Takes in the coordinates still being edited before PointsChanged compares the list with the
    // mesh; in the other order the last typed value would be missed.
    points_.Commit();
    const std::vector<EntData*> live = LiveObjects();
    if (editable_ == 0 || live.size() != 1 || !points_.PointsChanged(live[0]))
        return;
    EntData* mesh = live[0];
    // Undo has to see the old points, so it comes before WritePoints, and dependents are told once
    // the new points are in the mesh.
    mesh->Undo(UNDO_MISC_DATA, 0);
    points_.WritePoints(mesh);
    link_Propagate(1, mesh);
}

// ---- meshes from curves ----

kelMeshCCrvEditPage::kelMeshCCrvEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelEntEditCtlPage(dialog, kMeshCCrvPageId, IString_Text(kKindTitle).c_str(), KindFlags(general)) {
    AddCounts(this, 652);
    AddText(this, -1, IString_Text(kTextMethod).c_str(), kelRect(1, 52, 65, 65));
    methods_ = new kelDropDownControl(dialog, MESHCRVPAGE_METHOD, kTabStop, kelRect(71, 49, 194, 192));
    AddControl(methods_, false);
    // The strings are added in method order, so item i stands for method i + 1. Manage and Apply
    // rely on this offset.
    for (uint32_t i = 0; i < 4; ++i)
        methods_->AddString(IString_Text(kTextFirstMethod + i).c_str());
    AddText(this, -1, IString_Text(kTextSegments).c_str(), kelRect(1, 77, 65, 91));
    AddControl(new kelEditControl(dialog, MESHCRVPAGE_SEGMENTS, 0, "", kelRect(71, 73, 194, 96)), false);
}

kelMeshCCrvEditPage::~kelMeshCCrvEditPage() = default;

// Takes any number of curve meshes. The first sets the reference method and segment count; a later
// one that differs raises the matching flag, which stays up until Reset and makes Manage show that
// value as mixed.
bool kelMeshCCrvEditPage::Accept(EntData* object) {
    if (object == nullptr)
        return IsAccepting();
    auto* mesh = dynamic_cast<MeshClass*>(object);
    const uint8_t kind = object->IsSubType();
    if (IsAccepting() && mesh != nullptr && object->Type() == ENT_MESH &&
        (kind == MESH_EXTRUDED || kind == MESH_FROM_CURVES)) {
        const int16_t method = mesh->Fields().samplingKind;
        const double count = mesh->Fields().pointsPerCurve;
        // The count is stored as a double. Converting a NaN, an infinity or a value beyond the
        // int32_t range would be undefined, so those become 0; other values lose their fraction,
        // so 12.7 becomes 12.
        const int32_t segments =
            std::isfinite(count) && std::fabs(count) < 2.0e9 ? static_cast<int32_t>(count) : 0;
        if (Objects().empty()) {
            method_ = method;
            segments_ = segments;
        } else {
            if (method != method_)
                methodFlag_ = 1;
            if (segments != segments_)
                segmentsFlag_ = 1;
        }
        // One mesh of this subtype is enough to enable the method list. Apply still writes the
        // method to meshes of this subtype alone.
        if (kind == MESH_FROM_CURVES)
            sampled_ = true;
        Take(object);
        return true;
    }
    if (IsAccepting())
        Refuse();
    return IsAccepting();
}

// method_ and segments_ need no clearing here, since the first mesh accepted afterwards overwrites
// both.
void kelMeshCCrvEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    methodFlag_ = segmentsFlag_ = 0;
    sampled_ = false;
}

void kelMeshCCrvEditPage::Activate(bool active, bool setFocus) {
    kelEntEditCtlPage::Activate(active, setFocus);
    if (active && HasObjects())
        OwnerDialog()->EnableItem(MESHCRVPAGE_METHOD, sampled_);
}

void kelMeshCCrvEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    kelDialog* dialog = OwnerDialog();
    // Counts make sense for a single mesh; for a larger selection the texts show question marks
    // instead.
    auto* mesh = Objects().size() == 1 ? dynamic_cast<MeshClass*>(Objects()[0]) : nullptr;
    if (mesh != nullptr) {
        dialog->SetItemULong(MESHCRVPAGE_VERTICES, static_cast<uint32_t>(mesh->VertexCount()));
        dialog->SetItemULong(MESHCRVPAGE_FACETS, static_cast<uint32_t>(mesh->FacetCount()));
    } else {
        dialog->SetItemText(MESHCRVPAGE_VERTICES, "???");
        dialog->SetItemText(MESHCRVPAGE_FACETS, "???");
    }
    // With mixed methods nothing is selected, and -1 matches no real method, so whichever one the
    // user picks counts as a change.
    if (methodFlag_ != 0) {
        methods_->SetCurSel(-1);
        method_ = -1;
    } else {
        // Method 3 selects item 2. A stored method outside 1 to 4 falls back to the first item.
        methods_->SetCurSel(method_ >= 1 && method_ <= 4 ? method_ - 1 : 0);
    }
    // An empty field stands for mixed counts. The 0 stored with it makes Apply check any typed
    // number against the limits.
    if (segmentsFlag_ != 0) {
        dialog->SetItemText(MESHCRVPAGE_SEGMENTS, "");
        segments_ = 0;
    } else {
        char text[kTextSize];
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(segments_));
        dialog->SetItemText(MESHCRVPAGE_SEGMENTS, text);
    }
}

// Works in two stages: it compares the controls with method_ and segments_, then writes what
// changed to the live meshes. A refused segment count does not cancel a method change made at the
// same time.
void kelMeshCCrvEditPage::Apply() {
    kelDialog* dialog = OwnerDialog();
    bool changed = false;
    // The flags change meaning in this method. In Accept and Manage 1 means mixed values; here 1
    // means leave the field alone, and 0 means the new value is to be written.
    methodFlag_ = 1;
    int32_t item = -1;
    if (sampled_ && methods_->GetCurSel(&item, nullptr, 0) && item >= 0) {
        const int16_t method = item >= 0 && item <= 3 ? static_cast<int16_t>(item + 1) : 1;
        if (method != method_) {
            method_ = method;
            methodFlag_ = 0;
            changed = true;
        }
    }
    // Read as 32 bits: a count past 16 bits is refused, never wrapped.
    segmentsFlag_ = 1;
    char text[kTextSize] = {};
    dialog->GetItemText(MESHCRVPAGE_SEGMENTS, text, kTextSize);
    // Blank text, spaces and tabs included, means that the segment counts stay as they are, so a
    // mixed selection can be applied without a beep or a message.
    bool blank = true;
    for (const char* p = text; *p != '\0'; ++p)
        blank = blank && (*p == ' ' || *p == '\t');
    int32_t typed = 0;
    if (!blank) {
        if (dialog->GetItemLong(MESHCRVPAGE_SEGMENTS, &typed) == 0) {
            // Text that cannot be read as a number beeps and changes no count.
            beep_Port().win_Beep();
        } else if (typed != segments_ || segments_ == 0) {
            // An unchanged count skips this check, so a mesh already holding 1 segment is not
            // refused when only its method is edited. With segments_ at 0 even a typed 0 gets here
            // and is refused, as it lies below the minimum of 2.
            if (typed < MESHCRVPAGE_MIN_SEGMENTS || typed > MESHCRVPAGE_MAX_SEGMENTS) {
                CurvePage_Refuse(MESHCRVPAGE_TEXT_SEGMENTS);
            } else if (typed != segments_) {
                segments_ = typed;
                segmentsFlag_ = 0;
                changed = true;
            }
        }
    }
    // Leaves before the loop when nothing changed, so no undo record is made and no dependent is
    // notified.
    if (!changed)
        return;
    for (EntData* object : LiveObjects()) {
        auto* mesh = dynamic_cast<MeshClass*>(object);
        if (mesh == nullptr)
            continue;
        // For each mesh the order is undo record, new values, propagation. The record must hold
        // the old values, and the dependents must see the new ones.
        mesh->Undo(UNDO_MISC_DATA, 0);
        // Extruded meshes in the selection keep their samplingKind, while a new segment count goes
        // to both subtypes.
        if (methodFlag_ == 0 && mesh->IsSubType() == MESH_FROM_CURVES)
            mesh->Fields().samplingKind = method_;
        if (segmentsFlag_ == 0)
            mesh->Fields().pointsPerCurve = segments_;
        link_Propagate(1, mesh);
    }
}

// Like the maker below, returns a newly allocated page as its base type and keeps no pointer to
// it.
kelEntEditCtlPage* entedit_MakeMeshArbPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelMeshArbEditPage(dialog, general);
}
kelEntEditCtlPage* entedit_MakeMeshCCrvPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelMeshCCrvEditPage(dialog, general);
}
