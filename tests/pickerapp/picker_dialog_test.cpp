// The helper's dialog as the user reads it: in detail view, a file of the
// request's own kind is named by its filter ("Torvex File", not "tx File"),
// other files keep the system's names, and the size, type and date columns
// are as wide as their values instead of cutting them ("28 Dec...:17:59").
#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

#include <string>

#include <gtest/gtest.h>

#include "pickerapp/picker_dialog.h"
#include "pickerapp/picker_request.h"
#include "tests/support/qt_app.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

TEST(PickerTypeName, IsOneFileOfTheFiltersKind) {
    struct Case {
        const char* description;
        const char* name;
    };
    const Case cases[] = {
        {"Torvex Files (*.tx)", "Torvex File"},
        {"Quilmark 3D Modeling Files (*.tx,*.pm)", "Quilmark 3D Modeling File"},
        {"Text Files (*.txt)", "Text File"},
        {"STEP (*.stp)", "STEP"},
        {"Files", "Files"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(picker_TypeName(c.description), c.name) << c.description;
}

class PickerDialog : public ::testing::Test {
  protected:
    void SetUp() override { QtApp(); }

    // The row of the file in the dialog's list, once the folder has been read.
    static QModelIndex RowOf(QTreeView* view, const QString& name) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000) {
            QCoreApplication::processEvents();
            const QAbstractItemModel* model = view->model();
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < model->rowCount(root); ++row) {
                const QModelIndex index = model->index(row, 0, root);
                // The type is gathered after the name: wait until the row has one.
                if (index.data().toString() == name &&
                    !model->index(row, 2, root).data().toString().isEmpty())
                    return index;
            }
        }
        return {};
    }

    TempDir dir_;
};

TEST_F(PickerDialog, FilesOfTheRequestsKindAreNamedByTheirFilterAndTheColumnsFitTheirValues) {
    WriteFileBytes(dir_.file("bracket.tx"), "drawing");
    WriteFileBytes(dir_.file("notes.txt"), "notes");
    PickerRequest request;
    request.mode = 'O';
    request.filter = "Torvex Files (*.tx)|*.tx|All Files (*.*)|*.*|";
    request.folder = dir_.path().string();
    QFileDialog dialog;
    picker_SetUpDialog(dialog, request);
    dialog.selectNameFilter(dialog.nameFilters().back());  // every file listed
    dialog.resize(640, 420);
    dialog.show();
    QTreeView* view = dialog.findChild<QTreeView*>();
    ASSERT_NE(view, nullptr) << "the dialog shows its own list";
    const QModelIndex drawing = RowOf(view, "bracket.tx");
    ASSERT_TRUE(drawing.isValid()) << "the folder's files are listed";
    EXPECT_EQ(drawing.siblingAtColumn(2).data().toString().toStdString(), "Torvex File");
    const QModelIndex notes = RowOf(view, "notes.txt");
    ASSERT_TRUE(notes.isValid());
    EXPECT_NE(notes.siblingAtColumn(2).data().toString().toStdString(), "Torvex File")
        << "another kind keeps its name";

    // Every value of the size, type and date columns shows whole.
    QCoreApplication::processEvents();
    for (int column = 1; column <= 3; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(view->header()->sectionResizeMode(column), QHeaderView::ResizeToContents);
        EXPECT_GE(view->header()->sectionSize(column),
                  static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column));
    }
    EXPECT_EQ(view->header()->sectionResizeMode(0), QHeaderView::Stretch) << "the name takes the rest";
}

}  // namespace
}  // namespace torvex::test
