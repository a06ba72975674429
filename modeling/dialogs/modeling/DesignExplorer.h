// The Design Explorer window (kelDesignExplorerDlgC): the program's modeless
// explorer beside the drawing, one tab control with the Feature Tree page
// (page 1) and the Layer Manager page (page 2). At most one exists: it is
// made the first time it is asked for, only hidden when closed, and deleted
// once at shut-down, when it remembers its current tab ("CurTab" in the
// section "Design Explorer" of the dialog settings file). Every show reads
// that tab again. The rest of the program reaches it through the free
// functions below, which the program answers DesignExplorerPort with.
#pragma once

#include <cstdint>

#include "modeling/ui/dialog/dialog.h"

class kelCtlPage;
class kelDesignExplCtlPg;
class kelDELayerMgrCtlPgC;
class kelTabPgMgrControl;

inline constexpr int32_t DE_DIALOG_ID = 100;
inline constexpr int32_t DE_TABS = 1;
inline constexpr int32_t DE_FEATURE_PAGE_ID = 1;
// The Window menu's item that toggles the window.
inline constexpr int16_t DE_MENU = 138;
inline constexpr int16_t DE_MENU_ITEM = 16;
// The window: resizable, a tool-window frame with a close box, modeless.
inline constexpr uint32_t DE_DIALOG_FLAGS = 0xC000008;
inline constexpr const char* DE_SECTION = "Design Explorer";
inline constexpr const char* DE_KEY_CURTAB = "CurTab";
inline constexpr const char* DE_KEY_STARTUP = "DisplayAtStartup";

// What makes the Feature Tree page (the page of its own subsystem); without
// one the tab is present and empty.
using DesignExplorerPageFactory = kelDesignExplCtlPg* (*)(kelDialog* dialog, const kelRect& rect);
void DesignExplorer_SetFeaturePageFactory(DesignExplorerPageFactory factory);

class kelDesignExplorerDlgC : public kelDialog {
  public:
    kelDesignExplorerDlgC(int32_t helpValue, uint32_t flags);
    // Writes "CurTab" and the placement, then lets the pages go with the tabs.
    ~kelDesignExplorerDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    // The page with the id (0: the first); null without one.
    kelCtlPage* GetPage(int32_t pageId) const;
    // 1 when the page was selected, 0 when there is no such page.
    int16_t SelectPage(int32_t pageId);
    kelTabPgMgrControl* Tabs() const { return tabs_; }
    // The id of the page in front, 0 without one.
    int32_t CurrentPageId() const;

  private:
    void OnInit();
    // Lays both pages out in the tab control's display area.
    void LayoutPages();

    kelTabPgMgrControl* tabs_ = nullptr;
    kelDesignExplCtlPg* featurePage_ = nullptr;
    kelDELayerMgrCtlPgC* layerPage_ = nullptr;
    int32_t tabWidth_ = 250;
    int32_t tabHeight_ = 300;
};

// Modes: -2 toggle, 99 show when "DisplayAtStartup" says so, 100 write
// whether it is shown, -1 hide, 0 delete, -4 / -5 enable / disable, 1 show
// (made when needed; then the page selected when not 0), -6 made hidden, any
// other a query. 1 when the window exists and is shown afterwards, else -1.
int16_t DesignExplorer_Show(int16_t mode, int32_t page);
// Nothing without a window; else the collapse modes cleared, a collapsed
// window expanded, and then kept on the screen (keepOpen) or hidden.
void DesignExplorer_Hide(int keepOpen);
// Shows (or, with show 0, makes hidden without selecting) and answers the
// window's page of the id; null without a window or page.
kelCtlPage* DesignExplorer_ShowPage(int32_t pageId, int show);
kelDELayerMgrCtlPgC* DesignExplorer_ShowLayerManager(int show);
kelCtlPage* DesignExplorer_ShowFeatureTree(int show);
// The layer tree refreshed and the feature tree's full refresh; nothing
// without a window.
void DesignExplorer_RefreshAll();
// The window, null until it is made.
kelDesignExplorerDlgC* DesignExplorer_Dialog();
