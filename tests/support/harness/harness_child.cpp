// The program as the harness runs it: the real entry (its own QApplication,
// the program's wiring, start-up, main loop and shut-down) with a test set-up
// around it, taken from the environment the runner gives (harness_protocol.h):
//   - message boxes (the system's and the program's own) are answered at once
//     (No to questions, Cancel to OK/Cancel) and reported; the save dialog
//     answers a file of the run's folder;
//   - the font list is pinned, the frame and the drawing window get fixed sizes;
//   - the two-point test tool is registered, and made current when asked;
//   - from the end of start-up a journal plays with no delay, or one is
//     recorded while a script of real Qt input is injected;
//   - when a played journal has ended, the first live call of the event getter
//     asks the program to quit (window request 2) with every prompt answered
//     No; if a modal loop is running then, the run fails;
//   - a watchdog fails a run that outlives its time limit and names the last
//     journal line (or input step) it reached.
#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QtTest/QTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/iniutils.h"
#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/constraints/sketch_frame.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/display/window/window_table.h"
#include "modeling/files/doc_services.h"
#include "modeling/journal/journal_file.h"
#include "modeling/journal/journal_lines.h"
#include "modeling/keys/keyset.h"
#include "modeling/main/program_services.h"
#include "modeling/menus/menu_rows.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/preferences/prefs_units.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/winmain.h"
#include "modeling/sketch/sketch_state.h"
#include "modeling/tools/constraints/contool_palette.h"
#include "modeling/tools/constraints/sketch_project_tool.h"
#include "modeling/tools/constraints/sketch_tool.h"
#include "modeling/tools/light/lighttools.h"
#include "modeling/tools/select/select_palette.h"
#include "modeling/tools/solids/solid_palette.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/tools/xform/xform_palette.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/windows/journal.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winapp.h"
#include "platform/win/winconst.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"
#include "tests/support/harness/harness_protocol.h"
#include "tests/support/harness/harness_solids.h"
#include "tests/support/harness/harness_tools.h"

namespace {

// The fixed sizes of a harness run.
constexpr int kFrameWidth = 1024;
constexpr int kFrameHeight = 768;
// The drawing window is resized to this but stays where it is in the frame; journal records and
// injected input give pixels in it, so a changed size changes what those pixels hit.
constexpr int kDrawingWidth = 640;
constexpr int kDrawingHeight = 480;

// getenv gives null for a name that is not set, which std::string cannot be built from. An unset
// variable and an empty one therefore look the same to the callers, and both mean "not asked for".
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Filled in by main before the watchdog thread starts and not written after that, which is why
// both threads read it without a lock. When play and record are both set, play wins (see
// StartJournal).
struct Config {
    std::string play;
    std::string record;
    std::string input;
    std::string folder;
    std::string saveName = "saved.tx";
    std::string report;
    // Counted from the start of the watchdog thread in main, so start-up and shut-down use up part
    // of it as well as the journal.
    int limitMs = 20000;
    // 0 means no start tool: the journal then begins at the first journal call after start-up.
    int startTool = 0;
};

Config gConfig;

// ---- the report ----

std::mutex gReportMutex;
// Null before main opens the report and again after main closes it; Report does nothing then.
std::FILE* gReport = nullptr;

// Writes one line, the keyword and then the rest after a blank; an empty rest leaves no trailing
// blank. The lock is needed because the watchdog reports from its own thread.
void Report(const std::string& keyword, const std::string& rest = "") {
    std::lock_guard<std::mutex> lock(gReportMutex);
    if (gReport == nullptr)
        return;
    std::fprintf(gReport, "%s%s%s\n", keyword.c_str(), rest.empty() ? "" : " ", rest.c_str());
    // The run can end through std::_Exit, which need not write out stdio buffers, so a line must
    // reach the file as soon as it is reported.
    std::fflush(gReport);
}

// The undo commands of the current document and its lines, after the line
// that says when (a save or the end of the journal), so a test sees what the
// run built without reading a document.
void ReportModel() {
    if (UndoList* history = undo_GetCurrent())
        for (int16_t i = 0; i < history->CountUndo(); ++i)
            Report(HARNESS_REPORT_UNDO, history->UndoCmdAt(i)->Name());
    // Lines, arcs, solids, sketches and constraints are reported in passes of their own, so the
    // report is grouped by kind, and lines, arcs and constraints follow model-list order within
    // their group. The list can hold entities that are no longer live; the passes here skip them.
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Flags().DeleteState() != ENT_LIVE || entity->Type() != ENT_LINE)
            continue;
        std::ostringstream line;
        // Seventeen significant digits are enough to read a double back to exactly the same value,
        // so a test can compare coordinates without rounding error from the text.
        line.precision(17);
        for (int32_t i = 0; i < entity->NumDefPts(); ++i) {
            Pt3D p;
            entity->GetPts(&p, i);
            line << (i ? " " : "") << p.x << " " << p.y << " " << p.z;
        }
        Report(HARNESS_REPORT_LINE, line.str());
    }
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Flags().DeleteState() != ENT_LIVE || entity->Type() != ENT_CIRCLE)
            continue;
        std::ostringstream arc;
        arc.precision(17);
        bool first = true;
        // The cast relies on the ENT_CIRCLE test above. The values go out in the order
        // harness_ArcValues gives them, separated by blanks.
        for (double v : harness_ArcValues(*static_cast<CircleClass*>(entity))) {
            arc << (first ? "" : " ") << v;
            first = false;
        }
        Report(HARNESS_REPORT_ARC, arc.str());
    }
    harness_ReportSolids(Report);
    // members stays -1 when there is no live sketch, which tells that case from a sketch with no
    // entities (0).
    int sketches = 0, members = -1;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (!sketch_IsSketchSolid(entity) || entity->Flags().DeleteState() != ENT_LIVE)
            continue;
        // The member count and the frame come from the first live sketch; later ones just raise
        // the count. Two live sketches, the first with 4 entities, give a row that starts "2 4",
        // followed by the value of sketch_ModeOn.
        if (++sketches == 1) {
            EntUniqueList list;
            sketch_CollectEntities(entity, &list, false);
            members = list.GetCount();
            SketchFrame f;
            if (sketch_GetFrame(entity, &f)) {
                std::ostringstream frame;
                frame << f.origin.x << " " << f.origin.y << " " << f.origin.z << " " << f.normal.x << " "
                      << f.normal.y << " " << f.normal.z;
                Report(HARNESS_REPORT_SKETCH_FRAME, frame.str());
            }
        }
    }
    Report(HARNESS_REPORT_SKETCH,
           std::to_string(sketches) + " " + std::to_string(members) + " " + std::to_string(sketch_ModeOn()));
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        DCMClass* c = dcm_Of(e->GetEntity());
        if (c == nullptr || c->Flags().DeleteState() != ENT_LIVE)
            continue;
        std::ostringstream row;
        row << c->Kind() << " " << c->Value;
        // The geometry slots are numbered from 1 to 3 and an empty one is left out, so a row has
        // from two to five values: kind, value, then up to three entity types.
        for (int n = 1; n <= 3; ++n)
            if (EntData* g = c->Geometry(n))
                row << " " << g->Type();
        Report(HARNESS_REPORT_CONSTRAINT, row.str());
    }
    // Solving is asked for while sketch mode is on, and last, so the rows above show the model as
    // it was before this solve.
    if (sketch_ModeOn() != 0)
        Report(HARNESS_REPORT_SKETCH_SOLVE, std::to_string(sketch_SolveActive(false)));
}

// ---- where a run is ----

std::atomic<int> gEvents{0};     // journal records read or written
// Atomic, like gEvents, because the main thread writes it while the watchdog thread may be reading
// it for its message.
std::atomic<int> gInputStep{0};  // injected input lines done

// The line number and text of the n-th event line (1-based) of a journal.
std::string JournalLine(const std::string& path, int n) {
    // The file is opened afresh here, apart from the program's own reading of it, so this can run
    // on the watchdog thread while the main thread is stuck.
    std::ifstream in(path);
    std::string line;
    int number = 0, events = 0;
    while (std::getline(in, line)) {
        ++number;
        // getline leaves the carriage return of a file with CR LF line ends, which would otherwise
        // end up in the parsed text and in the report.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (journal_ParseEvent(line) && ++events == n)
            return "journal line " + std::to_string(number) + ": " + line;
    }
    // Reached when the file has fewer than n events; number is then the count of its lines, 0 for
    // a file that cannot be opened.
    return "journal line " + std::to_string(number) + " (the end)";
}

// A played run is placed by the last record read, looked up in the journal file. Another run is
// placed by its input step and the number of records written so far.
std::string WhereTheRunIs() {
    if (!gConfig.play.empty())
        return gEvents == 0 ? std::string("before the first journal record")
                            : JournalLine(gConfig.play, gEvents);
    return "input step " + std::to_string(gInputStep.load()) + ", " + std::to_string(gEvents.load()) +
           " records written";
}

// ---- the watchdog ----

std::mutex gWatchMutex;
std::condition_variable gWatchWake;
// Guarded by gWatchMutex. main sets it once the program has returned; it is what tells the end of
// a run from a chance wake-up.
bool gWatchDone = false;

// Runs on its own thread, so it still fires when the main thread hangs. wait_for returns the value
// of the condition: true when main has finished, false when the limit passed first.
void Watchdog() {
    std::unique_lock<std::mutex> lock(gWatchMutex);
    if (gWatchWake.wait_for(lock, std::chrono::milliseconds(gConfig.limitMs), [] { return gWatchDone; }))
        return;
    Report(HARNESS_REPORT_FAIL,
           "timeout after " + std::to_string(gConfig.limitMs) + " ms at " + WhereTheRunIs());
    // Ends the process without running destructors or exit handlers, since the main thread may be
    // stuck while holding things they need. The failure line is already flushed.
    std::_Exit(HARNESS_EXIT_TIMEOUT);
}

// ---- message boxes and the save dialog ----

int AnswerMessageBox(HWND, const char* text, const char* caption, UINT type) {
    // Either text may be null, and std::string cannot be built from null.
    Report(HARNESS_REPORT_MESSAGE, std::string(caption ? caption : "") + " | " + (text ? text : ""));
    // The low four bits of the type name the set of buttons; icon and default-button flags lie
    // above them. MB_YESNO with a question icon is 0x24, and 0x24 & 0xF is 4, which is MB_YESNO.
    switch (type & 0xF) {
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return IDNO;
        case MB_OKCANCEL:
            return IDCANCEL;
        default:
            return IDOK;
    }
}

// The program's own message box, answered in the same way.
int16_t AnswerProgramBox(const char* text, const char* title, uint16_t boxCode) {
    Report(HARNESS_REPORT_MESSAGE, std::string(title ? title : "") + " | " + (text ? text : ""));
    // Just the low seven bits choose the buttons: a code of 0x81 is treated like 0x01.
    const uint16_t buttons = boxCode & 0x7F;
    // The conditional covers the whole comparison: 0 for the OK/Cancel and Yes/No sets, 1 for any
    // other.
    return buttons == MSGBOX_OK_CANCEL || buttons == MSGBOX_YES_NO ? 0 : 1;
}

bool SaveDialog(const std::string&, short, FileSpec* chosen) {
    if (chosen == nullptr)
        return false;
    // The folder and name are fixed for the run, so a second save in the same run names the same
    // file again.
    chosen->SetFolderAndName(gConfig.folder, gConfig.saveName);
    Report(HARNESS_REPORT_SAVE, chosen->FullPath());
    // Reported before the dialog's answer goes back to the caller, so these rows show the model at
    // the moment of the save and come after its HARNESS_REPORT_SAVE line.
    ReportModel();
    return true;
}

// The program is asked to quit as when the user closes its frame.
void QuitProgram() {
    // This leaves a request and then asks the current tool to end; the program does not quit
    // inside this call. Callers carry on after it returns.
    if (globals)
        globals->WindowRequest = APP_REQUEST_QUIT;
    app_LeaveTool();
}

// ---- the harness's menu ----

// Its rows: the two-point, pick, list-pick and curve-pick tools made current,
// as a palette pick does; Select All; the pen of every record of the
// selection set; every record of the selection set moved to a new layer.
void HarnessMenuCommand(int16_t, int16_t item) {
    // The solid commands look at the item first; a true result means the row was theirs and
    // nothing below may handle it again.
    if (harness_SolidCommand(item, Report))
        return;
    if (item == HARNESS_MENU_SELECTION_LAYER && gSelect != nullptr && CurrentLayerTable != nullptr) {
        const int16_t layer = CurrentLayerTable->AddLayer(HARNESS_SELECTION_LAYER_NAME, 0, 1);
        // A negative index means that no layer was made, so the selected entities keep the layers
        // they have.
        if (layer < 0)
            return;
        for (const PickResult& record : gSelect->SelList()) {
            if (record.entity != nullptr)
                record.entity->SetLayer(layer, record.entity);
        }
        return;
    }
    const struct {
        int16_t row;
        int16_t tool;
    } toolRows[] = {{HARNESS_MENU_TWO_POINTS, HARNESS_TOOL_TWO_POINTS},
                    {HARNESS_MENU_PICK, HARNESS_TOOL_PICK},
                    {HARNESS_MENU_LIST_PICK, HARNESS_TOOL_LIST_PICK},
                    {HARNESS_MENU_CURVE_PICK, HARNESS_TOOL_CURVE_PICK}};
    for (const auto& row : toolRows) {
        if (row.row != item || globals == nullptr)
            continue;
        // The tool is set before the current one is asked to leave, so the new choice is already
        // in place when that one ends. The sub-tool is cleared because the old one belonged to
        // another tool.
        globals->CurrentTool = row.tool;
        globals->CurrentSubTool = 0;
        app_LeaveTool();
        return;
    }
    if (item == HARNESS_MENU_SKETCH) {
        sketch_ToolStart();
        return;
    }
    if (item == HARNESS_MENU_CONSTRAINT_TOOL && globals != nullptr) {
        globals->CurrentTool = TOOL_SKETCH;
        globals->CurrentSubTool = HARNESS_CONSTRAINT_TOOL_ITEM;
        app_LeaveTool();
        return;
    }
    if (item == HARNESS_MENU_PROJECT_EDGE) {
        sketch_ProjectEdgeTool();
        return;
    }
    if (item == HARNESS_MENU_ARC) {
        UndoList* history = undo_GetCurrent();
        // InitList opens the undo command the arc is recorded in. When it returns 0 no command is
        // open, so no arc is made, since it could not be undone.
        if (history == nullptr || ModelList == nullptr || history->InitList(HARNESS_ARC_UNDO_NAME, 1) == 0)
            return;
        CircleArcRecord record;
        record.center = Pt3D(HARNESS_ARC_CENTRE_X, HARNESS_ARC_CENTRE_Y, 0);
        record.radius = HARNESS_ARC_RADIUS;
        record.startAngle = HARNESS_ARC_START;
        record.endAngle = HARNESS_ARC_END;
        auto* arc = new CircleClass(record);
        arc->Flags().shown = 1;
        // An arc the model refuses is still owned here and must be deleted. One it accepts belongs
        // to the model, and gets an UNDO_REMOVE record so that undoing the command takes it out
        // again.
        if (!ModelList->Append(arc))
            delete arc;
        else
            arc->Undo(UNDO_REMOVE, 0);
        // Runs whether or not the arc was appended, because the list was opened above and must not
        // stay open for the next command.
        history->CloseList();
        return;
    }
    if (item == HARNESS_MENU_SELECT_ALL && gSelect != nullptr) {
        gSelect->SelectAll(1, 0);
        return;
    }
    if (item == HARNESS_MENU_SELECTION_PEN && gSelect != nullptr) {
        for (const PickResult& record : gSelect->SelList()) {
            if (record.entity == nullptr)
                continue;
            record.entity->Pen().SetColor(
                Color8(HARNESS_SELECTION_PEN_RED, HARNESS_SELECTION_PEN_GREEN, HARNESS_SELECTION_PEN_BLUE));
            record.entity->Pen().SetWeight(HARNESS_SELECTION_PEN_WEIGHT);
        }
        return;
    }
}

// The harness's menu on the program's menu bar, so that a menu command
// selects the test tool (and is recorded and played as every menu command).
void AddHarnessMenu() {
    // Set before the test for a menu bar, so the handler is in place even when there is no bar to
    // show the rows on.
    app_SetMenuHandler(HARNESS_MENU, HarnessMenuCommand);
    if (gMainMenuBar == nullptr)
        return;
    auto* menu = new kelMenu(HARNESS_MENU_TITLE, kel_CommandId(HARNESS_MENU, 0));
    menu_rows::Literal(menu, HARNESS_MENU, HARNESS_MENU_TWO_POINTS, HARNESS_MENU_TWO_POINTS_TEXT);
    menu_rows::Literal(menu, HARNESS_MENU, HARNESS_MENU_SELECT_ALL, HARNESS_MENU_SELECT_ALL_TEXT);
    menu_rows::Literal(menu, HARNESS_MENU, HARNESS_MENU_SELECTION_PEN, HARNESS_MENU_SELECTION_PEN_TEXT);
    menu_rows::Literal(menu, HARNESS_MENU, HARNESS_MENU_PICK, HARNESS_MENU_PICK_TEXT);
    menu_rows::Literal(menu, HARNESS_MENU, HARNESS_MENU_SELECTION_LAYER, HARNESS_MENU_SELECTION_LAYER_TEXT);
    menu_rows::Literal(menu, HARNESS_MENU, HARNESS_MENU_LIST_PICK, HARNESS_MENU_LIST_PICK_TEXT);
    menu_rows::Literal(menu, HARNESS_MENU, HARNESS_MENU_CURVE_PICK, HARNESS_MENU_CURVE_PICK_TEXT);
    menu_rows::Literal(menu, HARNESS_MENU, HARNESS_MENU_ARC, HARNESS_MENU_ARC_TEXT);
    menu_rows::Literal(menu, HARNESS_MENU, HARNESS_MENU_SKETCH, HARNESS_MENU_SKETCH_TEXT);
    menu_rows::Literal(menu, HARNESS_MENU, HARNESS_MENU_PROJECT_EDGE, HARNESS_MENU_PROJECT_EDGE_TEXT);
    menu_rows::Literal(menu, HARNESS_MENU, HARNESS_MENU_CONSTRAINT_TOOL, HARNESS_MENU_CONSTRAINT_TOOL_TEXT);
    harness_AddSolidRows(menu, HARNESS_MENU);
    gMainMenuBar->GetMenu()->AppendSubMenu(menu);
    if (gMainMenuBar->IsActive())
        gMainMenuBar->SetActive(true);
}

// The action of the frame's menu bar that shows the row with the command id.
QAction* MenuRowAction(int32_t commandId) {
    // The program's menu item leads from the command id to a text, and the Qt action is then found
    // by that text, as the search has no command id to compare.
    kelMenuItem* item = gMainMenuBar ? gMainMenuBar->GetMenu()->FindItem(commandId) : nullptr;
    QWidget* frame = qwin_OuterWidget(win_FrameWindow());
    QMenuBar* bar = frame ? frame->findChild<QMenuBar*>() : nullptr;
    if (item == nullptr || bar == nullptr)
        return nullptr;
    // Whatever follows a tab in a row's text is its shortcut, which the two texts may not share:
    // "Undo\tCtrl+Z" is compared as "Undo".
    const QString text = QString::fromLatin1(item->GetText()).section('\t', 0, 0);
    // Searches depth first and goes into submenus; an action that opens a submenu is not itself a
    // match. Where two rows have the same text, the first one found is returned. It is a
    // std::function because it calls itself.
    std::function<QAction*(const QList<QAction*>&)> find = [&](const QList<QAction*>& actions) -> QAction* {
        for (QAction* a : actions) {
            if (!a->menu() && a->text().section('\t', 0, 0) == text)
                return a;
            if (a->menu())
                if (QAction* inner = find(a->menu()->actions()))
                    return inner;
        }
        return nullptr;
    };
    return find(bar->actions());
}

// ---- injected input (recording runs) ----

class Injector {
  public:
    // Blank lines and lines starting with '#' are dropped, so step numbers count the lines kept:
    // with a remark on the first line of the file, the second line is step 1.
    bool Load(const std::string& path) {
        std::ifstream in(path);
        if (!in)
            return false;
        std::string line;
        while (std::getline(in, line))
            if (!line.empty() && line[0] != '#')
                lines_.push_back(line);
        return true;
    }
    void Start() {
        // Start is called from inside a journal call of the program. The zero timer puts the first
        // step off until the event loop runs, after that call has returned.
        QTimer::singleShot(0, [this] { Next(); });
    }

  private:
    static QWidget* DrawingWidget() {
        // Looked up again for each step, so input follows CurDrawWindow when it changes. Null when
        // there is no such window.
        return globals ? qwin_Widget(win_TableWindow(globals->CurDrawWindow)) : nullptr;
    }
    static Qt::MouseButton Button(int b) {
        return b == 3 ? Qt::RightButton : b == 2 ? Qt::MiddleButton : Qt::LeftButton;
    }
    static int KeyNamed(const std::string& name) {
        if (name == "Escape")
            return Qt::Key_Escape;
        if (name == "Return")
            return Qt::Key_Return;
        if (name == "Left")
            return Qt::Key_Left;
        if (name == "Right")
            return Qt::Key_Right;
        if (name == "Up")
            return Qt::Key_Up;
        if (name == "Down")
            return Qt::Key_Down;
        if (name == "Delete")
            return Qt::Key_Delete;
        return 0;
    }

    // Runs steps back to back until the script ends or a "wait" is met. A wait sets a timer and
    // returns, so the program's event loop can work before the timer calls Next again.
    void Next() {
        while (next_ < lines_.size()) {
            std::istringstream in(lines_[next_++]);
            // Set before the step runs, so that a step which never returns is the one the watchdog
            // names. next_ has already moved on, which is why messages about the current line use
            // next_ - 1 as its index.
            gInputStep = static_cast<int>(next_);
            std::string what;
            in >> what;
            // c starts as 1, the left button, and keeps that value when the line has no third
            // number: "click 10 20" is a left click, "click 10 20 3" a right click.
            int a = 0, b = 0, c = 1;
            if (what == "wait") {
                in >> a;
                QTimer::singleShot(a, [this] { Next(); });
                return;
            }
            QWidget* w = DrawingWidget();
            // "quit" and "menu" are tested before the null check on w, because they work without a
            // drawing window.
            if (what == "quit") {
                Report(HARNESS_REPORT_END);
                ReportModel();
                QuitProgram();
            } else if (what == "menu") {
                in >> a >> b;
                // Triggering the Qt action takes the same path as a user choosing the row, so the
                // command reaches the recorder too.
                if (QAction* row = MenuRowAction(kel_CommandId(a, b)))
                    row->trigger();
                else
                    Report(HARNESS_REPORT_FAIL, "no menu row " + std::to_string(a) + " " + std::to_string(b));
            } else if (w == nullptr) {
                Report(HARNESS_REPORT_FAIL, "no drawing window for input step " + std::to_string(next_));
            } else if (what == "move") {
                in >> a >> b;
                QTest::mouseMove(w, QPoint(a, b));
            } else if (what == "press") {
                in >> a >> b >> c;
                QTest::mousePress(w, Button(c), Qt::NoModifier, QPoint(a, b));
            } else if (what == "release") {
                in >> a >> b >> c;
                QTest::mouseRelease(w, Button(c), Qt::NoModifier, QPoint(a, b));
            } else if (what == "click") {
                in >> a >> b >> c;
                // The pointer is moved first, so the program sees it arrive at the point before
                // the button goes down, as with a real mouse.
                QTest::mouseMove(w, QPoint(a, b));
                QTest::mouseClick(w, Button(c), Qt::NoModifier, QPoint(a, b));
            } else if (what == "key") {
                std::string text;
                in >> text;
                // The stream skips blanks, so a space cannot be read as text; a "key" line with
                // nothing after it stands for the space key.
                QTest::keyClick(w, text.empty() ? ' ' : text[0]);
            } else if (what == "vkey") {
                std::string name;
                in >> name;
                QTest::keyClick(w, static_cast<Qt::Key>(KeyNamed(name)));
            } else {
                Report(HARNESS_REPORT_FAIL, "input step not understood: " + lines_[next_ - 1]);
            }
        }
    }

    std::vector<std::string> lines_;
    size_t next_ = 0;
};

Injector gInjector;

// ---- the journal around the program's journal file ----

// Forwards to the program's journal file, and from the end of start-up runs
// the harness's part: the fixed sizes, the start tool, the journal to play or
// record, and the end-of-journal rule.
class HarnessJournal : public JournalBackend {
  public:
    // Begin comes first because it may start the journal within this very call, and the question
    // to the journal file then already has the new answer.
    bool IsPlaying() override {
        Begin();
        if (journal_File().IsPlaying())
            return true;
        // The file has stopped playing although this run started it, so the journal has just run
        // out. ended_ lets EndOfJournal run a single time, however often the program asks again.
        if (playing_ && !ended_)
            EndOfJournal();
        return false;
    }
    bool IsRecording(int32_t captureArg) override {
        // The program may ask about recording before it asks about playing, so either call can set
        // the run up.
        Begin();
        return journal_File().IsRecording(captureArg);
    }
    bool ReadEvent(JournalEvent* event) override {
        const bool read = journal_File().ReadEvent(event);
        if (read) {
            // Counts successful reads, which makes gEvents the 1-based number of the last record
            // read, as JournalLine expects.
            ++gEvents;
            // A journal cannot know a palette's window-table index in advance, so it uses fixed
            // names for palette windows. They are replaced here, before the program sees the
            // record.
            NamePaletteWindow(event, HARNESS_TOOLS_WINDOW, TOOL_MAIN);
            NamePaletteWindow(event, HARNESS_SELECT_PALETTE_WINDOW, SELECT_PALETTE_ID);
            NamePaletteWindow(event, HARNESS_LIGHTS_PALETTE_WINDOW, LIGHT_PALETTE_ID);
            NamePaletteWindow(event, HARNESS_XFORM_PALETTE_WINDOW, XFORM_PALETTE_ID);
            NamePaletteWindow(event, HARNESS_CONSTRAINT_PALETTE_WINDOW, CONTOOL_PALETTE_ID);
            NamePaletteWindow(event, HARNESS_SOLIDS_PALETTE_WINDOW, SOLIDS_PALETTE_ID);
            NamePaletteWindow(event, HARNESS_SOLFEAT_PALETTE_WINDOW, SOLFEAT_PALETTE_ID);
        }
        return read;
    }
    void WriteEvent(const JournalEvent& event) override {
        journal_File().WriteEvent(event);
        ++gEvents;
    }

  private:
    // A record naming a palette's window by the harness's name gets the
    // palette's window-table index.
    static void NamePaletteWindow(JournalEvent* event, int name, int16_t palette) {
        PopUpClass* p = nullptr;
        // The palette is looked up just for records that carry its name. When it is not found the
        // record keeps the name.
        if (event->window == name && popup_FindById(palette, &p))
            event->window = p->GetWindowId();
    }

    // The first call after start-up sets the run up; with a start tool the
    // journal starts at the next call, the first one the tool makes.
    void Begin() {
        // Calls during start-up pass through with no effect. Once the journal has started, this
        // test also makes later calls return at once.
        if (journalStarted_ || globals == nullptr || gStartingUp != 0)
            return;
        if (!begun_) {
            begun_ = true;
            Report(HARNESS_REPORT_STARTED);
            AddHarnessMenu();
            // Journals name windows by fixed table indices. If start-up gives out other ones, the
            // records would go to the wrong window, so the mismatch is reported as a failure; the
            // run itself goes on.
            if (globals->CurDrawWindow != HARNESS_DRAWING_WINDOW)
                Report(HARNESS_REPORT_FAIL,
                       "the drawing window is " + std::to_string(globals->CurDrawWindow) +
                           ", the harness's journals name " + std::to_string(HARNESS_DRAWING_WINDOW));
            if (gStatusWindow != HARNESS_STATUS_WINDOW)
                Report(HARNESS_REPORT_FAIL, "the status window is " + std::to_string(gStatusWindow) +
                                                ", the harness's journals name " +
                                                std::to_string(HARNESS_STATUS_WINDOW));
            FixSizes();
            // With a start tool the set-up ends here and the journal waits. Later calls return
            // while gLeaveTool is still set, and the first one after it clears starts the journal.
            // Without a start tool both happen in this one call.
            if (gConfig.startTool != 0) {
                globals->CurrentTool = static_cast<int16_t>(gConfig.startTool);
                globals->CurrentSubTool = 0;
                app_LeaveTool();
                return;
            }
        } else if (gLeaveTool) {
            return;  // still leaving the idle tool
        }
        // Set before StartJournal, so a journal call made while it runs does not start the journal
        // a second time.
        journalStarted_ = true;
        StartJournal();
    }

    static void FixSizes() {
        if (HWND frame = win_FrameWindow())
            SetWindowPos(frame, nullptr, 0, 0, kFrameWidth, kFrameHeight, SWP_NOZORDER);
        // SWP_NOMOVE makes the two zeros count for nothing: the drawing window changes size but
        // keeps its place, unlike the frame, which goes to the corner of the screen.
        if (HWND drawing = win_TableWindow(globals->CurDrawWindow))
            SetWindowPos(drawing, nullptr, 0, 0, kDrawingWidth, kDrawingHeight, SWP_NOZORDER | SWP_NOMOVE);
    }

    void StartJournal() {
        FileJournal& journal = journal_File();
        if (!gConfig.play.empty()) {
            journal.SetEventDelay(0);
            if (!journal.Play(gConfig.play, "")) {
                Report(HARNESS_REPORT_FAIL, "the journal could not be played: " + gConfig.play);
                QuitProgram();
                return;
            }
            // Set again after Play, so the delay is zero even if starting the journal gave it
            // another value.
            journal.SetEventDelay(0);
            // Set after Play has succeeded; a journal that never started is then not taken for one
            // that has ended.
            playing_ = true;
        } else if (!gConfig.record.empty()) {
            if (!journal.StartRecording(gConfig.record)) {
                Report(HARNESS_REPORT_FAIL, "the journal could not be created: " + gConfig.record);
                QuitProgram();
                return;
            }
            // Input starts after recording is on, so its first step is recorded. A run that plays
            // a journal does not use the script, even if one was loaded.
            gInjector.Start();
        }
    }

    void EndOfJournal() {
        // Set first, because the calls below may ask the journal again and would otherwise come
        // back in here.
        ended_ = true;
        Report(HARNESS_REPORT_END);
        ReportModel();
        // A modal loop would keep the program from getting back to where it acts on the quit
        // request, so the run ends here with an exit code of its own. The model has been reported
        // by then.
        if (win_ModalDepth() > 0) {
            Report(HARNESS_REPORT_FAIL, "a modal loop was running when the journal ended");
            std::_Exit(HARNESS_EXIT_MODAL);
        }
        QuitProgram();
    }

    bool begun_ = false;
    bool journalStarted_ = false;
    bool playing_ = false;
    bool ended_ = false;
};

HarnessJournal gJournal;

// The fonts every run draws with, whatever the machine has installed.
std::vector<FontFamilyInfo> PinnedFonts() {
    return {{"Liberation Mono", true}, {"Liberation Sans", true}, {"Liberation Serif", true}};
}

}  // namespace

// Sets up the run in a fixed order: configuration and preferences, report, watchdog, then the
// program's services with the harness's hooks over them. WinMain then runs the whole program, and
// afterwards the hooks are taken out before the watchdog is stopped and the report closed.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    qwin_Init();
    gConfig.play = Env(HARNESS_ENV_PLAY);
    gConfig.record = Env(HARNESS_ENV_RECORD);
    gConfig.input = Env(HARNESS_ENV_INPUT);
    gConfig.folder = Env(HARNESS_ENV_FOLDER);
    gConfig.report = Env(HARNESS_ENV_REPORT);
    if (!Env(HARNESS_ENV_SAVE_NAME).empty())
        gConfig.saveName = Env(HARNESS_ENV_SAVE_NAME);
    if (!Env(HARNESS_ENV_LIMIT).empty())
        gConfig.limitMs = std::atoi(Env(HARNESS_ENV_LIMIT).c_str());
    if (!Env(HARNESS_ENV_START_TOOL).empty())
        gConfig.startTool = std::atoi(Env(HARNESS_ENV_START_TOOL).c_str());
    // The document's unit, where the units preference reads it at start-up:
    // the user's preferences file, under the key of the program's language.
    if (const int unit = std::atoi(Env(HARNESS_ENV_UNIT).c_str()); unit != 0) {
        // The preferences files here are written before WinMain, because start-up reads them. An
        // unset unit reads as 0 through atoi and leaves the file alone.
        IniFile prefs(FILE_GetFilePath(FOLDERID_ENVIRON, PREFS_FILE_USER), true);
        prefs.WriteString(PREFS_UNITS_SECTION, kelUnitPrefsGroup::UnitKeyFor(""),
                          std::to_string(unit).c_str());
    }
    // The user's own preference keys, as the preferences dialog would have left them.
    if (const std::string keys = Env(HARNESS_ENV_PREFERENCES); !keys.empty()) {
        std::istringstream lines(keys);
        IniFile prefs(FILE_GetFilePath(FOLDERID_ENVIRON, PREFS_FILE_USER), true);
        for (std::string line; std::getline(lines, line);) {
            const size_t a = line.find('|');
            // A line is split at its first two bars into section, key and value; "A|b|c|d" gives
            // section "A", key "b" and value "c|d". A line with fewer than two bars is skipped.
            const size_t b = a == std::string::npos ? a : line.find('|', a + 1);
            if (b != std::string::npos)
                prefs.WriteString(line.substr(0, a).c_str(), line.substr(a + 1, b - a - 1).c_str(),
                                  line.substr(b + 1).c_str());
        }
    }
    // Opened for writing from empty, so rows of an earlier run do not remain. Until it is open a
    // failure can go just to stderr.
    gReport = std::fopen(gConfig.report.c_str(), "w");
    if (gReport == nullptr || gConfig.folder.empty()) {
        std::fprintf(stderr, "harness: no report file or no folder\n");
        return HARNESS_EXIT_SETUP;
    }
    if (!gConfig.input.empty() && !gInjector.Load(gConfig.input)) {
        Report(HARNESS_REPORT_FAIL, "the input script could not be read: " + gConfig.input);
        return HARNESS_EXIT_SETUP;
    }
    // The time limit runs from here until the join near the end of main.
    std::thread watchdog(Watchdog);

    // The user's shortcuts, where the program reads them at start-up.
    if (const std::string shortcuts = Env(HARNESS_ENV_SHORTCUTS); !shortcuts.empty()) {
        const std::string path = KEY_SettingsPath();
        // Binary mode writes the given bytes unchanged. An empty path takes the same failure
        // branch as a file that cannot be opened.
        std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "wb");
        if (file == nullptr || std::fwrite(shortcuts.data(), 1, shortcuts.size(), file) != shortcuts.size()) {
            Report(HARNESS_REPORT_FAIL, "the shortcuts could not be written: " + path);
            if (file != nullptr)
                std::fclose(file);
            return HARNESS_EXIT_SETUP;
        }
        std::fclose(file);
    }

    font_SetFamilySource(PinnedFonts);
    // The program's own services go in first and the harness's answers after them, so that the
    // harness's replace the program's and not the other way round.
    program_InstallServices();
    win_SetMessageBoxHandler(AnswerMessageBox);
    msgbox_SetAnswerHook(AnswerProgramBox);
    // Works on a copy of the installed services and changes one member, so the other document
    // services stay as the program set them.
    DocServices doc = DOC_Services();
    doc.saveDialog = SaveDialog;
    DOC_SetServices(doc);
    // Installed before WinMain so that the first journal call after start-up already comes to
    // gJournal, where Begin sets up the run.
    Journal::SetBackend(&gJournal);
    harness_RegisterTools();
    harness_SetReporter([](const std::string& keyword, const std::string& rest) { Report(keyword, rest); });

    AppCommandLine commandLine;
    commandLine.program = QCoreApplication::applicationFilePath().toStdString();
    const int code = WinMain(commandLine);

    // Taken out after the program has returned and before main ends, so that nothing keeps a
    // pointer to the harness's functions and objects. The menu handler is replaced by an empty
    // one.
    harness_SetReporter(nullptr);
    harness_UnregisterTools();
    app_SetMenuHandler(HARNESS_MENU, MenuHandler());
    Journal::SetBackend(nullptr);
    msgbox_SetAnswerHook(nullptr);
    win_SetMessageBoxHandler(nullptr);
    program_RemoveServices();
    Report(HARNESS_REPORT_EVENTS, std::to_string(gEvents.load()));
    Report(HARNESS_REPORT_EXIT, std::to_string(code));
    {
        // The flag changes under the watchdog's mutex. Without it the change could fall between
        // the watchdog's test of the flag and its wait, and the notification would be missed.
        std::lock_guard<std::mutex> lock(gWatchMutex);
        gWatchDone = true;
    }
    gWatchWake.notify_all();
    // The thread must be joined before its object is destroyed, and before the report it may write
    // to is closed.
    watchdog.join();
    std::fclose(gReport);
    gReport = nullptr;
    return code;
}
