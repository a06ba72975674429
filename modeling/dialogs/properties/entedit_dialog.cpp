// The Edit Object window (see entedit_dialog.h).
#include "modeling/dialogs/properties/entedit_dialog.h"

#include <cstdio>
#include <utility>

#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/enttypes.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/dialogs/properties/entedit_page.h"
#include "modeling/dialogs/properties/entedit_table.h"
#include "modeling/display/view/view_services.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_table.h"
#include "modeling/input/input_cursor.h"
#include "modeling/ports/beep_port.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/ui/controls/baselist.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/modeless.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/tabs/tabs.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/bodies/body.h"

namespace {

// Texts: the title, the buttons, the status words, the undo command's name,
// the failed regeneration and a page left unchanged by an Apply.
constexpr uint32_t kTextTitle = 1628;
constexpr uint32_t kTextApply = 2159;
constexpr uint32_t kTextClose = 2221;
constexpr uint32_t kTextOne = 2333;
constexpr uint32_t kTextMany = 2334;
constexpr uint32_t kTextUndoName = 2335;
constexpr uint32_t kTextRegenFailed = 1627;
constexpr uint32_t kTextLeftUnchanged = 6522;

// The window: modeless with a caption, no help.
constexpr uint32_t kDialogFlags = 0x8000000;
constexpr int32_t kHelpValue = 0;
constexpr const char* kSection = "Edit Object";
constexpr const char* kStartupKey = "DisplayAtStartup";
// The base layout plus 50 pixels each way.
const kelRect kDialogRect(0, 0, 281, 398);
const kelRect kTabsRect(4, 24, 277, 364);
const kelRect kStatusRect(4, 4, 227, 17);
const kelRect kApplyRect(54, 370, 129, 393);
const kelRect kCloseRect(152, 370, 226, 393);
constexpr uint32_t kDefaultButton = 0x1;
// The longest object and kind names the status line keeps.
constexpr int kNameSize = 64;
// Undo command id of an Apply.
constexpr int16_t kUndoRedo = 1;

// The strip's pages are the dialog's own (kept in its page list): taking them
// back from the strip leaves them to the dialog.
void TakeBackPages(kelTabPgMgrControl* tabs) {
    for (std::unique_ptr<kelCtlPage>& page : tabs->RemoveAllPages())
        static_cast<void>(page.release());
}

std::unique_ptr<kelEntEditDlgC> g_dialog;
int32_t g_disableCount = 0;

const std::string& Text(uint32_t id) {
    static std::vector<std::pair<uint32_t, std::string>> texts;
    for (const auto& t : texts)
        if (t.first == id)
            return t.second;
    texts.emplace_back(id, IString_Text(id));
    return texts.back().second;
}

// The texts fetched once, before the first window is made.
void FetchTexts() {
    for (uint32_t id : {kTextTitle, kTextApply, kTextClose, kTextOne, kTextMany, kTextUndoName})
        Text(id);
}

std::string SettingsPath() {
    return FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS);
}

void CheckMenuItem(bool checked) {
    app_Services().CheckMenuItem(ENTEDIT_MENU, ENTEDIT_MENU_ITEM, checked);
}

// The menu's check mark goes with the window.
void OnClosed() {
    CheckMenuItem(false);
}

bool Shown() {
    return g_dialog != nullptr && g_dialog->IsOpen();
}

// Makes the window when needed (with the folder lists cached while its pages
// are built, the cache's state then put back) and shows it.
void ShowWindow() {
    if (g_dialog == nullptr) {
        const bool cached = FILE_SetFolderListCaching(true);
        g_dialog = std::make_unique<kelEntEditDlgC>(kHelpValue, kDialogFlags);
        FILE_SetFolderListCaching(cached);
        if (g_dialog->GetHwnd() == nullptr) {
            g_dialog.reset();
            return;
        }
    }
    if (!g_dialog->IsOpen())
        g_dialog->DoModal();
}

// Whether the model object's body holds the curve's edge.
bool HoldsEdge(EntData* object, EntData* curve) {
    auto* c = dynamic_cast<CurveClass*>(curve);
    if (object == nullptr || c == nullptr || c->EdgeId() == 0)
        return false;
    const KernelObject body = GEI_GetBody(object);
    return body.body != nullptr && body.body->findEdge(static_cast<tvk::Id>(c->EdgeId())) >= 0;
}

}  // namespace

// ---- picks ----

EntData* EntEdit_ResolvePick(const PickResult& entry) {
    EntData* object = entry.entity;
    if (object == nullptr)
        return nullptr;
    if (object->Type() == ENT_SOLID && entry.kind == PICK_KIND_FACE && entry.Count() > 0) {
        EntData* feature = nullptr;
        if (Solid_FindFeatureLink(object, entry.FirstId(), &feature, 1) && feature != nullptr)
            object = feature;
    }
    if (object->Flags().ownerViewId != 0 && auxview_IsGenerated(*object)) {
        // Only a model object that really holds the curve's edge stands for
        // it; otherwise the curve is edited as itself.
        EntData* source = auxview_FindSourceEntity(object);
        if (source != nullptr && source != object && HoldsEdge(source, object))
            object = source;
    }
    return object;
}

// ---- kelEntEditDlgC ----

kelEntEditDlgC::kelEntEditDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(ENTEDIT_DIALOG_ID, Text(kTextTitle).c_str(), kDialogRect, flags, helpValue, kSection) {
    LoadPosition(DLG_PLACE_ON_FRAME);
    if (GetHwnd() == nullptr)
        return;
    tabs_ = new kelTabPgMgrControl(this, ENTEDIT_TABS, 0, kTabsRect);
    kelRect area;
    if (tabs_->GetDisplayRect(&area))
        tabs_->GetPageMgr().SetRect(area);
    AddControl(tabs_);
    for (int order = 1; order <= ENTEDIT_PAGE_ROWS; ++order) {
        const EntEditPageFactory factory = entedit_PageFactory(order);
        if (factory == nullptr)
            continue;
        const EntEditPageRow* row = EntEdit_PageRow(order);
        kelEntEditCtlPage* page = factory(this, row->general ? 1 : 0);
        if (!AddPage(page))
            continue;
        if (order == ENTEDIT_ENTDATA_ROW)
            entityData_ = page;
    }
    AddControl(new kelTextControl(this, ENTEDIT_STATUS, 0, "Entity count info goes here", kStatusRect));
    AddControl(
        new kelPushBtnControl(this, ENTEDIT_APPLY, kDefaultButton, Text(kTextApply).c_str(), kApplyRect));
    AddControl(new kelPushBtnControl(this, ENTEDIT_CLOSE, 0, Text(kTextClose).c_str(), kCloseRect));
    rememberedTitle_.clear();
}

kelEntEditDlgC::~kelEntEditDlgC() {
    SavePosition();
    // The strip gives the pages back before they go, so nothing is deleted twice.
    if (tabs_ != nullptr)
        TakeBackPages(tabs_);
    pageList_.clear();
    pages_.clear();
}

bool kelEntEditDlgC::AddPage(kelEntEditCtlPage* page) {
    if (page == nullptr)
        return false;
    pages_.emplace_back(page);
    pageList_.push_back(page);
    return true;
}

const char* kelEntEditDlgC::NextControlKey(kelControl* control, uint32_t* counter, char* buffer,
                                           std::size_t size) {
    static char moduleBuffer[128];
    for (kelEntEditCtlPage* page : pageList_) {
        const int32_t n = page->IndexOf(control);
        if (n <= 0)
            continue;
        char* out = buffer != nullptr && size > 0 ? buffer : moduleBuffer;
        const std::size_t outSize = buffer != nullptr && size > 0 ? size : sizeof moduleBuffer;
        EntEdit_PageControlKey(*page, static_cast<uint32_t>(n), out, outSize);
        return out;
    }
    return kelDialog::NextControlKey(control, counter, buffer, size);
}

void kelEntEditDlgC::Dump() {
    kelDialog::Dump();
}

void kelEntEditDlgC::Apply() {
    kelDialog::Apply();
}

EntData* kelEntEditDlgC::ObjectAt(Selection* selection, int32_t index) {
    if (selection == nullptr || index < 0 || index >= selection->Count())
        return nullptr;
    return EntEdit_ResolvePick(selection->Record(index));
}

void kelEntEditDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    const bool pushed = event->group == KEL_GROUP_PUSHBTN && event->code == KEL_BTN_PRESSED;
    switch (controlId) {
        case ENTEDIT_APPLY:
            if (pushed) {
                ApplyPages();
                event->result = 1;
            }
            return;
        case ENTEDIT_CLOSE:
            if (pushed) {
                Close();
                event->result = 1;
                OnClosed();
            }
            return;
        case ENTEDIT_DIALOG_ID:
            if (event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
                EntEdit_Refresh(0);
                static_cast<kelEventDlg*>(event)->focusDone = 1;
                return;
            }
            // A hidden window marks nothing in the drawing: the pages let go
            // of their objects and markers (showing it again reloads them).
            // The inverted markers are taken away by drawing them again, which
            // misses one a frame drew over in between, so the view is drawn
            // afresh once they are gone.
            if (event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_CLOSED) {
                for (kelEntEditCtlPage* page : pageList_)
                    page->Reset();
                view_RedrawCurrentView();
                return;
            }
            if (event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_CLOSE_REQUEST) {
                if (tabs_ != nullptr)
                    TakeBackPages(tabs_);
                Close();
                event->result = 1;
                OnClosed();
                return;
            }
            // The toolkit's own handling of moves, sizes and raw input.
            kelDialog::HandleEvent(controlId, event);
            return;
        case ENTEDIT_TABS:
            if (event->group == KEL_GROUP_TABSET && event->code == KEL_TAB_CHANGING) {
                static_cast<kelEventTabSet*>(event)->veto = 0;
            } else if (event->group == KEL_GROUP_TABSET && event->code == KEL_TAB_CHANGED) {
                char title[kNameSize] = {};
                if (tabs_ != nullptr && tabs_->GetCurText(title, kNameSize))
                    rememberedTitle_ = title;
                UpdateApplyButton();
            }
            return;
        default:
            break;
    }
    if (tabs_ == nullptr)
        return;
    // A page's handler may change the selection; the tabs its control sits
    // on are rebuilt only once the handler has returned.
    ++handling_;
    tabs_->HandlePageEvent(controlId, event);
    --handling_;
    if (handling_ == 0)
        RunPendingLoad();
}

void kelEntEditDlgC::RunPendingLoad() {
    if (!loadPending_)
        return;
    loadPending_ = false;
    LoadSelection(pendingWithSelection_ ? gSelect : nullptr);
}

void kelEntEditDlgC::DropPages() {
    if (tabs_ != nullptr)
        TakeBackPages(tabs_);
    for (kelEntEditCtlPage* page : pageList_)
        page->Reset();
    SetStatus(0, std::string());
    DisableItem(ENTEDIT_APPLY);
}

std::string kelEntEditDlgC::StatusText() {
    char text[256] = {};
    GetItemText(ENTEDIT_STATUS, text, sizeof text);
    return text;
}

void kelEntEditDlgC::SetStatus(int32_t count, const std::string& name) {
    const std::string& word = Text(count == 1 ? kTextOne : kTextMany);
    char text[256] = {};
    if (!name.empty())
        std::snprintf(text, sizeof text, "%ld %s %s", static_cast<long>(count), name.c_str(), word.c_str());
    else
        std::snprintf(text, sizeof text, "%ld %s", static_cast<long>(count), word.c_str());
    SetItemText(ENTEDIT_STATUS, text);
}

void kelEntEditDlgC::NoteLeftUnchanged(const std::vector<std::string>& titles) {
    std::string status = StatusText();
    for (const std::string& title : titles) {
        char note[256] = {};
        std::snprintf(note, sizeof note, Text(kTextLeftUnchanged).c_str(), title.c_str());
        status += "; ";
        status += note;
    }
    SetItemText(ENTEDIT_STATUS, status.c_str());
}

void kelEntEditDlgC::LoadSelection(Selection* selection) {
    if (!IsOpen() || GetHwnd() == nullptr)
        return;
    if (handling_ > 0) {
        loadPending_ = true;
        pendingWithSelection_ = selection != nullptr;
        return;
    }
    if (selection == nullptr) {
        for (kelEntEditCtlPage* page : pageList_)
            if (page->HasObjects())
                page->RefreshValues();
        return;
    }
    std::string objectName;
    std::string kindName;
    int32_t lastType = 0;  // the kind whose name kindName was compared with last
    int lastSubType = 0;
    int32_t count = 0;
    if (tabs_ != nullptr)
        TakeBackPages(tabs_);
    for (kelEntEditCtlPage* page : pageList_)
        page->Reset();
    const bool distribute = !pageList_.empty() && selection->Count() > 0;
    if (distribute) {
        const int32_t entries = selection->Count();
        for (int32_t i = 0; i < entries; ++i) {
            EntData* entity = selection->Record(i).entity;
            if (entity == nullptr || entity->Flags().IsSelected() == 0 ||
                entity->Flags().DeleteState() != ENT_LIVE)
                continue;
            EntData* object = ObjectAt(selection, i);
            bool taken = false;
            for (kelEntEditCtlPage* page : pageList_)
                taken = page->TryAdd(selection, i) || taken;
            if (object == nullptr || !taken)
                continue;
            // Once both names differ they stay empty: later objects are only counted.
            if (count == 0 || !objectName.empty()) {
                char name[kNameSize] = {};
                object->DefaultName(name, kNameSize, 0);
                if (count == 0)
                    objectName = name;
                else if (objectName != name)
                    objectName.clear();
            }
            if (count == 0 || !kindName.empty()) {
                const int32_t type = object->Type();
                const int subType = object->IsSubType();
                if (count == 0 || type != lastType || subType != lastSubType) {
                    char kind[kNameSize] = {};
                    ent_GetTypeName(type, subType, kind, kNameSize, 0);
                    if (count == 0)
                        kindName = kind;
                    else if (kindName != kind)
                        kindName.clear();
                    lastType = type;
                    lastSubType = subType;
                }
            }
            ++count;
        }
        for (kelEntEditCtlPage* page : pageList_)
            if (page->HasObjects() && tabs_ != nullptr)
                tabs_->AddPage(page);
        if (tabs_ != nullptr && !tabs_->SelectPageByTitle(rememberedTitle_.c_str())) {
            tabs_->SelectPage(0);
            char title[kNameSize] = {};
            if (tabs_->GetCurText(title, kNameSize))
                rememberedTitle_ = title;
        }
        for (kelEntEditCtlPage* page : pageList_)
            if (page->HasObjects())
                page->Manage();
    }
    SetStatus(count, !objectName.empty() ? objectName : kindName);
    EnableItem(ENTEDIT_APPLY, count > 0);
    UpdateApplyButton();
}

void kelEntEditDlgC::UpdateApplyButton() {
    if (tabs_ == nullptr)
        return;
    kelCtlPage* shown = tabs_->GetPageMgr().FindPageByTitle(rememberedTitle_.c_str());
    if (auto* page = dynamic_cast<kelEntEditCtlPage*>(shown))
        EnableItem(ENTEDIT_APPLY, page->CanApply());
}

void kelEntEditDlgC::ApplyPages() {
    DisableItem(ENTEDIT_APPLY);
    // Every change is recorded before it is made: without a history to record
    // into (no document) nothing is written.
    UndoList* history = undo_GetCurrent();
    if (history == nullptr || history->InitList(Text(kTextUndoName).c_str(), kUndoRedo) == 0) {
        EntEdit_Refresh(0);
        return;
    }
    std::vector<std::string> skipped;
    // A page that could not make its change fails the whole Apply: nothing
    // after it is written, and the command is taken back.
    bool refused = false;
    std::string why;
    for (kelEntEditCtlPage* page : pageList_) {
        if (!page->HasObjects())
            continue;
        if (page->CanApply()) {
            page->Apply();
            if (page->TakeApplyFailure(&why)) {
                refused = true;
                break;
            }
        } else {
            skipped.emplace_back(page->GetTitle());
        }
    }
    const bool regenerated = !refused && link_RegenerateDirty(1);
    uint8_t explorer = 1;
    if (globals != nullptr) {
        explorer = globals->ExplorerRefreshEnabled;
        globals->ExplorerRefreshEnabled = 0;
    }
    if (regenerated) {
        history->CloseList();
    } else {
        // Only this Apply's own command is taken back: when it recorded
        // nothing there is nothing to take back, and the user's previous
        // command stays as it was.
        history->AbortOpen();
        history->SetMenuText(0);
    }
    if (globals != nullptr)
        globals->ExplorerRefreshEnabled = explorer;
    if (!regenerated)
        msgbox_Show(1, (refused ? why : Text(kTextRegenFailed)).c_str(), Text(kTextTitle).c_str());
    win_RefreshExplorerTree();
    EntEdit_Refresh(0);
    selection_ShowChangedSingle();
    // The user learns which pages the Apply had to leave as they were,
    // rather than taking a partial result for success.
    if (!skipped.empty())
        NoteLeftUnchanged(skipped);
    if (globals != nullptr && globals->CurDrawWindow != -1)
        input_SetCursorMode(1, 0, globals->CurDrawWindow);
    // The reload has set Apply for the objects now shown (off without any, or
    // while the current tab's page cannot apply); it is not forced on.
}

// ---- the free functions ----

kelEntEditDlgC* EntEdit_Dialog() {
    return g_dialog.get();
}

namespace {

// The modes of the window that the other modeless windows do not share: its
// deletion, the counted disabling and enabling, and the show.
void RunOwnMode(int16_t mode) {
    switch (mode) {
        case 0:
            g_dialog.reset();
            g_disableCount = 0;
            break;
        case -5:
            if (g_dialog != nullptr) {
                ++g_disableCount;
                g_dialog->Enable(0);
            }
            break;
        case -4:
            if (g_dialog != nullptr) {
                if (g_disableCount == 0)
                    beep_Port().win_Beep();
                else
                    --g_disableCount;
                if (g_disableCount == 0)
                    g_dialog->Enable(1);
            }
            break;
        case 1:
            ShowWindow();
            break;
        default:
            break;
    }
}

}  // namespace

int16_t EntEdit_Show(int16_t mode) {
    FetchTexts();
    if (!DLG_RunModelessMode(
            mode, {g_dialog.get(), ShowWindow, app_LeaveTool, SettingsPath(), kSection, kStartupKey}))
        RunOwnMode(mode);
    const int16_t result = Shown() ? 1 : -1;
    CheckMenuItem(result == 1);
    return result;
}

void EntEdit_Refresh(int flag) {
    if (!Shown())
        return;
    if (gSelect != nullptr && gSelect->Count() == 0)
        gSelect->RebuildFromFlags();
    const int16_t window = globals != nullptr ? globals->CurDrawWindow : -1;
    if (window == -1) {
        // No drawing window: whatever the pages held may belong to a closed
        // document, so they let go of it.
        g_dialog->DropPages();
        return;
    }
    g_dialog->LoadSelection(flag == 0 ? gSelect : nullptr);
    win_ActivateWindow(window, 0);
}

void EntEdit_Close(int flag) {
    if (g_dialog == nullptr)
        return;
    g_dialog->SetCollapseEdges(DLG_EDGE_NONE, DLG_EDGE_NONE);
    g_dialog->Expand();
    if (flag != 0) {
        win_KeepWindowOnScreen(g_dialog.get());
        return;
    }
    if (g_dialog->Close() != 0)
        OnClosed();
}

int16_t EntEdit_AddLinePattern(const char* name) {
    if (g_dialog == nullptr || g_dialog->EntityDataPage() == nullptr)
        return 0;
    auto* list =
        dynamic_cast<kelBaseListControl*>(g_dialog->EntityDataPage()->FindControl(ENTEDIT_LINE_PATTERNS));
    if (list == nullptr)
        return 0;
    return list->AddString(name) ? 1 : 0;
}
