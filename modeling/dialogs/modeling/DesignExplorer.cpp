// The Design Explorer window (see DesignExplorer.h).
#include "modeling/dialogs/modeling/DesignExplorer.h"

#include <memory>
#include <string>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/dialogs/modeling/DELayerMgrCtlPg.h"
#include "modeling/dialogs/modeling/DETexts.h"
#include "modeling/dialogs/modeling/DesignExplCtlPg.h"
#include "modeling/shell/app_state.h"
#include "modeling/ui/dialog/modeless.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/tabs/tabs.h"

namespace {

const kelRect kDialogRect(0, 0, 250, 300);
const kelRect kPageRect(5, 5, 250, 300);
constexpr const char* kFeatureTreeName = "Feature Tree";
constexpr const char* kLayerManagerName = "Layer Manager";
// "CurTab" is read up to this many characters.
constexpr std::size_t kCurTabSize = 64;

std::unique_ptr<kelDesignExplorerDlgC> g_dialog;
DesignExplorerPageFactory g_featureFactory = nullptr;

std::string SettingsPath() {
    return FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS);
}

bool Shown() {
    return g_dialog != nullptr && g_dialog->IsOpen();
}

// Makes the window when none exists; false when it could not be made.
bool Create() {
    if (g_dialog != nullptr)
        return true;
    g_dialog = std::make_unique<kelDesignExplorerDlgC>(0, DE_DIALOG_FLAGS);
    if (g_dialog->GetHwnd() == nullptr) {
        g_dialog.reset();
        return false;
    }
    g_dialog->SetMenuCommand(DE_MENU, DE_MENU_ITEM);
    return true;
}

void Show() {
    if (Create() && !g_dialog->IsOpen())
        g_dialog->DoModal();
}

}  // namespace

void DesignExplorer_SetFeaturePageFactory(DesignExplorerPageFactory factory) {
    g_featureFactory = factory;
}

// ---- kelDesignExplorerDlgC ----

kelDesignExplorerDlgC::kelDesignExplorerDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(DE_DIALOG_ID, IString_Text(DE_TEXT_TITLE).c_str(), kDialogRect, flags, helpValue,
                DE_SECTION) {
    if (GetHwnd() == nullptr)
        return;
    featurePage_ = g_featureFactory != nullptr ? g_featureFactory(this, kPageRect) : nullptr;
    if (featurePage_ == nullptr)
        featurePage_ = new kelDesignExplCtlPg(this, DE_FEATURE_PAGE_ID, DE_TEXT_FEATURE_TREE, 0);
    layerPage_ = new kelDELayerMgrCtlPgC(this, kPageRect, 0);
    tabs_ = new kelTabPgMgrControl(this, DE_TABS, 0, kDialogRect);
    kelRect area;
    if (tabs_->GetDisplayRect(&area))
        tabs_->GetPageMgr().SetRect(area);
    AddControl(tabs_);
    tabs_->AddPage(featurePage_);
    tabs_->AddPage(layerPage_);
    tabs_->SelectPage(0);
    LayoutPages();
    SetMinSize(125, 150);
    LoadPosition(DLG_PLACE_ON_FRAME);
}

kelDesignExplorerDlgC::~kelDesignExplorerDlgC() {
    {
        IniFile settings(SettingsPath(), true);
        const int32_t page = CurrentPageId();
        settings.WriteString(DE_SECTION, DE_KEY_CURTAB,
                             page == DE_FEATURE_PAGE_ID ? kFeatureTreeName
                             : page == DELAYER_PAGE_ID  ? kLayerManagerName
                                                        : "");
    }
    SavePosition();
    // The tab control owns the pages and deletes them with itself, before
    // the dialog deletes its other controls.
}

int32_t kelDesignExplorerDlgC::CurrentPageId() const {
    if (tabs_ == nullptr)
        return 0;
    const kelCtlPage* page = tabs_->GetPageMgr().GetCurrentPage();
    return page != nullptr ? page->GetPageId() : 0;
}

kelCtlPage* kelDesignExplorerDlgC::GetPage(int32_t pageId) const {
    return tabs_ != nullptr ? tabs_->GetPageMgr().FindPage(pageId) : nullptr;
}

int16_t kelDesignExplorerDlgC::SelectPage(int32_t pageId) {
    return tabs_ != nullptr && tabs_->SelectPage(pageId) ? 1 : 0;
}

void kelDesignExplorerDlgC::LayoutPages() {
    kelRect area;
    if (tabs_ == nullptr || !tabs_->GetDisplayRect(&area))
        return;
    tabs_->GetPageMgr().SetRect(area);
    featurePage_->Layout(area);
    layerPage_->Layout(area);
}

void kelDesignExplorerDlgC::OnInit() {
    if (tabs_ == nullptr)
        return;
    std::string tab;
    {
        IniFile settings(SettingsPath(), false);
        char text[kCurTabSize] = {};
        settings.GetString(DE_SECTION, DE_KEY_CURTAB, "", text, sizeof text);
        tab = text;
    }
    // A localised tab title selects its tab and the two saved names select
    // theirs whatever the language. Nothing saved opens the first page; a
    // damaged value opens the Layer Manager, the page that always has content.
    if (tab.empty())
        tabs_->SelectPage(0);
    else if (!tabs_->SelectPageByTitle(tab.c_str()))
        tabs_->SelectPage(tab == kFeatureTreeName ? DE_FEATURE_PAGE_ID : DELAYER_PAGE_ID);
    featurePage_->Manage();
    layerPage_->Manage();
}

void kelDesignExplorerDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == DE_TABS)
        return;
    if (controlId != DE_DIALOG_ID) {
        if (tabs_ != nullptr) {
            // The page that owns the control handles it, whichever is in front.
            kelCtlPage* page = nullptr;
            for (kelCtlPage* candidate :
                 {static_cast<kelCtlPage*>(featurePage_), static_cast<kelCtlPage*>(layerPage_)})
                if (candidate != nullptr && candidate->FindControl(controlId) != nullptr)
                    page = candidate;
            if (page != nullptr)
                page->Notify(controlId, event);
        }
        if (event->result == 0)
            kelDialog::HandleEvent(controlId, event);
        return;
    }
    if (event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        OnInit();
        return;
    }
    if (event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_SIZED) {
        auto* sized = static_cast<kelEventDlg*>(event);
        tabWidth_ = sized->width - 10;
        tabHeight_ = sized->height - 10;
        if (tabs_ != nullptr) {
            tabs_->SetRect(kelRect(5, 5, static_cast<int16_t>(tabWidth_), static_cast<int16_t>(tabHeight_)),
                           0, 1);
            LayoutPages();
        }
        kelDialog::HandleEvent(controlId, event);
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

// ---- the free functions ----

kelDesignExplorerDlgC* DesignExplorer_Dialog() {
    return g_dialog.get();
}

int16_t DesignExplorer_Show(int16_t mode, int32_t page) {
    if (DLG_RunModelessMode(
            mode, {g_dialog.get(), Show, app_LeaveTool, SettingsPath(), DE_SECTION, DE_KEY_STARTUP}))
        return Shown() ? 1 : -1;
    switch (mode) {
        case 0:
            g_dialog.reset();
            break;
        case -4:
        case -5:
            if (g_dialog != nullptr)
                g_dialog->Enable(mode == -4 ? 1 : 0);
            break;
        case 1:
            Show();
            if (page != 0 && Shown())
                g_dialog->SelectPage(page);
            break;
        case -6:
            Create();
            break;
        default:
            break;
    }
    return Shown() ? 1 : -1;
}

void DesignExplorer_Hide(int keepOpen) {
    if (g_dialog == nullptr)
        return;
    g_dialog->SetCollapseEdges(DLG_EDGE_NONE, DLG_EDGE_NONE);
    g_dialog->Expand();
    if (keepOpen != 0)
        win_KeepWindowOnScreen(g_dialog.get());
    else
        g_dialog->Close();
}

kelCtlPage* DesignExplorer_ShowPage(int32_t pageId, int show) {
    DesignExplorer_Show(show != 0 ? 1 : -6, pageId);
    return g_dialog != nullptr ? g_dialog->GetPage(pageId) : nullptr;
}

kelDELayerMgrCtlPgC* DesignExplorer_ShowLayerManager(int show) {
    return dynamic_cast<kelDELayerMgrCtlPgC*>(DesignExplorer_ShowPage(DELAYER_PAGE_ID, show));
}

kelCtlPage* DesignExplorer_ShowFeatureTree(int show) {
    return DesignExplorer_ShowPage(DE_FEATURE_PAGE_ID, show);
}

void DesignExplorer_RefreshAll() {
    if (g_dialog == nullptr)
        return;
    DesignExplorer_RefreshLayers(0);
    // The feature tree's full refresh belongs to its own page, which is
    // reached through its page object once it exists.
}
