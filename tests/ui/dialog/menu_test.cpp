// Menus over the native menu layer: command ids, accelerator texts, positions
// that count separators and sub-menus, removal, the depth-first searches, the
// bar's item operations, handlers, picture rows, and context menus answered
// from a journal.
#include <gtest/gtest.h>

#include <QApplication>
#include <string>

#include "modeling/ui/dialog/menu.h"
#include "modeling/ui/native/nativemenu.h"
#include "modeling/windows/journal.h"
#include "tests/ui/dialog/dialog_fixture.h"

namespace torvex::test {
namespace {

std::string NativeText(kelMenu* menu, int position) {
    char text[64] = {0};
    win_GetMenuItemText(menu->GetHandle(), static_cast<int16_t>(position), text, sizeof text);
    return text;
}

int16_t Answer(int32_t a, int32_t b) {
    return static_cast<int16_t>(a * 100 + b);
}

class MenuTest : public DialogTest {};

TEST_F(MenuTest, CommandIdsJoinMenuAndItem) {
    EXPECT_EQ(kel_CommandId(132, 65), 33857);
    EXPECT_EQ(kel_CommandMenu(33857), 132);
    EXPECT_EQ(kel_CommandItem(33857), 65);

    kelMenuBar bar(1);
    auto* view = new kelMenu("View", 132 * 256);
    bar.GetMenu()->AppendSubMenu(view);
    for (int i = 1; i <= 66; ++i)
        view->AppendItem(new kelMenuItem(("Item " + std::to_string(i)).c_str(), kel_CommandId(132, i)));
    bar.CheckItem(132, 65, true);
    kelMenuItem* item = bar.GetMenu()->FindItem(33857);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsChecked());
    EXPECT_EQ(bar.GetMenu()->FindCheckedItem(), item);
    bar.EnableItem(132, 66, false);
    EXPECT_FALSE(view->ItemAt(66)->IsEnabled());
    // A number without an item addresses the sub-menu's native item by position.
    EXPECT_NO_FATAL_FAILURE(bar.CheckItem(132, 200, true));
    char text[8] = {'x'};
    bar.GetItemText(132, 3, text, sizeof text);
    EXPECT_STREQ(text, "Item 3") << "cut to the buffer";
    bar.GetItemText(132, 99, text, sizeof text);
    EXPECT_STREQ(text, "");
    bar.UncheckAll(132);
    EXPECT_EQ(bar.GetMenu()->FindCheckedItem(), nullptr);
}

TEST_F(MenuTest, AcceleratorsGoIntoTheNativeText) {
    kelMenu file("File", 130 * 256);
    file.AppendItem(new kelMenuItem("Save", kel_CommandId(130, 5), 'S', KEL_MENU_CONTROL));
    file.AppendItem(new kelMenuItem("Close", kel_CommandId(130, 6), KEL_MENU_KEY_F4, 0));
    file.AppendItem(new kelMenuItem("Both", kel_CommandId(130, 7), 'B', KEL_MENU_CONTROL | KEL_MENU_ALT));
    EXPECT_EQ(NativeText(&file, 1), "Save\tCtrl+S");
    EXPECT_EQ(NativeText(&file, 2), "Close\tF4");
    EXPECT_EQ(NativeText(&file, 3), "Both\tCtrl+B") << "the first modifier counts";
    uint8_t modifiers = 0;
    EXPECT_EQ(file.ItemAt(1)->GetAccelerator(&modifiers), 'S');
    EXPECT_EQ(modifiers, KEL_MENU_CONTROL);
    EXPECT_STREQ(file.ItemAt(1)->GetText(), "Save") << "the item keeps its text without the key";
    // The accelerators joined the program's list: Control+S as the character 19.
    const size_t n = win_AcceleratorCount();
    ASSERT_GE(n, 3u);
    ACCEL save = win_AcceleratorAt(n - 3);
    EXPECT_EQ(save.key, 19);
    EXPECT_EQ(save.fVirt, FCONTROL);
    EXPECT_EQ(save.cmd, kel_CommandId(130, 5));
    ACCEL close = win_AcceleratorAt(n - 2);
    EXPECT_EQ(close.key, VK_F4);
    EXPECT_EQ(close.fVirt, FVIRTKEY);

    // A new text replaces the whole native text, without the key part.
    file.ItemAt(1)->SetText(nullptr);
    EXPECT_EQ(NativeText(&file, 1), "");
    EXPECT_STREQ(file.ItemAt(1)->GetText(), "");
}

TEST_F(MenuTest, PositionsCountSeparatorsAndSubMenus) {
    kelMenu menu("Edit", 131 * 256);
    menu.AppendItem(new kelMenuItem("Undo", kel_CommandId(131, 1)));
    menu.AppendSeparator();
    auto* sub = new kelMenu("Paste Special", 140 * 256);
    menu.AppendSubMenu(sub);
    menu.AppendItem(new kelMenuItem("Delete", kel_CommandId(131, 4)));
    EXPECT_EQ(menu.GetItemCount(), 4);
    EXPECT_STREQ(menu.ItemAt(2)->GetText(), "-");
    EXPECT_FALSE(menu.ItemAt(2)->IsEnabled());
    EXPECT_EQ(menu.ItemAt(3), nullptr);
    EXPECT_EQ(menu.SubMenuAt(3), sub);
    EXPECT_EQ(menu.IndexOfSubMenu(sub), 3);
    EXPECT_EQ(sub->GetParent(), &menu);
    EXPECT_EQ(menu.ItemAt(0), nullptr);
    EXPECT_EQ(menu.ItemAt(5), nullptr);

    // The sub-menu's title is the text of its item in the parent.
    sub->SetText("Paste As");
    EXPECT_EQ(NativeText(&menu, 3), "Paste As");

    ASSERT_TRUE(menu.RemoveAt(2));
    EXPECT_EQ(menu.SubMenuAt(2), sub) << "what was at position 3";
    EXPECT_EQ(menu.IndexOfItem(menu.FindItem(kel_CommandId(131, 4))), 3);
    EXPECT_EQ(NativeText(&menu, 3), "Delete");
    EXPECT_EQ(menu.GetItemCount(), 3);
    EXPECT_FALSE(menu.RemoveAt(9));

    // Enabling an item finds its native item at its current position.
    menu.FindItem(kel_CommandId(131, 4))->Enable(false);
    EXPECT_FALSE(menu.EnableItem(0, true)) << "no item at position 0";
}

// An unavailable row (its command has nothing behind it yet) is greyed and
// stays greyed whichever way the program enables it.
TEST_F(MenuTest, AnUnavailableRowStaysGreyed) {
    kelMenuBar bar(1);
    auto* menu = new kelMenu("View", 132 * 256);
    bar.GetMenu()->AppendSubMenu(menu);
    menu->AppendItem(new kelMenuItem("Redraw", kel_CommandId(132, 1)));
    menu->AppendItem(new kelMenuItem("Show Grid", kel_CommandId(132, 32)));
    kelMenuItem* grid = menu->FindItem(kel_CommandId(132, 32));
    grid->SetUnavailable();
    const auto greyed = [&] {
        return !grid->IsEnabled() && (win_GetMenuItemState(menu->GetHandle(), 2) & MFS_GRAYED) != 0;
    };
    EXPECT_FALSE(grid->IsAvailable());
    EXPECT_TRUE(greyed());
    grid->Enable(true);
    EXPECT_TRUE(greyed()) << "the item's own Enable";
    bar.EnableItem(132, 32, true);
    EXPECT_TRUE(greyed()) << "the bar's EnableItem";
    menu->EnableItem(2, true);
    EXPECT_TRUE(greyed()) << "the menu's EnableItem by position";
    // Its neighbour comes and goes as before.
    menu->EnableItem(1, false);
    EXPECT_NE(win_GetMenuItemState(menu->GetHandle(), 1) & MFS_GRAYED, 0u);
    bar.EnableItem(132, 1, true);
    EXPECT_TRUE(menu->FindItem(kel_CommandId(132, 1))->IsEnabled());
}

TEST_F(MenuTest, SearchesAreDepthFirst) {
    kelMenuBar bar(1);
    auto* drop = new kelMenu("Tools", 5 * 256);
    auto* inner = new kelMenu("More", 5 * 256);
    auto* other = new kelMenu("Other", 6 * 256);
    drop->AppendSubMenu(inner);
    inner->AppendItem(new kelMenuItem("Deep", 42));
    bar.GetMenu()->AppendSubMenu(drop);
    bar.GetMenu()->AppendSubMenu(other);
    other->AppendItem(new kelMenuItem("Deep", 43));
    EXPECT_EQ(bar.GetMenu()->FindSubMenu(5), drop) << "the drop-down before its own sub-menu";
    EXPECT_EQ(bar.GetMenu()->FindSubMenu(6), other);
    EXPECT_EQ(bar.GetMenu()->FindSubMenu(7), nullptr);
    EXPECT_EQ(bar.GetMenu()->FindItemByText("Deep")->GetId(), 42);
    EXPECT_EQ(bar.GetMenu()->FindItemByText(nullptr), nullptr);
    EXPECT_EQ(bar.GetMenu()->FindItem(43)->GetOwner(), other);
}

TEST_F(MenuTest, BarsInvokeHandlersAndTruncate) {
    kelMenuBar bar(2);
    auto* recent = new kelMenu("Recent", 150 * 256);
    bar.GetMenu()->AppendSubMenu(recent);
    for (int i = 1; i <= 5; ++i)
        recent->AppendItem(new kelMenuItem("file", kel_CommandId(150, i), 0, 0, Answer, i, 7));
    EXPECT_EQ(bar.Invoke(kel_CommandId(150, 3)), 307);
    EXPECT_EQ(bar.InvokeAt(150, 5), 507);
    EXPECT_EQ(bar.Invoke(kel_CommandId(151, 1)), 0) << "no such item";
    EXPECT_EQ(bar.InvokeAt(150, 9), 0);
    bar.SetItemText(150, 99, "Recent Files");  // no item: the sub-menu's title
    EXPECT_STREQ(recent->GetTitle(), "Recent Files");
    bar.RemoveLast(150);
    EXPECT_EQ(recent->GetEntryCount(), 4);
    EXPECT_EQ(bar.TruncateMenu(150, 2), 1);
    EXPECT_EQ(recent->GetEntryCount(), 1);
    EXPECT_EQ(recent->GetItemCount(), 1);
    bar.SetActive(true);
    EXPECT_TRUE(bar.IsActive());
    EXPECT_EQ(win_InstalledMenuBar(), bar.GetMenu()->GetHandle());
    // The other bar's activation takes the frame; clearing changes nothing else.
    kelMenuBar other(1);
    other.SetActive(true);
    EXPECT_EQ(win_InstalledMenuBar(), other.GetMenu()->GetHandle());
    bar.SetActive(false);
    EXPECT_FALSE(bar.IsActive());
    EXPECT_EQ(win_InstalledMenuBar(), other.GetMenu()->GetHandle());
}

// The bar's lookups answer what the depth-first searches answer, however the
// menus changed since the last lookup.
TEST_F(MenuTest, BarLookupsFollowEveryChangeOfTheMenus) {
    kelMenuBar bar(3);
    auto* edit = new kelMenu("Edit", 160 * 256);
    auto* view = new kelMenu("View", 161 * 256);
    bar.GetMenu()->AppendSubMenu(edit);
    bar.GetMenu()->AppendSubMenu(view);
    view->AppendItem(new kelMenuItem("Zoom", kel_CommandId(161, 1), 0, 0, Answer, 1, 1));
    auto text = [&bar](int32_t menu, int32_t item) {
        char buffer[64];
        bar.GetItemText(menu, item, buffer, sizeof buffer);
        return std::string(buffer);
    };
    EXPECT_EQ(bar.Invoke(kel_CommandId(161, 1)), 101);
    EXPECT_EQ(bar.Invoke(kel_CommandId(161, 2)), 0);

    // An item appended after a lookup, in a sub-menu made apart and added later.
    auto* deeper = new kelMenu("Deeper", 162 * 256);
    deeper->AppendItem(new kelMenuItem("Pan", kel_CommandId(161, 2), 0, 0, Answer, 2, 2));
    edit->AppendSubMenu(deeper);
    EXPECT_EQ(bar.Invoke(kel_CommandId(161, 2)), 202);
    EXPECT_EQ(text(162, 99), "") << "no item: nothing";
    bar.SetItemText(162, 99, "Deeper Still");
    EXPECT_STREQ(deeper->GetTitle(), "Deeper Still");
    // The same id further on: the first one met depth-first still answers,
    // both for items and for sub-menus.
    view->AppendItem(new kelMenuItem("Pan again", kel_CommandId(161, 2), 0, 0, Answer, 3, 3));
    EXPECT_EQ(text(161, 2), "Pan");
    view->AppendSubMenu(new kelMenu("Shadow", 162 * 256));
    bar.SetItemText(162, 98, "Found");
    EXPECT_STREQ(deeper->GetTitle(), "Found");
    // A removed sub-menu takes its items with it.
    edit->RemoveAt(1);
    EXPECT_EQ(text(161, 2), "Pan again");
    EXPECT_EQ(bar.Invoke(kel_CommandId(161, 2)), 303);
    bar.SetItemText(162, 97, "Shadow's");
    EXPECT_STREQ(bar.GetMenu()->FindSubMenu(162)->GetTitle(), "Shadow's");
    // Items of a truncated menu are gone, and the native state follows the items left.
    EXPECT_EQ(bar.TruncateMenu(161, 2), 1);
    EXPECT_EQ(bar.Invoke(kel_CommandId(161, 2)), 0);
    bar.CheckItem(161, 1, true);
    EXPECT_TRUE(view->FindItem(kel_CommandId(161, 1))->IsChecked());
}

TEST_F(MenuTest, ContextMenuIdsAndTheirChoice) {
    PopupMenu popup(7);
    popup.AddItem(1, "One");
    popup.AddSeparator();
    popup.AddItem(3, "Three");
    EXPECT_EQ(popup.GetMenu()->ItemAt(3)->GetId(), 1795);
    EXPECT_STREQ(popup.GetMenu()->GetTitle(), "popup");
    popup.CheckItem(3, true);
    EXPECT_TRUE(popup.GetMenu()->ItemAt(3)->IsChecked());
    char text[16];
    popup.GetItemText(3, text, sizeof text);
    EXPECT_STREQ(text, "Three");
    EXPECT_EQ(popup.GetItemCount(), 3);
    EXPECT_EQ(popup.TrackInWindow(55, 0, 0, 0, nullptr), -1) << "no window at that entry";

    // Played back, the recorded choice comes back without a menu on screen.
    JournalEvent choice;
    choice.lParam = JOURNAL_MENU_COMMAND;
    choice.message = 1795;
    journal_MemoryRecorder().StartPlayback({choice});
    int32_t menuNumber = 0;
    EXPECT_EQ(popup.Track(nullptr, 10, 10, 0, &menuNumber), 3);
    EXPECT_EQ(menuNumber, 7);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    journal_MemoryRecorder().Stop();
}

TEST_F(MenuTest, PictureItemsNeedTheirPicture) {
    kelMenu menu("Pens", 170 * 256);
    auto* item = new kelBitmapItem(-5, kel_CommandId(170, 1));
    EXPECT_EQ(item->GetPicture(), nullptr);
    EXPECT_STREQ(item->GetText(), "bitmap");
    EXPECT_FALSE(menu.AppendBitmapItem(item)) << "no such picture: refused and deleted";
    EXPECT_EQ(menu.GetEntryCount(), 0);
}

}  // namespace
}  // namespace torvex::test
