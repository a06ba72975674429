// The popup palette window and the pop-box button that runs it: the grid's
// layout by rows or columns, the items it refuses, the colours of disabled
// text items and the pictures of the four states, and a choice made by a
// release of the left button in a cell, in a gap or outside the grid.
#include <QImage>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/dialogs/PopBox.h"
#include "modeling/dialogs/PopupItem.h"
#include "modeling/dialogs/PopupMgr.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_qt.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {
namespace {

class PopupPalette : public ControlsFixture {
  protected:
    // Items 1..n, text items of black on white.
    std::vector<std::unique_ptr<kelPopupItem>> Items(int n) {
        std::vector<std::unique_ptr<kelPopupItem>> items;
        for (int i = 1; i <= n; ++i)
            items.push_back(std::make_unique<kelTextPopupItem>(i, "T", 0, 9, Color8(), Color8(),
                                                               Color8(255, 255, 255),
                                                               kelTextPopupItem::kFrameOutline, 0, "item"));
        return items;
    }
    // A left-button release at the client point of the popup, as its window sends it.
    static void Release(kelPopupMgrDlg& popup, int16_t x, int16_t y) {
        kelPoint at{x, y};
        popup.PointToScreen(&at);
        kelEvent release(KEL_RAW_MOUSEBTN, KEL_GROUP_RAW);
        release.x = at.x;
        release.y = at.y;
        release.flags = KEL_FLAG_PRIMARY_UP;
        kelDialog::SendEvent(&popup, popup.GetId(), &release);
    }
};

TEST_F(PopupPalette, TheGridLaysItsItemsOutByColumnsOrRows) {
    auto items = Items(10);
    kelPopupMgrDlg columns(0, 0, 2, 5, nullptr, 0, DLG_MODAL);
    EXPECT_FALSE(columns.IsRowMajor());
    for (auto& item : items)
        ASSERT_TRUE(columns.AddItem(item.get()));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(columns.ItemAt(static_cast<int16_t>(i % 2), static_cast<int16_t>(i / 2)), items[i].get())
            << i;
    EXPECT_EQ(columns.ItemAt(2, 0), nullptr);

    kelPopupMgrDlg stack(0, 0, 0, 0, nullptr, 0, DLG_MODAL);  // 5 rows, 1 column
    EXPECT_TRUE(stack.IsRowMajor());
    for (int i = 0; i < 3; ++i)
        stack.AddItem(items[i].get());
    EXPECT_EQ(stack.ItemAt(2, 0), items[2].get());
    EXPECT_EQ(stack.ItemAt(3, 0), nullptr) << "an empty cell holds no item";
    // Cells of 20 x 20 with gaps of 1; the client fits the grid.
    const kelRect cell = stack.CellRect(2, 0);
    EXPECT_EQ(cell.left, 1);
    EXPECT_EQ(cell.top, 1 + 2 * 21);
    EXPECT_EQ(cell.bottom, cell.top + 20);
    EXPECT_EQ(stack.HitTest(kelPoint{5, static_cast<int16_t>(cell.top)}), items[2].get())
        << "edges belong to the cell";
    EXPECT_EQ(stack.HitTest(kelPoint{0, 5}), nullptr) << "a gap holds no item";
    RECT client;
    ASSERT_TRUE(GetClientRect(stack.GetHwnd(), &client));
    EXPECT_EQ(client.right - client.left, 1 + 21);
    EXPECT_EQ(client.bottom - client.top, 1 + 5 * 21);
    stack.SetCellSize(0, 30);
    EXPECT_EQ(stack.GetCellHeight(), 20) << "a size that is not positive was taken";
    EXPECT_EQ(stack.GetCellWidth(), 30);
}

TEST_F(PopupPalette, ItemsOfIdZeroOrAnIdPresentAreRefused) {
    auto items = Items(2);
    kelTextPopupItem zero(0, "0", 0, 9, Color8(), Color8(), Color8(), 2, 0, nullptr);
    kelTextPopupItem again(2, "2", 0, 9, Color8(), Color8(), Color8(), 2, 0, nullptr);
    kelPopupMgrDlg popup(0, 0, 3, 1, nullptr, 0, DLG_MODAL);
    EXPECT_TRUE(popup.AddItem(items[0].get()));
    EXPECT_TRUE(popup.AddItem(items[1].get()));
    EXPECT_FALSE(popup.AddItem(nullptr));
    EXPECT_FALSE(popup.AddItem(&zero));
    EXPECT_FALSE(popup.AddItem(&again));
    EXPECT_EQ(popup.FindItem(2), items[1].get());
    EXPECT_EQ(popup.ItemAt(2, 0), nullptr) << "a refused item took a cell";
    popup.SelectItem(2);
    EXPECT_EQ(popup.SelectedItem(), 2);
    EXPECT_FALSE(items[0]->IsSelected());
}

TEST_F(PopupPalette, DisabledTextIsDimmedAndPicturesFallBackToTheirPartners) {
    struct Dim {
        uint8_t in, out;
    };
    for (const Dim d : {Dim{0, 127}, Dim{255, 127}, Dim{128, 63}, Dim{1, 0}, Dim{3, 1}})
        EXPECT_EQ(popup_Dim(Color8(d.in, d.in, d.in)), Color8(d.out, d.out, d.out)) << int(d.in);
    kelTextPopupItem text(5, "a text longer than thirty-one characters", 0, 9, Color8(), Color8(200, 0, 0),
                          Color8(), 2, 0, nullptr);
    EXPECT_EQ(text.GetText().size(), 31u);
    EXPECT_EQ(text.GetTextColor(2), Color8(127, 127, 127)) << "black disabled is grey 127";
    EXPECT_EQ(text.GetTextColor(3), Color8(99, 127, 127));
    text.SetEnabled(false);
    EXPECT_EQ(text.State(0, POPUPITEM_OWN_FLAGS), 2);
    EXPECT_EQ(text.State(5, POPUPITEM_OWN_FLAGS), 3) << "the hot item is marked";
    EXPECT_EQ(text.State(0, POPUPITEM_ENABLED | POPUPITEM_SELECTED), 1) << "the given flags were not used";

    kelPicPopupItem normalOnly(1, 700, 0, 0, nullptr);
    struct Slot {
        int slot;
        bool fallBack;
        int32_t picture;
    };
    const Slot cases[] = {{0, true, 700}, {1, true, 0},  {2, true, 700},
                          {3, true, 0},   {2, false, 9}, {4, true, 0}};
    for (const Slot& s : cases)
        EXPECT_EQ(normalOnly.GetPicture(s.slot, s.fallBack, s.slot == 2 && !s.fallBack ? 9 : 0), s.picture)
            << s.slot;
    EXPECT_FALSE(normalOnly.SetPicture(4, 1));
    EXPECT_TRUE(normalOnly.SetPicture(3, 701));
    EXPECT_EQ(normalOnly.GetPicture(1, true, 0), 701);
}

// The shipped frames of text cells of frame kind 1, read as the cell reads
// them: 23 x 23 button faces light enough for the text drawn over them, the
// unmarked one raised (lit from the upper left), the marked one pressed in.
TEST_F(PopupPalette, TheTextCellFramesAreRaisedAndPressedButtonFaces) {
    const std::string folder = FILE_GetProgramDataFolder() + "Bitmaps/";
    std::filesystem::create_directories(folder);
    struct Frame {
        int32_t id;
        bool raised;
    };
    for (const Frame f : {Frame{POPUPITEM_FRAME_BITMAP, true}, Frame{POPUPITEM_MARKED_FRAME_BITMAP, false}}) {
        SCOPED_TRACE(f.id);
        const std::string name = std::to_string(f.id) + ".bmp";
        std::filesystem::copy_file(std::string(TORVEX_SOURCE_DATA_DIR) + "/Bitmaps/" + name, folder + name,
                                   std::filesystem::copy_options::overwrite_existing);
        const Win2dImage loaded = win_LoadBitmapResource(f.id);
        ASSERT_FALSE(loaded.IsNull());
        const QImage picture = win2d_QImage(loaded);
        EXPECT_EQ(picture.size(), QSize(23, 23));
        EXPECT_GT(qGray(picture.pixel(11, 11)), 150) << "black text would not read on the face";
        const int upperLeft = qGray(picture.pixel(0, 11)), lowerRight = qGray(picture.pixel(22, 11));
        EXPECT_EQ(upperLeft > lowerRight, f.raised);
    }
    EXPECT_NE(win2d_QImage(win_LoadBitmapResource(POPUPITEM_FRAME_BITMAP)).pixel(11, 11),
              win2d_QImage(win_LoadBitmapResource(POPUPITEM_MARKED_FRAME_BITMAP)).pixel(11, 11))
        << "a marked cell looks like an unmarked one";
}

// A dialog of the test holding a pop-box button over a popup of three items:
// a release on an item chooses it and the dialog hears of the new value; a
// release in a gap or outside the grid ends the run with the choice kept.
TEST_F(PopupPalette, APopBoxTakesTheItemReleasedOnAndKeepsItsValueElsewhere) {
    auto items = Items(3);
    kelPopupMgrDlg popup(0, 0, 3, 1, nullptr, 0, DLG_MODAL);
    for (auto& item : items)
        popup.AddItem(item.get());
    kelPopBoxControl* box = new kelPopBoxControl(dialog_.get(), 150, 0, kelRect(4, 4, 40, 30), &popup, 1);
    dialog_->AddControl(box);

    struct Case {
        int16_t x, y;
        int32_t value;
        bool changed;
    };
    const Case cases[] = {
        {5, static_cast<int16_t>(1 + 2 * 21 + 3), 3, true},  // on the third item
        {0, 5, 3, false},                                    // a gap
        {200, 300, 3, false},                                // outside the grid
        {10, static_cast<int16_t>(1 + 21 + 10), 2, true},    // on the second
    };
    for (const Case& c : cases) {
        QTimer::singleShot(20, [&popup, c] { Release(popup, c.x, c.y); });
        EXPECT_EQ(box->Pop(kelPoint{100, 100}), c.changed) << c.x << "," << c.y;
        EXPECT_EQ(popup.GetResult(), 1);
        EXPECT_EQ(box->GetValue(), c.value);
        EXPECT_EQ(popup.SelectedItem(), c.value);
        EXPECT_EQ(popup.HotId(), 0);
    }
}

}  // namespace
}  // namespace torvex::test
