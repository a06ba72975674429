// The menu-command dispatcher and the shell's menus (see app_menu.h).
#include "modeling/shell/app_menu.h"

#include <map>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/files/doc_layout.h"
#include "modeling/ports/changetype_port.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/ports/editobject_port.h"
#include "modeling/shell/app_main.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/iges_mode.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"

namespace {

// The map is built on the first call, so a handler can be registered before or after this file's
// own statics are set up. All reads and writes of the table go through this function.
std::map<int16_t, MenuHandler>& Handlers() {
    static std::map<int16_t, MenuHandler> handlers;
    return handlers;
}

// Only records the request; closing and quitting happen later, in app_HandleWindowRequest. There
// is one slot, so a later request replaces one still pending, and without globals the request is
// dropped.
void SetRequest(int16_t request) {
    if (globals)
        globals->WindowRequest = request;
}

// A recent file: activated when a drawing window already shows it, else
// opened; a file that is gone may be taken off the list.
void OpenRecent(int16_t position) {
    ShellServices& s = shell_Services();
    std::optional<std::string> path = s.RecentGet(position);
    // Position counts from 0: menu_File passes the item less FILE_ITEM_FIRST_RECENT, so with the
    // first recent file at item 24, item 26 asks for position 2. A position with no path does
    // nothing.
    if (!path || path->empty())
        return;
    FileSpec spec;
    spec.SetPath(*path);
    if (FileSpec_Exists(spec)) {
        // A negative index means that no window shows the document. Looking first keeps the same
        // file from being opened a second time beside its open window.
        int16_t index = s.FindWindowOfDocument(*path);
        if (index >= 0) {
            s.ActivateWindow(index, 2);
            s.BringWindowToFront(index);
            s.RedrawAllWindows();
        } else {
            s.OpenByType(spec, FILETYPE_NATIVE, DOC_READ_OPEN_PATH);
        }
        return;
    }
    // Reached only when the file does not exist. The entry leaves the list only if the user
    // agrees, so a file on a drive that is absent for the moment can be kept.
    if (app_MessageBox(2, app_MissingRecentText(*path), app_Text(812)))
        s.RecentRemove(position);
}

// A palette of menu 138: its show flag toggled, its check mark set, and the
// palette kept in the slot shown or hidden.
void TogglePalette(int16_t item) {
    if (!globals)
        return;
    // Items count from 1 and the flags from 0: item 13 reads PaletteShown[12]. The item is not
    // range-checked here, so a caller must pass a valid one; menu_Window passes 1 to 10, 13, 19
    // and 20.
    const bool show = globals->PaletteShown[static_cast<size_t>(item - 1)] == 0;
    globals->SetPaletteShown(item, show);
    shell_Services().PaletteShow(globals->GetPaletteId(item), show);
}

}  // namespace

// Both signs are needed: a modal depth above zero and a frame that exists and is disabled. A modal
// level that leaves the frame enabled does not count, so menu commands still run then.
bool app_ModalDialogOpen() {
    HWND frame = win_FrameWindow();
    return win_ModalDepth() > 0 && frame != nullptr && !IsWindowEnabled(frame);
}

// This list must name the same menus as the cases in app_DoMenuCommand. A menu with a case there
// but missing here would accept a handler in app_SetMenuHandler that the dispatcher never calls.
bool app_IsShellMenu(int16_t menu) {
    switch (menu) {
        case MENU_FILE:
        case MENU_EDIT:
        case MENU_LAYER:
        case MENU_VIEW:
        case MENU_WINDOW:
        case MENU_139:
        case MENU_183:
        case MENU_RENDER:
            return true;
        default:
            return false;
    }
}

// False means the menu belongs to the shell and nothing was changed. Otherwise a new handler
// replaces the earlier one, and an empty handler removes the entry; removing one that was never
// set also answers true.
bool app_SetMenuHandler(int16_t menu, MenuHandler handler) {
    if (app_IsShellMenu(menu))
        return false;
    // An empty handler is erased, not stored, because app_HasMenuHandler takes the mere presence
    // of an entry as a yes and the dispatcher calls what it finds without testing it.
    if (handler)
        Handlers()[menu] = std::move(handler);
    else
        Handlers().erase(menu);
    return true;
}

bool app_HasMenuHandler(int16_t menu) {
    return app_IsShellMenu(menu) || Handlers().count(menu) != 0;
}

// A blank line separates string 866 from the path, but string 867 follows the path directly, so
// any space or line break between them has to be part of that string.
std::string app_MissingRecentText(const std::string& path) {
    return app_Text(866) + "\n\n" + path + app_Text(867);
}

void app_DoMenuCommand(int16_t menu, int16_t item) {
    ShellServices& s = shell_Services();
    // Work that pumps events over the model (faceting that the user may
    // interrupt) is running: no command may change the model under it.
    if (globals != nullptr && globals->ModelLocked != 0) {
        LOGGER_Info("Menu command refused while the model is in use.", __FILE__, __LINE__);
        return;
    }
    // A modal dialog (a command's question among them) holds the frame
    // disabled: no menu command, chosen or by its shortcut, runs behind it. An
    // Undo there would take back the command behind the asking one, which then
    // records outside any command.
    if (app_ModalDialogOpen()) {
        LOGGER_Info("Menu command refused while a modal dialog is open.", __FILE__, __LINE__);
        return;
    }
    // The hook is called with 1 before the command and with 0 after it. Both refusals come
    // earlier, so a refused command reaches neither call and the hook sees matched pairs.
    if (globals)
        globals->CallMenuCommandHook(menu, item, 1);
    s.SnapReset();
    switch (menu) {
        case MENU_FILE:
            menu_File(item);
            break;
        case MENU_EDIT:
            menu_Edit(item);
            break;
        case MENU_LAYER:
            menu_Layer(item);
            break;
        case MENU_VIEW:
            menu_View(item);
            break;
        case MENU_WINDOW:
            menu_Window(item);
            break;
        case MENU_139:
            menu_139(item);
            break;
        case MENU_183:
            menu_183(item);
            break;
        case MENU_RENDER:
            menu_Render(item);
            break;
        default:
            // A menu that is neither the shell's nor registered is passed over silently; the hook
            // calls and the snap reset still take place for it.
            if (auto it = Handlers().find(menu); it != Handlers().end())
                it->second(menu, item);
            break;
    }
    if (globals)
        globals->CallMenuCommandHook(menu, item, 0);
    // Tested last, so that extents made stale by the command or by the closing hook call are
    // refreshed in the same pass.
    if (globals && globals->ExtentsStale)
        s.RefreshExtents(false);
}

// The early returns for the batch item and the recent files lead back into app_DoMenuCommand, so
// its closing hook call and extents check still run for them.
void menu_File(int16_t item) {
    ShellServices& s = shell_Services();
    // 101 before the recent files, which take every item from 24 on.
    if (item == FILE_ITEM_BATCH) {
        s.BatchConvertDialog();
        return;
    }
    if (item >= FILE_ITEM_FIRST_RECENT) {
        OpenRecent(static_cast<int16_t>(item - FILE_ITEM_FIRST_RECENT));
        return;
    }
    switch (item) {
        case 1:
            // The order matters: the template is imported into the current drawing window, so the
            // new window has to exist first. Item 5, the plain save, is disabled only after the
            // import, and the start tool is set once the document is ready.
            s.SketchLeave();
            s.CreateDrawingWindow(0);
            app_ImportStartupTemplate();
            s.ClearNewDocumentFlag();
            s.MenuEnable(MENU_FILE, 5, false);
            s.SetCurrentTool(APP_START_TOOL, 0);
            break;
        case 2:
            s.SketchLeave();
            s.OpenCommand();
            break;
        case 4:
            // The request is set before the tool is left. Input is taken from inside the running
            // tool, so the main loop can turn to the request only when that tool has ended. Exit
            // below works the same way.
            SetRequest(APP_REQUEST_CLOSE_WINDOW);
            app_LeaveTool();
            break;
        case 5:
            // app_SaveCheck brings the model up to date along its links first, so the file is
            // written from current data; a false answer skips the save. Item 6 keeps the same
            // order.
            if (app_SaveCheck())
                s.SaveDocument(1);
            break;
        case 6:
            if (app_SaveCheck())
                s.SaveDocument(2);
            break;
        case 7:
            if (s.ConfirmReopen())
                s.ReopenDocument();
            break;
        case 9:
            s.ImportExportDialog(0, 1, 1, 0);
            break;
        case 10:
            s.ImportExportDialog(0, 0, 1, 0);
            break;
        case 11:
            cam_ExportIges("", "", true);
            break;
        case 12:
            s.InsertCatalogPart();
            break;
        case 14:
            s.PrefsDialog();
            app_LeaveTool();
            break;
        case 15:
            s.ShortcutManager();
            break;
        case 17:
            s.PrintLayoutDialog();
            break;
        case 18:
            s.PrintSetupDialog();
            break;
        case 19:
            s.PrintWindow();
            break;
        case 20:
            s.PrintToFit(-1);
            break;
        case FILE_ITEM_EXIT:
            SetRequest(APP_REQUEST_QUIT);
            app_LeaveTool();
            s.SketchLeave();
            break;
        default:
            break;
    }
}

// Items differ in whether they end the running tool. Where app_LeaveTool is called it comes after
// the command; items without it, such as 5 and 7, leave the tool as the command left it.
void menu_Edit(int16_t item) {
    ShellServices& s = shell_Services();
    switch (item) {
        case 1:
            s.Undo();
            app_LeaveTool();
            break;
        case 2:
            s.Redo();
            app_LeaveTool();
            break;
        case 4:
            s.ModelCommand(901, 1);  // Cut
            app_LeaveTool();
            break;
        case 5:
            s.ModelCommand(906, 0);
            break;
        case 6:
            s.ModelCommand(906, 2);
            app_LeaveTool();
            break;
        // The key is read when the command runs, not when the menu was opened, so Shift must still
        // be down at that moment.
        case 7:
            // Shift held: paste at a picked point.
            s.ModelCommand(902, win_IsKeyDown(VK_SHIFT) ? 2 : 1);
            break;
        case 9:
            selection_Port().SelectAll(0, 0);
            break;
        case 10:
            selection_Port().SelectConnected();
            break;
        case 11:
            selection_Port().SetVertexMode(!selection_Port().GetVertexMode());
            // The check mark is set from the mode read back from the port, not from the value just
            // asked for, so it shows what the port actually holds.
            s.MenuCheck(MENU_EDIT, 11, selection_Port().GetVertexMode());
            break;
        case 13:
            s.ModelCommand(900, 0);
            break;
        case 14:
            s.ModelCommand(899, 0);
            break;
        case 15:
            s.ModelCommand(3464, 0);
            break;
        case 16:
            changetype_Port().Run();
            break;
        case 17:
            s.ModelReport();
            break;
        case 19:
            s.ModelCommand(3237, 0);
            break;
        case 21:
            s.RegenerateCommand();
            s.RefreshSubObjects();
            app_LeaveTool();
            break;
        case 23:
            s.RegenCommand(5);
            app_LeaveTool();
            break;
        default:
            break;
    }
}

// Items 100 and 101 are variants of 3 and 2: the first argument, true or false, stays the same and
// the second is 2 instead of 1.
void menu_Layer(int16_t item) {
    ShellServices& s = shell_Services();
    switch (item) {
        case 1:
            s.LayerChooseCurrent();
            break;
        case 2:
            s.LayerStep(true, 1);
            break;
        case 101:
            s.LayerStep(true, 2);
            break;
        case 3:
            s.LayerStep(false, 1);
            break;
        case 100:
            s.LayerStep(false, 2);
            break;
        case 4:
            designexplorer_Port().Show(1, 2);
            break;
        case 10:
            s.ConstructionLineDialog();
            break;
        case 11:
            s.LineSelectionCommand();
            break;
        case 12:
            s.DrawingSheetCommand();
            break;
        case 13:
            s.TitleBlockCreate();
            break;
        default:
            break;
    }
}

void menu_View(int16_t item) {
    ShellServices& s = shell_Services();
    // Items 3 to 10, 12 to 15 and 22 to 30 are passed on under their own number, while 1 and 17
    // are translated to 1000 and 150. Renumbering a menu item in those ranges therefore changes
    // which view command runs.
    if (item == 1) {
        s.ViewCommand(1000);
    } else if (item >= 3 && item <= 10) {
        s.ViewSelectStandard(item);
    } else if ((item >= 12 && item <= 15) || (item >= 22 && item <= 30)) {
        s.ViewCommand(item);
    } else {
        switch (item) {
            case 17:
                s.ViewCommand(150);
                break;
            case 20:
                s.ViewCheckSettings();
                break;
            case 32:
                s.ViewToggleDisplayState();
                break;
            case 34:
                if (globals)
                    globals->Options[2] = 0;
                s.ViewRedrawInRenderMode();
                break;
            case 35:
                s.RenderModeCommand();
                break;
            case 61:
                s.TreeCommand(1);
                break;
            case 62:
                s.TreeCommand(0);
                break;
            case 63:
                s.TreeCommand(2);
                break;
            case 64:
                s.TreeCommand(3);
                break;
            // The mouse wheel, one way and the other.
            case 65:
                s.ViewZoom(0.75);
                break;
            case 66:
                s.ViewZoom(1.25);
                break;
            default:
                break;
        }
    }
    // Runs after every item, including those that match no case, because no branch above returns
    // early.
    s.WorkPlaneMenuRefresh();
}

void menu_Window(int16_t item) {
    ShellServices& s = shell_Services();
    if ((item >= 1 && item <= 10) || item == 13 || item == 19 || item == 20) {
        TogglePalette(item);
        return;
    }
    switch (item) {
        case 12:
            // Item 12 does not go through TogglePalette: its window is shown or hidden by
            // ActivateWindow, with 2 to show and 4 to hide. The flag is at index 11.
            if (globals) {
                const bool show = globals->PaletteShown[11] == 0;
                globals->SetPaletteShown(12, show);
                s.ActivateWindow(globals->GetPaletteId(12), show ? 2 : 4);
            }
            break;
        case 14:
            s.SnapFiltersToggle();
            break;
        case 16:
            designexplorer_Port().Show(-2, 0);
            break;
        case 17:
            selection_Port().SelectMask_Run();
            app_LeaveTool();
            break;
        case 18:
            editobject_Port().Show(-2);
            break;
        case 21:
            s.EquationsToggle();
            break;
        case 22:
            s.BomAttributesToggle();
            break;
        case 24:
            // Here the flag at index 23 holds the state of the bare mode, not of a palette: a flag
            // of 0 turns the mode on, and the next choice turns it off. The flag is updated before
            // app_SetBareMode runs.
            if (globals) {
                const bool on = globals->PaletteShown[23] == 0;
                globals->SetPaletteShown(24, on);
                app_SetBareMode(on);
            }
            break;
        case 123:
            app_ResetWindowPositions();
            break;
        default:
            break;
    }
}

void menu_139(int16_t) {}

// The tool is left for every item, also for one outside 1 to 4 that runs no command.
void menu_183(int16_t item) {
    if (item >= 1 && item <= 4)
        shell_Services().Menu183Command(item);
    app_LeaveTool();
}

void menu_Render(int16_t item) {
    ShellServices& s = shell_Services();
    // The clicks that chose the item are served before the render starts.
    MSG msg;
    // PM_NOREMOVE only looks at the queue; taking the message out is left to win_PollMouseButton.
    // The limit of 256 passes ends the loop even if mouse messages keep arriving or one stays
    // queued.
    for (int i = 0; i < 256 && PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE); ++i)
        win_PollMouseButton();
    switch (item) {
        case 1:
        case 2:
        case 3:
        case 14:
            s.RenderMenuItem(item);
            break;
        // The numbers run crosswise: item 4 sends 29 and item 5 sends 28.
        case 4:
            s.PhotorenderCommand(29);
            break;
        case 5:
            s.PhotorenderCommand(28);
            break;
        case 7:
        case 8:
        case 9:
        case 11:
        case 12:
        case 13:
            s.JournalCommand(item);
            break;
        default:
            break;
    }
}
