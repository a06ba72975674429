// The shell page (see solid_shell_page.h).
#include "modeling/dialogs/properties/solid/solid_shell_page.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_pointlist.h"
#include "modeling/math/num.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/native/kelevent.h"
#include "platform/kernel/bodies/body.h"

namespace {

constexpr int32_t kShellPageId = 33;
constexpr int16_t kDocumentUnit = -1;
constexpr uint32_t kLabelRight = 0x4;
constexpr uint32_t kTabStop = 0x10000000;
constexpr std::size_t kNumberSize = 64;
constexpr uint32_t kModeCaptions[3] = {SHELLPAGE_TEXT_SELECT_WALLED, SHELLPAGE_TEXT_SELECT_ALL,
                                       SHELLPAGE_TEXT_SELECT_OPEN};

// The face ids of the shelled body, in the body's order.
std::vector<int32_t> ParentFaceIds(EntData* shell) {
    EntData* parent = nullptr;
    std::vector<int32_t> ids;
    if (shell == nullptr || !link_FindParent(shell->LinkHead(), LINK_SOLID_SHELL, 1, &parent))
        return ids;
    auto* solid = dynamic_cast<SolidClass*>(parent);
    if (solid == nullptr)
        return ids;
    if (const tvk::BodyPtr& body = solid->Body()) {
        ids.reserve(static_cast<std::size_t>(body->faceCount()));
        for (int f = 0; f < body->faceCount(); ++f)
            ids.push_back(body->faceId(f));
    } else {
        ids = solid->FaceIds();
    }
    return ids;
}

// Draws the body the feature belongs to again without its selection look.
void RedrawOwner(EntData* feature) {
    EntData* owner = Solid_FindFeatureOwner(feature, false, false);
    if (owner == nullptr)
        return;
    const uint8_t selected = owner->Flags().selected;
    owner->Flags().SetSelected(0);
    owner->DrawAs(5);
    owner->Flags().SetSelected(selected);
}

}  // namespace

bool ShellRow_Compare(const ShellFaceRow& a, const ShellFaceRow& b) {
    if (a.usesDefault != b.usesDefault)
        return a.usesDefault < b.usesDefault;
    return a.faceId < b.faceId;
}

kelSolShellEditPage::kelSolShellEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelSolidEditPage(dialog, kShellPageId, flags) {
    kelDialog* d = OwnerDialog();
    EntEdit_AddGroupFrame(this, SHELLPAGE_GROUP, SHELLPAGE_TEXT_GROUP, kelRect(0, 1, 194, 217));
    AddControl(new kelTextControl(d, SHELLPAGE_LABEL, kLabelRight,
                                  IString_Text(SHELLPAGE_TEXT_THICKNESS).c_str(), kelRect(7, 21, 37, 34)),
               false);
    AddControl(new kelEditControl(d, SHELLPAGE_THICKNESS, 0, "", kelRect(41, 17, 108, 40)), false);
    AddControl(new kelPushBtnControl(d, SHELLPAGE_SELECT, 0, "", kelRect(112, 17, 190, 40)), false);
    list_ = new kelListControl(d, SHELLPAGE_LIST, kTabStop | KEL_LIST_MULTIPLE, kelRect(2, 45, 190, 213), 0);
    AddControl(list_, false);
    thickness_.Bind(this, SHELLPAGE_THICKNESS);
    SetSelectMode(0);
}

kelSolShellEditPage::~kelSolShellEditPage() = default;

bool kelSolShellEditPage::IsShell(const EntData* object) {
    return SolidPage_IsSubType(object, 230, 230);
}

bool kelSolShellEditPage::Accept(EntData* object) {
    // One shell at a time: a second object hides the page.
    const bool first = Objects().empty();
    return AcceptSolid(object, IsShell(object) && first, [](SolidClass&, bool) {});
}

ShellSolidClass* kelSolShellEditPage::Shell() const {
    if (Objects().size() != 1)
        return nullptr;
    return static_cast<ShellSolidClass*>(dynamic_cast<SolidClass*>(Objects()[0]));
}

void kelSolShellEditPage::Activate(bool active, bool setFocus) {
    kelSolidEditPage::Activate(active, setFocus);
    // The marks go with the page and come back with it.
    if (active)
        MarkFaces();
    else
        marks_.Clear();
}

void kelSolShellEditPage::Manage() {
    kelSolidEditPage::Manage();
    if (LoadFaces()) {
        FillFaceList();
    } else if (list_ != nullptr) {
        list_->ResetContent();
    }
    SyncSelection();
}

void kelSolShellEditPage::Reset() {
    kelSolidEditPage::Reset();
    marks_.Clear();
    rows_.clear();
    thickness_.Clear();
    SetSelectMode(0);
}

bool kelSolShellEditPage::LoadFaces() {
    rows_.clear();
    ShellSolidClass* shell = Shell();
    if (shell == nullptr)
        return false;
    const std::vector<int32_t> faces = ParentFaceIds(shell);
    if (faces.empty())
        return false;
    RedrawOwner(shell);
    // The shell's records by face id: a long face list is read in one pass.
    std::unordered_map<int32_t, const BlendEdgeRec*> records;
    if (shell->data.BlendEdges) {
        records.reserve(shell->data.BlendEdges->size());
        for (const BlendEdgeRec& r : *shell->data.BlendEdges)
            records.emplace(r.EdgeId, &r);
    }
    rows_.reserve(faces.size());
    for (int32_t face : faces) {
        ShellFaceRow row;
        row.faceId = face;
        double thickness = shell->data.D1;
        const auto found = records.find(face);
        if (found != records.end()) {
            int32_t kind = 0;
            found->second->GetValue(4, nullptr, &thickness);
            found->second->GetValue(10, &kind, nullptr);
            row.kind = static_cast<int16_t>(kind);
        } else {
            row.usesDefault = 1;
        }
        row.loaded = row.current = UNIT_ToDisplay(thickness, kDocumentUnit);
        rows_.push_back(row);
    }
    std::sort(rows_.begin(), rows_.end(), ShellRow_Compare);
    return true;
}

std::string kelSolShellEditPage::Line(const ShellFaceRow& row, const std::string& face,
                                      const std::string& open) const {
    char number[kNumberSize] = {};
    if (!NUM_IsZero(row.current))
        TXT_FormatNumber(row.current, number, sizeof number, false, 0);
    char line[kNumberSize + 128];
    std::snprintf(line, sizeof line, "%s_%04ld  %s", face.c_str(), static_cast<long>(row.faceId),
                  NUM_IsZero(row.current) ? open.c_str() : number);
    return line;
}

bool kelSolShellEditPage::FillFaceList() {
    if (list_ == nullptr)
        return false;
    list_->SetRedraw(0);
    list_->ResetContent();
    const bool one = Shell() != nullptr;
    if (one) {
        const std::string face = IString_Text(SOLIDPAGE_TEXT_FACE), open = IString_Text(SHELLPAGE_TEXT_OPEN);
        for (const ShellFaceRow& row : rows_)
            list_->AddItem(Line(row, face, open).c_str(), 0);
        ShowSelection();
    }
    list_->SetRedraw(1);
    return one;
}

void kelSolShellEditPage::ShowSelection() {
    if (list_ == nullptr)
        return;
    bool all = !rows_.empty();
    for (const ShellFaceRow& row : rows_)
        all = all && row.selected != 0;
    // Every row selected is one range of the list's selection: a range per
    // row would make each later look at the selection slower.
    list_->SetSel(-1, false);
    if (all) {
        list_->SetSel(-1, true);
        return;
    }
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].selected != 0)
            list_->SetSel(static_cast<int32_t>(i), true);
}

bool kelSolShellEditPage::StoreThickness() {
    double typed = 0.0;
    if (!thickness_.Changed(&typed))
        return false;
    bool changed = false;
    for (ShellFaceRow& row : rows_) {
        if (row.selected != 0 && NUM_Differ8(row.current, typed)) {
            row.current = typed;
            changed = true;
        }
    }
    // What was typed is now the rows' value.
    if (changed)
        thickness_.SetValue(typed);
    return changed;
}

void kelSolShellEditPage::SyncSelection() {
    const bool stored = StoreThickness();
    kelDialog* dialog = OwnerDialog();
    int32_t count = 0, last = -1;
    thickness_.Clear();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        bool on = false;
        if (list_ != nullptr)
            list_->GetSel(static_cast<int32_t>(i), &on);
        rows_[i].selected = on ? 1 : 0;
        if (!on)
            continue;
        thickness_.AddValue(rows_[i].current);
        ++count;
        last = static_cast<int32_t>(i);
    }
    MarkFaces();
    if (stored && list_ != nullptr) {
        int32_t top = 0;
        list_->GetTopIndex(&top);
        FillFaceList();
        list_->SetTopIndex(top);
    }
    const long rows = static_cast<long>(rows_.size());
    char caption[256];
    if (count == 1) {
        std::snprintf(caption, sizeof caption, "%s %ld / %ld", IString_Text(SOLIDPAGE_TEXT_FACE).c_str(),
                      static_cast<long>(last + 1), rows);
    } else if (count == 0) {
        thickness_.Clear();
        std::snprintf(caption, sizeof caption, "%s", IString_Text(SHELLPAGE_TEXT_NO_FACE).c_str());
    } else {
        std::snprintf(caption, sizeof caption, "%ld of %ld Selected", static_cast<long>(count), rows);
    }
    dialog->SetItemText(SHELLPAGE_GROUP, caption);
    dialog->EnableItem(SHELLPAGE_LABEL, count > 0);
    dialog->EnableItem(SHELLPAGE_THICKNESS, count > 0);
}

void kelSolShellEditPage::MarkFaces() {
    ShellSolidClass* shell = Shell();
    if (shell == nullptr || !IsActive()) {
        marks_.Clear();
        return;
    }
    EntData* owner = Solid_FindFeatureOwner(shell, false, false);
    if (owner == nullptr)
        owner = shell;
    std::vector<SolidPageMark> parts;
    for (auto it = rows_.rbegin(); it != rows_.rend(); ++it)
        if (it->selected != 0)
            parts.push_back({owner, it->faceId});
    marks_.Show(owner, SolidPageMarks::PartKind::kFaces, std::move(parts));
}

void kelSolShellEditPage::SetSelectMode(int32_t mode) {
    selectMode_ = mode < 0 ? (selectMode_ + 1) % 3 : mode % 3;
    OwnerDialog()->SetItemText(SHELLPAGE_SELECT, IString_Text(kModeCaptions[selectMode_]).c_str());
}

void kelSolShellEditPage::OnSelectButton() {
    // A thickness typed for the rows selected until now goes to them before
    // the selection changes (their lines then change too).
    const bool stored = StoreThickness();
    if (stored)
        thickness_.Clear();
    for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) {
        const bool zero = NUM_IsZero(it->current);
        it->selected = selectMode_ == 1 || (selectMode_ == 0 && !zero) || (selectMode_ == 2 && zero) ? 1 : 0;
    }
    if (stored)
        FillFaceList();
    else
        ShowSelection();
    SyncSelection();
    if (kelControl* field = FindControl(SHELLPAGE_THICKNESS)) {
        field->SetFocus(1);
        if (auto* edit = dynamic_cast<kelEditControl*>(field))
            edit->SelectAll();
    }
    SetSelectMode(-1);
}

void kelSolShellEditPage::OnListEvent(kelEvent* event) {
    if (event->code == KEL_LIST_DBLCLK) {
        if (kelControl* field = FindControl(SHELLPAGE_THICKNESS)) {
            field->SetFocus(1);
            if (auto* edit = dynamic_cast<kelEditControl*>(field))
                edit->SelectAll();
        }
    } else if (event->code == KEL_LIST_SELCHANGE) {
        SyncSelection();
    } else {
        return;
    }
    SetSelectMode(0);
    event->result = 1;
}

void kelSolShellEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == SHELLPAGE_LIST) {
        OnListEvent(event);
    } else if (controlId == SHELLPAGE_SELECT && event->code == KEL_BTN_PRESSED) {
        OnSelectButton();
        event->result = 1;
    }
}

void kelSolShellEditPage::Apply() {
    ShellSolidClass* shell = Shell();
    if (shell == nullptr || LiveObjects().size() != 1)
        return;
    StoreThickness();
    const std::vector<int32_t> faces = ParentFaceIds(shell);
    const std::unordered_set<int32_t> onBody(faces.begin(), faces.end());
    std::vector<const ShellFaceRow*> written;
    bool gone = false;
    for (const ShellFaceRow& row : rows_) {
        if (!NUM_Differ8(row.current, row.loaded))
            continue;
        if (onBody.count(row.faceId) == 0) {
            gone = true;
            continue;
        }
        written.push_back(&row);
    }
    if (gone)
        RefuseValue(SOLIDPAGE_TEXT_ROW_GONE, SOLIDPAGE_TEXT_ROWS_TITLE);
    if (written.empty())
        return;
    // One thickness over every walled face becomes the shell's default too.
    double common = 0.0;
    bool first = true;
    for (const ShellFaceRow& row : rows_) {
        if (NUM_IsZero(row.current))
            continue;
        if (first) {
            common = row.current;
            first = false;
        } else if (NUM_Differ8(row.current, common)) {
            common = -1.0;
            break;
        }
    }
    WriteSolids([&written, common](SolidClass& s) {
        auto& target = static_cast<ShellSolidClass&>(s);
        for (const ShellFaceRow* row : written)
            target.SetFaceThickness(row->faceId, UNIT_FromDisplay(row->current, kDocumentUnit), row->kind);
        if (common > 0.0)
            target.data.D1 = UNIT_FromDisplay(common, kDocumentUnit);
    });
}

kelEntEditCtlPage* entedit_MakeShellPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSolShellEditPage(dialog, SolidPage_Flags(general));
}
