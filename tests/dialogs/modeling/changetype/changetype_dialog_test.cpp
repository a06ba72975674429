// The Change Type dialog in the program's wiring (Qt offscreen), reached as
// a user reaches it: Edit > Change Type... and the entity popup's Change Type.
//   - nothing selected: the message, no dialog, nothing recorded;
//   - a circle: the summary shown, the buttons of the curves, both boxes
//     checked; OK makes segments as one command and says so;
//   - the chosen target is remembered by its label and restored;
//   - Cancel records nothing and keeps the selection;
//   - a block with a through hole to surfaces: seven, a coloured face's
//     surface in its colour; one Undo brings the block back.
#include <gtest/gtest.h>

#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/dialogs/modeling/changetype/changetype_dialog.h"
#include "modeling/entmenu/entmenu.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/ports/changetype_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/native/kelevent.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/win/winwindow.h"
#include "tests/dialogs/properties/entedit_fixture.h"

namespace torvex::test {
namespace {

// Drives the Change Type dialog through the commands a user would choose, with a timer playing the
// user's hand. A test arms WhenOpen first and then runs the menu command or popup. The timer finds
// the open dialog and acts on it before that call returns, so the checks can follow directly. What
// the run did is read from the entities' delete states, the undo count, the status texts and the
// dialogs' settings file. The fixture's acted_ flag tells whether a dialog ever appeared.
class StatusLog : public StatusPort {
  public:
    void ui_ShowStatus(int16_t, int16_t, const char* text) override {
        said.push_back(text != nullptr ? text : "");
    }
    std::vector<std::string> said;
};

class ChangeTypeDialog : public EntEditFixture {
  protected:
    void SetUp() override {
        EntEditFixture::SetUp();
        status_SetPort(&status_);
    }
    // The port holds a pointer to status_, a member of this fixture, so it is cleared before the
    // fixture goes away; otherwise later status texts would reach a destroyed object.
    void TearDown() override {
        status_SetPort(nullptr);
        EntEditFixture::TearDown();
    }
    // Searches from the end of the list and skips dialogs that are not open, so an entry left from
    // an earlier run is not taken for the current one. Null means that no such dialog is open yet.
    static kelConvertDlgC* Open() {
        for (int32_t i = gDialogList.GetCount() - 1; i >= 0; --i)
            if (auto* d = dynamic_cast<kelConvertDlgC*>(gDialogList.GetAt(i)); d != nullptr && d->IsOpen())
                return d;
        return nullptr;
    }
    // Acts on the dialog once it is open; a dialog that never opens leaves
    // the action undone.
    void WhenOpen(std::function<void(kelConvertDlgC*)> act) {
        act_ = std::move(act);
        acted_ = false;
        Poll();
    }
    // Looks once after 5 ms and arms itself again until a dialog is found or acted_ is set.
    // timerOwner_ is the context object of the shot, so Qt drops a pending shot when the fixture
    // is destroyed and the lambda cannot run on a dead one.
    void Poll() {
        QTimer::singleShot(5, &timerOwner_, [this] {
            if (acted_)
                return;
            if (kelConvertDlgC* d = Open()) {
                // Raised before the action runs, so another shot arriving while the action is
                // still at work returns at the check above and does not act twice.
                acted_ = true;
                act_(d);
                return;
            }
            Poll();
        });
    }
    static void Push(kelDialog* d, int32_t id) {
        kelEventPushBtn pushed(KEL_BTN_PRESSED);
        kelDialog::SendEvent(d, id, &pushed);
    }
    // Gives the control id of the first checked button, not its position in the row, and 0 when
    // none is checked. Ids without a radio button behind them are passed over.
    static int32_t CheckedTarget(kelDialog* d) {
        for (int32_t id = CHANGETYPE_FIRST_TARGET; id <= CHANGETYPE_LAST_TARGET; ++id)
            if (auto* r = dynamic_cast<kelRadioBtnControl*>(d->FindControl(id));
                r != nullptr && r->IsChecked())
                return id;
        return 0;
    }
    static bool Shown(kelDialog* d, int32_t id) { return IsWindowVisible(d->FindControl(id)->GetHwnd()); }
    // Opens the settings file anew on each call, so it sees what the dialog has just written. The
    // fallback text tells a key that was never written from one holding an empty value.
    static std::string Remembered() {
        IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS), false);
        return ini.GetText("Change Type", CHANGETYPE_KEY_CHOICE, "<missing>");
    }
    CircleClass* Circle() {
        CircleClass* c = AddCircle({0, 0, 0}, 4.0);
        c->Update();
        return c;
    }
    // A converted source stays allocated with its delete state set, as the cases read it
    // afterwards, so entities are counted by state and not by the length of the model's list.
    std::vector<EntData*> Live() const {
        std::vector<EntData*> out;
        for (EntData* e : ModelList->Order())
            if (e->Flags().deleteState == ENT_LIVE)
                out.push_back(e);
        return out;
    }

    StatusLog status_;
    QObject timerOwner_;
    std::function<void(kelConvertDlgC*)> act_;
    bool acted_ = false;
};

TEST_F(ChangeTypeDialog, NothingSelectedSaysSoWithoutADialog) {
    // The circle is left unselected, so the message must come from the empty selection and not
    // from an empty model.
    Circle();
    ASSERT_TRUE(changetype_Port().Has()) << "the program installs the dialog";
    const int16_t steps = history_->CountUndo();
    // Not expected to run: should a dialog open after all, Cancel closes it and acted_ reports it.
    WhenOpen([](kelConvertDlgC* d) { Push(d, KEL_ID_CANCEL); });
    app_DoMenuCommand(MENU_EDIT, 16);
    EXPECT_FALSE(acted_) << "no dialog opened";
    ASSERT_FALSE(status_.said.empty());
    EXPECT_EQ(status_.said.back(), app_Text(696));
    EXPECT_EQ(history_->CountUndo(), steps);
    // Ends the polling chain, which would otherwise keep arming itself because no dialog came.
    acted_ = true;
}

// (The dialogs' settings file is named once per run: the remembered choice
// is read back within the one case that wrote it.)
TEST_F(ChangeTypeDialog, TheEditMenuConvertsACircleAndThePopupOpensTheSameDialog) {
    CircleClass* circle = Circle();
    // Taken before the conversion: n drawn points in a row give n - 1 segments, so 33 points would
    // leave 32 live entities once the circle is deleted.
    const int32_t shown = circle->NumDPoints();
    Select({circle});
    const int16_t steps = history_->CountUndo();
    std::string summary;
    bool boxes = false, curveButtons = false;
    int32_t chosen = 0;
    WhenOpen([&](kelConvertDlgC* d) {
        char text[64] = {};
        d->GetItemText(CHANGETYPE_SUMMARY, text, sizeof text);
        summary = text;
        boxes = dynamic_cast<kelCheckBtnControl*>(d->FindControl(CHANGETYPE_DELETE_SOURCES))->IsChecked() &&
                dynamic_cast<kelCheckBtnControl*>(d->FindControl(CHANGETYPE_CURRENT_LAYER))->IsChecked();
        curveButtons = true;
        for (int32_t id = CHANGETYPE_FIRST_TARGET; id <= CHANGETYPE_LAST_TARGET; ++id)
            curveButtons = curveButtons && Shown(d, id);
        dynamic_cast<kelRadioBtnControl*>(d->FindControl(CHANGETYPE_FIRST_TARGET))->SetCheck(true);
        // Read before OK is pushed, while the dialog and its buttons are still there.
        chosen = CheckedTarget(d);
        Push(d, KEL_ID_OK);
    });
    app_DoMenuCommand(MENU_EDIT, 16);
    ASSERT_TRUE(acted_);
    EXPECT_EQ(summary, "1 " + app_Text(2171)) << "one curve";
    EXPECT_TRUE(boxes) << "both boxes checked at opening";
    EXPECT_TRUE(curveButtons);
    EXPECT_EQ(chosen, CHANGETYPE_FIRST_TARGET);
    EXPECT_EQ(circle->Flags().deleteState, ENT_DELETED);
    EXPECT_EQ(Live().size(), static_cast<size_t>(shown - 1));
    EXPECT_EQ(history_->CountUndo(), steps + 1);
    ASSERT_FALSE(status_.said.empty());
    EXPECT_NE(status_.said.back().find("1 " + app_Text(2171)), std::string::npos) << status_.said.back();
    EXPECT_EQ(Remembered(), app_Text(2168));

    // The popup of a second circle opens the same dialog, the remembered
    // choice found by its label in any case; Cancel changes nothing.
    CircleClass* other = Circle();
    {
        IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS), true);
        ini.WriteString("Change Type", CHANGETYPE_KEY_CHOICE, "bezier CURVE");  // button 106
    }
    // Counted again, because the conversion above has added a step of its own.
    const int16_t converted = history_->CountUndo();
    WhenOpen([&](kelConvertDlgC* d) {
        chosen = CheckedTarget(d);
        Push(d, KEL_ID_CANCEL);
    });
    menus_.Answer(ENTMENU_BASE_ENTITY, ENTMENU_ITEM_CHANGE_TYPE);
    entmenu_RunForList({other}, nullptr, 0, 10, 10);
    ASSERT_TRUE(acted_) << "the popup's row opens the dialog";
    // The first half chose the first target, so the last one can only come from the text just
    // written to the file.
    EXPECT_EQ(chosen, CHANGETYPE_LAST_TARGET);
    EXPECT_EQ(history_->CountUndo(), converted) << "Cancel records nothing";
    EXPECT_EQ(other->Flags().deleteState, ENT_LIVE);
    EXPECT_EQ(other->Flags().selected, 1) << "the selection stays";
    // The odd capitals serve as a marker: a choice written on Cancel would have replaced them with
    // the label's own spelling.
    EXPECT_EQ(Remembered(), "bezier CURVE") << "Cancel writes no choice";
}

TEST_F(ChangeTypeDialog, ABlockWithAHoleBecomesItsSevenFacesInTheirColoursAndUndoGivesItBack) {
    const tvk::BodyPtr block = tvk::makeBlock(tvk::Frame{}, 6, 6, 2).body;
    // The drill runs from z = -5 to 5, far beyond a block 2 high, so it leaves no blind end: six
    // outer faces and one cylinder wall make seven.
    const tvk::BodyPtr drill = tvk::makeCylinderCone({0, 0, -5}, {0, 0, 5}, 1, 1, 1, {1, 0, 0}).body;
    const tvk::OpResult holed = tvk::booleanOp(tvk::BooleanKind::subtract, *block, {drill.get()});
    ASSERT_TRUE(holed.ok());
    auto* solid = new SolidClass();
    solid->SetSubType(solidsub::plain);
    ASSERT_EQ(GEI_ReplaceBody(solid, KernelObject::OfBody(holed.body), true), 1);
    solid->Update();
    ASSERT_TRUE(ModelList->Append(solid));
    ASSERT_EQ(GEI_GetBody(solid).body->faceCount(), 7);
    const Color8 red(255, 0, 0), green(0, 160, 0);
    solid->SetColor(green);
    // Face colours are keyed by the face's id and not by its index, so the index is turned into an
    // id first.
    const tvk::Id painted = GEI_GetBody(solid).body->faceId(3);
    solid->data.FaceColors[painted] = red;
    Select({solid});
    const int16_t steps = history_->CountUndo();
    WhenOpen([](kelConvertDlgC* d) {
        // The second choice of a solid: Surfaces.
        dynamic_cast<kelRadioBtnControl*>(d->FindControl(CHANGETYPE_FIRST_TARGET))->SetCheck(false);
        dynamic_cast<kelRadioBtnControl*>(d->FindControl(CHANGETYPE_FIRST_TARGET + 1))->SetCheck(true);
        Push(d, KEL_ID_OK);
    });
    app_DoMenuCommand(MENU_EDIT, 16);
    ASSERT_TRUE(acted_);
    std::vector<ASurfClass*> surfaces;
    for (EntData* e : Live())
        if (auto* s = asurf_Of(e))
            surfaces.push_back(s);
    ASSERT_EQ(surfaces.size(), 7u);
    // Six surfaces must take the solid's green and one the red of the painted face, so exactly one
    // red is expected.
    int reds = 0;
    for (ASurfClass* s : surfaces) {
        Color8 c;
        s->GetColor(&c);
        EXPECT_TRUE(c == red || c == green);
        reds += c == red ? 1 : 0;
    }
    EXPECT_EQ(reds, 1) << "the painted face keeps its colour";
    EXPECT_EQ(solid->Flags().deleteState, ENT_DELETED) << "delete-sources is checked at opening";
    EXPECT_EQ(history_->CountUndo(), steps + 1);

    history_->PerformUndo(0);
    EXPECT_EQ(solid->Flags().deleteState, ENT_LIVE);
    for (EntData* e : Live())
        EXPECT_EQ(asurf_Of(e), nullptr);
}

}  // namespace
}  // namespace torvex::test
