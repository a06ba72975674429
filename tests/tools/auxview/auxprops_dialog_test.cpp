// The Draw View Properties dialog answered as a user would, typing and clicking into
// its fields: it shows the view's values, gives back what was typed and ticked (a
// transparent view is not opaque, pen 1 stays 1 for the caller to store as "none"),
// keeps itself open on a scale that is no positive number, leaves the values alone on
// Cancel, and greys what a detail or section view does not let the user change.
#include <QtTest/QTest>
#include <cmath>
#include <string>

#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/view/view.h"
#include "modeling/tools/auxview/auxprops_dialog.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/windows/winmsgrec.h"
#include "platform/win/winwindow.h"
#include "tests/tools/auxview/dialog_user.h"

namespace torvex::test {
namespace {

class DrawViewProperties : public DialogUserFixture {
  protected:
    static AuxViewProps Values() {
        AuxViewProps p;
        p.name = "View: Front";
        p.scale = 2.0;
        p.opaque = 1;
        p.showFrame = 1;
        p.showLabel = 0;
        p.showScale = 1;
        p.hiddenPatternScale = 1.5;
        p.regenHold = 2;
        p.drawMode = 36;
        p.shadeMode = 36;
        p.hiddenLineMode = 3;
        p.edgePens = {1, 1, 0, 4, 0};
        p.hasFrame = true;
        p.frame = {10, 50, 30, 5};
        return p;
    }
};

TEST_F(DrawViewProperties, ShowsTheValuesAndGivesBackWhatWasTypedAndTicked) {
    kelAuxPropsDlgC dialog(0, DLG_MODAL);
    dialog.SetValues(Values());
    Start(dialog);
    double shown = 0;
    ASSERT_EQ(dialog.GetItemDouble(AUXPROPS_SCALE, &shown), 1);
    EXPECT_DOUBLE_EQ(shown, 2.0);
    ASSERT_EQ(dialog.GetItemDouble(AUXPROPS_DRAW_MODE, &shown), 1);
    EXPECT_DOUBLE_EQ(shown, 36.0);
    ASSERT_EQ(dialog.GetItemDouble(AUXPROPS_SECOND_X, &shown), 1);
    EXPECT_DOUBLE_EQ(shown, 50.0);
    char name[64] = {};
    dialog.GetItemText(AUXPROPS_NAME, name, sizeof name);
    EXPECT_STREQ(name, "View: Front");
    // An ordinary view: name editable, section options grey.
    EXPECT_TRUE(Enabled(dialog, AUXPROPS_NAME));
    EXPECT_FALSE(Enabled(dialog, AUXPROPS_SECTION_A));

    Type(dialog, AUXPROPS_SCALE, "0.5");
    Type(dialog, AUXPROPS_NAME, "Left side");
    Type(dialog, AUXPROPS_FIRST_X, "12");
    Type(dialog, AUXPROPS_PEN_FIRST + 3, "1");
    Type(dialog, AUXPROPS_HIDDEN_MODE, "5");
    Click(dialog, AUXPROPS_TRANSPARENT);  // ticked: no longer opaque
    Click(dialog, AUXPROPS_SHOW_FRAME);   // cleared
    Push(dialog, KEL_ID_OK);
    EXPECT_EQ(dialog.GetResult(), 1);
    const AuxViewProps& got = dialog.Values();
    EXPECT_DOUBLE_EQ(got.scale, 0.5);
    EXPECT_EQ(got.name, "Left side");
    EXPECT_STREQ(dialog.GetName(), "Left side");
    EXPECT_DOUBLE_EQ(got.frame[0], 12.0);
    EXPECT_DOUBLE_EQ(got.frame[1], 50.0);
    EXPECT_EQ(got.edgePens[3], 1);
    EXPECT_EQ(got.edgePens[0], 1);
    EXPECT_EQ(got.hiddenLineMode, 5);
    EXPECT_EQ(got.drawMode, 36);
    EXPECT_EQ(got.opaque, 0);
    EXPECT_EQ(got.showFrame, 0);
    EXPECT_EQ(got.showScale, 1);
    // The hold box was left as it was: a held-back request (2) stays 2.
    EXPECT_EQ(got.regenHold, 2);
}

TEST_F(DrawViewProperties, ABadScaleKeepsTheDialogOpenAndCancelKeepsTheValues) {
    struct Case {
        const char* field;
        int32_t id;
        const char* text;
    };
    const Case cases[] = {
        {"scale 0", AUXPROPS_SCALE, "0"},
        {"negative scale", AUXPROPS_SCALE, "-2"},
        {"a word for the scale", AUXPROPS_SCALE, "big"},
        {"a pen past 255", AUXPROPS_PEN_FIRST, "300"},
        {"a negative mode", AUXPROPS_SHADE_MODE, "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        kelAuxPropsDlgC dialog(0, DLG_MODAL);
        dialog.SetValues(Values());
        Start(dialog);
        Type(dialog, c.id, c.text);
        Push(dialog, KEL_ID_OK);
        EXPECT_NE(dialog.GetResult(), 1);
        EXPECT_DOUBLE_EQ(dialog.Values().scale, 2.0);
        EXPECT_EQ(dialog.Values().edgePens[0], 1);
        Push(dialog, KEL_ID_CANCEL);
        EXPECT_EQ(dialog.GetResult(), 0);
        EXPECT_EQ(dialog.Values().name, "View: Front");
        EXPECT_EQ(dialog.Values().shadeMode, 36);
    }
}

TEST_F(DrawViewProperties, DetailAndSectionViewsGreyWhatTheyDoNotLetChange) {
    kelAuxPropsDlgC detail(0, DLG_MODAL);
    detail.SetValues(Values());
    detail.SetDetail(true);
    Start(detail);
    for (int32_t id : {128, 130, 131, 132, 133, 134, 135})
        EXPECT_FALSE(Enabled(detail, id)) << id;
    EXPECT_TRUE(Enabled(detail, AUXPROPS_SHOW_FRAME));
    EXPECT_TRUE(Enabled(detail, AUXPROPS_NAME));

    kelAuxPropsDlgC section(0, DLG_MODAL);
    AuxViewProps values = Values();
    values.sectionOptionA = 1;
    section.SetValues(values);
    section.SetNameEditable(false);
    section.SetSectionOptionsEnabled(true);
    Start(section);
    EXPECT_FALSE(Enabled(section, AUXPROPS_NAME));
    EXPECT_TRUE(Enabled(section, AUXPROPS_SECTION_A));
    Type(section, AUXPROPS_NAME, "typed into a grey field");
    Click(section, AUXPROPS_SECTION_A);  // cleared
    Click(section, AUXPROPS_SECTION_B);  // ticked
    Push(section, KEL_ID_OK);
    EXPECT_EQ(section.GetResult(), 1);
    EXPECT_EQ(section.Values().name, "View: Front");
    EXPECT_EQ(section.Values().sectionOptionA, 0);
    EXPECT_EQ(section.Values().sectionOptionB, 1);

    // A view without its two corners shows no corners to edit.
    kelAuxPropsDlgC cornerless(0, DLG_MODAL);
    values = Values();
    values.hasFrame = false;
    cornerless.SetValues(values);
    Start(cornerless);
    EXPECT_FALSE(Enabled(cornerless, AUXPROPS_FIRST_X));
}

}  // namespace
}  // namespace torvex::test
