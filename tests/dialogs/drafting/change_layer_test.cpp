// The "Change Layer" dialog run modally and answered by clicks: the layer
// tree listed depth first with three spaces per level, the dimension layer
// chosen at the start whatever the caller's variable holds, Cancel leaving
// the variable alone, a new layer made and returned, the "<null>" title.
#include <QComboBox>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <string>
#include <vector>

#include "modeling/cad_entities/layers/layer.h"
#include "modeling/dialogs/drafting/ChangeLayer.h"
#include "modeling/ui/controls/dropdown.h"
#include "platform/win/wincontrols.h"
#include "platform/win/winwindow.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {
namespace {

// Runs the modal dialog against a small layer tree owned by the fixture and answers it from a
// chain of timer shots. A test queues an optional look and a list of button ids, then makes the
// blocking call; each shot finds the open dialog, looks once, and clicks one button. The fixture
// puts its own table in the global current-table pointer for the length of a test, and the results
// are read from the caller's variable and that table.
constexpr int32_t kDialogId = 100;

class ChangeLayerDialog : public ControlsFixture {
  protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        // Parent 0 is the root, and each returned index serves as the parent of the layers below
        // it: First and Second sit under Group, with Next beside it.
        group_ = layers_.AddLayer("Group", 0, 0);
        first_ = layers_.AddLayer("First", group_, 0);
        second_ = layers_.AddLayer("Second", group_, 0);
        next_ = layers_.AddLayer("Next", 0, 0);
        // The dimension layer differs from Next, which the tests put in the caller's variable, so
        // the two possible starting choices can be told apart.
        layers_.SetDimensionLayer(second_);
        saved_ = CurrentLayerTable;
        CurrentLayerTable = &layers_;
    }
    void TearDown() override {
        // The global pointer must stop referring to the fixture's table before that member is
        // destroyed.
        CurrentLayerTable = saved_;
        ControlsFixture::TearDown();
    }
    static kelDialog* Open() {
        for (int32_t i = gDialogList.GetCount() - 1; i >= 0; --i) {
            kelDialog* d = gDialogList.GetAt(i);
            if (d != nullptr && d->GetId() == kDialogId && d->IsOpen())
                return d;
        }
        return nullptr;
    }
    // Once the dialog is open, looks at it and presses its buttons in turn.
    void WhenOpen(std::function<void(kelDialog*)> look, std::vector<int32_t> presses) {
        // Kept in members because the steps are spread over several shots, long after this call
        // has returned.
        look_ = std::move(look);
        presses_ = std::move(presses);
        Next();
    }
    void Next() {
        QTimer::singleShot(5, &timerOwner_, [this] {
            kelDialog* d = Open();
            if (d == nullptr) {
                // Nothing is used up while the dialog is not open; the same step is tried again 5
                // ms later.
                Next();
                return;
            }
            if (look_) {
                look_(d);
                // Cleared so that later shots only press buttons.
                look_ = nullptr;
            }
            if (presses_.empty())
                return;
            const int32_t id = presses_.front();
            // Taken off the list before the click, so that anything the click sets running finds
            // only the remaining presses.
            presses_.erase(presses_.begin());
            QTest::mouseClick(qwin_Widget(d->FindControl(id)->GetHwnd()), Qt::LeftButton, Qt::NoModifier,
                              QPoint(4, 4));
            Next();
        });
    }
    static std::vector<std::string> Rows(kelDialog* d, int32_t* selected) {
        auto* list = dynamic_cast<kelDropDownControl*>(d->FindControl(CHANGELAYER_LIST));
        std::vector<std::string> out;
        for (int32_t i = 0; list != nullptr && i < list->GetCount(); ++i) {
            char text[300] = {};
            list->GetItemText(i, text, sizeof text);
            out.emplace_back(text);
        }
        // Without a list the caller's index stays as it was, and -1 means a list with no
        // selection. A start value of -2 therefore tells the two apart.
        if (list != nullptr && !list->GetCurSel(selected, nullptr, 0))
            *selected = -1;
        return out;
    }

    LayerClass layers_{0, 0};
    LayerClass* saved_ = nullptr;
    int16_t group_ = -1, first_ = -1, second_ = -1, next_ = -1;
    std::function<void(kelDialog*)> look_;
    std::vector<int32_t> presses_;
    QObject timerOwner_;
};

TEST_F(ChangeLayerDialog, ListsTheTreeDepthFirstAndStartsOnTheDimensionLayer) {
    std::vector<std::string> rows;
    int32_t selected = -2;
    std::string title;
    int16_t layer = next_;
    WhenOpen(
        [&](kelDialog* d) {
            rows = Rows(d, &selected);
            char text[64] = {};
            GetWindowText(d->GetHwnd(), text, sizeof text);
            title = text;
        },
        {KEL_ID_OK});
    EXPECT_EQ(ChangeLayer_Run("Move to", &layer), 1);
    EXPECT_EQ(rows, (std::vector<std::string>{"Group", "   First", "   Second", "Next"}));
    // Counting from 0, the rows are Group, First, Second and Next, so Second is 2.
    EXPECT_EQ(selected, 2) << "the dimension layer, whatever the variable held";
    EXPECT_EQ(title, "Move to");
    EXPECT_EQ(layer, second_);
}

TEST_F(ChangeLayerDialog, CancelLeavesTheVariableAndANewLayerIsChosen) {
    int16_t layer = next_;
    std::string title;
    WhenOpen(
        [&](kelDialog* d) {
            char text[64] = {};
            GetWindowText(d->GetHwnd(), text, sizeof text);
            title = text;
        },
        {KEL_ID_CANCEL});
    EXPECT_EQ(ChangeLayer_Run(nullptr, &layer), 0);
    EXPECT_EQ(layer, next_);
    EXPECT_EQ(title, "<null>");

    const int32_t before = layers_.Count(LAYER_KIND_LAYER, 1, -1);
    // New and OK go out in separate shots, so the layer is made before the dialog is accepted.
    WhenOpen(nullptr, {CHANGELAYER_NEW, KEL_ID_OK});
    EXPECT_EQ(ChangeLayer_Run("Move to", &layer), 1);
    EXPECT_EQ(layers_.Count(LAYER_KIND_LAYER, 1, -1), before + 1);
    // Second lies under Group, so parent 0 rules out the dimension layer; Next is also under the
    // root and needs the check that follows.
    EXPECT_EQ(layers_.GetParent(layer), 0) << "made under the root";
    EXPECT_NE(layer, next_);
    // No answer is queued here, so a null variable has to give 0 without waiting for a button.
    EXPECT_EQ(ChangeLayer_Run("Move to", nullptr), 0);
}

}  // namespace
}  // namespace torvex::test
