// Dialog dumps and macro files: the id and kind tables, a dumped dialog
// applied again unchanged, a translator's file moving the OK button by an
// expression of the client width, a file that asks to be ignored, names that
// cannot name a file, the question before a dump replaces a file, and the
// dump menu answered from a journal.
#include <filesystem>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/ownerdrawctl.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialogmacro/dialog_macro.h"
#include "modeling/ui/dialogmacro/idstrmap.h"
#include "modeling/windows/journal.h"
#include "modeling/windows/winclasses.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {
namespace {

// Applies the macro file at every start, as the program's services do.
class MacroServices : public FakeDialogServices {
  public:
    // The result is dropped on purpose of the override's signature: a dialog without a macro file
    // makes dlgmacro_Apply answer false and still has to open.
    void ApplyMacro(kelDialog* dialog) override { dlgmacro_Apply(dialog); }
    void DumpDialog(kelDialog* dialog) override { dlgmacro_Dump(dialog); }
};

// Keeps its value from one test to the next, since SetUp resets the count alone; a test that
// reaches the question sets its own answer first.
int gReplaceAnswer = IDNO;
int gQuestions = 0;
// Answers at once without a window, so a dump that asks cannot block the test; the count tells a
// question answered No from no question at all.
int AnswerReplace(HWND, const char*, const char*, UINT) {
    ++gQuestions;
    return gReplaceAnswer;
}

class DialogMacroTest : public ControlsFixture {
  protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        dlg_SetServices(&services_);
        win_SetMessageBoxHandler(AnswerReplace);
        gQuestions = 0;
        // The tests write macro files and old dumps into this folder themselves, before any dump
        // has run, so it has to be there from the start.
        std::filesystem::create_directories(FILE_GetFolderPathEx(19, ""));
    }
    void TearDown() override {
        // The handler is a global pointer and would go on answering for later tests. Stopping the
        // recorder here also ends a playback when a test leaves early.
        win_SetMessageBoxHandler(nullptr);
        journal_MemoryRecorder().Stop();
        ControlsFixture::TearDown();
    }

    // A named dialog with a label pair, a field, a check box, an owner-drawn
    // view and OK and Cancel.
    std::unique_ptr<LogDialog> MakeDialog(const char* name) {
        // The order of the AddControl calls gives the dump its section names: c1 and c3 are the
        // labels, c2 the field, c4 the check box, c5 the view, c6 OK and c7 Cancel. A control put
        // in between shifts the sections the tests read. The client area is 520 - 200 = 320 by 420
        // - 200 = 220.
        auto d = std::make_unique<LogDialog>(DLG_NO_OWNER | DLG_VISIBLE, kelRect(200, 200, 520, 420), name);
        d->AddControl(new kelTextControl(d.get(), -1, 0, "Width", kelRect(10, 10, 60, 30)));
        d->AddControl(new kelEditControl(d.get(), 10, 0, "12", kelRect(70, 10, 170, 31)));
        d->AddControl(new kelTextControl(d.get(), -1, 0, "Depth", kelRect(10, 40, 60, 60)));
        d->AddControl(new kelCheckBtnControl(d.get(), 11, 0, "Both sides", kelRect(70, 40, 200, 60)));
        // This rectangle already names the last pixels and is dumped as it is, 10,70,209,149,
        // while the first label's 10,10,60,30 is dumped as 10,10,59,29.
        d->AddControl(new kelOwnerDrawControl(d.get(), 12, 0, "", kelRect(10, 70, 209, 149)));
        d->AddControl(new kelPushBtnControl(d.get(), KEL_ID_OK, 1, "OK", kelRect(150, 170, 225, 193)));
        d->AddControl(
            new kelPushBtnControl(d.get(), KEL_ID_CANCEL, 0, "Cancel", kelRect(235, 170, 310, 193)));
        return d;
    }
    // Walks from nullptr to the last control in the dialog's own order, so two results compare
    // control by control.
    static std::vector<kelRect> Rects(kelDialog* d) {
        std::vector<kelRect> out;
        for (kelControl* c = d->NextControl(nullptr); c; c = d->NextControl(c)) {
            kelRect r;
            c->GetRect(&r, 1);
            out.push_back(r);
        }
        return out;
    }
    // A client rectangle starts at 0,0, so right and bottom are the width and the height.
    static RECT Client(kelDialog* d) {
        RECT r;
        GetClientRect(d->GetHwnd(), &r);
        return r;
    }

    // The dialogs reach it through a plain pointer; as a member it outlives TearDown.
    MacroServices services_;
};

TEST_F(DialogMacroTest, TablesNameKindsAndReservedIds) {
    // Both columns have to be unique, or a lookup by id or by text would have two answers. A
    // refused Add leaves the first pair in place, as the lookup of id 1 shows.
    IdStrMap map;
    EXPECT_TRUE(map.Add(1, "A"));
    EXPECT_FALSE(map.Add(1, "B")) << "the id is there";
    EXPECT_FALSE(map.Add(2, "A")) << "the text is there";
    EXPECT_FALSE(map.Add(3, nullptr));
    int32_t id = 0;
    EXPECT_FALSE(map.FindByText("a", &id)) << "texts compare exactly";
    // Three bytes are enough for the one letter and its terminator.
    char small[3] = {};
    EXPECT_TRUE(map.FindById(1, small, sizeof small));
    EXPECT_STREQ(small, "A");

    IdStrMap kinds;
    dlgmacro_FillTypeMap(&kinds);
    EXPECT_EQ(kinds.GetCount(), 16);
    char name[16] = {};
    EXPECT_TRUE(kinds.FindById(12, name, sizeof name));
    EXPECT_STREQ(name, "DROPLIST");
    // Kind 17 has no name here, which is why the owner-drawn view is dumped as UNKNOWN_17 in the
    // next test.
    EXPECT_FALSE(kinds.FindById(17, name, sizeof name));
    IdStrMap ids;
    dlgmacro_FillIdMap(&ids);
    EXPECT_EQ(ids.GetCount(), 11);
    EXPECT_TRUE(ids.FindByText("DONTCARE", &id));
    EXPECT_EQ(id, -1);
    EXPECT_TRUE(ids.FindByText("OK", &id));
    EXPECT_EQ(id, 98);
    // An id without a name is not an error: the dump writes it as a number, as it does for the
    // field's 10.
    EXPECT_FALSE(ids.FindById(100, name, sizeof name));
}

TEST_F(DialogMacroTest, ADumpedDialogAppliedAgainIsUnchanged) {
    auto d = MakeDialog("Sizes");
    d->DoModal();
    Drain();
    // No macro file exists yet, so the start has changed nothing and these are the dialog's own
    // measures.
    const std::vector<kelRect> before = Rects(d.get());
    const RECT client = Client(d.get());
    ASSERT_TRUE(dlgmacro_Dump(d.get()));
    const std::string dump = dlgmacro_FilePath(d.get(), "_Dump");
    EXPECT_EQ(std::filesystem::path(dump).filename(), "Sizes_Dump.ini");
    {
        // The block ends the reader before the file is copied below.
        IniFile ini(dump, false);
        EXPECT_EQ(ini.GetText("Dialog", "UName"), "Sizes");
        // A dump is written switched off, so a copy under the macro file's name does nothing until
        // this is set to false.
        EXPECT_TRUE(ini.GetBool("Dialog", "IgnoreThisDlg", false));
        EXPECT_EQ(ini.GetText("Dialog", "ClientWdHt"), "320,220");
        EXPECT_EQ(ini.GetText("Dialog", "Text"), "Test dialog");
        EXPECT_EQ(ini.GetText("c1", "Id"), "DONTCARE");
        EXPECT_EQ(ini.GetText("c1", "Type"), "TEXT");
        EXPECT_EQ(ini.GetText("c1", "Text"), "Width");
        EXPECT_EQ(ini.GetText("c1", "Rect"), "10,10,59,29");
        EXPECT_EQ(ini.GetText("c2", "Id"), "10");
        EXPECT_EQ(ini.GetText("c2", "Type"), "EDIT");
        EXPECT_FALSE(ini.GetText("c2", "Text") == "12") << "no text for edit fields";
        EXPECT_EQ(ini.GetText("c5", "Type"), "UNKNOWN_17");
        EXPECT_EQ(ini.GetText("c5", "Rect"), "10,70,209,149");
        EXPECT_EQ(ini.GetText("c6", "Id"), "OK");
        EXPECT_EQ(ini.GetText("c6", "Type"), "PUSHBTN");
        EXPECT_FALSE(ini.HasSection("c8"));
    }
    // The dump just written does not count as a macro file, because its name ends in _Dump.
    EXPECT_FALSE(dlgmacro_Apply(d.get())) << "no macro file yet";

    // The dump as the macro file, switched on: nothing moves.
    const std::string macro = dlgmacro_FilePath(d.get(), "");
    std::filesystem::copy_file(dump, macro);
    {
        IniFile ini(macro, true);
        ini.WriteBool("Dialog", "IgnoreThisDlg", false);
    }
    EXPECT_TRUE(dlgmacro_Apply(d.get()));
    // The dump holds last pixels, such as 59 for a right edge given as 60. An edge converted in
    // one direction only would move each label by a pixel here.
    EXPECT_EQ(Rects(d.get()), before);
    const RECT after = Client(d.get());
    EXPECT_EQ(after.right, client.right);
    EXPECT_EQ(after.bottom, client.bottom);
}

TEST_F(DialogMacroTest, MacroFileMovesTheOkButtonByTheClientWidth) {
    auto d = MakeDialog("Moves");
    // Sections are matched by Id and not by number: c3 moves OK, which the dump calls c6. Both
    // labels have the id DONTCARE, and the text of c1 goes to the first. The file must exist
    // before DoModal, which applies it.
    WriteFileBytes(dlgmacro_FilePath(d.get(), ""),
                   "[Dialog]\nIgnoreThisDlg=FALSE\nClientWdHt=400,250\nApplyText=TRUE\nText=Mesures\n"
                   "[DlgParams]\nrow=100\n"
                   "[c3]\nId=OK\nRect=10, row, $cliWd - 10, row + 23\n"
                   "[c4]\nId=11\nApplyText=TRUE\nText=Les deux cotes\n"
                   "[c1]\nId=DONTCARE\nApplyText=TRUE\nText=Largeur\nRect=5,10,60,2*$cliHt\n"
                   "[c2]\nId=77\nRect=0,0,1,1\n");
    // The start applies the file.
    d->DoModal();
    Drain();
    const RECT client = Client(d.get());
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 250);
    kelRect ok;
    ASSERT_TRUE(d->GetItemRect(KEL_ID_OK, &ok));
    // With the new client width, $cliWd - 10 is 400 - 10 = 390, and row + 23 is 100 + 23 = 123.
    // The old width of 320 would give 310, so the client size has to be set before the rectangles
    // are worked out.
    EXPECT_EQ(ok, kelRect(10, 100, 390, 123)) << "10 pixels from each side";
    char text[64] = {};
    GetWindowText(d->GetHwnd(), text, sizeof text);
    EXPECT_STREQ(text, "Mesures");
    d->GetItemText(11, text, sizeof text);
    EXPECT_STREQ(text, "Les deux cotes");
    kelControl* first = d->NextControl(nullptr);
    first->GetText(text, sizeof text);
    EXPECT_STREQ(text, "Largeur");
    kelRect label;
    first->GetRect(&label, 1);
    // GetRect with 1 gives the edge one past the last pixel: 2 * 250 = 500, so 501. GetItemRect
    // gives the last pixels themselves.
    EXPECT_EQ(label.bottom, 501) << "2 * $cliHt as the last pixel";
    kelRect field;
    ASSERT_TRUE(d->GetItemRect(10, &field));
    EXPECT_EQ(field, kelRect(70, 10, 169, 30)) << "an id no control has: skipped";
}

// Each opening finds the macro file as the dialog folder holds it then: one
// made after an opening, also in other letter case, and one taken away.
TEST_F(DialogMacroTest, EachOpeningFindsTheMacroFileAsItIsThen) {
    namespace fs = std::filesystem;
    auto d = MakeDialog("Later");
    const fs::path folder = FILE_GetFolderPathEx(19, "");
    const std::string macro = "[Dialog]\nIgnoreThisDlg=FALSE\nClientWdHt=400,250\n";
    // The folder's time moves however quickly the change followed the last look.
    const auto touch = [&] {
        fs::last_write_time(folder, fs::last_write_time(folder) + std::chrono::seconds(2));
    };
    EXPECT_FALSE(dlgmacro_Apply(d.get())) << "no macro file yet";
    EXPECT_FALSE(dlgmacro_Apply(d.get())) << "still none";
    // The dialog is called Later, so on a file system that tells cases apart this file is found
    // only by a comparison that ignores case.
    WriteFileBytes((folder / "later.INI").string(), macro);
    touch();
    EXPECT_TRUE(dlgmacro_Apply(d.get())) << "made in other case after an opening";
    EXPECT_EQ(Client(d.get()).right, 400);
    fs::remove(folder / "later.INI");
    touch();
    EXPECT_FALSE(dlgmacro_Apply(d.get())) << "taken away";
    // No touch follows this write: the exact name has to be found without a moved folder time,
    // right after a look that found nothing.
    WriteFileBytes(dlgmacro_FilePath(d.get(), ""), macro);
    EXPECT_TRUE(dlgmacro_Apply(d.get())) << "made under its own name";
}

TEST_F(DialogMacroTest, IgnoredFilesAndUnusableNamesChangeNothing) {
    auto d = MakeDialog("Ignored");
    // The size and the rectangle are valid, so only the IgnoreThisDlg line keeps them from being
    // applied.
    WriteFileBytes(dlgmacro_FilePath(d.get(), ""),
                   "[Dialog]\nIgnoreThisDlg=TRUE\nClientWdHt=400,250\n[c6]\nId=OK\nRect=0,0,20,20\n");
    const std::vector<kelRect> before = Rects(d.get());
    d->DoModal();
    Drain();
    EXPECT_EQ(Rects(d.get()), before);
    EXPECT_EQ(Client(d.get()).right, 320);

    // Three names hold a separator of either kind. The fourth is too long even for the macro file:
    // 252 characters and the 4 of ".ini" make 256, one over the limit of 255.
    for (const std::string& name :
         {std::string("../Escape"), std::string("sub/Name"), std::string("a\\b"), std::string(252, 'n')}) {
        SCOPED_TRACE(name.substr(0, 10));
        LogDialog named(DLG_NO_OWNER, kelRect(10, 10, 100, 100), name.c_str());
        EXPECT_EQ(dlgmacro_FilePath(&named, ""), "");
        EXPECT_FALSE(dlgmacro_Dump(&named));
        EXPECT_FALSE(dlgmacro_Apply(&named));
    }
    LogDialog fits(DLG_NO_OWNER, kelRect(10, 10, 100, 100), std::string(246, 'n').c_str());
    EXPECT_NE(dlgmacro_FilePath(&fits, "_Dump"), "") << "246 + 9 = 255 characters";
}

TEST_F(DialogMacroTest, ADumpAsksBeforeReplacingAFile) {
    auto d = MakeDialog("Asked");
    const std::string dump = dlgmacro_FilePath(d.get(), "_Dump");
    // A section no dump writes shows afterwards whether the file was replaced or merged into.
    WriteFileBytes(dump, "[Mine]\nkeep=1\n");
    gReplaceAnswer = IDNO;
    EXPECT_FALSE(dlgmacro_Dump(d.get()));
    EXPECT_EQ(gQuestions, 1);
    EXPECT_EQ(ReadFileBytes(dump), "[Mine]\nkeep=1\n");
    gReplaceAnswer = IDYES;
    EXPECT_TRUE(dlgmacro_Dump(d.get()));
    EXPECT_EQ(gQuestions, 2);
    IniFile ini(dump, false);
    // The answer Yes replaces the whole file; the old section is gone and c7, the last control, is
    // there.
    EXPECT_FALSE(ini.HasSection("Mine"));
    EXPECT_TRUE(ini.HasSection("c7"));
}

TEST_F(DialogMacroTest, DumpMenuAnsweredFromAJournal) {
    auto d = MakeDialog("Menu");
    d->DoModal();
    Drain();
    // Asked before and after the settings are written, so the answer has to follow the file and
    // not a value kept from the first call.
    EXPECT_FALSE(dlgmacro_DumpIsOn());
    {
        IniFile settings(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS), true);
        settings.WriteBool("Localization", "DialogDumpIsOn", true);
    }
    EXPECT_TRUE(dlgmacro_DumpIsOn());

    JournalEvent choice;
    choice.lParam = JOURNAL_MENU_COMMAND;
    // The sum is 3 + 15616 = 15619, the menu's dump item; the picture item has 6 in place of the
    // 3.
    choice.message = 3 + 61 * 256;
    // Playback has to run before the menu opens, which then takes its choice from the journal and
    // waits for no user.
    journal_MemoryRecorder().StartPlayback({choice});
    dlgmacro_ShowMenu(d.get(), 250, 250);
    journal_MemoryRecorder().Stop();
    EXPECT_TRUE(FILE_Exists(dlgmacro_FilePath(d.get(), "_Dump")));
    EXPECT_TRUE(IsWindowEnabled(d->GetHwnd())) << "enabled again";
}

}  // namespace
}  // namespace torvex::test
