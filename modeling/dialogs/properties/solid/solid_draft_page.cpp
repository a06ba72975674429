// The draft page (see solid_draft_page.h).
#include "modeling/dialogs/properties/solid/solid_draft_page.h"

#include <cmath>
#include <cstdio>

#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_pointlist.h"
#include "modeling/dialogs/properties/solid/solid_shell_page.h"
#include "modeling/math/num.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/native/kelevent.h"

namespace {

constexpr int32_t kDraftPageId = 38;
constexpr uint32_t kTextGroup = 2464;
constexpr uint32_t kTextDraftTitle = 1030;
constexpr uint32_t kLabelRight = 0x4;
constexpr uint32_t kTabStop = 0x10000000;
constexpr int kAngleFlags = 6;
// A face cannot be tilted this far: it would stand along the pull direction.
constexpr double kSteepestDraft = 90.0;

EntData* Owner(SolidClass* feature) {
    EntData* owner = Solid_FindFeatureOwner(feature, false, false);
    return owner != nullptr ? owner : feature;
}

}  // namespace

kelSolDraftEditPage::kelSolDraftEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelSolidEditPage(dialog, kDraftPageId, flags) {
    kelDialog* d = OwnerDialog();
    EntEdit_AddGroupFrame(this, DRAFTPAGE_GROUP, kTextGroup, kelRect(0, 1, 194, 217));
    AddControl(new kelTextControl(d, -1, kLabelRight, IString_Text(DRAFTPAGE_TEXT_ANGLE).c_str(),
                                  kelRect(7, 21, 37, 34)),
               false);
    AddControl(new kelEditControl(d, DRAFTPAGE_ANGLE, 0, "", kelRect(41, 17, 118, 40)), false);
    list_ = new kelListControl(d, DRAFTPAGE_LIST, kTabStop, kelRect(2, 45, 190, 213), 0);
    AddControl(list_, false);
    angle_.Bind(this, DRAFTPAGE_ANGLE, true);
}

kelSolDraftEditPage::~kelSolDraftEditPage() = default;

bool kelSolDraftEditPage::IsDraft(const EntData* object) {
    return SolidPage_IsSubType(object, 231, 231);
}

bool kelSolDraftEditPage::Accept(EntData* object) {
    const bool first = Objects().empty();
    return AcceptSolid(object, IsDraft(object) && first, [](SolidClass&, bool) {});
}

SolidClass* kelSolDraftEditPage::Draft() const {
    return Objects().size() == 1 ? dynamic_cast<SolidClass*>(Objects()[0]) : nullptr;
}

void kelSolDraftEditPage::Activate(bool active, bool setFocus) {
    kelSolidEditPage::Activate(active, setFocus);
    MarkFace(current_, active);
}

void kelSolDraftEditPage::Manage() {
    kelSolidEditPage::Manage();
    if (LoadFaces()) {
        FillFaceList();
        if (list_ != nullptr && !rows_.empty())
            list_->SetCurSel(0);
    } else if (list_ != nullptr) {
        list_->ResetContent();
    }
    SelectFace();
}

void kelSolDraftEditPage::Reset() {
    kelSolidEditPage::Reset();
    MarkFace(current_, false);
    current_ = -1;
    rows_.clear();
    angle_.Clear();
}

bool kelSolDraftEditPage::LoadFaces() {
    rows_.clear();
    SolidClass* draft = Draft();
    if (draft == nullptr || !draft->data.BlendEdges)
        return false;
    EntData* owner = Owner(draft);
    const uint8_t selected = owner->Flags().selected;
    owner->Flags().SetSelected(0);
    owner->DrawAs(5);
    owner->Flags().SetSelected(selected);
    const auto& taper = static_cast<const TaperSolidClass&>(*draft);
    rows_.reserve(draft->data.BlendEdges->size());
    for (const BlendEdgeRec& r : *draft->data.BlendEdges) {
        DraftFaceRow row;
        row.faceId = r.EdgeId;
        if (!taper.GetFaceRecord(r.EdgeId, &row.secondId, &row.read))
            row.read = 0.0;
        row.edited = row.read;
        rows_.push_back(row);
    }
    return true;
}

std::string kelSolDraftEditPage::Line(const DraftFaceRow& row) const {
    char angle[TXT_SHARED_BUFFER_SIZE] = {};
    if (!NUM_IsZero(row.edited))
        TXT_FormatAngleDMS(row.edited, kAngleFlags, angle, sizeof angle);
    char line[TXT_SHARED_BUFFER_SIZE + 128];
    std::snprintf(line, sizeof line, "%s_%04ld  %s", IString_Text(SOLIDPAGE_TEXT_FACE).c_str(),
                  static_cast<long>(row.faceId), angle);
    return line;
}

bool kelSolDraftEditPage::FillFaceList() {
    if (list_ == nullptr)
        return false;
    int32_t top = 0;
    list_->GetTopIndex(&top);
    list_->SetRedraw(0);
    list_->ResetContent();
    const bool one = Draft() != nullptr;
    if (one)
        for (const DraftFaceRow& row : rows_)
            list_->AddItem(Line(row).c_str(), 0);
    list_->SetTopIndex(top);
    list_->SetRedraw(1);
    return one;
}

void kelSolDraftEditPage::SelectFace() {
    kelDialog* dialog = OwnerDialog();
    int32_t selected = -1;
    if (list_ == nullptr || !list_->GetCurSel(&selected, nullptr, 0) || selected < 0 ||
        selected >= static_cast<int32_t>(rows_.size())) {
        StoreCurrentAngle();
        MarkFace(current_, false);
        angle_.Clear();
        current_ = -1;
        dialog->SetItemText(DRAFTPAGE_GROUP, IString_Text(SHELLPAGE_TEXT_NO_FACE).c_str());
        return;
    }
    char caption[256];
    std::snprintf(caption, sizeof caption, "%s %ld / %ld", IString_Text(SOLIDPAGE_TEXT_FACE).c_str(),
                  static_cast<long>(selected + 1), static_cast<long>(rows_.size()));
    dialog->SetItemText(DRAFTPAGE_GROUP, caption);
    if (selected == current_)
        return;
    MarkFace(current_, false);
    if (StoreCurrentAngle()) {
        FillFaceList();
        list_->SetCurSel(selected);
    }
    angle_.SetValue(rows_[static_cast<std::size_t>(selected)].edited);
    current_ = selected;
    MarkFace(current_, true);
}

bool kelSolDraftEditPage::StoreCurrentAngle() {
    if (current_ < 0 || current_ >= static_cast<int32_t>(rows_.size()))
        return false;
    double typed = 0.0;
    if (!angle_.Changed(&typed))
        return false;
    rows_[static_cast<std::size_t>(current_)].edited = typed;
    angle_.SetValue(typed);
    return true;
}

void kelSolDraftEditPage::MarkFace(int32_t index, bool on) {
    SolidClass* draft = Draft();
    if (!on || draft == nullptr || !IsActive() || index < 0 || index >= static_cast<int32_t>(rows_.size())) {
        marks_.Clear();
        return;
    }
    EntData* owner = Owner(draft);
    marks_.Show(owner, SolidPageMarks::PartKind::kFaces,
                {{owner, rows_[static_cast<std::size_t>(index)].faceId}});
}

void kelSolDraftEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr || controlId != DRAFTPAGE_LIST)
        return;
    if (event->code == KEL_LIST_DBLCLK) {
        if (kelControl* field = FindControl(DRAFTPAGE_ANGLE)) {
            field->SetFocus(1);
            if (auto* edit = dynamic_cast<kelEditControl*>(field))
                edit->SelectAll();
        }
        event->result = 1;
    } else if (event->code == KEL_LIST_SELCHANGE) {
        SelectFace();
        event->result = 1;
    }
}

void kelSolDraftEditPage::Apply() {
    StoreCurrentAngle();
    SolidClass* draft = Draft();
    if (draft == nullptr || LiveObjects().size() != 1)
        return;
    std::vector<DraftFaceRow> write;
    bool steep = false, gone = false;
    for (const DraftFaceRow& row : rows_) {
        if (!NUM_Differ8(row.edited, row.read))
            continue;
        if (std::fabs(row.edited) >= kSteepestDraft) {
            steep = true;
            continue;
        }
        if (draft->FindEdgeRecord(row.faceId) == nullptr) {
            gone = true;
            continue;
        }
        write.push_back(row);
    }
    if (steep)
        RefuseValue(DRAFTPAGE_TEXT_STEEP, kTextDraftTitle);
    if (gone)
        RefuseValue(SOLIDPAGE_TEXT_ROW_GONE, SOLIDPAGE_TEXT_ROWS_TITLE);
    if (write.empty())
        return;
    WriteSolids([&write](SolidClass& s) {
        auto& taper = static_cast<TaperSolidClass&>(s);
        for (const DraftFaceRow& row : write)
            taper.SetFaceRecord(row.faceId, -1, row.edited);
    });
}

kelEntEditCtlPage* entedit_MakeDraftPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSolDraftEditPage(dialog, SolidPage_Flags(general));
}
