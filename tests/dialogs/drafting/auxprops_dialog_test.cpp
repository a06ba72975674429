// The Draw View Properties dialog typed into, clicked and chosen from as a
// user would: the fields shown and given back (untouched numbers exactly,
// typed lengths from the document's unit), the OK rule of the two mode lists,
// the pen group live only for hidden-line removal, names cut at 254
// characters, an empty name or an unreadable number refused; and the view
// menu's run of it, which fills it from a drawing view's values and greys
// what a detail or section view does not let the user change.
#include <QTimer>
#include <QtTest/QTest>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/dialogs/drafting/AuxProps.h"
#include "modeling/tools/auxview/auxview_ops.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "platform/win/winapp.h"
#include "tests/tools/auxview/dialog_user.h"

namespace torvex::test {
namespace {

// Drives the dialog with real key and mouse input and compares what it shows with what its public
// fields hold afterwards. Where a test owns the dialog, the fields are filled before Start, the
// input follows, and the stored values are checked once OK or Cancel has been pushed. The view
// menu's run makes its own modal dialog and blocks, so the answer is queued on a timer beforehand
// and finds the dialog through the global dialog list. The display unit provider is global too,
// and is cleared after each test.
constexpr int32_t kDialogId = 100;
// A third has no exact short decimal, so a value that went out to the shown text and back would
// differ; the exact comparisons below depend on this.
constexpr double kThird = 1.0 / 3.0;

class DrawViewProperties : public DialogUserFixture {
  protected:
    // The provider outlives the fixture, so without this reset the millimetres of one test would
    // carry over into the next.
    void TearDown() override {
        TXT_SetDisplayPrefsProvider(nullptr);
        DialogUserFixture::TearDown();
    }
    // The lambda holds its own copy of the preferences, since the provider is called after this
    // function has returned.
    static void Metric() {
        TXT_DisplayPrefs prefs;
        prefs.UnitType = UNIT_MM;
        TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
    }
    // The hold flag is 2 rather than 1, so that a box merely left ticked can be told from one
    // written back as a plain 1.
    static void Fill(kelAuxPropsDlgC& d) {
        d.SetViewName("View: Front");
        d.scale = 2.0;
        d.firstCornerX = kThird;
        d.secondCornerX = 5.0;
        d.firstCornerY = 3.0;
        d.secondCornerY = 0.5;
        d.lineWidth = 0.02;
        d.drawFrame = 1;
        d.holdRegeneration = 2;
        d.drawMode = 36;
        d.shadingMode = 3;
        d.hiddenLineMode = 36;
        d.pens[0] = 1;
    }
    // An item chosen in a drop-down: the list's new selection and its change.
    static void Choose(kelDialog& d, int32_t id, int32_t item) {
        // A failed assertion here returns from Choose only; the calling test runs on.
        auto* list = dynamic_cast<kelDropDownControl*>(d.FindControl(id));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->SetCurSel(item));
        // The change event is sent by hand after the selection is set, so a handler that reads the
        // list finds the new item. It is sent even when the item was already the selected one.
        kelEventBaseList chosen(KEL_LIST_SELCHANGE, list);
        kelDialog::SendEvent(&d, id, &chosen);
    }
    // Gives the position in the list, not the mode value: shading 3 is position 2. A missing
    // control, a control of another type and a list with no selection all give -1.
    static int32_t Selected(kelDialog& d, int32_t id) {
        auto* list = dynamic_cast<kelDropDownControl*>(d.FindControl(id));
        int32_t index = -1;
        if (list == nullptr || !list->GetCurSel(&index, nullptr, 0))
            return -1;
        return index;
    }
    static bool Checked(kelDialog& d, int32_t id) {
        auto* box = dynamic_cast<kelCheckBtnControl*>(d.FindControl(id));
        return box != nullptr && box->IsChecked();
    }
    // The id must belong to a control of this dialog, as the lookup is not checked for null.
    static bool Shown(kelDialog& d, int32_t id) { return IsWindowVisible(d.FindControl(id)->GetHwnd()); }

    // Walks from the end of the list, so the later of two matching dialogs wins, and returns null
    // while none is open.
    static kelDialog* Open() {
        for (int32_t i = gDialogList.GetCount() - 1; i >= 0; --i) {
            kelDialog* d = gDialogList.GetAt(i);
            if (d != nullptr && d->GetId() == kDialogId && d->IsOpen())
                return d;
        }
        return nullptr;
    }
    // Once the modal dialog is open: looks at it, then pushes the button.
    void WhenOpen(std::function<void(kelDialog&)> look, int32_t button) {
        // Must be armed before the modal call, which does not return until the dialog closes; the
        // shot then fires from the modal loop. The look and the button are captured by value
        // because this function has returned by then.
        QTimer::singleShot(5, &timerOwner_, [this, look, button] {
            kelDialog* d = Open();
            if (d == nullptr) {
                // Not open yet: another 5 ms shot is armed with the same look and button.
                WhenOpen(look, button);
                return;
            }
            // An empty look is allowed, but calling an empty std::function would throw. Looking
            // comes before the push, which may close the dialog.
            if (look)
                look(*d);
            Push(*d, button);
        });
    }

    // Context object of the timers: destroying it with the fixture drops a pending shot, whose
    // lambda holds the fixture's address.
    QObject timerOwner_;
};

TEST_F(DrawViewProperties, ShowsTheFieldsAndGivesBackWhatWasTypedTickedAndChosen) {
    kelAuxPropsDlgC dialog(0, DLG_MODAL);
    Fill(dialog);
    Start(dialog);
    double shown = 0;
    ASSERT_EQ(dialog.GetItemDouble(AUXPROPS_SCALE, &shown), 1);
    EXPECT_DOUBLE_EQ(shown, 2.0);
    ASSERT_EQ(dialog.GetItemDouble(AUXPROPS_SECOND_X, &shown), 1);
    EXPECT_DOUBLE_EQ(shown, 5.0);
    char name[64] = {};
    dialog.GetItemText(AUXPROPS_NAME, name, sizeof name);
    EXPECT_STREQ(name, "View: Front");
    EXPECT_EQ(Selected(dialog, AUXPROPS_SHADING), 2) << "Gouraud (3)";
    EXPECT_EQ(Selected(dialog, AUXPROPS_HIDDEN_LINES), 1) << "hidden-line removal (36)";
    EXPECT_EQ(Selected(dialog, AUXPROPS_DRAW_MODE), 0);
    EXPECT_EQ(Selected(dialog, AUXPROPS_PEN_FIRST), 1);
    EXPECT_TRUE(Checked(dialog, AUXPROPS_DRAW_FRAME));
    EXPECT_TRUE(Checked(dialog, AUXPROPS_HOLD));
    EXPECT_FALSE(Shown(dialog, AUXPROPS_SECTION_HATCH)) << "the section switches show for section views only";

    Type(dialog, AUXPROPS_SCALE, "0.5");
    Type(dialog, AUXPROPS_NAME, "Left side");
    Type(dialog, AUXPROPS_SECOND_X, "12");
    Click(dialog, AUXPROPS_NO_BACKGROUND);  // ticked
    Click(dialog, AUXPROPS_DRAW_FRAME);     // cleared
    Choose(dialog, AUXPROPS_SHADING, 3);    // Phong
    Choose(dialog, AUXPROPS_PEN_FIRST + 1, 1);
    Push(dialog, KEL_ID_OK);
    EXPECT_EQ(dialog.GetResult(), 1);
    EXPECT_DOUBLE_EQ(dialog.scale, 0.5);
    // Eight bytes hold seven characters and the terminator, so "Left side" comes back as "Left
    // si"; the null buffer in the next call but one gives the whole name.
    char back[8] = {};
    EXPECT_STREQ(dialog.GetViewName(back, sizeof back), "Left si");
    EXPECT_STREQ(dialog.GetViewName(nullptr, 0), "Left side");
    EXPECT_DOUBLE_EQ(dialog.secondCornerX, 12.0);
    // Untouched numbers come back exactly, with no trip through the shown text.
    EXPECT_EQ(dialog.firstCornerX, kThird);
    EXPECT_EQ(dialog.lineWidth, 0.02);
    EXPECT_EQ(dialog.noBackground, 1);
    EXPECT_EQ(dialog.drawFrame, 0);
    EXPECT_EQ(dialog.holdRegeneration, 2) << "a box left as it was keeps its flag";
    // Item 3 stands for mode 5: positions and mode values do not run in step.
    EXPECT_EQ(dialog.shadingMode, 5);
    EXPECT_EQ(dialog.hiddenLineMode, 36);
    EXPECT_EQ(dialog.pens[0], 1);
    EXPECT_EQ(dialog.pens[1], 1);
}

TEST_F(DrawViewProperties, LengthsAreTypedInTheDocumentUnit) {
    // The unit is set before the dialog is built and shown, so its lengths appear in millimetres
    // from the start.
    Metric();
    kelAuxPropsDlgC dialog(0, DLG_MODAL);
    Fill(dialog);
    Start(dialog);
    double shown = 0;
    ASSERT_EQ(dialog.GetItemDouble(AUXPROPS_SECOND_X, &shown), 1);
    EXPECT_NEAR(shown, 127.0, 1e-9) << "5 inches in millimetres";
    Type(dialog, AUXPROPS_FIRST_Y, "25.4");
    Push(dialog, KEL_ID_OK);
    ASSERT_EQ(dialog.GetResult(), 1);
    // 25.4 typed is divided by 25.4 to give 1 inch; the tolerance allows for rounding, while the
    // untouched corners below must match exactly.
    EXPECT_NEAR(dialog.firstCornerY, 1.0, 1e-12);
    EXPECT_EQ(dialog.secondCornerX, 5.0);
    EXPECT_EQ(dialog.firstCornerX, kThird);
}

TEST_F(DrawViewProperties, OkNeedsAShadingOrHiddenLinesAndThePensFollowHiddenLineRemoval) {
    kelAuxPropsDlgC dialog(0, DLG_MODAL);
    Fill(dialog);
    dialog.shadingMode = 0;
    dialog.hiddenLineMode = 0;
    Start(dialog);
    // Opened with neither, OK is live until one of the two lists changes.
    EXPECT_TRUE(Enabled(dialog, KEL_ID_OK));
    // Counts the live controls over an inclusive id range, so the pen ids and the group's id have
    // to stay consecutive.
    const auto pensLive = [&] {
        int live = 0;
        for (int32_t id = AUXPROPS_PEN_FIRST; id <= AUXPROPS_PEN_GROUP; ++id)
            live += Enabled(dialog, id) ? 1 : 0;
        return live;
    };
    EXPECT_EQ(pensLive(), 0);
    struct Step {
        int32_t list, item;
        bool ok;
        int pens;
    };
    // The steps build on each other, since each changes one list and leaves the other as it was.
    // Step three has shading None with hidden lines at item 2, so OK is live; step four sets that
    // list to None as well, and OK goes grey.
    const Step steps[] = {
        {AUXPROPS_SHADING, 0, false, 0},       // None and None
        {AUXPROPS_HIDDEN_LINES, 1, true, 11},  // hidden-line removal: the group and its ten controls
        {AUXPROPS_HIDDEN_LINES, 2, true, 0},   // interactive hidden lines
        {AUXPROPS_HIDDEN_LINES, 0, false, 0}, {AUXPROPS_SHADING, 4, true, 0},  // photo-rendered
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.list << " item " << s.item);
        Choose(dialog, s.list, s.item);
        EXPECT_EQ(Enabled(dialog, KEL_ID_OK), s.ok);
        EXPECT_EQ(pensLive(), s.pens);
    }
    // Read without pushing OK: choosing an item stores its mode at once, here 17 for item 4.
    EXPECT_EQ(dialog.shadingMode, 17);
    EXPECT_EQ(dialog.hiddenLineMode, 0);
}

TEST_F(DrawViewProperties, NamesAreCutAt254AndAnEmptyNameOrABadNumberIsRefused) {
    const std::string longest(AUXPROPS_NAME_LIMIT, 'n');
    kelAuxPropsDlgC dialog(0, DLG_MODAL);
    // Four characters over the limit are dropped, while a name of exactly the limit, set next, is
    // kept whole.
    dialog.SetViewName((longest + "past").c_str());
    EXPECT_EQ(std::string(dialog.GetViewName(nullptr, 0)), longest);
    dialog.SetViewName(longest.c_str());
    EXPECT_EQ(std::strlen(dialog.GetViewName(nullptr, 0)), longest.size());
    dialog.SetViewName(nullptr);
    EXPECT_STREQ(dialog.GetViewName(nullptr, 0), "");

    struct Case {
        const char* what;
        int32_t field;
        const char* text;
        bool okGrey;  // the OK button greyed as the text is typed
    };
    // Two kinds of refusal: text that is no number greys OK as it is typed, whereas an empty name
    // or a readable scale of 0 or -2 leaves OK live and is turned down at the push.
    const Case cases[] = {
        {"an empty name", AUXPROPS_NAME, "", false},
        {"scale 0", AUXPROPS_SCALE, "0", false},
        {"a negative scale", AUXPROPS_SCALE, "-2", false},
        {"a word for the scale", AUXPROPS_SCALE, "big", true},
        {"a word for a corner", AUXPROPS_FIRST_X, "left", true},
        {"a word for the line width", AUXPROPS_LINE_WIDTH, "thin", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kelAuxPropsDlgC d(0, DLG_MODAL);
        Fill(d);
        Start(d);
        if (c.text[0] == '\0')
            d.SetItemText(c.field, "");
        else
            Type(d, c.field, c.text);
        EXPECT_EQ(Enabled(d, KEL_ID_OK), !c.okGrey);
        // Counted just before the push, so a beep made during typing cannot pass for the
        // refusal's.
        const unsigned long beeps = qwin_BeepCount();
        Push(d, KEL_ID_OK);
        EXPECT_NE(d.GetResult(), 1) << "OK closed the dialog";
        if (!c.okGrey) {
            EXPECT_GT(qwin_BeepCount(), beeps) << "refused without a sound";
        }
        Push(d, KEL_ID_CANCEL);
        EXPECT_EQ(d.GetResult(), 0);
        // The fields still hold what Fill gave them, so a refused OK followed by Cancel has stored
        // nothing.
        EXPECT_DOUBLE_EQ(d.scale, 2.0);
        EXPECT_EQ(d.firstCornerX, kThird);
        EXPECT_STREQ(d.GetViewName(nullptr, 0), "View: Front");
    }
}

TEST_F(DrawViewProperties, TheViewMenuFillsItFromAViewAndTakesBackWhatOkGives) {
    AuxViewProps values;
    values.name = "Detail A";
    values.scale = 4.0;
    // The dialog's box is the inverse of this flag: ticking "no background" turns opaque from 1 to
    // 0.
    values.opaque = 1;
    values.showLabel = 1;
    values.hiddenPatternScale = 0.25;
    values.regenHold = 2;
    values.drawMode = 36;
    values.shadeMode = 36;      // the view's hidden-line removal
    // The two mode values cross over on the way in and out. This 2 shows as shading item 1, and
    // choosing item 3 there later writes 5 back here, while shadeMode keeps its 36.
    values.hiddenLineMode = 2;  // the view's shading: flat
    values.edgePens = {1, 0, 1, 0, 1};
    values.hasFrame = true;
    values.frame = {kThird, 5, 3, 0.5};

    struct Case {
        const char* what;
        uint8_t kind;
        bool nameLive, sectionShown, detailGrey;
    };
    const Case cases[] = {
        {"a detail view", AUXVIEW_DETAIL, true, false, true},
        {"a section view", AUXVIEW_SECTION, false, true, false},
        {"an aligned section view", AUXVIEW_ALIGNED_SECTION, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool nameLive = false, sectionShown = false;
        int grey = 0;
        // No expected position is -1, so a look that never ran fails the checks below.
        int32_t shading = -1, hidden = -1;
        // Cancel first: the values stay as they were.
        AuxViewProps kept = values;
        WhenOpen(nullptr, KEL_ID_CANCEL);
        EXPECT_FALSE(auxprops_Run(&kept, c.kind));
        EXPECT_EQ(kept.name, values.name);

        AuxViewProps edited = values;
        // Capturing the locals by reference works because the run below blocks in this same scope
        // until the dialog has closed.
        WhenOpen(
            [&](kelDialog& d) {
                // The states are read before any input, so they show how the dialog was filled and
                // not what the edits did.
                nameLive = Enabled(d, AUXPROPS_NAME);
                sectionShown = Shown(d, AUXPROPS_SECTION_HATCH);
                for (int32_t id : {128, 130, 131, 132, 133, 134, 135})
                    grey += Enabled(d, id) ? 0 : 1;
                shading = Selected(d, AUXPROPS_SHADING);
                hidden = Selected(d, AUXPROPS_HIDDEN_LINES);
                Type(d, AUXPROPS_NAME, "Renamed");
                Click(d, AUXPROPS_NO_BACKGROUND);
                Choose(d, AUXPROPS_SHADING, 3);
            },
            KEL_ID_OK);
        ASSERT_TRUE(auxprops_Run(&edited, c.kind));
        EXPECT_EQ(nameLive, c.nameLive);
        EXPECT_EQ(sectionShown, c.sectionShown);
        EXPECT_EQ(grey, c.detailGrey ? 7 : 0) << "the detail view's switches and pens";
        EXPECT_EQ(shading, 1) << "the view's hidden-line mode value is the shading";
        EXPECT_EQ(hidden, 1) << "the view's shade mode value is the hidden-line removal";
        // The same typing goes to every kind of view; where the name field is greyed the old name
        // must survive it.
        EXPECT_EQ(edited.name, c.nameLive ? "Renamed" : "Detail A");
        EXPECT_EQ(edited.opaque, 0);
        EXPECT_EQ(edited.hiddenLineMode, 5);
        EXPECT_EQ(edited.shadeMode, 36);
        EXPECT_EQ(edited.drawMode, 36);
        EXPECT_EQ(edited.regenHold, 2);
        EXPECT_EQ(edited.edgePens, values.edgePens);
        EXPECT_EQ(edited.frame, values.frame);
        EXPECT_EQ(edited.scale, 4.0);
        EXPECT_EQ(edited.hiddenPatternScale, 0.25);
    }
}

}  // namespace
}  // namespace torvex::test
