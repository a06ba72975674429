// The Import and Export dialog under the program's wiring: the rows of both
// lists in each direction, the controls each direction shows and couples, the
// remembered row and tab, the proposal and the line ends of an export, one
// file per selected object (names kept in the folder, clashes and files that
// exist), attach recipes written after the dialog is gone, a damaged drawing
// refused without a change, and File > Export and File > Import of a DXF
// drawing through the menu, read by an outside reader and saved.
#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/dialogs/iofiles/importexport.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/shell/app_menu.h"
#include "modeling/ui/controls/baselist.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/tabs/tabs.h"
#include "modeling/windows/winclasses.h"
#include "pickerapp/picker_protocol.h"
#include "platform/win/winwindow.h"
#include "tests/files/filter_test_support.h"
#include "tests/main/impexp_answer.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/support/ezdxf_check.h"
#include "tests/support/qt_app.h"

namespace torvex::test {
namespace {

namespace fs = std::filesystem;

// Command numbers within the File menu. The last two tests pass them to app_DoMenuCommand with
// MENUID_FILE, while the other tests construct the dialog directly.
constexpr int16_t kImport = 9, kExport = 10;

// A row that records what the dialog asks of it; its export writes two LF
// lines and the names of the entities selected at the time.
struct RowLog {
    // One entry per call, in call order, so a test can check the latest one with back(), count
    // repeats, or clear the list to watch a single step.
    std::vector<std::string> calls;
    std::vector<std::string> exported;  // path: selected names
};

class RecordingRow : public kelFileFilterC {
  public:
    // The row can both import and export, so it is listed in either direction. Its type code 91
    // occurs in neither table of real rows below, and textFormat decides whether the dialog may
    // rewrite the line ends of what Export writes.
    RecordingRow(kelDialog* owner, RowLog* log, const char* text, int16_t textFormat)
        : kelFileFilterC(owner, 91, text, "fke", 1, 1, textFormat), log_(log) {}
    // Logs first and then runs the base class, so the normal option handling still happens.
    // HideOptions only logs.
    int16_t ShowOptions(int16_t forImport) override {
        log_->calls.push_back("show");
        kelFileFilterC::ShowOptions(forImport);
        return 1;
    }
    int16_t HideOptions() override {
        log_->calls.push_back("hide");
        return 1;
    }
    void HandleEvent(int32_t id, kelEvent*) override { log_->calls.push_back("event " + std::to_string(id)); }
    // The entry is logged before the throw, so the state during a failing import can still be read
    // afterwards. "import 0 1" means scopeFlag was 0 and ImportInProgress was 1 when the row was
    // called.
    int16_t Import(const FileSpec*) override {
        log_->calls.push_back("import " + std::to_string(scopeFlag) + " " + std::to_string(ImportInProgress));
        if (throws)
            throw std::runtime_error("reader failed");
        return 1;
    }
    // Walks the whole model and keeps what is selected at this moment, which shows how the dialog
    // narrows the selection for each file. With only A selected and Out_A.fke as target the entry
    // is "Out_A.fke:A,"; an entity that gives no name is logged as "-".
    int16_t Export(const FileSpec& spec) override {
        std::string names;
        for (EntData* e : Entities(ModelList))
            if (e->Flags().IsSelected()) {
                char name[64] = {};
                const char* got = e->GetName(name, 64);
                names += std::string(got != nullptr && *got ? got : "-") + ",";
            }
        log_->exported.push_back(fs::path(spec.FullPath()).filename().string() + ":" + names);
        // The bytes have bare LF ends whatever the dialog's drop-down says, so a CR found in the
        // file later was put there by the dialog after the row returned.
        WriteFileBytes(spec.FullPath(), "a\nb\n");
        return 1;
    }
    bool throws = false;

  private:
    RowLog* log_;
};

// Gives each test its own preferences and scripted answers for the save and replace questions, so
// no export has to wait for a user. The globals it swaps are put back in TearDown.
class ImportExportDialog : public ProgramDocFixture {
  protected:
    // The application lives to the end of the run: the dialogs' windows
    // leave thread data that a destroyed application would free too late.
    static void SetUpTestSuite() { QtApp(); }
    void SetUp() override {
        ProgramDocFixture::SetUp();
        const std::string runtime = dir.file("run");
        // The directory has to exist, with access for the owner alone, before XDG_RUNTIME_DIR
        // names it: that is what the XDG convention asks of a runtime directory.
        mkdir(runtime.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        win_SetFilePickerPath(TORVEX_FILPICK_PATH);
        PrepareDialogWindows();
        ShownBoxes().clear();
        // The global pointer is kept and replaced by a fresh manager, so a test can set
        // DocFile.name without touching the preferences that were installed before.
        keptPrefs_ = gPrefsMgr;
        prefs_ = std::make_unique<kelPrefsMgr>();
        gPrefsMgr = prefs_.get();
        ImportExportServices services;
        // Stands in for the save dialog. The proposed name is recorded before the answer is looked
        // at, so a cancelled export still leaves its proposal; an empty saveAnswer plays Cancel.
        services.chooseSaveFile = [this](int16_t, FileSpec* spec) {
            proposals.push_back(spec->name);
            if (saveAnswer.empty())
                return false;
            spec->SetPath(saveAnswer);
            return true;
        };
        // Counts the questions as well as answering them, because the tests care that a set of
        // existing files leads to one question and not one per file.
        services.askReplace = [this](const std::string&) {
            ++replaceQuestions;
            return replaceAnswer;
        };
        // The services installed until now come back as the return value and are kept for
        // TearDown. The lambdas capture this fixture, so they must be uninstalled before it is
        // destroyed.
        previous_ = impexp_SetServices(services);
    }
    void TearDown() override {
        // The dialog goes first, while the services, the preferences and the log its rows point to
        // are all still there. The global preferences pointer is then moved back before the
        // manager it pointed to is freed, so it does not dangle.
        dialog.reset();
        impexp_SetServices(previous_);
        gPrefsMgr = keptPrefs_;
        prefs_.reset();
        win_SetFilePickerPath("");
        unsetenv(kPickerAnswerVariable);
        ProgramDocFixture::TearDown();
    }
    // A modeless dialog, initialised; `rows` adds recording rows first.
    void Open(int32_t direction, int16_t attach = 0, bool withRows = false) {
        // The new dialog is built before the assignment destroys the old one, so on a second Open
        // in one test both exist for a moment. Pointers to controls or rows of the earlier dialog
        // are invalid after this line.
        dialog =
            std::make_unique<kelImportExportDlgC>(nullptr, direction, DLG_NO_OWNER | DLG_VISIBLE, attach);
        if (withRows) {
            // Rows are added between construction and DoModal, so they are in place when the
            // dialog is initialised and its lists are filled. Each row is owned by the dialog and
            // keeps a plain pointer to the fixture's log.
            dialog->FormatRows().push_back(std::make_unique<RecordingRow>(dialog.get(), &log, "*.FKT", 1));
            dialog->FormatRows().push_back(std::make_unique<RecordingRow>(dialog.get(), &log, "*.FKB", 0));
            dialog->ApplicationRows().push_back(
                std::make_unique<RecordingRow>(dialog.get(), &log, "Faker", 1));
        }
        ASSERT_TRUE(dialog->GetHwnd()) << "the dialog has no window";
        dialog->DoModal();
        // Lets Qt handle the events queued by showing the window before a test asks what is
        // visible or enabled.
        QApplication::processEvents();
    }
    template <typename T = kelControl>
    T* Control(int32_t id) {
        // Gives null both for an id the dialog does not have and for a control of another class
        // than T. Enabled and Shown turn that null into false.
        return dynamic_cast<T*>(dialog->FindControl(id));
    }
    std::vector<std::string> Items(int32_t listId) {
        std::vector<std::string> items;
        auto* list = Control<kelBaseListControl>(listId);
        // There is no count to ask for: each index is selected in turn until SetCurSel refuses
        // one. This moves the list's selection, so call it where the chosen row no longer matters.
        for (int32_t i = 0; list != nullptr && list->SetCurSel(i); ++i) {
            char text[64] = {};
            list->GetSelText(text, sizeof text);
            items.emplace_back(text);
        }
        return items;
    }
    void Choose(const char* text) { ASSERT_TRUE(ChooseFormatRow(dialog.get(), text)) << text; }
    void Click(int32_t checkId, int16_t state) {
        // The state is set before the event is delivered, so the dialog's handler already sees the
        // new value. The event goes straight to HandleEvent, which is where the coupling between
        // the check boxes is exercised.
        Control<kelCheckBtnControl>(checkId)->SetCheck(state);
        kelEvent clicked(KEL_CHECK_CLICKED, KEL_GROUP_CHECKBTN);
        dialog->HandleEvent(checkId, &clicked);
    }
    bool Enabled(int32_t id) { return Control(id) != nullptr && IsWindowEnabled(Control(id)->GetHwnd()); }
    bool Shown(int32_t id) { return Control(id) != nullptr && Control(id)->IsVisible(); }
    // Writes what the dialog reads as its remembered choice, so it has to run before Open. The
    // section must be the one for the direction, "Export" or "Import"; tab "1" is Formats and "0"
    // is Applications.
    void StoreChoice(const char* section, const char* filter, const char* tab) {
        IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS), true);
        ini.WriteString(section, "CurFilter", filter);
        ini.WriteString(section, "CurTab", tab);
    }
    // A line of the program's own kind, selected when asked.
    EntData* RealLine(double x, bool selected) {
        // The line runs from (x, 0, 0) to (x + 3, 4, 0), so lines made with different x do not
        // coincide.
        const Pt3D a(x, 0, 0), b(x + 3, 4, 0);
        int32_t status = 0;
        EntData* line = nullptr;
        entapi_CreateLine(&status, &a, &b, &line);
        // The layer and the selection are set before the line joins the model.
        line->Flags().layer = document->layers->GetCurrentIndex();
        line->Flags().SetSelected(selected ? 1 : 0);
        document->model->Append(line);
        return line;
    }
    // Each line made here is selected. A null name leaves the entity without a name of its own,
    // which lets a test see what the export falls back to.
    TestLine* Named(double x, const char* name) {
        TestLine* line = AddLine(x);
        if (name != nullptr)
            line->SetName(name);
        line->Flags().SetSelected(1);
        return line;
    }

    std::unique_ptr<kelImportExportDlgC> dialog;
    RowLog log;
    std::vector<std::string> proposals;
    std::string saveAnswer;
    int replaceQuestions = 0;
    bool replaceAnswer = true;

  private:
    ImportExportServices previous_;
    kelPrefsMgr* keptPrefs_ = nullptr;
    std::unique_ptr<kelPrefsMgr> prefs_;
};

// Every row of both lists, in order, with its type code, extension and
// flags; each direction shows only its rows; attach mode has no PDF row.
TEST_F(ImportExportDialog, TheListsHoldEveryRowInOrderAndEachDirectionShowsItsOwn) {
    // One expected row; the two tables list them in the dialog's order. A row appears in a
    // direction's list when its canImport or canExport is 1: of the 29 formats 7 cannot be
    // exported and 8 cannot be imported, which gives the 22 and 21 counted below.
    struct Row {
        const char* text;  // null: named by its class
        int16_t type;
        const char* extension;
        int16_t canImport, canExport, textFormat;
    };
    const Row formats[] = {
        {"*.TX", 1, "tx", 1, 1, 0},
        {"*.TS", 59, "ts", 1, 1, 0},
        {"*.TRK, *.TK6", 57, "tk6", 1, 1, 0},
        {"*.DWG", 18, "dwg", 1, 1, 0},
        {"*.DXF", 3, "dxf", 1, 1, 1},
        {"*.IGS, *.IGES", 6, "igs", 1, 1, 1},
        {"*.STP, *.STEP", 34, "stp", 1, 1, 1},
        {"*.SAT", 4, "sat", 1, 1, 1},
        {"*.X_T, *.X_B", 42, "x_t", 1, 1, 0},
        {"*.EPS", 12, "eps", 0, 1, 1},
        {"*.CGM", 36, "cgm", 0, 1, 0},
        {"*.PDF", 63, "pdf", 0, 1, 0},
        {"*.FAC", 7, "fac", 1, 1, 1},
        {"*.WRL", 14, "wrl", 0, 1, 1},
        {"*.RAW", 31, "raw", 0, 1, 1},
        {"*.COB", 45, "cob", 1, 0, 0},
        {nullptr, 19, "bmp", 1, 0, 0},
        {nullptr, 62, "bmp", 0, 1, 0},
        {"*.3DM", 46, "3dm", 1, 0, 0},
        {"*.STL", 5, "stl", 1, 1, 1},
        {"*.AI", 32, "ai", 1, 1, 1},
        {"*.3DS", 33, "3ds", 1, 0, 0},
        {"*.EXP, *.DLV...", 38, "model", 1, 1, 0},
        {"*.CCAD, *.*", 98, "ccad", 1, 0, 0},
        {"*.QM", 17, "qm", 0, 1, 1},
        {"*.SPL", 15, "spl", 1, 0, 1},
        {"*.TXT", 43, "txt", 1, 1, 1},
        {"*.DAT", 44, "dat", 1, 0, 1},
        {"*.W3D", 47, "w3d", 0, 1, 0},
    };
    // Several applications share a type code with a format row, so the text and not the type
    // identifies a row. Of these 33 rows 4 cannot be exported and 4 others cannot be imported, so
    // each direction shows 29.
    const Row applications[] = {
        {"2D", 3, "dxf", 1, 1, 1},
        {"3D", 4, "sat", 1, 1, 1},
        {"3dMAX", 5, "stl", 1, 1, 1},
        {"3D Studio", 33, "3ds", 1, 0, 0},
        {"Adobe Acrobat", 63, "pdf", 0, 1, 0},
        {"Adobe Illustrator 8", 32, "ai", 1, 1, 1},
        {"ArchiCAD", 3, "dxf", 1, 1, 1},
        {"Autodesk AliasStudio", 34, "stp", 1, 1, 1},
        {"Autodesk AutoCAD", 64, "dwg", 1, 1, 0},
        {"Autodesk Inventor", 34, "stp", 1, 1, 1},
        {"Autodesk ADT", 4, "sat", 1, 1, 1},
        {"Autodesk MDT", 4, "sat", 1, 1, 1},
        {"CADKEY", 4, "sat", 1, 1, 1},
        {"CATIA v4", 38, "model", 1, 1, 0},
        {"Claris CAD", 98, "ccad", 1, 0, 0},
        {"CATIA v5", 5, "stl", 1, 1, 1},
        {"Torvex", 1, "tx", 1, 1, 0},
        {"CoCreate Designer", 4, "sat", 1, 1, 1},
        {"Cosmos", 4, "sat", 1, 1, 1},
        {"Form/Z", 4, "sat", 1, 1, 1},
        {"Halvard", 57, "tk6", 1, 1, 0},
        {"I-DEAS", 14, "wrl", 0, 1, 1},
        {nullptr, 62, "bmp", 0, 1, 0},
        {"Microstation", 4, "sat", 1, 1, 1},
        {"PTC Pro/DESKTOP", 4, "sat", 1, 1, 1},
        {"PTC Pro/Engineer", 4, "sat", 1, 1, 1},
        {"Rhinoceros 3d", 46, "3dm", 1, 0, 0},
        {"Solid Edge", 42, "x_t", 1, 1, 0},
        {"SolidWorks", 42, "x_t", 1, 1, 0},
        {"Think3", 14, "wrl", 0, 1, 1},
        {"Truespace", 45, "cob", 1, 0, 0},
        {"Unigraphics", 42, "x_t", 1, 1, 0},
        {"Trisk Solids", 59, "ts", 1, 1, 0},
    };
    for (int16_t attach : {0, 1}) {
        Open(0, attach);
        SCOPED_TRACE(attach ? "attach" : "export");
        // Runs the same checks over both lists: each tuple pairs the dialog's rows with the
        // expected table and its length. The array decays to a pointer inside the tuple, so the
        // length has to travel with it.
        for (auto [rows, expected, count] :
             {std::tuple{&dialog->FormatRows(), formats, std::size(formats)},
              std::tuple{&dialog->ApplicationRows(), applications, std::size(applications)}}) {
            // Each table holds exactly one row of type 63, the PDF row, so attach mode has one row
            // fewer in either list: 28 of 29 formats and 32 of 33 applications.
            ASSERT_EQ(rows->size(), count - attach);
            std::size_t r = 0;
            for (std::size_t i = 0; i < count; ++i) {
                const Row& want = expected[i];
                if (attach && want.type == 63)
                    continue;
                // The index r moves on only for rows the dialog has, while i walks the whole
                // table. After the skipped PDF row in attach mode r stays one behind i.
                const kelFileFilterC& row = *(*rows)[r++];
                SCOPED_TRACE(std::to_string(i + 1));
                const std::string text = row.SectionName();
                if (want.text != nullptr)
                    EXPECT_EQ(text, want.text);
                EXPECT_EQ(row.GetType(), want.type) << text;
                EXPECT_EQ(row.DefaultExtension(), want.extension) << text;
                EXPECT_EQ(row.CanImport(), want.canImport) << text;
                EXPECT_EQ(row.CanExport(), want.canExport) << text;
                EXPECT_EQ(row.IsTextFormat(), want.textFormat) << text;
            }
        }
        const std::vector<std::string> shown = Items(IMPEXP_FORMATS_LIST);
        // A set drops duplicates, so equal sizes mean that each shown text occurs once. Choosing
        // or remembering a row by its text depends on that.
        EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), shown.size()) << "a text twice";
        EXPECT_EQ(shown.size(), attach ? 21u : 22u);
        EXPECT_EQ(Items(IMPEXP_APPLICATIONS_LIST).size(), attach ? 28u : 29u);
    }
    Open(1);
    EXPECT_EQ(Items(IMPEXP_FORMATS_LIST).size(), 21u);
    EXPECT_EQ(Items(IMPEXP_APPLICATIONS_LIST).size(), 29u);
    // The filter text is built from the label and the extension, so "No options" and "model" give
    // "No options (*.model)".
    EXPECT_EQ(kelIOFilesDlgC::FormatFilter("No options", "model"), "No options (*.model)");
}

// Import keeps "into this drawing" checked and hidden; export couples
// "one file per object" to "selection only"; the line end follows the row.
TEST_F(ImportExportDialog, EachDirectionShowsAndCouplesItsControls) {
    Open(1);
    Choose("*.DXF");
    // The box is checked although the user cannot see it in this direction, so its state has to be
    // right without a click.
    EXPECT_TRUE(Control<kelCheckBtnControl>(IMPEXP_SELECTION_ONLY)->IsChecked());
    for (int32_t id : {IMPEXP_SELECTION_ONLY, IMPEXP_EACH_OBJECT, IMPEXP_LINE_END_GROUP, IMPEXP_LINE_END})
        EXPECT_FALSE(Shown(id)) << id;

    Open(0);
    EXPECT_TRUE(Shown(IMPEXP_SELECTION_ONLY));
    EXPECT_FALSE(Control<kelCheckBtnControl>(IMPEXP_SELECTION_ONLY)->IsChecked());
    EXPECT_TRUE(Shown(IMPEXP_EACH_OBJECT));
    EXPECT_FALSE(Enabled(IMPEXP_EACH_OBJECT));
    Click(IMPEXP_SELECTION_ONLY, 1);
    EXPECT_TRUE(Enabled(IMPEXP_EACH_OBJECT));
    EXPECT_FALSE(Control<kelCheckBtnControl>(IMPEXP_EACH_OBJECT)->IsChecked());
    Click(IMPEXP_EACH_OBJECT, 1);
    // Clearing "selection only" must also clear "one file per object" and not merely grey it out;
    // otherwise a disabled box would still carry a choice into the export.
    Click(IMPEXP_SELECTION_ONLY, 0);
    EXPECT_FALSE(Enabled(IMPEXP_EACH_OBJECT));
    EXPECT_FALSE(Control<kelCheckBtnControl>(IMPEXP_EACH_OBJECT)->IsChecked());

    struct Case {
        const char* row;
        bool lineEnds;
    } rows[] = {{"*.DXF", true}, {"*.DWG", false}, {"*.STL", true}, {"*.CGM", false}};
    for (const Case& c : rows) {
        Choose(c.row);
        EXPECT_EQ(Shown(IMPEXP_LINE_END), c.lineEnds) << c.row;
        EXPECT_EQ(Shown(IMPEXP_LINE_END_GROUP), c.lineEnds) << c.row;
    }
    EXPECT_STREQ(dialog->GetLineEnd(nullptr, 0), "\n") << "LF unless chosen";
    // In drop-down order: item 0 is CR, item 1 is CRLF and item 2 is LF. The other tests rely on
    // these indexes.
    const char* ends[] = {"\r", "\r\n", "\n"};
    for (int32_t item = 0; item < 3; ++item) {
        Control<kelDropDownControl>(IMPEXP_LINE_END)->SetCurSel(item);
        // Two bytes hold one character and the terminator, so CRLF is cut to "\r" in the buffer.
        // The calls without a buffer return the full text.
        char buffer[2] = {};
        EXPECT_STREQ(dialog->GetLineEnd(nullptr, 0), ends[item]);
        EXPECT_STREQ(dialog->GetLineEnd(buffer, sizeof buffer), std::string(ends[item]).substr(0, 1).c_str());
    }
}

// Switching pages hides the options of every row; a row's own events reach
// it; OK sets its selection flag, passes OK on and remembers it.
TEST_F(ImportExportDialog, PagesHideEveryRowsOptionsAndOkHandsTheRowItsChoice) {
    Open(0, 0, true);
    Choose("*.FKT");
    EXPECT_EQ(log.calls.back(), "show");
    log.calls.clear();
    // The page is switched first and the change event delivered by hand, since the dialog reacts
    // to the event. Page 0, expected below, is Applications.
    dialog->Tabs()->SelectPage(11);
    kelEvent changed(KEL_TAB_CHANGED, KEL_GROUP_TABSET);
    dialog->HandleEvent(IMPEXP_TABS, &changed);
    // Every row, the two format rows and Faker, then the current one again.
    EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "hide"), 4);
    EXPECT_EQ(dialog->CurrentPage(), 0);
    EXPECT_EQ(dialog->CurrentFilter()->SectionName(), "*.FKT") << "no application chosen yet";
    kelEvent typed(KEL_EDIT_TEXTCHANGE, KEL_GROUP_EDIT);
    // An id that the dialog does not handle itself goes on to the current row. That is still
    // *.FKT, although the Applications page is showing.
    dialog->HandleEvent(4711, &typed);
    EXPECT_EQ(log.calls.back(), "event 4711");

    Click(IMPEXP_SELECTION_ONLY, 1);
    saveAnswer = dir.file("out.fke");
    PressDialogButton(dialog.get(), IMPEXP_OK);
    EXPECT_EQ(dialog->GetResult(), 1);
    // OK only closes the dialog with result 1. The export happens in RunFilter, so a caller that
    // skips that call gets no file.
    EXPECT_TRUE(log.exported.empty()) << "the transfer runs after the dialog";
    dialog->RunFilter();
    EXPECT_EQ(dialog->CurrentFilter()->scopeFlag, 1);
    EXPECT_NE(std::find(log.calls.begin(), log.calls.end(), "event 98"), log.calls.end());
    ASSERT_EQ(log.exported.size(), 1u);
    // Read back from the same file StoreChoice writes, under the section for the direction.
    IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS), false);
    EXPECT_EQ(ini.GetText("Export", "CurFilter", ""), "*.FKT");
}

// The remembered row comes back on its own tab, an application's too; a
// name no row has gives the first format row, so OK always has a row.
TEST_F(ImportExportDialog, TheRememberedRowComesBackOnItsTab) {
    // "*.dxf" finds "*.DXF", so the case of the stored text does not matter. The last entry stores
    // an application's name with the Formats tab: the name is looked up on that tab alone, is not
    // found there, and the first format row is used.
    struct Case {
        const char* section;
        int32_t direction;
        const char* stored;
        const char* tab;
        const char* current;
        int16_t page;
    } cases[] = {
        {"Export", 0, "*.dxf", "1", "*.DXF", 1},           {"Export", 0, "SolidWorks", "0", "SolidWorks", 0},
        {"Import", 1, "Claris CAD", "0", "Claris CAD", 0}, {"Export", 0, "No such row", "1", "*.TX", 1},
        {"Export", 0, "SolidWorks", "1", "*.TX", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " " + c.tab);
        StoreChoice(c.section, c.stored, c.tab);
        Open(c.direction);
        ASSERT_NE(dialog->CurrentFilter(), nullptr);
        EXPECT_EQ(dialog->CurrentFilter()->SectionName(), c.current);
        EXPECT_EQ(dialog->CurrentPage(), c.page);
        char tab[64] = {};
        dialog->Tabs()->GetCurText(tab, 64);
        EXPECT_STREQ(tab, c.page == 1 ? "Formats" : "Applications");
        EXPECT_TRUE(Enabled(IMPEXP_OK));
    }
}

// The export proposes the document's name with the row's extension, writes
// nothing on Cancel and rewrites line ends of text rows only; an import that
// throws leaves ImportInProgress down.
TEST_F(ImportExportDialog, RunFilterProposesWritesAndRewritesOnlyText) {
    // The extension is appended to the full document name, so Part1.tx becomes Part1.tx.igs. The
    // attach name further down replaces the extension instead. saveAnswer is still empty here, so
    // this run ends as a cancel after its proposal.
    gPrefsMgr->DocFile.name = "Part1.tx";
    Open(0);
    Choose("*.IGS, *.IGES");
    dialog->RunFilter();
    ASSERT_EQ(proposals.size(), 1u);
    EXPECT_EQ(proposals[0], "Part1.tx.igs");

    Open(0, 0, true);
    // The drop-down item is set for each case, for the binary row *.FKB too. That row was given
    // textFormat 0, so its file keeps "a\nb\n" although CRLF is selected.
    struct Case {
        const char* row;
        const char* answer;
        int32_t item;
        const char* written;  // null: no file
    } cases[] = {
        {"*.FKT", "", 1, nullptr},        {"*.FKT", "t1.fke", 1, "a\r\nb\r\n"},
        {"*.FKT", "t2.fke", 0, "a\rb\r"}, {"*.FKT", "t3.fke", 2, "a\nb\n"},
        {"*.FKB", "b1.fke", 1, "a\nb\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + c.answer);
        Choose(c.row);
        Control<kelDropDownControl>(IMPEXP_LINE_END)->SetCurSel(c.item);
        saveAnswer = *c.answer ? dir.file(c.answer) : "";
        // The log grows over the cases, so a cancel is recognised by an unchanged size and not by
        // an empty list.
        const std::size_t before = log.exported.size();
        dialog->RunFilter();
        if (c.written == nullptr) {
            EXPECT_EQ(log.exported.size(), before);
            continue;
        }
        EXPECT_EQ(ReadFileBytes(saveAnswer), c.written);
    }

    Open(1, 0, true);
    Choose("*.FKT");
    // The cast holds because Choose has just made a RecordingRow the current one.
    static_cast<RecordingRow*>(dialog->CurrentFilter())->throws = true;
    // The exception must reach the caller, and ImportInProgress must drop on the way out. The
    // logged "import 0 1" proves that the flag was up while the reader ran.
    EXPECT_THROW(dialog->RunFilter(), std::runtime_error);
    EXPECT_EQ(log.calls.back(), "import 0 1");
    EXPECT_EQ(ImportInProgress, 0);
}

// One file per selected object: named after each, decals left out but
// still selected, user names kept in the folder, clashes made distinct and
// files that exist replaced only after one question.
TEST_F(ImportExportDialog, EachSelectedObjectGetsAFileOfItsOwnInTheFolder) {
    // Seven selected lines, of which the decal gets no file, so six files are expected. The line
    // at 8 is in the model but not selected and must not appear at all.
    TestLine* a = Named(1, "A");
    Named(2, "B");
    TestLine* unnamed = Named(3, nullptr);
    TestLine* decal = Named(4, "decal");
    decal->SetType(ENT_RENDER_DECAL);
    Named(5, "a/b");
    Named(6, "..");
    TestLine* second = Named(7, "A");
    AddLine(8)->SetName("not selected");
    Open(0, 0, true);
    Choose("*.FKT");
    Click(IMPEXP_SELECTION_ONLY, 1);
    Click(IMPEXP_EACH_OBJECT, 1);
    Control<kelDropDownControl>(IMPEXP_LINE_END)->SetCurSel(1);
    // The chosen name serves as a pattern: its stem and extension go around each object's name, so
    // object B gives Out_B.fke.
    saveAnswer = dir.file("Out.fke");
    dialog->RunFilter();
    char name[64] = {};
    // GetName supplies a name even for an entity that was given none. It is read from the entity
    // here because the file name is built from it.
    const std::string unnamedName = unnamed->GetName(name, 64);
    const std::string unnamedFile = "Out_" + unnamedName + ".fke";
    const std::string secondFile = "Out_A_" + std::to_string(second->GetId()) + ".fke";
    // In model order, and with a single name in each entry, so one object at a time was selected
    // while its file was written. "a/b" becomes a_b and ".." becomes _, which keeps both inside
    // the folder; the second A gets its entity id added.
    const std::vector<std::string> expected = {
        "Out_A.fke:A,",     "Out_B.fke:B,",  unnamedFile + ":" + unnamedName + ",",
        "Out_a_b.fke:a/b,", "Out__.fke:..,", secondFile + ":A,"};
    EXPECT_EQ(log.exported, expected);
    for (const std::string& file : {std::string("Out_A.fke"), unnamedFile, secondFile}) {
        EXPECT_TRUE(fs::exists(dir.file(file))) << file;
        EXPECT_EQ(ReadFileBytes(dir.file(file)), "a\r\nb\r\n") << file;
    }
    std::vector<std::string> inFolder;
    // Looks at what is really on disk, so a file written under a name the test did not foresee
    // would raise the count above six.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().extension() == ".fke")
            inFolder.push_back(entry.path().filename().string());
    EXPECT_EQ(inFolder.size(), 6u) << "every file in the chosen folder";
    int selected = 0;
    for (EntData* e : Entities(ModelList))
        selected += e->Flags().IsSelected() ? 1 : 0;
    // The export changes the selection for each file and has to put all seven back, the decal
    // included, although it was never written.
    EXPECT_EQ(selected, 7) << "the selection is as before, the decal too";
    EXPECT_TRUE(decal->Flags().IsSelected());
    EXPECT_EQ(replaceQuestions, 0);

    // Again: the files exist; one question, and No keeps them all.
    WriteFileBytes(dir.file("Out_A.fke"), "kept");
    replaceAnswer = false;
    log.exported.clear();
    dialog->RunFilter();
    EXPECT_EQ(replaceQuestions, 1);
    EXPECT_TRUE(log.exported.empty());
    EXPECT_EQ(ReadFileBytes(dir.file("Out_A.fke")), "kept");
    EXPECT_TRUE(a->Flags().IsSelected());
}

// Attach mode: OK records a recipe and runs nothing; the recipe writes the
// file with the row's real result after the dialog is destroyed.
TEST_F(ImportExportDialog, AnAttachRecipeWritesItsFileAfterTheDialogIsGone) {
    RealLine(1, true);
    Open(0, 1);
    Choose("*.STP, *.STEP");
    EXPECT_EQ(dialog->GetAttachName(), "untitled.stp") << "before any save";
    gPrefsMgr->DocFile.name = "Plate.tx";
    EXPECT_EQ(dialog->GetAttachName(), "Plate.stp");
    Choose("*.DXF");
    Control<kelDropDownControl>(IMPEXP_LINE_END)->SetCurSel(1);
    PressDialogButton(dialog.get(), IMPEXP_OK);
    EXPECT_TRUE(proposals.empty()) << "attach mode asks for no file";
    // Copied by value before the dialog is destroyed. The recipe holds the type code, the list
    // text and the line end, and so needs no pointer to the dialog or its rows.
    const ExportRecipe recipe = dialog->Recipe();
    dialog.reset();
    EXPECT_EQ(recipe.typeCode, 3);
    EXPECT_EQ(recipe.listText, "*.DXF");
    EXPECT_EQ(recipe.lineEnd, "\r\n");

    const std::string path = dir.file("attached.dxf");
    ASSERT_TRUE(impexp_AttachFile(recipe, path)) << (messages.empty() ? "" : messages.back());
    const std::string text = ReadFileBytes(path);
    // One search proves two things: the line entity was written, and the CRLF kept in the recipe
    // was applied with no dialog left to ask.
    EXPECT_NE(text.find("LINE\r\n"), std::string::npos);

    ExportRecipe unwritable = recipe;
    // The recipe itself is good and the folder is what is missing, so the failure to write must
    // come back as false. The next case has a writable path but a list text that matches no row,
    // which must fail as well.
    EXPECT_FALSE(impexp_AttachFile(unwritable, dir.file("no/such/folder/x.dxf")));
    unwritable.listText = "No such row";
    EXPECT_FALSE(impexp_AttachFile(unwritable, dir.file("y.dxf")));
}

// File > Import of a damaged DXF drawing through the dialog: the reader's
// message, the drawing as it was, ImportInProgress down.
TEST_F(ImportExportDialog, ADamagedDrawingIsRefusedAndChangesNothing) {
    AddLine(1);
    const std::string damaged = dir.file("damaged.dxf");
    // Group code 10 carries the x coordinate of a LINE in DXF, and the text after it cannot be
    // read as a number.
    WriteFileBytes(damaged, "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number\n");
    messages.clear();
    setenv(kPickerAnswerVariable, damaged.c_str(), 1);
    // The answer is prepared before the menu command, because by the time the command returns the
    // dialog has been answered and the import has run.
    AnswerImportExport("dxf");
    app_DoMenuCommand(MENUID_FILE, kImport);
    // The reader may report through the message list or through a message box, and either one
    // counts.
    EXPECT_FALSE(messages.empty() && ShownBoxes().empty()) << "the reader says why";
    EXPECT_EQ(Entities(ModelList).size(), 1u);
    EXPECT_EQ(ImportInProgress, 0);
    EXPECT_EQ(OpenImportExportDialog(), nullptr);
}

// File > Export of the selected line as DXF through the menu, read by an
// outside reader; File > Import of it into an empty drawing, saved and read
// back.
TEST_F(ImportExportDialog, ADxfLineGoesOutAndComesBackThroughTheFileMenu) {
    RealLine(1, true);
    RealLine(2, false);
    // Default services replace the scripted ones, so the export asks for its file through the real
    // picker path, which takes its answer from the environment variable. The scripted set is kept
    // and put back right after the export.
    ImportExportServices real;
    const ImportExportServices scripted = impexp_SetServices(real);
    const std::string path = dir.file("line.dxf");
    setenv(kPickerAnswerVariable, path.c_str(), 1);
    AnswerImportExport("dxf", [](kelImportExportDlgC* d) {
        // Runs on the open dialog before it is accepted. With the box checked only the first of
        // the two lines may be written.
        auto* only = dynamic_cast<kelCheckBtnControl*>(d->FindControl(IMPEXP_SELECTION_ONLY));
        only->SetCheck(1);
    });
    app_DoMenuCommand(MENUID_FILE, kExport);
    impexp_SetServices(scripted);
    ASSERT_TRUE(fs::exists(path)) << (messages.empty() ? "" : messages.back());
    // The outside check is left out where ezdxf is not installed; the import below still reads the
    // file.
    if (EzdxfAvailable()) {
        const EzdxfListing listing = EzdxfRead(path);
        ASSERT_TRUE(listing.ran) << listing.output;
        int lines = 0;
        for (const std::string& e : listing.entities)
            lines += e.rfind("LINE ", 0) == 0 ? 1 : 0;
        EXPECT_EQ(lines, 1) << listing.output;
    }

    // The model is emptied before each read, here and after the save, so the single entity counted
    // afterwards can only have come from the file.
    document->model->Clear(1);
    setenv(kPickerAnswerVariable, path.c_str(), 1);
    AnswerImportExport("dxf");
    app_DoMenuCommand(MENUID_FILE, kImport);
    ASSERT_EQ(Entities(ModelList).size(), 1u) << (messages.empty() ? "" : messages.back());
    ASSERT_EQ(DOC_Save(Spec("with-line.tx"), FILETYPE_NATIVE, DOC_SAVE_AS), 1);
    document->model->Clear(1);
    ASSERT_EQ(FILE_Import(Spec("with-line.tx"), FILETYPE_NATIVE, DOC_READ_OPEN), 1);
    EXPECT_EQ(Entities(ModelList).size(), 1u);
}

}  // namespace
}  // namespace torvex::test
