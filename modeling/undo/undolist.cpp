// UndoList and UndoCmd: the bracket around a user command, the undo and redo
// stacks, the passes over a command's actions, the menu texts and the current
// history. The per-type steps of the actions are in undoaction.cpp, the
// recording calls in undorecord.cpp.
#include "modeling/undo/undolist.h"

#include <algorithm>
#include <new>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/ports/refresh_port.h"
#include "modeling/undo/undo_services.h"

namespace {
UndoList* g_current = nullptr;

// Actions whose undo must wait until every other action of the command is
// undone, and whose redo must come before the others: a layer the command
// created is deleted last (after the old current layer is back) and made
// again first (before anything is put on it or makes it current).
bool RunsOutsideOrder(const UndoAction& action) {
    return action.type == UNDO_LAYER_REMOVE;
}
}  // namespace

// ---- UndoCmd ----------------------------------------------------------------------

UndoCmd::UndoCmd(UndoList* list, const char* name, uint32_t sequence, int16_t redoFlag)
    : list_(list), sequence_(sequence), redoFlag_(redoFlag) {
    if (name != nullptr)
        name_.assign(name, std::min(UNDO_NAME_MAX, std::char_traits<char>::length(name)));
}

UndoCmd::~UndoCmd() {
    LOGGER_Trace("Trace_Undo", "DeleteCommand", __FILE__, __LINE__);
    // Actions go first to last, as they were recorded.
    for (auto& action : actions_)
        action.reset();
}

UndoAction* UndoCmd::AddAction(int32_t type) {
    if (!undo_IsValidActionType(type) && type != UNDO_LIST_ORDER && type != UNDO_RECORD_CHANGE) {
        LOGGER_Error("UNDO_MIN_ACTION_TYPE < type && type < UNDO_MAX_ACTION_TYPE", __FILE__, __LINE__);
        return nullptr;
    }
    try {
        actions_.push_back(std::make_unique<UndoAction>(type, this));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    actions_.back()->position = static_cast<int32_t>(actions_.size() - 1);
    return actions_.back().get();
}

UndoAction* UndoCmd::Action(int32_t index) const {
    if (index < 0 || index >= ActionCount())
        return nullptr;
    return actions_[static_cast<std::size_t>(index)].get();
}

UndoAction* UndoCmd::FindAction(int32_t type, const EntData* entity) const {
    for (const auto& a : actions_) {
        if (a->type == type && a->entity == entity)
            return a.get();
    }
    return nullptr;
}

UndoAction* UndoCmd::HasLinksAction(const EntData* entity) const {
    return FindAction(UNDO_LINKS, entity);
}

UndoAction* UndoCmd::HasXformAction(const EntData* entity) const {
    return FindAction(UNDO_XFORM, entity);
}

UndoAction* UndoCmd::HasActionOfType(int32_t type) const {
    for (const auto& a : actions_) {
        if (a->type == type)
            return a.get();
    }
    return nullptr;
}

bool UndoCmd::UndoAll() {
    bool redoable = true;
    // The count is taken first: undoing a removal appends the dependents it
    // deletes, which this pass must not play.
    const int32_t count = ActionCount();
    for (int32_t i = count - 1; i >= 0; --i) {
        UndoAction* a = Action(i);
        if (!RunsOutsideOrder(*a) && !a->Undo())
            redoable = false;
    }
    for (int32_t i = count - 1; i >= 0; --i) {
        UndoAction* a = Action(i);
        if (RunsOutsideOrder(*a) && !a->Undo())
            redoable = false;
    }
    return redoable;
}

void UndoCmd::RedoAll() {
    const int32_t count = ActionCount();
    for (int32_t i = 0; i < count; ++i) {
        if (RunsOutsideOrder(*Action(i)))
            Action(i)->Redo();
    }
    // The dependents that undoing a creation took away were appended after
    // every recorded action; each comes back right after the creation it
    // followed, so that a later action of the command (one deleting that
    // dependent, say) acts on it again as it did when the command ran.
    auto bringsBack = [](const UndoAction* a, int32_t origin) {
        return a->type == UNDO_REDO_DELETE && a->value == origin;
    };
    for (int32_t i = 0; i < count; ++i) {
        UndoAction* a = Action(i);
        if (RunsOutsideOrder(*a) || (a->type == UNDO_REDO_DELETE && a->value >= 0 && a->value < count))
            continue;
        a->Redo();
        if (a->type != UNDO_REMOVE)
            continue;
        for (int32_t j = i + 1; j < count; ++j) {
            if (bringsBack(Action(j), i))
                Action(j)->Redo();
        }
    }
}

void UndoCmd::InvertTransform() {
    const int16_t kind = transform_.GetType();
    const double scalar = transform_.GetScalar();
    const Pt3D origin = transform_.GetOriginPoint();
    Matrix3D inverse;
    if (Matrix3D_Inverse(transform_, &inverse) == 0) {
        transform_ = Matrix3D();
        return;
    }
    if (kind == MATRIX3D_TRANSLATION) {
        inverse.SetType(MATRIX3D_TRANSLATION);
    } else if (kind == MATRIX3D_SCALE) {
        inverse.SetType(MATRIX3D_SCALE);
        inverse.SetScalar(scalar != 0.0 ? 1.0 / scalar : 1.0);
        inverse.SetOriginPoint(origin);
    } else {
        inverse.SetType(MATRIX3D_COMBINED);
    }
    transform_ = inverse;
}

void UndoCmd::SolveSketchIfNeeded() const {
    auto hidesShowsOrRelayers = [](int32_t code) {
        switch (code) {
            case 3:
            case 4:
            case 6:
            case 7:
            case 8:
            case 11:
            case 12:
            case 13:
                return true;
            default:
                return false;
        }
    };
    for (const auto& a : actions_) {
        if (a->type != UNDO_FLAG)
            continue;
        if (!a->grouped && hidesShowsOrRelayers(a->code))
            return;
        for (const UndoFlagEntry& entry : a->flagGroup) {
            if (hidesShowsOrRelayers(entry.code))
                return;
        }
    }
    undo_Services().SolveSketch();
}

bool UndoCmd::Invariant() const {
    if (list_ == nullptr)
        return false;
    for (const auto& a : actions_) {
        if (a == nullptr || a->command != this)
            return false;
    }
    return true;
}

// ---- UndoList: bracket ------------------------------------------------------------

UndoList::UndoList() = default;

UndoList::~UndoList() {
    if (g_current == this)
        undo_SetCurrent(nullptr);
    open_ = nullptr;
    redo_.clear();
    undo_.clear();
}

void UndoList::Trace(const char* text) const {
    LOGGER_Trace("Trace_Undo", text, __FILE__, __LINE__);
}

int16_t UndoList::InitList(const char* name, int16_t redoFlag) {
    Trace("--->InitList");
    if (running_) {
        LOGGER_Error("InitList: a command cannot open while one is undone or redone", __FILE__, __LINE__);
        return 0;
    }
    if (open_ != nullptr) {
        LOGGER_Warning("InitList: the previous command was still open; it is closed first", __FILE__,
                       __LINE__);
        CloseList();
    }
    const uint32_t before = counter_;
    std::unique_ptr<UndoCmd> cmd;
    try {
        cmd = std::make_unique<UndoCmd>(this, name, counter_ + 1, redoFlag);
        undo_.push_back(std::move(cmd));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    counterBefore_ = before;
    counter_ = before + 1;
    open_ = undo_.back().get();
    Trace("PushUndo...");
    Trace(open_->Name().c_str());
    CheckTop();
    return 1;
}

int16_t UndoList::CloseList() {
    Trace("<---CloseList");
    if (open_ == nullptr) {
        CheckTop();
        return 1;
    }
    UndoCmd* cmd = open_;
    open_ = nullptr;
    int16_t result = 1;
    if (cmd->ActionCount() == 0) {
        // Nothing changed: the history stays exactly as it was before InitList.
        const uint32_t sequence = cmd->Sequence();
        if (TopUndoCmd() == cmd)
            undo_.pop_back();
        if (sequence == counter_)
            counter_ = counterBefore_;
        result = 0;
    } else {
        // The command is kept: what was undone before it can no longer be redone.
        ClearRedo();
        UndoServices& s = undo_Services();
        s.MarkDocumentChanged();
        s.EnableMenuCommand(UNDO_FILE_SAVE_COMMAND, s.DocumentHasFile());
    }
    SetMenuText(0);
    SetRedoMenuText(0);
    AfterClose();
    CheckTop();
    return result;
}

int16_t UndoList::AbortOpen() {
    if (open_ == nullptr)
        return 0;
    UndoCmd* cmd = open_;
    open_ = nullptr;
    selection_Port().BeginEndUpdate(1);
    repaint_ = false;
    running_ = true;
    cmd->UndoAll();
    RefreshLinks(cmd);
    running_ = false;
    const uint32_t sequence = cmd->Sequence();
    if (TopUndoCmd() == cmd)
        undo_.pop_back();
    if (sequence == counter_)
        counter_ = counterBefore_;
    SetMenuText(0);
    SetRedoMenuText(0);
    AfterPass(repaint_);
    return 1;
}

void UndoList::AfterClose() {
    UndoServices& s = undo_Services();
    selection_Port().SelectMask_Show(7);
    s.RefreshExplorer();
    s.ActivateCurrentWindow();
    if (globals != nullptr)
        globals->ModelBoxValid = 0;
    if (UndoCmd* top = TopUndoCmd())
        top->SolveSketchIfNeeded();
    s.MarkUsedFonts();
    s.RefreshExtents(false);
}

// ---- UndoList: undo and redo ------------------------------------------------------

void UndoList::RefreshLinks(UndoCmd* cmd) {
    const bool wasRunning = running_;
    running_ = true;
    for (int32_t i = 0; i < cmd->ActionCount(); ++i) {
        UndoAction* a = cmd->Action(i);
        if (a->type == UNDO_LINKS && a->entity != nullptr)
            link_Propagate(1, a->entity);
    }
    running_ = wasRunning;
}

void UndoList::PushPlayed(std::unique_ptr<UndoCmd> cmd, std::vector<std::unique_ptr<UndoCmd>>* stack,
                          const char* trace) {
    if (cmd->HasActionOfType(UNDO_XFORM) != nullptr)
        cmd->InvertTransform();
    Trace(trace);
    Trace(cmd->Name().c_str());
    stack->push_back(std::move(cmd));
}

void UndoList::AfterPass(bool repaint) {
    UndoServices& s = undo_Services();
    link_RegenerateDirty(0);
    s.RefreshExtents(true);
    if (globals != nullptr)
        globals->ModelBoxValid = 0;
    if (repaint)
        refresh_Port().RedrawCurrentView();
    s.MarkDocumentChanged();
    selection_Port().BeginEndUpdate(2);
    CheckTop();
}

void UndoList::PerformUndo(int flags) {
    Trace("PerformUndo");
    if (running_)
        return;
    if (open_ != nullptr) {
        if ((flags & UNDO_DISCARD) != 0) {
            // A tool abandoning its work takes back its own command, never the one before it.
            AbortOpen();
            return;
        }
        LOGGER_Warning("PerformUndo: the open command is closed first", __FILE__, __LINE__);
        CloseList();
    }
    if (undo_.empty()) {
        LOGGER_Error("topUndoCmd", __FILE__, __LINE__);
        return;
    }
    UndoServices& s = undo_Services();
    repaint_ = false;
    selection_Port().BeginEndUpdate(1);
    UndoCmd* cmd = undo_.back().get();
    running_ = true;
    const bool redoable = cmd->UndoAll();
    running_ = false;
    std::unique_ptr<UndoCmd> popped = std::move(undo_.back());
    undo_.pop_back();
    s.AutosaveCommandUndone();
    SetMenuText(0);
    RefreshLinks(cmd);
    if (popped->RedoFlag() == 0 || (flags & UNDO_DISCARD) != 0 || !redoable) {
        // Commands on the redo stack were made on the model this one left; they
        // cannot be replayed once it is gone.
        ClearRedo();
        popped.reset();
    } else {
        PushPlayed(std::move(popped), &redo_, "PushRedo...");
        SetRedoMenuText(0);
    }
    AfterPass(repaint_);
}

void UndoList::PerformRedo() {
    Trace("PerformRedo");
    if (running_)
        return;
    if (open_ != nullptr) {
        LOGGER_Error("PerformRedo: refused while a command is open", __FILE__, __LINE__);
        return;
    }
    if (redo_.empty()) {
        LOGGER_Error("topRedoCmd", __FILE__, __LINE__);
        return;
    }
    repaint_ = false;
    selection_Port().BeginEndUpdate(1);
    UndoCmd* cmd = redo_.back().get();
    running_ = true;
    cmd->RedoAll();
    running_ = false;
    std::unique_ptr<UndoCmd> popped = std::move(redo_.back());
    redo_.pop_back();
    SetRedoMenuText(0);
    RefreshLinks(cmd);
    PushPlayed(std::move(popped), &undo_, "PushUndo...");
    SetMenuText(0);
    AfterPass(repaint_);
}

void UndoList::ClearUndo() {
    Trace("ClearUndo");
    // The open command is not history yet: it stays, so its bracket still closes.
    std::unique_ptr<UndoCmd> keep;
    if (open_ != nullptr && !undo_.empty() && undo_.back().get() == open_) {
        keep = std::move(undo_.back());
        undo_.pop_back();
    }
    while (!undo_.empty())
        undo_.pop_back();
    if (keep)
        undo_.push_back(std::move(keep));
    SetMenuText(1);
}

void UndoList::ClearRedo() {
    Trace("ClearRedo");
    while (!redo_.empty())
        redo_.pop_back();
    SetRedoMenuText(1);
}

int16_t UndoList::Clear() {
    ClearUndo();
    ClearRedo();
    return 1;
}

void UndoList::DropTop() {
    if (undo_.empty())
        return;
    if (undo_.back().get() == open_)
        open_ = nullptr;
    undo_.pop_back();
    undo_Services().AutosaveCommandUndone();
}

// ---- menu texts ----

namespace {

// The name without the blanks a caller may leave at its end.
std::string Trimmed(const std::string& name) {
    const std::size_t end = name.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

// Whether the name starts with the word as a whole word ("Undo Move", not "Undone").
bool StartsWithWord(const std::string& name, const std::string& word) {
    return !word.empty() && name.compare(0, word.size(), word) == 0 &&
           (name.size() == word.size() || name[word.size()] == ' ');
}

}  // namespace

std::string UndoList::MenuText(bool empty) const {
    // The open command is not yet something to undo.
    const UndoCmd* top = nullptr;
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) {
        if (it->get() != open_) {
            top = it->get();
            break;
        }
    }
    UndoServices& s = undo_Services();
    std::string text;
    if (empty || top == nullptr) {
        text = s.GetString(UNDO_STR_CANT_UNDO);
    } else {
        // The row reads as a command, "Undo Circle": the tools name their commands by
        // what they make ("Circle"), so the word goes in front unless the name has it.
        const std::string name = Trimmed(top->Name());
        const std::string word = s.GetString(UNDO_STR_UNDO_WORD);
        text = StartsWithWord(name, word) || word.empty() ? name : word + " " + name;
    }
    return text + "\tCtrl+Z";
}

std::string UndoList::RedoMenuText(bool empty) const {
    const UndoCmd* top = TopRedoCmd();
    std::string text;
    UndoServices& s = undo_Services();
    if (empty || top == nullptr) {
        text = s.GetString(UNDO_STR_CANT_REDO);
    } else {
        const std::string name = Trimmed(top->Name());
        const std::string word = s.GetString(UNDO_STR_UNDO_WORD);
        const std::string redo = s.GetString(UNDO_STR_REDO_WORD);
        if (StartsWithWord(name, word))
            text = redo + name.substr(word.size());
        else
            text = redo.empty() ? name : redo + " " + name;
    }
    return text + "\tCtrl+Y";
}

void UndoList::SetMenuText(int16_t empty) {
    undo_Services().SetMenuItemText(UNDO_EDIT_MENU, UNDO_MENU_ITEM_UNDO, MenuText(empty != 0));
}

void UndoList::SetRedoMenuText(int16_t empty) {
    undo_Services().SetMenuItemText(UNDO_EDIT_MENU, UNDO_MENU_ITEM_REDO, RedoMenuText(empty != 0));
}

int16_t UndoList::Invariant() const {
    if (counter_ == 0 && (!undo_.empty() || !redo_.empty()))
        return 0;
    for (const auto& c : undo_) {
        if (c->List() != this || !c->Invariant())
            return 0;
    }
    for (const auto& c : redo_) {
        if (c->List() != this || !c->Invariant())
            return 0;
    }
    if (open_ != nullptr && (undo_.empty() || undo_.back().get() != open_))
        return 0;
    return 1;
}

void UndoList::CheckTop() const {
    bool ok = !(counter_ == 0 && (!undo_.empty() || !redo_.empty()));
    if (open_ != nullptr && (undo_.empty() || undo_.back().get() != open_))
        ok = false;
    for (const UndoCmd* c : {TopUndoCmd(), TopRedoCmd()}) {
        if (c != nullptr && (c->List() != this || !c->Invariant()))
            ok = false;
    }
    if (!ok)
        LOGGER_Error("Invariant()", __FILE__, __LINE__);
}

// ---- the current history ----------------------------------------------------------

UndoList* undo_GetCurrent() {
    return g_current;
}

void undo_SetCurrent(UndoList* list) {
    g_current = list;
    undo_SetRecorder(list);
}

void undo_Undo(int discard) {
    UndoList* list = g_current;
    if (list == nullptr)
        return;
    if (list->IsOpen() && (discard & UNDO_DISCARD) != 0) {
        list->AbortOpen();
    } else {
        if (list->IsUndoEmpty())
            return;
        list->PerformUndo(discard);
    }
    UndoServices& s = undo_Services();
    selection_Port().SelectMask_Show(7);
    s.RefreshExtents(false);
    s.RefreshExplorer();
}

void undo_Redo(int) {
    UndoList* list = g_current;
    if (list == nullptr || list->IsRedoEmpty())
        return;
    list->PerformRedo();
    UndoServices& s = undo_Services();
    selection_Port().SelectMask_Show(7);
    s.RefreshExtents(false);
    s.RefreshExplorer();
}

UndoCommandScope::UndoCommandScope(const char* name) : history_(undo_GetCurrent()) {
    if (history_ != nullptr)
        history_->InitList(name != nullptr ? name : "", 1);
}

void UndoCommandScope::GroupFlagRecords() {
    if (history_ != nullptr && history_->OpenCmd() != nullptr)
        history_->OpenCmd()->GroupFlagRecords();
}

UndoCommandScope::~UndoCommandScope() {
    if (history_ != nullptr)
        history_->CloseList();
}
