// The face-material page (see entedit_matface.h).
#include "modeling/dialogs/properties/render/entedit_matface.h"

#include <cstdio>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_regen.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/render/entedit_render_data.h"
#include "modeling/display/window/window_table.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/hook/undo.h"

namespace {

// Edits which faces of a solid a face material covers, working on a copy in faces_ until Apply.
// Manage gathers the solid's faces into rows, fills the list from them, then reads the list's
// selection back and marks the selected faces on the solid. The assign and release buttons change
// rows only; Apply compares them with the gathered state and writes this record and any other face
// material that gives up a face. List entry i and faces_[i] must stay the same face. marked_
// remembers the solid that carries marks, so that leaving the page or resetting it can take them
// off.
constexpr int32_t kMaterialFacePageId = 101;
constexpr uint32_t kTitle = 5832;
constexpr uint32_t kTabStop = 0x10000000u;
constexpr uint32_t kEtched = 0x2;
constexpr uint32_t kTextFaces = 6769, kTextAssign = 6770, kTextRelease = 6771, kTextNoneSelected = 6772;
constexpr uint32_t kTextFace = 2270, kTextOn = 6733, kTextOff = 6775;
constexpr int16_t kYesNo = 4;
constexpr int16_t kDrawMarked = 5;
// A solid's chain of history parents is never longer than the model; the
// walk stops at this many steps on a malformed chain.
constexpr int kMaxChain = 100000;

}  // namespace

kelMaterialFaceEditPage::kelMaterialFaceEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelEntEditCtlPage(dialog, kMaterialFacePageId, IString_Text(kTitle).c_str(),
                        general != 0 ? ENTEDIT_GENERAL_PAGE : 0) {
    AddControl(new kelBoxControl(dialog, -1, kEtched, kelRect(0, 1, 194, 217)), false);
    AddControl(new kelTextControl(dialog, MATFACEPAGE_FRAME, 0, IString_Text(kTextFaces).c_str(),
                                  kelRect(6, 3, 188, 15)),
               false);
    AddControl(new kelPushBtnControl(dialog, MATFACEPAGE_ASSIGN, kTabStop, IString_Text(kTextAssign).c_str(),
                                     kelRect(14, 17, 92, 40)),
               false);
    AddControl(new kelPushBtnControl(dialog, MATFACEPAGE_RELEASE, kTabStop,
                                     IString_Text(kTextRelease).c_str(), kelRect(100, 17, 178, 40)),
               false);
    // Several faces can be selected at once, as one press of a button changes all of them
    // together.
    list_ = new kelListControl(dialog, MATFACEPAGE_FACES, kTabStop | KEL_LIST_MULTIPLE,
                               kelRect(2, 45, 190, 213), 0);
    AddControl(list_, false);
}

kelMaterialFaceEditPage::~kelMaterialFaceEditPage() = default;

bool kelMaterialFaceEditPage::Accept(EntData* object) {
    if (object == nullptr)
        return IsAccepting();
    // Takes a single face-material record. A second object, or one of another kind, makes the page
    // decline the whole selection, while null leaves its state as it is.
    if (IsAccepting() && Objects().empty() && object->Type() == ENT_RENDER_PROPS &&
        entedit_RenderData().IsFaceMaterial(object)) {
        Take(object);
        return true;
    }
    if (IsAccepting())
        Refuse();
    return IsAccepting();
}

// Follows the link from the record to its first render-properties parent on each call instead of
// storing it. The size is tested first, so Objects()[0] is never read on an empty selection.
EntData* kelMaterialFaceEditPage::Owner() const {
    EntData* owner = nullptr;
    if (Objects().size() != 1 || !link_FindParent(Objects()[0]->LinkHead(), LINK_RENDER_PROPS, 1, &owner))
        return nullptr;
    return owner;
}

// The owner, then the end of its chain of history parents, then the solid
// that owns that one's features.
EntData* kelMaterialFaceEditPage::Solid() const {
    EntData* solid = Owner();
    if (solid == nullptr)
        return nullptr;
    EntData* parent = nullptr;
    // A solid that is its own parent ends the walk at once; a longer loop, such as A to B to A, is
    // ended only by the step limit.
    for (int i = 0; i < kMaxChain && link_FindParent(solid->LinkHead(), LINK_SOLID_HISTORY, 1, &parent) &&
                    parent != nullptr && parent != solid;
         ++i)
        solid = parent;
    if (EntData* owner = link_Services().Solid_FindFeatureOwner(solid, false, false))
        solid = owner;
    return solid;
}

bool kelMaterialFaceEditPage::GatherFaces() {
    // Cleared first and set only at the very end, so each early return leaves no rows and
    // gathered_ false, which keeps Apply from touching the record.
    faces_.clear();
    gathered_ = false;
    EntData* owner = Owner();
    // The type is tested on the owner itself, while the faces come from the solid that Solid()
    // works out from it, which may be a different entity.
    if (owner == nullptr || owner->Type() != ENT_SOLID)
        return false;
    const SolidClass* solid = solid_Of(Solid());
    if (solid == nullptr)
        return false;
    std::vector<int32_t> ids;
    Solid_CollectFaceIds(*solid, &ids);
    if (ids.empty())
        return false;
    const std::vector<int32_t> covered = entedit_RenderData().FaceIds(Objects()[0]);
    const std::unordered_set<int32_t> mine(covered.begin(), covered.end());
    faces_.reserve(ids.size());
    // The rows come from the solid, not from the record. With faces 1, 2, 3 on the solid and 2, 9
    // in the record, only row 2 is on, and 9 gets no row; Apply later sees that it is gone.
    for (int32_t id : ids) {
        const int16_t on = mine.count(id) != 0 ? 1 : 0;
        // Assigned and gathered start out equal, so a face switched on and off again does not
        // count as a change.
        faces_.push_back(FaceRow{id, on, on, 0});
    }
    gathered_ = true;
    return true;
}

void kelMaterialFaceEditPage::FillFaceList() {
    list_->ResetContent();
    if (Objects().size() != 1)
        return;
    const std::string face = IString_Text(kTextFace);
    const std::string on = IString_Text(kTextOn), off = IString_Text(kTextOff);
    char text[160];
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        const FaceRow& row = faces_[i];
        // The id is padded to four digits, so id 7 shows as _0007 after the face text; a longer id
        // is shown in full.
        std::snprintf(text, sizeof text, "%s_%04ld  %s", face.c_str(), static_cast<long>(row.id),
                      row.assigned != 0 ? on.c_str() : off.c_str());
        list_->AddString(text);
        // Refilling selects exactly the assigned faces, whatever was selected before. With face 2
        // assigned, selecting 1 and 3 and pressing assign leaves 1, 2 and 3 selected.
        if (row.assigned != 0)
            list_->SetSel(static_cast<int32_t>(i), true);
    }
}

// Copies the list's selection into the rows, which is what the buttons and the marks go by. It
// therefore has to run after each refill and each change of selection.
void kelMaterialFaceEditPage::UpdateSelectionTitle() {
    long count = 0, position = 0;
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        bool selected = false;
        if (!list_->GetSel(static_cast<int32_t>(i), &selected))
            break;
        faces_[i].selected = selected ? 1 : 0;
        if (selected) {
            ++count;
            position = static_cast<long>(i) + 1;
        }
    }
    // Needs the selected values just stored above.
    HighlightSelectedFaces();
    const long total = static_cast<long>(faces_.size());
    char title[160];
    // One face shows its place in the list, counted from 1, not its id: the third of twelve gives
    // 3 / 12. Four of twelve give "4 of 12 Selected".
    if (count == 1)
        std::snprintf(title, sizeof title, "%s %ld / %ld", IString_Text(kTextFace).c_str(), position, total);
    else if (count == 0)
        std::snprintf(title, sizeof title, "%s", IString_Text(kTextNoneSelected).c_str());
    else
        std::snprintf(title, sizeof title, "%ld of %ld Selected", count, total);
    OwnerDialog()->SetItemText(MATFACEPAGE_FRAME, title);
}

void kelMaterialFaceEditPage::ClearMarks() {
    if (marked_ == nullptr)
        return;
    // The solid may have gone since it was marked; only a live one is drawn.
    if (marked_->Flags().DeleteState() == ENT_LIVE) {
        marked_->SetPointMarks(0, nullptr, MATFACEPAGE_FACE_MARK);
        marked_->DrawAs(kDrawMarked);
    }
    // Forgotten even when the solid was not drawn, so that the pointer is not used again.
    marked_ = nullptr;
}

void kelMaterialFaceEditPage::HighlightSelectedFaces() {
    if (Objects().size() != 1 || Owner() == nullptr)
        return;
    EntData* solid = Solid();
    if (solid == nullptr)
        return;
    // Only one solid carries the page's marks at a time, since marked_ can remember just one for
    // ClearMarks.
    if (marked_ != nullptr && marked_ != solid)
        ClearMarks();
    // Drops the marks of the previous selection before the new ones are added. With no face
    // selected the solid is redrawn without any.
    solid->SetPointMarks(0, nullptr, MATFACEPAGE_FACE_MARK);
    if (globals != nullptr && globals->CurDrawWindow != -1)
        win_ActivateWindow(globals->CurDrawWindow, 0);
    for (std::size_t i = faces_.size(); i-- > 0;)
        if (faces_[i].selected != 0)
            solid->AddPointMark(faces_[i].id, MATFACEPAGE_FACE_MARK);
    marked_ = solid;
    solid->DrawAs(kDrawMarked);
}

void kelMaterialFaceEditPage::Reset() {
    // Depends on marked_ alone, not on the selection that the base class resets next.
    ClearMarks();
    kelEntEditCtlPage::Reset();
    faces_.clear();
    gathered_ = false;
}

void kelMaterialFaceEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    // The order matters: the list is filled from the rows, and the title is then made from the
    // list's selection.
    if (GatherFaces()) {
        FillFaceList();
        UpdateSelectionTitle();
    } else {
        list_->ResetContent();
    }
}

// Leaving the page takes its marks off the solid.
void kelMaterialFaceEditPage::Activate(bool active, bool setFocus) {
    kelEntEditCtlPage::Activate(active, setFocus);
    if (!active)
        ClearMarks();
    else if (gathered_)
        HighlightSelectedFaces();
}

void kelMaterialFaceEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if ((controlId == MATFACEPAGE_ASSIGN || controlId == MATFACEPAGE_RELEASE) &&
        event->code == KEL_BTN_PRESSED) {
        // Changes the rows only; the record is not written before Apply.
        const int16_t to = controlId == MATFACEPAGE_ASSIGN ? 1 : 0;
        for (std::size_t i = faces_.size(); i-- > 0;)
            if (faces_[i].selected != 0)
                faces_[i].assigned = to;
        FillFaceList();
        UpdateSelectionTitle();
        event->result = 1;
    } else if (controlId == MATFACEPAGE_FACES && event->code == KEL_LIST_SELCHANGE) {
        UpdateSelectionTitle();
        event->result = 1;
    } else if (controlId == MATFACEPAGE_FACES && event->code == KEL_LIST_DBLCLK) {
        event->result = 1;
    }
}

void kelMaterialFaceEditPage::Apply() {
    // Without the solid's faces nothing tells which of the material's faces
    // are gone: the material keeps them all.
    if (Objects().size() != 1 || !gathered_)
        return;
    EntEditRenderData& data = entedit_RenderData();
    EntData* record = Objects()[0];
    const std::vector<int32_t> covered = data.FaceIds(record);
    std::unordered_set<int32_t> present;
    present.reserve(faces_.size());
    bool changed = false;
    for (const FaceRow& row : faces_) {
        present.insert(row.id);
        changed = changed || row.assigned != row.gathered;
    }
    // An id that the record holds but the solid no longer has is a change by itself, so Apply
    // drops it even when no row was touched.
    for (int32_t id : covered)
        changed = changed || present.count(id) == 0;
    if (!changed)
        return;
    // Recorded before anything is written, so that undo gets the old face list.
    record->Undo(UNDO_MISC_DATA, 0);
    // The faces the other face materials of the owner hold, by id.
    std::unordered_map<int32_t, EntData*> others;
    std::unordered_map<EntData*, std::vector<int32_t>> otherFaces;
    if (EntData* owner = Owner()) {
        EntData* other = nullptr;
        // Children are counted from 1, and the loop ends at the first number for which no child is
        // found. This record is among them and is passed over.
        for (int n = 1; link_FindChild(owner->LinkHead(), LINK_RENDER_PROPS, n, &other); ++n) {
            if (other == nullptr || other == record)
                continue;
            std::vector<int32_t>& ids = otherFaces[other];
            ids = data.FaceIds(other);
            for (int32_t id : ids)
                others[id] = other;
        }
    }
    // Built from the rows alone, so ids gone from the solid fall out and the order is that of the
    // solid's faces.
    std::vector<int32_t> mine;
    std::unordered_set<EntData*> touched;
    int16_t answer = -1;  // not asked yet
    for (const FaceRow& row : faces_) {
        if (row.assigned == 0)
            continue;
        const auto held = others.find(row.id);
        // A face no other material holds is taken without a question.
        if (held == others.end()) {
            mine.push_back(row.id);
            continue;
        }
        if (answer < 0) {
            const std::string text =
                IString_Text(MATFACEPAGE_TEXT_MOVE) + "\n" + IString_Text(MATFACEPAGE_TEXT_MOVE_QUESTION);
            // Asked at the first face held elsewhere, and the answer then serves for all the
            // others. If this material has face 2 and another has 5, assigning 5 asks: yes gives 2
            // and 5 here and takes 5 from the other, no leaves just 2 here.
            answer = msgbox_Show(kYesNo, text.c_str(), IString_Text(kTitle).c_str()) ? 1 : 0;
        }
        if (answer == 0)
            continue;
        EntData* other = held->second;
        // insert reports true only the first time, so each other material gets one undo record,
        // before its faces are written below.
        if (touched.insert(other).second)
            other->Undo(UNDO_MISC_DATA, 0);
        std::vector<int32_t>& ids = otherFaces[other];
        std::erase(ids, row.id);
        mine.push_back(row.id);
    }
    // Written once per material after the loop, when its list has lost all the faces that were
    // moved.
    for (EntData* other : touched)
        data.SetFaceIds(other, otherFaces[other]);
    data.SetFaceIds(record, mine);
}

kelEntEditCtlPage* entedit_MakeMaterialFacePage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelMaterialFaceEditPage(dialog, general);
}
