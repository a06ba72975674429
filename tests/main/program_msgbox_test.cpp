// The program's wiring puts the toolkit's message box behind every message
// box stand-in (the shell's, the document code's, the kernel's alerts, the
// link code's and the work plane's questions, the file dialogs' alerts, the
// known-files layer's errors, the shell's remembered messages), the dialog
// dump and macro files behind the dialogs' services, and the toolkit's value
// prompt behind the views': answers come from clicks through the event getter.
#include <gtest/gtest.h>

#include <filesystem>

#include "modeling/acis/session/services.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/workplane/cp_services.h"
#include "modeling/display/view/view_host.h"
#include "modeling/filedialogs/filedlg_services.h"
#include "modeling/files/doc_services.h"
#include "modeling/main/program_services.h"
#include "modeling/ports/message_port.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/control_services.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/dialog/dialog_services.h"
#include "modeling/ui/dialogmacro/dialog_macro.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winprocs.h"
#include "platform/win/winapp.h"
#include "platform/win/winconst.h"
#include "platform/win/winmessages.h"
#include "tests/support/folder_roots.h"
#include "tests/support/qt_app.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/msgbox/box_answerer.h"

namespace torvex::test {
namespace {

// Gives each test its own folder tree, the installed program services and a real frame window. The
// services and file paths are process-wide, so what SetUp installs has to be undone before the
// next test.
class ProgramMessageBoxes : public ::testing::Test {
  protected:
    // The folder roots come first, so that paths looked up later fall inside the temporary folder,
    // and the window classes are registered before the frame that is created from them. A failed
    // assertion here skips the test body, but TearDown still runs.
    void SetUp() override {
        roots_ = std::make_unique<FolderRoots>(dir_.path().string());
        QtApp();
        qwin_Init();
        ASSERT_TRUE(win_RegisterWindowClasses());
        ASSERT_TRUE(win_RegisterDialogClasses());
        program_InstallServices();
        frame_ = win_CreateFrame();
        ASSERT_TRUE(frame_);
    }
    // Undoes SetUp in reverse: the frame and its pending deletes go while the services are still
    // installed, and the folder roots go last.
    void TearDown() override {
        DestroyWindow(frame_);
        qwin_FlushDeletes();
        program_RemoveServices();
        roots_.reset();
    }
    // Declared first so that it is destroyed last, after the members that may still refer to its
    // folder.
    TempDir dir_;
    std::unique_ptr<FolderRoots> roots_;
    AppSettingsScope state_;
    HWND frame_ = nullptr;
};

TEST_F(ProgramMessageBoxes, EveryMessageBoxIsTheToolkits) {
    BoxAnswerer answer(KEL_ID_OK);
    EXPECT_TRUE(app_MessageBox(1, "Saved.", "Notice"));
    EXPECT_TRUE(DOC_Services().askYesNo("Replace?", "Document"));
    EXPECT_EQ(message_Port().MessageBox(3, "The body is not valid.", "Kernel"), 1);
    EXPECT_EQ(message_Port().MessageBox(2, "Align the plane?", "Plane"), 1);
    // Kind 4 turns the click into IDYES or IDNO, while kind 2 gives IDOK or IDCANCEL.
    EXPECT_EQ(FILEDLG_Services().messageBox(4, "Overwrite?", "The file exists."), IDYES);
    EXPECT_EQ(FILEDLG_Services().messageBox(2, "Convert?", ""), IDOK);
    FILE_GetServices().messageBox("Copy failed", "Error", 1);
    // Each entry is title, bar, text. The file dialogs pass no title and get the program's name;
    // their second text follows after a blank line and is dropped when empty.
    EXPECT_EQ(answer.Seen(),
              (std::vector<std::string>{"Notice|Saved.", "Document|Replace?", "Kernel|The body is not valid.",
                                        "Plane|Align the plane?", "Torvex|Overwrite?\n\nThe file exists.",
                                        "Torvex|Convert?", "Error|Copy failed"}));
    answer.SetButton(KEL_ID_CANCEL);
    EXPECT_FALSE(DOC_Services().askYesNo("Replace?", "Document"));
    EXPECT_EQ(FILEDLG_Services().messageBox(4, "Overwrite?", ""), IDNO);
    EXPECT_EQ(FILEDLG_Services().messageBox(2, "Convert?", ""), IDCANCEL);
    EXPECT_FALSE(link_AskYesNo(1, 1, 1)) << "texts of the link code's ids";

    // Remembered: ticked once, answered from MessageBox.ini afterwards.
    EXPECT_EQ(shell_Services().RememberedMessage("Purge", "Purge unused layers?", "Layers", 0x104), 0);
    {
        // Stands in for the user's tick. The section is the first argument of RememberedMessage,
        // and the stored answer is the opposite of the Cancel click, so a result of 1 can only
        // come from the file.
        IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_MESSAGEBOX), true);
        ini.WriteBool("Purge", "DoNotShow", true);
        ini.WriteBool("Purge", "DefaultAnswer", true);
    }
    // Counted after the first remembered question has shown its box, so an equal count later
    // proves the second one showed none.
    const std::size_t shown = answer.Seen().size();
    EXPECT_EQ(shell_Services().RememberedMessage("Purge", "Purge unused layers?", "Layers", 0x104), 1);
    EXPECT_EQ(answer.Seen().size(), shown) << "no box";
}

TEST_F(ProgramMessageBoxes, DialogsApplyTheirMacroFilesAndOfferTheDump) {
    EXPECT_FALSE(dlg_Services().DialogDumpIsOn());
    {
        // Written after the service has already answered false, so the next check also shows that
        // the earlier answer is not kept.
        IniFile settings(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS), true);
        settings.WriteBool("Localization", "DialogDumpIsOn", true);
    }
    EXPECT_TRUE(dlg_Services().DialogDumpIsOn());

    kelDialog dialog(nullptr, 100, "Wired", kelRect(100, 100, 400, 300), DLG_NO_OWNER, 0, "Wired");
    dialog.AddControl(new kelPushBtnControl(&dialog, KEL_ID_OK, 1, "OK", kelRect(10, 10, 85, 33)));
    std::filesystem::create_directories(FILE_GetFolderPathEx(19, ""));
    // The dialog is 300 - 100 = 200 high, so $cliHt-30 gives 170 and $cliHt-8 gives 192, the top
    // and bottom expected below in place of the button's original 10 and 33.
    WriteFileBytes(dlgmacro_FilePath(&dialog, ""),
                   "[Dialog]\nIgnoreThisDlg=FALSE\n[c1]\nId=OK\nRect=20,$cliHt-30,94,$cliHt-8\n");
    EXPECT_EQ(dialog.DoModal(), 1);
    kelRect ok;
    ASSERT_TRUE(dialog.GetItemRect(KEL_ID_OK, &ok));
    EXPECT_EQ(ok, kelRect(20, 170, 94, 192)) << "applied at the dialog's start";
    dialog.Dump();
    // The suffix gives the dump a file name of its own, beside the macro file just applied.
    EXPECT_TRUE(FILE_Exists(dlgmacro_FilePath(&dialog, "_Dump")));
    dialog.Close();
}

// A value prompt that answers 2.5.
class PromptServices : public ControlServices {
  public:
    bool PromptValue(const char*, double* value) override {
        *value = 2.5;
        return true;
    }
    bool MouseStillDown() override { return false; }
};

TEST_F(ProgramMessageBoxes, TheViewsValuePromptIsTheToolkits) {
    PromptServices prompt;
    // The prompt is a local object registered by pointer, so it must be unregistered before the
    // test returns.
    ctl_SetServices(&prompt);
    double value = 0;
    EXPECT_TRUE(view_Host().PromptValue("Zoom factor", &value, 0.0, 1000.0));
    EXPECT_EQ(value, 2.5);
    ctl_SetServices(nullptr);
    EXPECT_FALSE(view_Host().PromptValue("Zoom factor", &value, 0.0, 1000.0)) << "no prompt yet";
}

}  // namespace
}  // namespace torvex::test
