// The constraint palette's own state: a Control press posts one point-pair
// request per time stamp (the interaction runs after the event getter, not
// inside it), tools refuse outside sketch mode with message 5008, and the
// offset field of the data-entry bar keeps the typed distance as the next
// offset's default when no offset constraint is attached.
#include <gtest/gtest.h>

#include "modeling/appstate/appstate.h"
#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/constraints/contool_palette.h"
#include "tests/sketch/sketch_mode_fixture.h"

namespace torvex::test {
namespace {

class ConstraintTools : public SketchModeFixture {
  protected:
    void SetUp() override {
        SketchModeFixture::SetUp();
        contool_ResetState();
        gLeaveTool = 0;
    }
    void TearDown() override {
        contool_ResetState();
        gLeaveTool = 0;
        app_State()->KeyState(KEY_CONTROL_STATE) = 0;
        SketchModeFixture::TearDown();
    }
};

TEST_F(ConstraintTools, OneControlPressPostsOnePointPairWhateverTheHandlerIsCalled) {
    ASSERT_NE(app_State(), nullptr);
    app_State()->KeyState(KEY_CONTROL_STATE) = 4711;
    EXPECT_EQ(contool_HorizontalCtrlHook(1), 0);
    EXPECT_EQ(gLeaveTool, 1) << "the waiting pick returns";
    EXPECT_EQ(contool_LastControlPress(), 4711);
    // The same press seen again posts nothing more.
    EXPECT_EQ(contool_HorizontalCtrlHook(1), 0);
    EXPECT_EQ(contool_TakePointPairRequest(), 2);
    EXPECT_EQ(gLeaveTool, 0) << "the tool goes on to run the interaction";
    EXPECT_EQ(contool_TakePointPairRequest(), 0);
    EXPECT_EQ(contool_VerticalCtrlHook(1), 0);
    EXPECT_EQ(contool_TakePointPairRequest(), 0);
    // A new press of the Vertical tool asks for a vertical pair.
    app_State()->KeyState(KEY_CONTROL_STATE) = 4800;
    contool_VerticalCtrlHook(1);
    EXPECT_EQ(contool_TakePointPairRequest(), 1);
    // Control up: only the status line is cleared.
    app_State()->KeyState(KEY_CONTROL_STATE) = -1;
    contool_HorizontalCtrlHook(0);
    EXPECT_EQ(contool_TakePointPairRequest(), 0);
}

TEST_F(ConstraintTools, ToolsNeedSketchModeAndTheOffsetFieldKeepsItsDistance) {
    EXPECT_EQ(contool_RequireSketch(), 0);
    ASSERT_EQ(port_.messages.size(), 1u);
    EXPECT_EQ(port_.messages[0], CONTOOL_TEXT_NEEDS_SKETCH);
    sketch_Create(Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D());
    EXPECT_EQ(contool_RequireSketch(), 1);
    EXPECT_EQ(port_.messages.size(), 1u);

    EditBarTexts texts;
    texts[0] = "2.5";
    offset_OnEditBarValue(texts, nullptr, 0, 0);
    EXPECT_EQ(contool_OffsetDefault(), 2.5);
    texts[0] = "not a number";
    offset_OnEditBarValue(texts, nullptr, 0, 0);
    EXPECT_EQ(contool_OffsetDefault(), 2.5) << "text that does not parse changes nothing";
    DCMClass parallel(dcmkind::parallel);
    EXPECT_FALSE(offset_AttachEditBar(&parallel));
    DCMClass offset(dcmkind::offset);
    EXPECT_TRUE(offset_AttachEditBar(&offset));
    contool_SetOffsetDefault(0.25);
}

}  // namespace
}  // namespace torvex::test
