// The program's wiring: after program_InstallServices the event layer's
// journal calls are answered by the journal file (a write reaches the file
// on disk), the Movie menu's journal rows reach it through the menu-command
// dispatcher, the application main's capture timer is the screen capture's,
// and the in-memory recorder is back after program_RemoveServices.
#include "modeling/main/program_services.h"

#include <gtest/gtest.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/journal/journal_file.h"
#include "modeling/moviecapture/movie_capture.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/shell_services.h"
#include "modeling/windows/journal.h"
#include "platform/win/winapp.h"
#include "tests/support/qt_app.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

TEST(ProgramServices, JournalsAreRecordedIntoJournalFiles) {
    QtApp();
    qwin_Init();
    AppSettingsScope state;
    TempDir dir;
    program_InstallServices();
    EXPECT_EQ(&Journal::Backend(), &journal_File());
    ASSERT_TRUE(journal_File().StartRecording(dir.file("wired.wj")));
    EXPECT_TRUE(Journal::IsRecording());
    JournalEvent key{0, 1, 0x100, 77, 0, 0, 'K', 0};
    Journal::WriteEvent(key);
    EXPECT_EQ(ReadFileBytes(dir.file("wired.wj")), "0 1 256 77 75  0 0  \r\n");
    app_DoMenuCommand(JOURNAL_MENU, JOURNAL_ITEM_STOP);
    EXPECT_FALSE(Journal::IsRecording()) << "Movie item 12 stopped it";
    // The application main's capture timer is the screen capture's.
    shell_Services().MovieTimerCreate();
    EXPECT_NE(movie_CaptureTimer(), nullptr);
    shell_Services().MovieTimerDelete();
    EXPECT_EQ(movie_CaptureTimer(), nullptr);
    program_RemoveServices();
    EXPECT_EQ(&Journal::Backend(), &journal_MemoryRecorder());
}

}  // namespace
}  // namespace torvex::test
