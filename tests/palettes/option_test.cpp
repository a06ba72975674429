// Option menus of the data-entry bar: the lists' lengths, a choice turned
// into its text without a menu, choices played from a journal (a dismissed
// menu answers 0), and a text cut to its buffer.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>

#include "modeling/palettes/entrybar_option.h"
#include "tests/palettes/palette_fixture.h"

namespace torvex::test {
namespace {

using OptionMenus = PaletteTest;

// Option lists are looked up by number, and entrybar_OptionMenu turns a choice from one of them
// into text. Choices count from 1, and 0 means none was made. A positive list number runs the
// menu, here fed by a recorded journal event, and writes both the choice and the text; a negative
// one skips the menu and only writes the text for the choice passed in.
TEST_F(OptionMenus, EveryListHasItsItems) {
    struct Case {
        int16_t list;
        std::size_t items;
    };
    const Case cases[] = {{10, 9}, {11, 5}, {12, 5}, {13, 7}, {14, 6}, {15, 13}, {16, 4}, {17, 5}, {18, 2},
                          {19, 4}, {20, 4}, {21, 2}, {22, 2}, {23, 6}, {24, 5},  {25, 5}, {26, 5}, {27, 3},
                          {28, 5}, {29, 2}, {39, 2}, {53, 4}, {54, 5}, {55, 2},  {56, 5}, {57, 2}, {60, 3},
                          {61, 2}, {63, 3}, {64, 3}, {65, 3}, {66, 3}, {67, 2},  {68, 5}, {69, 6}, {70, 6},
                          {71, 3}, {72, 2}, {73, 4}, {74, 2}, {75, 1}, {76, 3}};
    int lists = 0;
    for (int16_t id = -5; id < 100; ++id)
        lists += entrybar_OptionList(id).empty() ? 0 : 1;
    EXPECT_EQ(lists, 42);
    for (const Case& c : cases)
        EXPECT_EQ(entrybar_OptionList(c.list).size(), c.items) << "list " << c.list;
    EXPECT_EQ(entrybar_OptionList(15)[11], 0u) << "a separator takes number 12";
    EXPECT_EQ(entrybar_OptionList(70), (std::vector<OptionListEntry>{5508, 5509, 2296, 2297, 2298, 5514}));
}

TEST_F(OptionMenus, ANegativeListOnlyTurnsTheChoiceIntoItsText) {
    int32_t choice = 3;
    char text[255] = "old";
    // -24 stands for list 24 without its menu, so the choice is an input here and keeps its value.
    entrybar_OptionMenu(-24, 0, 0, &choice, text, sizeof text);
    EXPECT_STREQ(text, "Third");
    EXPECT_EQ(choice, 3);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // List 24 has five items, so 9 is past its end and the old text is cleared.
    choice = 9;
    entrybar_OptionMenu(-24, 0, 0, &choice, text, sizeof text);
    EXPECT_STREQ(text, "") << "a position outside the menu";
    char small[4] = "old";
    choice = 1;
    entrybar_OptionMenu(-24, 0, 0, &choice, small, sizeof small);
    EXPECT_STREQ(small, "Fir") << "cut to size - 1 and terminated";
    // With a null choice the call only has to return.
    entrybar_OptionMenu(-24, 0, 0, nullptr, text, sizeof text);
}

TEST_F(OptionMenus, ChoicesComeFromTheJournalAndADismissedMenuAnswersZero) {
    struct Case {
        int16_t list;
        int32_t recorded;  // the journal's record of the choice (command id)
        int32_t choice;
        const char* text;
    };
    // A recorded command is the list number times 256 plus the position: 24 x 256 + 2 = 6146 picks
    // the second item. Position 13 of list 15 counts the separator at 12.
    const Case cases[] = {
        {24, 24 * 256 + 2, 2, "Second"},
        {24, 0, 0, ""},
        {15, 15 * 256 + 13, 13, "Other..."},
    };
    for (const Case& c : cases) {
        JournalEvent record;
        record.lParam = JOURNAL_MENU_COMMAND;
        record.message = c.recorded;
        // Playback has to be running before the menu is called, because the menu takes its choice
        // from there.
        journal_MemoryRecorder().StartPlayback({record});
        // The starting 5 and "old" match no expected result, so a dismissed menu must really write
        // 0 and an empty text.
        int32_t choice = 5;
        char text[255] = "old";
        entrybar_OptionMenu(c.list, 100, 100, &choice, text, sizeof text);
        journal_MemoryRecorder().Stop();
        EXPECT_EQ(choice, c.choice) << "list " << c.list;
        EXPECT_STREQ(text, c.text) << "list " << c.list;
    }
}

}  // namespace
}  // namespace torvex::test
