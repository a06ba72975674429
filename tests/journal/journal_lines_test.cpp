// Journal lines: which lines are events, what an event line looks like on
// disk, which keyword decides a command line and how arguments are cut.
#include "modeling/journal/journal_lines.h"

#include <gtest/gtest.h>

namespace torvex::test {
namespace {

TEST(JournalLines, SevenNumbersAreAnEventAndEightAreNot) {
    struct Case {
        const char* line;
        bool event;
    };
    const Case cases[] = {
        {"1 2 3 4 5  6 7", true},
        {"1 2 3 4 5  6 7  ", true},
        {"1 2 3 4 5  6 7 Keyboard hit, char=5", true},
        {"-1 +2 -3 4 5 6 7", true},
        {"\t1\t2 3 4 5 6 7x", true},            // the item after the seventh is no integer
        {"1 2 3 4 5  6 7 8", false},            // an eighth number
        {"1 2 3 4 5  6 7 -8 comment", false},   // a signed eighth number
        {"1 2 3 4 5  6 7 99999999999", false},  // an eighth number past 32 bits is still a number
        {"1 2 3 4 5 6", false},                 // six
        {"1 2 3 4 5 x 7", false},
        {"NOTE 1 2 3 4 5 6 7", false},      // a command line that holds numbers
        {"1 2 3 4 5 6 2147483648", false},  // past 32 bits
        {"1 2 3 4 5 6 -2147483648", true},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(journal_ParseEvent(c.line).has_value(), c.event) << c.line;

    std::optional<JournalEvent> e = journal_ParseEvent("3 512 513 1200 1  40 -50 Keyboard hit, char=a");
    ASSERT_TRUE(e);
    JournalEvent expected{3, 512, 513, 1200, 40, -50, 1, 0};
    EXPECT_EQ(*e, expected) << "window, lParam, message, time, wParam, x, y; the key stays 0";
}

TEST(JournalLines, AnEventIsWrittenAsItsLineWithCrLf) {
    JournalEvent click{2, 0x001E0014, 0x201, 5000, 20, 30, 1, 0};
    EXPECT_EQ(journal_FormatEvent(click), "2 1966100 513 5000 1  20 30  \r\n");
    JournalEvent typed{-1, 1, 0x102, 7000, 0, 0, 'q', 'q'};
    EXPECT_EQ(journal_FormatEvent(typed), "-1 1 258 7000 113  0 0 Keyboard hit, char=q\r\n");
    // What is written reads back, apart from the key.
    JournalEvent back = *journal_ParseEvent(journal_FormatEvent(typed));
    typed.key = 0;
    EXPECT_EQ(back, typed);
}

TEST(JournalLines, TheFirstKeywordOfTheSearchOrderDecides) {
    struct Case {
        const char* line;
        JournalCommand command;
    };
    const Case cases[] = {
        {"WINDOWNOTE : 1 2 3 4 : 5 : text", JournalCommand::WindowNote},  // never NOTE
        {"NODELAY", JournalCommand::NoDelay},                             // never DELAY
        {"RESTOREDELAY", JournalCommand::RestoreDelay},
        {"TOOLTIP : a NOTE inside", JournalCommand::Note},  // NOTE comes before TOOLTIP
        {"TOOLTIP : x", JournalCommand::ToolTip},
        {"DELAY : 3", JournalCommand::Delay},
        {"CLEARFILE then DELAY", JournalCommand::ClearFile},
        {"FONTTYPE : Arial", JournalCommand::FontType},
        {"FONTSIZE : 12", JournalCommand::FontSize},
        {"LOADJOURN : a.wj", JournalCommand::LoadJourn},
        {"LOADTS : a.tx", JournalCommand::LoadTs},
        {"DEFAULTSTART", JournalCommand::DefaultStart},
        {"REPAINT", JournalCommand::Repaint},
        {"xxREPAINTxx", JournalCommand::Repaint},  // anywhere in the line
        {"DELAY", JournalCommand::None},           // five characters: too short
        {"NOTE ", JournalCommand::None},
        {"NOTE :", JournalCommand::Note},            // six and its line end
        {"repaint the view", JournalCommand::None},  // case matters
        {"just a comment", JournalCommand::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(journal_CommandOf(c.line), c.command) << c.line;
}

TEST(JournalLines, FieldsAreCutAtColonsAndTakenWhole) {
    EXPECT_EQ(journal_Fields("NOTE : -1 40 : 100 : Hello"),
              (std::vector<std::string>{"NOTE ", " -1 40 ", " 100 ", " Hello"}));
    EXPECT_EQ(journal_Fields("::NOTE:::x::"), (std::vector<std::string>{"NOTE", "x"}))
        << "empty fields dropped";
    // No field is cut at 79 characters and no line at 20 fields.
    std::string wide(300, 'w');
    std::string line = "NOTE";
    for (int i = 0; i < 30; ++i)
        line += ":" + wide;
    std::vector<std::string> fields = journal_Fields(line);
    ASSERT_EQ(fields.size(), 31u);
    EXPECT_EQ(fields[30], wide);

    EXPECT_EQ(journal_Numbers(" -1 40 "), (std::vector<int32_t>{-1, 40}));
    EXPECT_EQ(journal_Numbers(" 7 x 9"), (std::vector<int32_t>{7}));
    EXPECT_TRUE(journal_Numbers(" x").empty());
    EXPECT_EQ(journal_Numbers(std::string(200, ' ') + "12"), (std::vector<int32_t>{12}));
}

}  // namespace
}  // namespace torvex::test
