// The folder picker, answered through the program's own loop.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "modeling/filedialogs/winfutls.h"
#include "tests/filedialogs/filedlg_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using torvex::test::TempDir;
using torvex::test::TestApp;

// Acts on the picker once it shows.
void WhenPickerShows(std::function<void(QFileDialog*)> act) {
    // The timer fires only once an event loop runs, so callers arm it before the blocking picker
    // call. The action is captured by copy because this function has returned by then.
    QTimer::singleShot(50, [act] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog != nullptr && dialog->isVisible()) {
                act(dialog);
                return;
            }
        }
        ADD_FAILURE() << "no folder picker is showing";
    });
}

TEST(FolderPicker, ChosenFolderEndsWithSlashCancelGivesNothing) {
    TestApp();
    TempDir dir;
    const QString chosen = QString::fromStdString(dir.file("models"));
    QDir().mkpath(chosen);
    WhenPickerShows([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
        dialog->setDirectory(chosen);
        // QFileDialog declares accept() protected while QDialog has it public; the call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    // The folder was set without a trailing slash, so the slash comes from the function.
    EXPECT_EQ(win_BrowseForFolder(0), dir.file("models") + "/");

    // A cancelled picker gives an empty string, with no slash added.
    WhenPickerShows([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(win_BrowseForFolder(0), "");
}

}  // namespace
