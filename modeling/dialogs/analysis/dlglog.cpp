// The validation log window and its check and repair runs (see dlglog.h).
#include "modeling/dialogs/analysis/dlglog.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "modeling/acis/booleans/healing.h"
#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/display/window/window_document.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/selection/selection.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"
#include "platform/filesys/tempbeside.h"

namespace {

// Runs kernel checks over the entities that were selected when the window opened and shows the
// outcome as lines that can be stepped through, saved or used to start a repair.
// ValidateSelection, RunOver and ValidateEntity produce the lines through AddMsg, which keeps
// _Msgs and the list control parallel, so a list index is also an index into _Msgs. Each line
// carries an entity id and a status, 0 meaning failed, and the id is looked up again at each use.
// A repair heals bodies inside one undo command and then validates again, which rebuilds the whole
// log.
constexpr uint32_t kTitle = 3212;
constexpr uint32_t kSaveText = 3582;
constexpr uint32_t kRepairText = 3213;
constexpr uint32_t kNextText = 3214;
constexpr uint32_t kDoneText = 128;
constexpr uint32_t kNotClosed = 3684;
constexpr uint32_t kFailedMark = 3685;
// The labels of the topology kinds 1 to 11.
constexpr uint32_t kTopologyLabels[11] = {5224, 5225, 5226, 5227, 5228, 5229, 5230, 5231, 5232, 5233, 5234};
constexpr uint32_t kRepairAllCount = 4679;
constexpr uint32_t kRepairAllQuestion = 4680;
constexpr uint32_t kRepairedCount = 4681;
constexpr uint32_t kNothingRepaired = 4682;
constexpr uint32_t kCannotWrite = 11040;
constexpr uint32_t kRegenerates = 11041;
constexpr int16_t kMinWidth = 352;
constexpr int16_t kMinHeight = 177;
constexpr short kLogFileType = 30;
constexpr int16_t kQuestionBox = 4;
constexpr int16_t kInfoBox = 1;
constexpr int16_t kYes = 93;
constexpr int kCurveCategory = 1;
constexpr const char* kSource = "dialogs\\dlglog";
constexpr const char* kSpacer = "   ";
constexpr const char* kSeparator = "---------------------------------";
constexpr const char* kNoLogFile = "Cannot write to log file.";
// A report line goes into the log in pieces of at most this many characters.
constexpr int kPieceLength = 254;

// Repair marks kept in the entities' pick marks.
constexpr int16_t kUnvisited = 0;
constexpr int16_t kToRepair = 1;
// Set as soon as an entity has been dealt with, because several log lines share one entity and it
// must be handled once.
constexpr int16_t kDone = 2;

bool IsBodyKind(const EntData* e) {
    return e != nullptr && (e->Type() == ENT_SOLID || e->Type() == ENT_ASURF);
}

// Curves are recognised by category, bodies by type; ValidateEntity drops other entities without a
// line.
bool IsChecked(const EntData* e) {
    return e != nullptr && (e->Category() == kCurveCategory || IsBodyKind(e));
}

// The check a repair asks: a warning counts as a failure.
bool FailsOwnCheck(const EntData* e) {
    int16_t warnings = 0;
    return GEI_CheckBody(e, &warnings, nullptr) == 0 || warnings != 0;
}
// Judges a body that the entity does not hold at that moment. RepairSelected needs this, because
// it has already put the old body back when it tests the healed one.
bool FailsOwnCheck(const EntData*, const KernelObject& body) {
    int16_t warnings = 0;
    return GEI_CheckEntity(body, &warnings, nullptr) == 0 || warnings != 0;
}

// A solid goes by the name of its root solid when there is one, otherwise by its own. The entity
// must not be null; a null name becomes an empty string.
std::string NameOf(EntData* e) {
    EntData* named = e;
    if (e->Type() == ENT_SOLID) {
        bool created = false;
        if (EntData* root = link_Services().Solid_GetRootSolid(e, false, &created); root != nullptr)
            named = root;
    }
    char buffer[256] = {};
    const char* name = named->GetName(buffer, sizeof buffer);
    return name != nullptr ? name : "";
}

}  // namespace

// The sign of the id is ignored, so -42 finds entity 42, and 0 finds nothing. A hidden entity
// answers null just like one that has left the model, so highlighting, repeated runs and repairs
// pass over it.
EntData* dlglog_FindEntityById(int32_t id) {
    const int32_t wanted = id < 0 ? -id : id;
    if (wanted == 0 || ModelList == nullptr)
        return nullptr;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity != nullptr && entity->GetId() == wanted)
            return entity->IsVisible() ? entity : nullptr;
    }
    return nullptr;
}

kelValidateObjLogDlgC::kelValidateObjLogDlgC(uint32_t flags)
    : kelDialog(VALIDATE_DIALOG_ID, IString_Text(kTitle).c_str(), kelRect(50, 50, 519, 286), flags, 0,
                "Message Log") {
    SetMinSize(kMinWidth, kMinHeight);
    // Height comes first: the frame gives 237 by 470. The rectangles must exist before the
    // controls below are created from them.
    Layout(286 - 50 + 1, 519 - 50 + 1);
    list_ = new kelListControl(this, VALIDATE_LIST, KEL_LIST_LINES | KEL_OBJ_TABSTOP, rects_[0], 0);
    AddControl(list_);
    const uint32_t captions[4] = {kSaveText, kRepairText, kNextText, kDoneText};
    // Button ids follow VALIDATE_SAVE in the order of the captions, and the rectangle index is one
    // higher because rects_[0] belongs to the list.
    for (int32_t i = 0; i < 4; ++i)
        AddControl(new kelPushBtnControl(this, VALIDATE_SAVE + i, 0, IString_Text(captions[i]).c_str(),
                                         rects_[i + 1]));
    // Holds the check report. QTemporaryDir removes the folder and its contents when the dialog is
    // destroyed.
    folder_ = std::make_unique<QTemporaryDir>();
    UpdateButtons();
}

kelValidateObjLogDlgC::~kelValidateObjLogDlgC() = default;

// An empty path means that the temporary folder could not be made; ValidateEntity then logs a
// message instead of checking.
std::string kelValidateObjLogDlgC::ReportPath() const {
    if (folder_ == nullptr || !folder_->isValid())
        return {};
    return folder_->filePath("check.log").toStdString();
}

// Shares the width among four buttons with 9 pixels between them. For 470 by 237, d is (470 - 50)
// / 4 = 105, so the buttons start at 10, 124, 238 and 352, the last one ends at 456, and the list
// spans 5 to 460 across and 5 to 200 down.
void kelValidateObjLogDlgC::Layout(int32_t height, int32_t width) {
    // Clamped before the cast, as a large window size would otherwise wrap around in 16 bits.
    const auto px = [](int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); };
    const int32_t d = (width - 50) / 4;
    rects_[0] = kelRect(5, 5, px(width - 10), px(height - 37));
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t left = 10 + i * (d + 9);
        rects_[i + 1] = kelRect(px(left), px(height - 26), px(left + d - 1), px(height - 5));
    }
}

void kelValidateObjLogDlgC::ApplyLayout() {
    // Relies on the list and the four buttons having consecutive ids in the order of rects_.
    for (int32_t i = 0; i < 5; ++i)
        if (kelControl* c = FindControl(VALIDATE_LIST + i); c != nullptr)
            c->SetRect(rects_[i], 0, 0);
}

// Both null arguments are reported before the call gives up, and nothing is added then, so _Msgs
// and the list stay equally long.
void kelValidateObjLogDlgC::AddMsg(const char* text, const EntData* entity, int16_t status) {
    if (text == nullptr)
        LOGGER_Error("kelValidateObjLogDlgC::AddMsg: null MsgTxt encountered", kSource, 547);
    if (entity == nullptr)
        LOGGER_Error("kelValidateObjLogDlgC::AddMsg: null pTheEnt encountered", kSource, 548);
    if (text == nullptr || entity == nullptr)
        return;
    _Msgs.push_back(ValidateMsg{text, entity->GetId(), status});
    if (list_ != nullptr) {
        int32_t top = 0;
        // The top row is read before the line is added and then moved on by one, so the list
        // scrolls along with a running check.
        list_->GetTopIndex(&top);
        list_->AddString(text);
        list_->SetTopIndex(top + 1);
    }
    UpdateButtons();
}

// The pointer leads into _Msgs and must not be kept across AddMsg or Clear. An index out of range
// is logged as an error, which is why the callers test selected_ first and do not just ask.
const ValidateMsg* kelValidateObjLogDlgC::GetMsg(int32_t index) const {
    if (index < 0)
        LOGGER_Error("Ndx >= 0", kSource, 503);
    if (index < 0 || index >= MsgCount()) {
        LOGGER_Error("Ndx < _Msgs.size()", kSource, 504);
        return nullptr;
    }
    return &_Msgs[static_cast<std::size_t>(index)];
}

void kelValidateObjLogDlgC::Clear() {
    _Msgs.clear();
    if (list_ != nullptr)
        list_->ResetContent();
    // The old index would point at an unrelated line once the log is filled again.
    selected_ = -1;
    UpdateButtons();
}

void kelValidateObjLogDlgC::UpdateButtons() {
    int32_t current = -1;
    const bool hasSelection = list_ != nullptr && list_->GetCurSel(&current, nullptr, 0) && current >= 0;
    EnableItem(VALIDATE_DONE, hasSelection);
    EnableItem(VALIDATE_SAVE, !_Msgs.empty());
    int32_t models = 0;
    // Counting stops at two, as only "at least two" matters; a large model is not walked to its
    // end.
    if (ModelList != nullptr)
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr && models < 2; e = e->Next())
            if (e->GetEntity() != nullptr)
                ++models;
    EnableItem(VALIDATE_NEXT, models >= 2);
    // Repair is offered on any line of a failed entity, since its heading and detail lines share
    // one status.
    const ValidateMsg* m = selected_ >= 0 && selected_ < MsgCount() ? GetMsg(selected_) : nullptr;
    EnableItem(VALIDATE_REPAIR, m != nullptr && m->status == 0);
}

void kelValidateObjLogDlgC::OnSelChange() {
    const ValidateMsg* m = selected_ >= 0 && selected_ < MsgCount() ? GetMsg(selected_) : nullptr;
    if (m != nullptr && m->status != 0 && m->entityId != lastSelectedId_ && gSelect != nullptr) {
        // Remembered so that moving between lines of the same entity does not select it again each
        // time.
        lastSelectedId_ = m->entityId;
        EntData* entity = dlglog_FindEntityById(m->entityId);
        gSelect->BeginEndUpdate(SEL_UPDATE_BEGIN);
        // An entity that is gone or hidden cannot be shown, so the model selection is emptied
        // instead of keeping the previous entity.
        if (entity != nullptr)
            gSelect->Select(entity, true, 1, false);
        else
            gSelect->DeselectAll(false);
        gSelect->BeginEndUpdate(SEL_UPDATE_END);
    }
    EnableItem(VALIDATE_REPAIR, m != nullptr && m->status == 0);
    EnableItem(VALIDATE_NEXT, validated_ > 1);
}

bool kelValidateObjLogDlgC::ShowLine(int32_t index) {
    if (list_ == nullptr || index < 0 || index >= MsgCount())
        return false;
    if (!list_->SetTopIndex(std::max(index - 1, 0)) || !list_->SetCurSel(index))
        return false;
    // Must precede OnSelChange, which works from selected_ and not from the list.
    selected_ = index;
    OnSelChange();
    return true;
}

void kelValidateObjLogDlgC::SelectLine(int32_t index) {
    if (list_ == nullptr || !list_->SetCurSel(index))
        return;
    // Sends the same event as a user's click, so the change goes through the dialog's event
    // handling; ShowLine calls OnSelChange itself.
    kelEventList changed(KEL_LIST_SELCHANGE);
    kelDialog::SendEvent(this, VALIDATE_LIST, &changed);
}

void kelValidateObjLogDlgC::NextEntity() {
    if (selected_ < 0 || selected_ >= MsgCount()) {
        ShowLine(1);
        return;
    }
    const int32_t id = _Msgs[static_cast<std::size_t>(selected_)].entityId;
    for (int32_t a = selected_ + 1; a < MsgCount(); ++a)
        if (_Msgs[static_cast<std::size_t>(a)].entityId != id) {
            ShowLine(a + 2);
            return;
        }
    ShowLine(1);
}

void kelValidateObjLogDlgC::SaveMessages() {
    if (_Msgs.empty())
        return;
    FileSpec spec;
    spec.SetFromPath(nullptr);
    if (win_SaveFileRequest(kLogFileType, &spec) != 1)
        return;
    // A file that cannot be written is said, so the user never trusts a log that is not there.
    if (!WriteMessages(spec.FullPath()))
        MessageBox(kInfoBox, (IString_Text(kCannotWrite) + "\n" + spec.FullPath()).c_str(),
                   IString_Text(kTitle).c_str());
}

bool kelValidateObjLogDlgC::WriteMessages(const std::string& path) const {
    TempBesideStream file(path);
    std::FILE* stream = file.Stream();
    if (stream == nullptr)
        return false;
    // Empty texts, such as blank report lines, show in the list but are not written; the spacer
    // consists of blanks and is.
    for (const ValidateMsg& m : _Msgs)
        if (!m.text.empty()) {
            std::fputs(m.text.c_str(), stream);
            std::fputc('\n', stream);
        }
    return file.Commit();
}

void kelValidateObjLogDlgC::ValidateSelection() {
    std::vector<EntData*> entities;
    // The first run takes the selection, where one entity may be recorded several times, and keeps
    // the distinct ids. Later runs use those ids, because stepping through the log changes the
    // selection itself. Ids that no longer lead to a visible entity are passed over.
    if (!firstRunDone_) {
        if (gSelect != nullptr)
            for (const PickResult& record : gSelect->SelList())
                if (record.entity != nullptr &&
                    std::find(entities.begin(), entities.end(), record.entity) == entities.end())
                    entities.push_back(record.entity);
        runIds_.clear();
        for (EntData* e : entities)
            runIds_.push_back(e->GetId());
        firstRunDone_ = true;
    } else {
        for (int32_t id : runIds_)
            if (EntData* e = dlglog_FindEntityById(id); e != nullptr)
                entities.push_back(e);
    }
    RunOver(entities);
}

void kelValidateObjLogDlgC::RunOver(const std::vector<EntData*>& entities) {
    Clear();
    validated_ = 0;
    GEI_BeginKernelOperation();
    for (EntData* e : entities) {
        // Asked before each entity, so a stop leaves the results so far in the log and the
        // remaining entities out of it.
        if (GEI_KernelStopped())
            break;
        ValidateEntity(e);
    }
}

void kelValidateObjLogDlgC::ValidateEntity(EntData* entity) {
    if (!IsChecked(entity))
        return;
    const std::string path = ReportPath();
    // Mode w+ empties the report of the previous entity and allows reading back what the check
    // writes. The file is opened for curves too, though only bodies write to it.
    std::FILE* report = path.empty() ? nullptr : std::fopen(path.c_str(), "w+");
    if (report == nullptr) {
        // Status 1 keeps Repair disabled for this line, as nothing was found wrong with the
        // entity; it does not count in validated_ either.
        AddMsg(kNoLogFile, entity, 1);
        return;
    }
    ++validated_;
    const bool curve = entity->Category() == kCurveCategory;
    std::string edgeText;
    int16_t status = 0;
    if (curve) {
        status = GEI_CheckEdge(entity, &edgeText);
    } else {
        status = GEI_CheckBody(entity, nullptr, report);
        // The scan opens the report by its path, so what is still in this stream's buffer has to
        // reach the file first.
        std::fflush(report);
        int16_t warnings = 0;
        GEI_ScanCheckLog(&warnings, path.c_str());
        // Warnings count as failure here as in FailsOwnCheck; otherwise the log could show an
        // entity as passed that a repair treats as failing.
        if (warnings != 0)
            status = 0;
    }
    if (!_Msgs.empty())
        AddMsg(kSpacer, entity, status);
    AddMsg(kSeparator, entity, status);
    const std::string name = "     " + NameOf(entity) + (status == 0 ? IString_Text(kFailedMark) : "");
    AddMsg(name.c_str(), entity, status);
    AddMsg(kSeparator, entity, status);
    // Redrawing is off while the detail lines are added, and every path from here must reach the
    // SetRedraw(1) at the end.
    if (list_ != nullptr)
        list_->SetRedraw(0);
    if (curve) {
        if (status != 0) {
            while (!edgeText.empty() && (edgeText.back() == '\n' || edgeText.back() == '\r'))
                edgeText.pop_back();
            AddMsg(edgeText.c_str(), entity, status);
        }
    } else {
        // Goes back to the start, and a stream open for update needs such a repositioning between
        // writing and reading.
        std::rewind(report);
        char piece[kPieceLength + 1];
        bool anyLine = false;
        // A longer line is split: 300 characters give log lines of 254 and 46. In each piece only
        // the first tab is turned into blanks.
        while (std::fgets(piece, sizeof piece, report) != nullptr) {
            anyLine = true;
            std::string text = piece;
            if (const auto tab = text.find('\t'); tab != std::string::npos)
                text.replace(tab, 1, "    ");
            if (const auto end = text.find('\n'); end != std::string::npos)
                text.erase(end, 1);
            AddMsg(text.c_str(), entity, status);
        }
        // A body whose report is empty gets its topology counts instead, kinds with a count of 0
        // left out. Six of a kind give "  6  " followed by the label.
        if (!anyLine)
            for (int kind = 1; kind <= 11; ++kind)
                if (const int32_t n = GEI_CountTopology(entity, kind); n != 0) {
                    char line[128];
                    std::snprintf(line, sizeof line, "%3ld  %s", static_cast<long>(n),
                                  IString_Text(kTopologyLabels[kind - 1]).c_str());
                    AddMsg(line, entity, status);
                }
        // Added after the status is settled, so an open solid that passed its check is mentioned
        // but not marked as failed. The question is skipped once the kernel has stopped.
        if (entity->Type() == ENT_SOLID && !GEI_KernelStopped() &&
            GEI_IsClosedBody(GEI_GetBody(entity), false) == 0)
            AddMsg(IString_Text(kNotClosed).c_str(), entity, status);
        if (entity->Type() == ENT_ASURF && !GEI_KernelStopped()) {
            std::string faceText;
            if (GEI_CheckFace(entity, &faceText) != 0) {
                while (!faceText.empty() && faceText.back() == '\n')
                    faceText.pop_back();
                AddMsg(faceText.c_str(), entity, status);
            }
        }
    }
    std::fclose(report);
    if (list_ != nullptr)
        list_->SetRedraw(1);
}

void kelValidateObjLogDlgC::RepairSelected() {
    // Zero on every early return, and set again only after the repair run has finished.
    lastRepaired_ = 0;
    const ValidateMsg* selected = selected_ >= 0 && selected_ < MsgCount() ? GetMsg(selected_) : nullptr;
    EntData* target = selected != nullptr ? dlglog_FindEntityById(selected->entityId) : nullptr;
    // Checks the body as it is now, since it may have changed after the line was logged.
    if (target == nullptr || !FailsOwnCheck(target))
        return;
    // The marks live in the entities and may hold values from elsewhere, so they are cleared over
    // the whole log before any is read.
    for (const ValidateMsg& m : _Msgs)
        if (EntData* f = dlglog_FindEntityById(m.entityId); f != nullptr)
            f->Flags().pickMark = kUnvisited;
    target->Flags().pickMark = kToRepair;
    // Starts at 1 for the target, which the loop skips because it is marked already. With target
    // A, failing B and passing C, A and B end as kToRepair, C as kDone, and failing is 2.
    int32_t failing = 1;
    for (const ValidateMsg& m : _Msgs) {
        EntData* f = dlglog_FindEntityById(m.entityId);
        if (f == nullptr || f->Flags().pickMark != kUnvisited)
            continue;
        // Marked before the check, so the entity's other lines do not run the same check again.
        f->Flags().pickMark = kDone;
        if (IsBodyKind(f) && FailsOwnCheck(f)) {
            f->Flags().pickMark = kToRepair;
            ++failing;
        }
    }
    // Stays false when the target is the only failing body, and for any answer but yes; then only
    // the target is healed.
    bool all = false;
    if (failing > 1) {
        const std::string question = std::to_string(failing) + " " + IString_Text(kRepairAllCount) + "\r" +
                                     IString_Text(kRepairAllQuestion);
        all = MessageBox(kQuestionBox, question.c_str(), IString_Text(kRepairText).c_str()) == kYes;
    }
    int32_t repaired = 0;
    // Ids are collected and not logged at once, because the new validation clears the log.
    std::vector<int32_t> regenerable;
    {
        // One command for the run: Undo gives every healed body back at once.
        UndoCommandScope command(IString_Text(kRepairText).c_str());
        for (const ValidateMsg& m : _Msgs) {
            EntData* f = dlglog_FindEntityById(m.entityId);
            if (f == nullptr || f->Flags().pickMark == kDone || !IsBodyKind(f))
                continue;
            if (f != target && !(all && f->Flags().pickMark == kToRepair))
                continue;
            f->Flags().pickMark = kDone;
            // Taken before the repair, which replaces the entity's body; it is needed for the undo
            // record and for going back.
            const KernelObject old = GEI_GetBody(f);
            if (GEI_RepairBody(f) != 1)
                continue;
            const KernelObject healed = GEI_GetBody(f);
            // The old body comes back while the undo record is taken, and for
            // good when the healed body still fails the check.
            GEI_ReplaceBody(f, old, false);
            if (!healed || FailsOwnCheck(f, healed))
                continue;
            // The order matters: the undo record must be taken while the old body is in place,
            // then the healed one goes in, and tessellation follows so that it works from the
            // healed body.
            f->Undo(UNDO_MISC_DATA, 0);
            GEI_ReplaceBody(f, healed, false);
            f->Tessellate(1, 0.0, 0.0);
            ++repaired;
            if (GEI_FeatureOf(f) != nullptr)
                regenerable.push_back(f->GetId());
        }
    }
    // Runs after the undo command has closed and rebuilds the log from the remembered ids, so the
    // repaired bodies appear with their new verdict.
    ValidateSelection();
    // A feature solid's definition rebuilds its old body: the log says so.
    for (int32_t id : regenerable)
        if (EntData* f = dlglog_FindEntityById(id); f != nullptr)
            AddMsg(("     " + NameOf(f) + ": " + IString_Text(kRegenerates)).c_str(), f, 1);
    EnableItem(VALIDATE_NEXT, validated_ > 1);
    selected_ = -1;
    UpdateButtons();
    lastRepaired_ = repaired;
    std::string text;
    // The document counts as changed only when at least one body was really replaced.
    if (repaired > 0) {
        win_SetDocumentChanged(1);
        text = std::to_string(repaired) + " " + IString_Text(kRepairedCount);
    } else {
        text = IString_Text(kNothingRepaired);
    }
    MessageBox(kInfoBox, text.c_str(), IString_Text(kRepairText).c_str());
}

void kelValidateObjLogDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG) {
        switch (event->code) {
            case KEL_DLG_INIT:
                // The base class goes first, then the check fills the log, and only then can the
                // name line of the first entity be shown.
                kelDialog::HandleEvent(controlId, event);
                ValidateSelection();
                ShowLine(1);
                UpdateButtons();
                event->result = 1;
                return;
            case KEL_DLG_CLOSE_REQUEST:
                EndDialog(1);
                event->result = 1;
                return;
            case KEL_DLG_SIZED: {
                const auto* sized = static_cast<const kelEventDlg*>(event);
                Layout(sized->height, sized->width);
                ApplyLayout();
                event->result = 1;
                // Leaves the switch without returning, so the base class also gets the size event.
                break;
            }
            default:
                break;
        }
    } else if (controlId == VALIDATE_LIST && event->group == KEL_GROUP_LIST &&
               event->code == KEL_LIST_SELCHANGE) {
        kelDialog::HandleEvent(controlId, event);
        int32_t current = -1;
        // If the list gives no current line, selected_ keeps its value.
        if (list_ != nullptr && list_->GetCurSel(&current, nullptr, 0) && current != selected_)
            selected_ = current;
        OnSelChange();
        event->result = 1;
        return;
    } else if (kel_ButtonPushed(event, controlId, VALIDATE_SAVE)) {
        SaveMessages();
        event->result = 1;
        return;
    } else if (kel_ButtonPushed(event, controlId, VALIDATE_REPAIR)) {
        RepairSelected();
        event->result = 1;
        return;
    } else if (kel_ButtonPushed(event, controlId, VALIDATE_NEXT)) {
        NextEntity();
        event->result = 1;
        return;
    } else if (kel_ButtonPushed(event, controlId, VALIDATE_DONE)) {
        EndDialog(1);
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}
