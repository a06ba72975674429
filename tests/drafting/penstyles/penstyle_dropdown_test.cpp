// The pen-style drop-down list in a real dialog (Qt offscreen): its items
// follow the pen-style list, a refill keeps the selected style while it is
// listed and falls back to "no style" when it is not, and the user's choice
// reaches the caller's variable.
#include <QComboBox>
#include <QtTest/QTest>

#include "modeling/drafting/penstyles/penstyle_dropdown.h"
#include "modeling/drafting/penstyles/penstyle_list.h"
#include "platform/win/wincontrols.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {
namespace {

class PenStyleDropDown : public ControlsFixture {
  protected:
    void TearDown() override {
        penstyle_ExitTo("");
        ControlsFixture::TearDown();
    }
    static intptr_t SelectedData(kelPenStyleDropDownControl* d) {
        intptr_t data = -1;
        int32_t index = -1;
        return d->GetSelData(&data, &index) ? data : -1;
    }
};

TEST_F(PenStyleDropDown, ARefillKeepsTheSelectedStyleWhileItIsListed) {
    penstyle_InitFrom("");
    penstyle_List()->AddStyle("Cutting Plane", Color8(1, 2, 3), -0.02f, 3, 1.0f);
    int32_t value = 3;
    auto* d = Add<kelPenStyleDropDownControl>(40, 0u, kelRect(10, 10, 200, 150), &value);
    d->Fill();
    EXPECT_EQ(d->GetCount(), 11) << "no style, then styles 1 to 10";
    EXPECT_EQ(SelectedData(d), 3);
    d->Fill();
    EXPECT_EQ(SelectedData(d), 3);
    char text[64] = {};
    ASSERT_TRUE(d->GetItemText(10, text, sizeof text));
    EXPECT_STREQ(text, "Cutting Plane");

    // The user picks the user style: its index reaches the variable.
    auto* combo = qobject_cast<QComboBox*>(qwin_Widget(d->GetHwnd()));
    ASSERT_TRUE(combo);
    combo->setCurrentIndex(10);
    Drain();
    EXPECT_EQ(value, 10);

    // Without the list only "no style" and the first style are left.
    penstyle_ExitTo("");
    d->SetCurSel(2);
    d->Fill();
    EXPECT_EQ(d->GetCount(), 2);
    EXPECT_EQ(SelectedData(d), 0);
}

}  // namespace
}  // namespace torvex::test
