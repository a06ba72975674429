// The "Pick Object" chooser (see PickObject.h).
#include "modeling/dialogs/PickObject.h"

#include <algorithm>
#include <cstdio>

#include "modeling/acis/draw/wireframe.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/wintablewin.h"

namespace {

constexpr int32_t kDialogId = 100;
constexpr uint32_t kTitle = 2578;
constexpr uint32_t kOkText = 128;
constexpr uint32_t kCancelText = 129;
constexpr uint32_t kFaceWord = 2270;
constexpr uint32_t kEdgeWord = 2487;
constexpr uint32_t kCloseOutside = 0x10;
constexpr uint32_t kChooserFlags = 0xc000001;
constexpr int32_t kSolidCategory = 4;
constexpr int32_t kSurfaceCategory = 15;
constexpr int kFeatureFaces = 1;
constexpr int kNameSize = 255;
// The redraw request of a highlighted or restored entity.
constexpr int kRedrawMode = 5;

// The returned pointer is used rather than the buffer, and is copied into a string before the
// buffer goes out of scope. A null result gives an empty name.
std::string NameOf(EntData& entity) {
    char buffer[kNameSize] = {};
    const char* name = entity.GetNameWrapper(buffer, kNameSize);
    return name != nullptr ? std::string(name) : std::string();
}

// A solid's list name: its root solid's name, else its own, else "?????".
std::string SolidListName(EntData& solid) {
    char buffer[kNameSize] = {};
    if (ent_Services().Solid_GetRootName(solid, buffer, kNameSize) && buffer[0] != '\0')
        return buffer;
    std::string own = NameOf(solid);
    return own.empty() ? std::string("?????") : own;
}

// With text "Part", a word reading "Face" and id 7, the row is "Part: Face 7". A longer result is
// cut at 511 characters.
std::string SubRow(const std::string& text, uint32_t word, int32_t id) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%s%s%s %ld", text.c_str(), ": ", IString_Text(word).c_str(),
                  static_cast<long>(id));
    return buffer;
}

bool HasMarks(const EntData& entity) {
    return !entity.PointMarks().empty();
}

// Adds or removes a mark only when that changes something, so repeated calls for the same id and
// kind add no second mark.
void SetMark(EntData& entity, int32_t id, int16_t kind, bool on) {
    const std::vector<PointMark>& marks = entity.PointMarks();
    const bool present = std::any_of(marks.begin(), marks.end(),
                                     [&](const PointMark& m) { return m.index == id && m.kind == kind; });
    if (on && !present)
        entity.AddPointMark(id, kind);
    else if (!on && present)
        entity.RemovePointMark(id, kind);
}

}  // namespace

// Puts the list beside the pointer, clear of the pick box, with corners that are inclusive. Take
// pick box 5 (gap 15), size 170 by 200 and a work area ending at 1919, 1079. A pointer at 1800,
// 1000 would give a right edge of 1984, so the list flips to the left side at 1615. Its bottom
// would be 1199, so it moves up by 120 to top 880.
kelRect pickobj_Placement(int16_t pointerX, int16_t pointerY, int16_t width, int16_t height, int pickBox,
                          const kelRect& workArea) {
    const int gap = 2 * pickBox + 5;
    // Worked out in int, so that sums beyond the 16-bit range are compared correctly before the
    // casts below.
    int left = pointerX + gap;
    int top = pointerY;
    if (left + width - 1 > workArea.right)
        left = pointerX - gap - width;
    if (top + height - 1 > workArea.bottom)
        top -= top + height - 1 - workArea.bottom;
    return kelRect(static_cast<int16_t>(left), static_cast<int16_t>(top),
                   static_cast<int16_t>(left + width - 1), static_cast<int16_t>(top + height - 1));
}

// The table, the count and the request are kept as pointers, so they must outlive the dialog.
kelPickObjDlgC::kelPickObjDlgC(PickResult* table, int16_t* count, const PickRequest* request,
                               int32_t helpValue, uint32_t flags)
    : kelDialog(nullptr, kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(170, 197),
                flags | kCloseOutside, helpValue, "Pick Object"),
      candidateTable_(table),
      count_(count),
      pickRequest_(request) {
    Create();
}

// Offers a group of entities besides the single hits. The group gets a row of its own only when
// the caption is not empty.
kelPickObjDlgC::kelPickObjDlgC(PickResult* table, int16_t* count, const PickRequest* request,
                               const std::vector<EntData*>& group, const std::string& caption)
    : kelDialog(nullptr, kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(170, 197),
                kChooserFlags | kCloseOutside, 0, "Pick Object"),
      candidateTable_(table),
      count_(count),
      pickRequest_(request),
      groupEntities_(group),
      groupCaption_(caption) {
    Create();
}

kelPickObjDlgC::~kelPickObjDlgC() {
    // The painter's function holds this dialog's address, so it must be gone before the dialog is.
    if (painter_ != 0)
        view_RemoveMarkPainter(painter_);
}

// Makes one face or edge the part drawn on top of the model, or none when entity is null. The
// painter is registered with the first lit part and removed with the last. In between only the two
// fields change, since the painter reads them when it draws.
void kelPickObjDlgC::Light(EntData* entity, int32_t id) {
    if (entity == litEntity_ && id == litId_)
        return;
    EntData* before = litEntity_;
    litEntity_ = entity;
    litId_ = id;
    // A body's part marks keep it from drawing itself selected: the part
    // itself is drawn by the painter after the model, so that neither the
    // body's own redraw nor an expose wipes it.
    if (entity != nullptr && painter_ == 0)
        painter_ = view_AddMarkPainter([this](const ViewClass&) {
            if (litEntity_ != nullptr && litEntity_->Flags().deleteState == ENT_LIVE)
                GEI_HighlightSubEntity(litId_, litEntity_, 1);
        });
    else if (entity == nullptr && painter_ != 0) {
        view_RemoveMarkPainter(painter_);
        painter_ = 0;
    }
    // The body that loses its lit part is redrawn to wipe the highlight. When the part moves
    // within one body this is skipped, as Hover redraws the candidates itself.
    if (before != nullptr && before != entity && before->Flags().deleteState == ENT_LIVE)
        Redraw(before);
}

void kelPickObjDlgC::Create() {
    // Without its inputs the dialog gets no controls and is ended with 0, the result of a cancel.
    if (candidateTable_ == nullptr || count_ == nullptr || pickRequest_ == nullptr) {
        EndDialog(0);
        return;
    }
    AddControl(new kelListControl(this, PICKOBJ_LIST, 0, dlg_UnitRect(0, 0, 170, 200), 0));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_OK, 0, IString_Text(kOkText).c_str(), dlg_UnitRect(5, 0, 80, 19)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancelText).c_str(),
                                     dlg_UnitRect(90, 0, 165, 19)));
}

// Compares addresses only, over the rows the dialog can show, so the entity passed in is not
// dereferenced.
bool kelPickObjDlgC::IsCandidateEntity(const EntData* entity) const {
    const int n = std::min<int>(*count_, PICKOBJ_MAX_ROWS);
    for (int i = 0; i < n; ++i)
        if (candidateTable_[i].entity == entity)
            return true;
    return false;
}

void kelPickObjDlgC::Redraw(EntData* entity) {
    if (entity != nullptr)
        entity->DrawAs(kRedrawMode);
}

// Keeps the two row vectors and the list control in step: a row number from the list is used
// directly as an index into both. A candidate of -1 stands for the whole group.
void kelPickObjDlgC::AddRow(const std::string& text, int32_t candidate) {
    rowTexts_.push_back(text);
    rowCandidates_.push_back(candidate);
    if (auto* list = static_cast<kelListControl*>(FindControl(PICKOBJ_LIST)))
        list->AddString(text.c_str());
}

// Builds the rows from the hits and returns how many there are; 0 makes the init event cancel the
// dialog. The states are saved first, because the last loop already changes flags.
int32_t kelPickObjDlgC::Fill() {
    rowCandidates_.clear();
    rowTexts_.clear();
    saved_.clear();
    if (candidateTable_ == nullptr || count_ == nullptr || pickRequest_ == nullptr)
        return 0;
    // Everything the dialog may touch, as it was, for a cancel.
    auto keep = [this](EntData* e) {
        // Several hits can name the same entity, for instance two faces of one body, and one saved
        // state serves them all.
        if (e != nullptr &&
            std::none_of(saved_.begin(), saved_.end(), [e](const Saved& s) { return s.entity == e; }))
            saved_.push_back({e, e->Flags().selected, e->PointMarks()});
    };
    const int n = std::min<int>(*count_, PICKOBJ_MAX_ROWS);
    for (int i = 0; i < n; ++i)
        keep(candidateTable_[i].entity);
    for (EntData* e : groupEntities_)
        keep(e);

    // Added before the hits, so the group is row 0 and is also what CurrentRow falls back to.
    if (!groupCaption_.empty())
        AddRow(groupCaption_, -1);
    const uint32_t bits = pickRequest_->subElements;
    std::vector<int> listed;
    for (int i = 0; i < n; ++i) {
        const PickResult& hit = candidateTable_[i];
        EntData* entity = hit.entity;
        if (entity == nullptr)
            continue;
        const bool marks = HasMarks(*entity);
        const int32_t id = hit.FirstId();
        bool rowAdded = true;
        const int32_t category = entity->Category();
        if (category == kSolidCategory) {
            std::string text = SolidListName(*entity);
            if ((bits & PICK_SUB_BODY_PARTS) && marks &&
                (hit.kind == PICK_KIND_EDGE || hit.kind == PICK_KIND_FACE)) {
                EntData* feature = nullptr;
                // A face is traced to the feature linked with it. An edge, or a face without a
                // link, stands for the body itself.
                if (hit.kind == PICK_KIND_FACE)
                    Solid_FindFeatureLink(entity, id, &feature, kFeatureFaces);
                if (feature == nullptr)
                    feature = entity;
                const auto* solid = dynamic_cast<const SolidClass*>(feature);
                const bool primitive = solid != nullptr && solid->IsPrimitive();
                // Primitives and sketches get no feature row, and their text stays the plain body
                // name for the rows below.
                if (!primitive && feature->IsSubType() != solidsub::sketch) {
                    char name[kNameSize] = {};
                    const char* own = feature->DefaultName(name, kNameSize, 1);
                    text += ":" + std::string(own != nullptr ? own : "");
                    // Faces of the same feature produce the same text, so the feature is listed
                    // once and its row leads to the first such hit.
                    if (std::find(rowTexts_.begin(), rowTexts_.end(), text) == rowTexts_.end())
                        AddRow(text, i);
                }
            }
            // The text may already carry the feature's name. For body "Part", feature "Hole" and
            // face 7, with both bits set, one hit yields "Part:Hole" and then "Part:Hole: Face 7"
            // (with "Face" as the word), and both rows lead to the same candidate.
            if ((bits & PICK_SUB_FACES) && marks && hit.kind == PICK_KIND_FACE)
                AddRow(SubRow(text, kFaceWord, id), i);
            else if ((bits & PICK_SUB_EDGES) && marks && hit.kind == PICK_KIND_EDGE)
                AddRow(SubRow(text, kEdgeWord, id), i);
            else if (marks)
                rowAdded = false;  // marks with no row of their own: the flag stays as it is
            else
                AddRow(text, i);
        } else if (category == kSurfaceCategory && (bits & PICK_SUB_EDGES) && marks &&
                   hit.kind == PICK_KIND_EDGE) {
            // Surfaces name their edges only. A face hit on a surface falls through to the plain
            // name row.
            AddRow(SubRow(NameOf(*entity), kEdgeWord, id), i);
        } else {
            AddRow(NameOf(*entity), i);
        }
        if (rowAdded)
            listed.push_back(i);
    }
    for (int i : listed) {
        EntData* e = candidateTable_[i].entity;
        e->Flags().pickMark = e->Flags().selected;
        e->Flags().selected = 0;
        Redraw(e);
    }
    return RowCount();
}

// The list's own selection comes first, then the row last hovered, then row 0. The result is 0 for
// an empty list too, so a caller has to check RowCount before using it.
int32_t kelPickObjDlgC::CurrentRow() {
    int32_t row = -1;
    if (auto* list = static_cast<kelListControl*>(FindControl(PICKOBJ_LIST)))
        list->GetCurSel(&row, nullptr, 0);
    if (row < 0 && hoverRow_ >= 0)
        row = hoverRow_;
    return row >= 0 && row < RowCount() ? row : 0;
}

// Makes a row current and shows what it stands for: it sets the selected flags and part marks of
// the entities and then redraws them. A row out of range changes nothing, so the last highlight
// stays.
void kelPickObjDlgC::Hover(int32_t row) {
    if (row < 0 || row >= RowCount())
        return;
    hoverRow_ = row;
    if (auto* list = static_cast<kelListControl*>(FindControl(PICKOBJ_LIST)))
        list->SetCurSel(row);
    const int32_t c = RowCandidate(row);
    const bool groupRow = c < 0;
    const int n = std::min<int>(*count_, PICKOBJ_MAX_ROWS);
    // Set before the candidates' flags, so that an entity which is both in the group and the
    // hovered candidate ends up selected by the loop further down.
    for (EntData* e : groupEntities_)
        e->Flags().selected = groupRow ? 1 : 0;
    if (groupRow) {
        Light(nullptr, 0);
        for (int i = 0; i < n; ++i)
            if (EntData* e = candidateTable_[i].entity)
                e->Flags().selected = 0;
    } else {
        EntData* current = candidateTable_[c].entity;
        const uint32_t bits = pickRequest_->subElements;
        const PickResult& chosenHit = candidateTable_[c];
        const int32_t chosenCategory = current != nullptr ? current->Category() : 0;
        // True when the row means a face or edge rather than the whole entity: the hit must be of
        // that kind, and the request must ask for that kind or for body parts.
        const bool part =
            (chosenCategory == kSolidCategory || chosenCategory == kSurfaceCategory) &&
            ((chosenHit.kind == PICK_KIND_FACE && (bits & (PICK_SUB_BODY_PARTS | PICK_SUB_FACES))) ||
             (chosenHit.kind == PICK_KIND_EDGE && (bits & (PICK_SUB_BODY_PARTS | PICK_SUB_EDGES))));
        Light(part ? current : nullptr, part ? chosenHit.FirstId() : 0);
        for (int i = 0; i < n; ++i) {
            const PickResult& hit = candidateTable_[i];
            EntData* e = hit.entity;
            if (e == nullptr)
                continue;
            // Compares entities, not indices. A body hit through three faces appears three times
            // in the table and must stay selected for all three.
            e->Flags().selected = e == current ? 1 : 0;
            const int32_t category = e->Category();
            if (category != kSolidCategory && category != kSurfaceCategory)
                continue;
            // The mark is set for the hovered hit and taken from the others, so moving from face 3
            // to face 7 of one body leaves the mark on 7. Kinds the request did not ask for keep
            // their marks.
            if (hit.kind == PICK_KIND_FACE && (bits & (PICK_SUB_BODY_PARTS | PICK_SUB_FACES)))
                SetMark(*e, hit.FirstId(), PICK_KIND_FACE, i == c);
            else if (hit.kind == PICK_KIND_EDGE && (bits & (PICK_SUB_BODY_PARTS | PICK_SUB_EDGES)))
                SetMark(*e, hit.FirstId(), PICK_KIND_EDGE, i == c);
        }
    }
    // The highlighted entities are drawn after the others.
    for (int i = 0; i < n; ++i)
        if (EntData* e = candidateTable_[i].entity; e != nullptr && e->Flags().selected == 0)
            Redraw(e);
    for (EntData* e : groupEntities_)
        Redraw(e);
    // For the group row this pass is not needed: its candidates were all cleared above and drawn
    // in the first pass.
    if (!groupRow)
        for (int i = 0; i < n; ++i)
            if (EntData* e = candidateTable_[i].entity; e != nullptr && e->Flags().selected != 0)
                Redraw(e);
}

// Settles the outcome, either by undoing what the list changed or by leaving the chosen entities
// selected. It has to run before EndDialog, because it still reads the rows and the list.
void kelPickObjDlgC::Finish(bool chosen) {
    // Only the first call counts, so a further event cannot undo a choice or choose after a
    // cancel.
    if (finished_ || count_ == nullptr || candidateTable_ == nullptr)
        return;
    finished_ = true;
    chosen_ = -1;
    // The list goes: so does the part drawn for its row.
    Light(nullptr, 0);
    if (!chosen) {
        // Everything as it was before the list opened: flags, marks and the table.
        for (const Saved& s : saved_) {
            // Worked out before anything is put back, since afterwards the two states would no
            // longer differ.
            const bool changed =
                s.entity->Flags().selected != s.selected || s.entity->PointMarks().size() != s.marks.size();
            // A copy, because RemovePointMark changes the entity's own list, which must not be
            // walked at the same time.
            std::vector<PointMark> now = s.entity->PointMarks();
            for (const PointMark& m : now)
                s.entity->RemovePointMark(m.index, m.kind);
            for (const PointMark& m : s.marks)
                s.entity->AddPointMark(m.index, m.kind);
            s.entity->Flags().selected = s.selected;
            if (changed)
                Redraw(s.entity);
        }
        rowCandidates_.clear();
        return;
    }
    const int32_t row = CurrentRow();
    // CurrentRow gives 0 even without rows, so the row is checked again before its candidate is
    // looked up.
    const int32_t c = row < RowCount() ? RowCandidate(row) : -1;
    const int n = std::min<int>(*count_, PICKOBJ_MAX_ROWS);
    // The group row was taken. The result is the selected flags of the group: chosen_ stays -1 and
    // the caller's count drops to 0.
    if (c < 0 && RowCount() > 0) {
        for (int i = 0; i < n; ++i)
            if (EntData* e = candidateTable_[i].entity) {
                Redraw(e);
                e->Flags().selected = 0;
            }
        // Runs after the candidates are cleared, so an entity that is in both sets ends up
        // selected.
        for (EntData* e : groupEntities_) {
            Redraw(e);
            e->Flags().selected = 1;
        }
        *count_ = 0;
    } else if (c >= 0) {
        EntData* current = candidateTable_[c].entity;
        for (int i = 0; i < n; ++i) {
            EntData* e = candidateTable_[i].entity;
            if (e == nullptr)
                continue;
            const auto before = e->Flags().selected;
            e->Flags().selected = static_cast<uint8_t>(e->Flags().pickMark);
            if (e->Flags().selected != before)
                Redraw(e);
            // The value assigned above serves the redraw; this one is the result and leaves the
            // chosen entity as the selected one.
            e->Flags().selected = e == current ? 1 : 0;
        }
        chosen_ = c;
    }
    rowCandidates_.clear();
}

void kelPickObjDlgC::SizeAndPlace(int16_t pointerX, int16_t pointerY) {
    auto* list = static_cast<kelListControl*>(FindControl(PICKOBJ_LIST));
    if (list == nullptr)
        return;
    kelRect listRect;
    GetItemRect(PICKOBJ_LIST, &listRect);
    kelRect first;
    // Used when the list cannot give the rectangle of its first row.
    int16_t rowHeight = 16;
    if (list->GetItemRect(0, &first))
        rowHeight = static_cast<int16_t>(first.bottom - first.top);
    // The height follows the number of rows. Three rows of height 16 give 3 * 17 + 4, so the
    // bottom lies 55 below the top.
    listRect.bottom = static_cast<int16_t>(listRect.top + RowCount() * (rowHeight + 1) + 4);
    SetItemRect(PICKOBJ_LIST, listRect);
    // The buttons were created at the top of the dialog. They move to 5 below the resized list and
    // keep their heights.
    for (int32_t id : {KEL_ID_OK, KEL_ID_CANCEL}) {
        kelRect r;
        if (GetItemRect(id, &r)) {
            const int16_t h = static_cast<int16_t>(r.bottom - r.top);
            r.top = static_cast<int16_t>(listRect.bottom + 5);
            r.bottom = static_cast<int16_t>(r.top + h);
            SetItemRect(id, r);
        }
    }
    int16_t l = 0, t = 0, r = 0, b = 0, ok = 0;
    win_GetDesktopRect(&l, &t, &r, &b, &ok, true);
    // The placement is worked out from the list's size alone, without the two buttons beneath it.
    const kelRect place = pickobj_Placement(pointerX, pointerY, static_cast<int16_t>(listRect.Width()),
                                            static_cast<int16_t>(listRect.Height()),
                                            prefs_Port().PickBoxSize(), kelRect(l, t, r, b));
    SetRect(place, 0, 1);
}

void kelPickObjDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG) {
        if (event->code == KEL_DLG_INIT) {
            // Fill comes before SizeAndPlace, which needs the number of rows for the height. The
            // init event's position serves as the pointer's.
            if (Fill() == 0) {
                Finish(false);
                EndDialog(0);
            } else {
                SizeAndPlace(event->x, event->y);
            }
            event->result = 1;
            return;
        }
        // A close request and a click outside both count as a cancel.
        if (event->code == KEL_DLG_CLOSE_REQUEST || event->code == KEL_DLG_CLICK_OUTSIDE) {
            Finish(false);
            EndDialog(0);
            event->result = 1;
            return;
        }
    }
    if (controlId == PICKOBJ_LIST && event->group == KEL_GROUP_RAW && event->code == KEL_RAW_MOUSEMOVE) {
        auto* list = static_cast<kelListControl*>(FindControl(PICKOBJ_LIST));
        int32_t row = -1;
        // Moves within the same row are ignored, since Hover redraws the candidates and the group
        // on each call.
        if (list != nullptr && list->ItemFromPoint(kelPoint{event->x, event->y}, &row, nullptr, 0, true) &&
            row != hoverRow_)
            Hover(row);
        return;
    }
    if (controlId == PICKOBJ_LIST && event->group == KEL_GROUP_RAW && event->code == KEL_RAW_MOUSEBTN &&
        (event->flags & KEL_FLAG_PRIMARY_DOWN) != 0) {
        // The hover has already made the row under the pointer current, so
        // a press on it changes no selection: the press itself chooses.
        auto* list = static_cast<kelListControl*>(FindControl(PICKOBJ_LIST));
        int32_t row = -1;
        if (list != nullptr && list->ItemFromPoint(kelPoint{event->x, event->y}, &row, nullptr, 0, true) &&
            row >= 0 && row < RowCount()) {
            // Hover makes the pressed row current first, because Finish takes its row from
            // CurrentRow.
            Hover(row);
            Finish(true);
            EndDialog(1);
            event->result = 1;
            return;
        }
    }
    if (controlId == PICKOBJ_LIST && event->group == KEL_GROUP_LIST) {
        if (event->code == KEL_LIST_SELCHANGE) {
            // A change of selection chooses at once and ends the dialog, while a double click
            // below only highlights the row.
            Hover(CurrentRow());
            Finish(true);
            EndDialog(1);
            event->result = 1;
            return;
        }
        if (event->code == KEL_LIST_DBLCLK) {
            Hover(CurrentRow());
            event->result = 1;
            return;
        }
    }
    if (event->group == KEL_GROUP_RAW && event->code == KEL_RAW_MOUSEBTN &&
        (event->flags & KEL_FLAG_SECONDARY_DOWN) != 0)
        win_Beep();
    if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        // OK works without any hover before it: CurrentRow then gives row 0, which is highlighted
        // and chosen.
        Hover(CurrentRow());
        Finish(true);
        EndDialog(1);
        event->result = 1;
        return;
    }
    if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        Finish(false);
        EndDialog(0);
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

// Returns the index of the chosen hit in hits, or -1 without hits or after a cancel.
int PickObjectDialogChooser::Choose(PickResult* hits, int count, const PickRequest& request, bool askAlways,
                                    const std::string& title) {
    if (hits == nullptr || count <= 0)
        return -1;
    // With the ambiguity popup turned off, picking takes its own default.
    if (!askAlways && !prefs_Port().AmbPopup())
        return PickObjectChooser::Choose(hits, count, request, askAlways, title);
    // Capped to fit the 16-bit count, so 40000 hits become 32000. The dialog then limits itself
    // further to PICKOBJ_MAX_ROWS.
    int16_t tableCount = static_cast<int16_t>(std::min(count, 32000));
    // The dialog holds the address of this local count, which works because DoModal returns before
    // the function does.
    kelPickObjDlgC dialog(hits, &tableCount, &request, 0, kChooserFlags);
    // The caller's title is used only with askAlways; otherwise the dialog keeps its own.
    if (askAlways && !title.empty())
        dialog.SetTitle(title.c_str());
    // On this path Finish has already put the flags and marks back.
    if (dialog.DoModal() != 1)
        return -1;
    return dialog.Chosen();
}
