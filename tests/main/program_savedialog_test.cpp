// The program's wiring: with the program's services installed, the native
// document's "save as" dialog is the real save request, served by the real
// helper program.
#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <string>

#include <gtest/gtest.h>

#include "modeling/base/filespecs.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/files/doc_services.h"
#include "modeling/main/program_services.h"
#include "pickerapp/picker_protocol.h"
#include "tests/support/folder_roots.h"
#include "tests/support/temp_dir.h"

namespace {

using torvex::test::FolderRoots;
using torvex::test::TempDir;

TEST(ProgramServices, SaveDialogIsTheRealSaveRequest) {
    int argc = 1;
    char name[] = "test_program_savedialog";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    TempDir dir;
    FolderRoots roots(dir.file("roots"));
    const std::string runtime = dir.file("run");
    mkdir(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv(kPickerAnswerVariable, dir.file("saved.tx").c_str(), 1);
    win_SetFilePickerPath(TORVEX_FILPICK_PATH);

    FileSpec chosen;
    EXPECT_FALSE(DOC_Services().saveDialog("plate.tx", 1, &chosen));  // the stand-in answers "cancelled"
    program_InstallServices();
    ASSERT_TRUE(DOC_Services().saveDialog("plate.tx", 1, &chosen));
    EXPECT_EQ(chosen.FullPath(), dir.file("saved.tx"));
    program_RemoveServices();
    EXPECT_FALSE(DOC_Services().saveDialog("plate.tx", 1, &chosen));

    win_SetFilePickerPath("");
    unsetenv(kPickerAnswerVariable);
    unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
