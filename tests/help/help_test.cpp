// The Help and tutorial commands and the support mail, through a launcher
// spy: what each entry kind opens, how tutorial rows find their files, and
// the mail link byte for byte.
#include <gtest/gtest.h>

#include <fstream>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/help/help_menu.h"
#include "modeling/help/support_mail.h"
#include "modeling/ports/message_port.h"
#include "modeling/win2d/win2d_system.h"
#include "tests/menus/menu_fixture.h"

namespace torvex::test {
namespace {

using Lines = std::vector<std::string>;

// Records what would be opened or started; answers as told.
class SpyLauncher : public ShellLauncher {
  public:
    bool Open(const std::string& verb, const std::string& target) override {
        calls.push_back(verb + " " + target);
        return answer;
    }
    // Each argument gets its own brackets so that a wrong split shows: -v and "two words" are
    // recorded as [-v] [two words], which joined text could not tell from three arguments.
    bool Start(const std::string& program, const std::vector<std::string>& arguments) override {
        std::string line = "start " + program;
        for (const std::string& a : arguments)
            line += " [" + a + "]";
        calls.push_back(line);
        return answer;
    }
    Lines calls;
    // Set to false to play a system that could not open the target; the call is recorded either
    // way.
    bool answer = true;
};

// One object stands behind both ports, so the About call and the message boxes land in a single
// list, in the order they happened.
class FakeHelpServices : public HelpServices, public MessagePort {
  public:
    void ShowAbout() override { calls.push_back("about"); }
    std::string UserName() override { return user; }
    std::string Organisation() override { return organisation; }
    // Records "message", the title, a number and the text. The number is 4 for kind 2 and 1 for
    // any other kind, so a test can check the kind by the start of the record. The answer is 1 in
    // both cases.
    int MessageBox(int kind, const std::string& text, const std::string& title) override {
        calls.push_back("message " + title + " " + std::to_string(kind == 2 ? 4 : 1) + ": " + text);
        return 1;
    }
    Lines calls;
    std::string user = "Ada";
    std::string organisation = "Engines Ltd";
};

// Builds a private installation with Help and Tutorials folders and puts the spies in place of the
// real launcher, services and message box. Tests write their ini files first and run the commands
// afterwards.
class HelpCommandsTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        // A dot in the installation's path: titles must not be cut there.
        share_ = dir_.path().string() + "/in.stall/share";
        std::filesystem::create_directories(share_ + "/Help");
        std::filesystem::create_directories(share_ + "/Tutorials");
        // Held by pointer because the folder's name is only known here, once the base fixture is
        // set up and share_ is filled.
        local_ =
            std::make_unique<FolderRoots>(std::vector<FolderRoots::Setting>{{"TORVEX_DATA_DIR", share_}});
        win_SetLauncher(&launcher_);
        help_SetServices(&help_);
        message_SetPort(&help_);
    }
    // The ports hold bare pointers to members of this fixture, so they are cleared before those
    // members go. The folder setting was made after the base SetUp and is therefore dropped before
    // the base TearDown.
    void TearDown() override {
        help_SetServices(nullptr);
        message_SetPort(nullptr);
        win_SetLauncher(nullptr);
        local_.reset();
        MenuTest::TearDown();
    }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the command under test reads it. The folder must exist already, since a stream does not
    // create one.
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(share_ + "/" + relative) << text;
    }

    std::string share_;
    std::unique_ptr<FolderRoots> local_;
    SpyLauncher launcher_;
    FakeHelpServices help_;
};

TEST_F(HelpCommandsTest, EachKindOfEntryOpensWhatItNames) {
    // Only A, B and the lowercase separator get row numbers, 1 to 3: the Tutorials key and the two
    // keys starting with uppercase SEPARATOR are not counted. Sections from Plain on are not in
    // MenuText and are reached by name.
    Write("Help/help.ini",
          "[MenuText]\nA=a\nTutorials=\nSEPARATOR1=\nB=b\nSEPARATOR_old=\nseparator=c\n"
          "[A]\nwinType=www\nType=file\nwww=https://example.org/a\n"
          "[B]\nwinType=\nType=WWW\nwww=https://example.org/b\n"
          "[separator]\nType=url\nurl=https://example.org/%CURRENT%/x?v=%CURRENT%\n"
          "[Plain]\nType=url\nurl=https://example.org/plain\n"
          "[Up]\nType=file\nfile=..\\Docs\\manual.pdf\n"
          "[Drive]\nType=file\nfile=C:\\Docs\\manual.pdf\n"
          "[Short]\nType=file\nfile=a.b\n"
          "[Guide]\nType=chm\nchm=guide.chm\nopentoc=FALSE\n"
          "[Tool]\nwinType=exe\nexe=tools/check.sh\ncmdline=-v \"two words\"\n"
          "[Odd]\nType=video\nvideo=x.avi\n"
          "[NoValue]\nType=www\n");
    const std::string help = share_ + "/Help/";
    // The command is kept as a function so that calls by row number and calls by entry name can
    // share one table.
    struct Case {
        const char* what;
        std::function<void()> run;
        Lines calls;
    };
    // For files, backslashes become slashes and a relative name is put behind the Help folder with
    // its ".." left in: ..\Docs\manual.pdf gives Help/../Docs/manual.pdf. A name with a drive is
    // not prefixed, and neither is the three-character a.b.
    const Case cases[] = {
        {"row 1 is A: winType wins over Type", [] { help_RunMenuItem(1); }, {"open https://example.org/a"}},
        {"row 2 is B: an empty winType falls back to Type",
         [] { help_RunMenuItem(2); },
         {"open https://example.org/b"}},
        {"row 3: a lowercase separator is an entry; both placeholders replaced",
         [] { help_RunMenuItem(3); },
         {"open https://example.org/txv8_2_841/x?v=txv8_2_841"}},
        {"no placeholder: unchanged", [] { help_RunEntry("Plain"); }, {"open https://example.org/plain"}},
        {"relative to help.ini", [] { help_RunEntry("Up"); }, {"open " + help + "../Docs/manual.pdf"}},
        {"a whole path", [] { help_RunEntry("Drive"); }, {"open C:/Docs/manual.pdf"}},
        {"three characters stay", [] { help_RunEntry("Short"); }, {"open a.b"}},
        {"compiled help at its search page", [] { help_RunEntry("Guide"); }, {"open " + help + "guide.chm"}},
        {"a program with its parameters",
         [] { help_RunEntry("Tool"); },
         {"start " + help + "tools/check.sh [-v] [two words]"}},
        {"an unknown kind does nothing", [] { help_RunEntry("Odd"); }, {}},
        {"a kind without its value does nothing", [] { help_RunEntry("NoValue"); }, {}},
        {"row 4 does not exist", [] { help_RunMenuItem(4); }, {}},
    };
    // The spy only ever adds, so it is emptied before each case. Comparing the whole list also
    // catches a second, unwanted launch.
    for (const Case& c : cases) {
        launcher_.calls.clear();
        c.run();
        EXPECT_EQ(launcher_.calls, c.calls) << c.what;
    }
    // The result tells whether the entry's kind was handled: 0 for the unknown video, 1 for a url.
    EXPECT_EQ(help_RunEntry("Odd"), 0);
    EXPECT_EQ(help_RunEntry("Plain"), 1);
    // The cases that do nothing are silent too: none of them put up a message.
    EXPECT_TRUE(help_.calls.empty());

    help_RunMenuItem(HELP_ITEM_ABOUT);
    EXPECT_EQ(help_.calls, (Lines{"about"}));
}

// No guide.chm is written here or in the table test above, where the same entry opened without a
// message. What brings the message is the launcher's false answer, and the entry still counts as
// handled, with 1.
TEST_F(HelpCommandsTest, CompiledHelpWithoutAViewerSaysSo) {
    Write("Help/help.ini", "[MenuText]\nGuide=g\n[Guide]\nType=chm\nchm=guide.chm\n");
    launcher_.answer = false;
    EXPECT_EQ(help_RunEntry("Guide"), 1);
    ASSERT_EQ(help_.calls.size(), 1u);
    EXPECT_NE(help_.calls[0].find("guide.chm"), std::string::npos) << help_.calls[0];
}

// SetUp makes the Help folder but writes no help.ini, so row 1 has no entry behind it. The About
// row does not depend on the file.
TEST_F(HelpCommandsTest, WithoutHelpIniOnlyTheAboutRowActs) {
    help_RunMenuItem(1);
    EXPECT_TRUE(launcher_.calls.empty());
    help_RunMenuItem(HELP_ITEM_ABOUT);
    EXPECT_EQ(help_.calls, (Lines{"about"}));
}

TEST_F(HelpCommandsTest, TutorialRowsOpenTheirFilesByTitle) {
    Write("Help/help.ini", "[MenuText]\nTutorials=\n");
    // a.ini and b.ini share a title; c.ini has none (its title is "c").
    Write("Tutorials/a.ini",
          "[Settings]\ntitle=Gears\n[Step-by-step]\nfile=gears.pdf\n[Video]\ntype=url\nurl=x\n");
    // GEARS2 has neither the extension nor the case of gears2.pdf, and the row is still expected
    // to find it.
    Write("Tutorials/b.ini",
          "[Settings]\ntitle=Gears\n[Step-by-step]\ntype=file\nfile=GEARS2\n[Video]\ntype=url\n");
    // Neither entry has a type line, and both are treated as files. gone.avi is deliberately never
    // written; it serves the missing-file check at the end.
    Write("Tutorials/c.ini", "[Model]\nfile=model.tx\n[Video]\nfile=gone.avi\n");
    // Empty files will do, as only their presence and names matter.
    Write("Tutorials/gears.pdf", "");
    Write("Tutorials/gears2.pdf", "");
    Write("Tutorials/model.tx", "");
    // Must come after the ini files are written, because the tutorial menus are built from them.
    menu_BuildMenuBars();
    ASSERT_NE(gMainMenuBar, nullptr);
    const std::string tutorials = share_ + "/Tutorials/";
    struct Case {
        const char* what;
        int16_t menu, item;
        Lines opened;
    };
    // Items 0, 1 and 2 stand for Step-by-step, Video and Model. Menu 210 belongs to the title
    // Gears, which two files share, so its row 0 opens two documents; menu 212 belongs to c.ini.
    const Case cases[] = {
        {"both files titled Gears, in name order",
         210,
         0,
         {"open " + tutorials + "gears.pdf", "open " + tutorials + "gears2.pdf"}},
        {"a url row does nothing", 210, 1, {}},
        {"matched by its base name", 212, 2, {"open " + tutorials + "model.tx"}},
        {"a row number outside 0..2", 212, 3, {}},
        {"a menu without a tutorial", 213, 0, {}},
    };
    for (const Case& c : cases) {
        launcher_.calls.clear();
        help_RunTutorialItem(c.menu, c.item);
        EXPECT_EQ(launcher_.calls, c.opened) << c.what;
    }
    EXPECT_TRUE(help_.calls.empty());

    // A file that is not there: said, and the row turned off.
    kelMenuItem* row = gMainMenuBar->GetMenu()->FindItem(kel_CommandId(212, 1));
    ASSERT_NE(row, nullptr);
    help_RunTutorialItem(212, 1);
    EXPECT_TRUE(launcher_.calls.empty());
    ASSERT_EQ(help_.calls.size(), 1u);
    // A search from the end limited to position 0 succeeds only if the text starts with the
    // pattern. The 1 is what the fake writes for a kind other than 2.
    EXPECT_EQ(help_.calls[0].rfind("message Error 1: ", 0), 0u) << help_.calls[0];
    EXPECT_FALSE(row->IsEnabled());
}

// ---- the support mail ----------------------------------------------------------------

SupportMail Record() {
    SupportMail m;
    m.address = "support@example.com";
    // Holds &, ?, # and =, which would end or split the subject in a link if they were left
    // unencoded.
    m.subject = "Crash & burn? #1 = bad";
    m.body = {"It stopped.", "Again"};
    m.userName = "Ada Lovelace";
    m.organisation = "Engines & Co";
    m.product = "Torvex";
    m.version = "8.2.841";
    m.platform = "Debian 6.1.0";
    m.processor = "AMD   x8664";
    m.totalMemory = "3584";
    m.availableMemory = "2048";
    return m;
}

// Only the values are percent-encoded; the labels keep their plain spaces, so "Name: " stands next
// to Ada%20Lovelace.
TEST(SupportMailTest, LinkIsByteExactWithEncodedTexts) {
    const std::string sep = "-------------------------------------------%0A";
    // The first literal ends in a lone % and the next starts with 0A; the compiler joins them into
    // %0A, the line break after "It stopped.". Record sets nothing for Video, yet its row is still
    // expected.
    const std::string expected =
        "mailto:support%40example.com?subject=Crash%20%26%20burn%3F%20%231%20%3D%20bad&body=It%20stopped.%"
        "0AAgain%0A" +
        sep + "User Information%0AName: Ada%20Lovelace%0ACompany: Engines%20%26%20Co%0A" + sep +
        "Product Information%0AProduct: Torvex%0AVersion: 8.2.841%0A" + sep +
        "System Information%0APlatform: Debian%206.1.0%0ACPU: AMD%20%20%20x8664%0ATotal Memory: 3584 MB%0A"
        "Available Memory: 2048 MB%0AVideo:  %0A" +
        sep;
    EXPECT_EQ(mail_Link(Record()), expected);

    SupportMail bare = Record();
    // With no body lines the separator follows "&body=" directly, without a leading line break.
    // The unknown processor number gives an empty name, and the CPU row stays with nothing after
    // its label.
    bare.body.clear();
    bare.processor = mail_ProcessorName(4242);
    const std::string link = mail_Link(bare);
    EXPECT_NE(link.find("&body=" + sep + "User Information"), std::string::npos) << link;
    EXPECT_NE(link.find("%0ACPU: %0ATotal Memory"), std::string::npos) << link;
    EXPECT_EQ(mail_ProcessorName(8664), "AMD   x8664");
    EXPECT_EQ(mail_ProcessorName(586), "Intel Pentium");
}

TEST_F(HelpCommandsTest, MailEntryReadsItsLinesAndAsksForAMissingName) {
    Write("Help/help.ini",
          "[MenuText]\nSupport=s\n[Support]\nType=item\nEMailAddress=help@example.com\nTicketSubject=Ticket\n"
          "str1=First\nstr3=Third\n[Empty]\nwinType=item\n");
    IniFile ini(help_IniPath(), false);
    SupportMail mail;
    mail_ReadSettings(&mail, ini, "Support");
    EXPECT_EQ(mail.address, "help@example.com");
    // str3 is given but str2 is not: reading stops at the first gap, so Third is left out.
    EXPECT_EQ(mail.body, (Lines{"First"}));
    // The same record is read into again, which shows that a section without these keys clears the
    // old lines and address instead of keeping them.
    mail_ReadSettings(&mail, ini, "Empty");
    EXPECT_TRUE(mail.body.empty());
    EXPECT_TRUE(mail.address.empty());

    // These values depend on the machine running the test, so only their presence is checked.
    mail_SetSystemInfo(&mail);
    EXPECT_FALSE(mail.platform.empty());
    EXPECT_FALSE(mail.totalMemory.empty());

    help_RunMenuItem(1);
    ASSERT_EQ(launcher_.calls.size(), 1u);
    // Only the start is compared, up to the first dashes of the separator, because the system
    // information further on differs between machines.
    EXPECT_EQ(launcher_.calls[0].rfind("open mailto:help%40example.com?subject=Ticket&body=First%0A---", 0),
              0u)
        << launcher_.calls[0];
    EXPECT_TRUE(help_.calls.empty());

    // With the company name missing, one message appears and the mail is opened all the same. The
    // launcher's list was emptied first, so its single call is this mail.
    help_.organisation.clear();
    launcher_.calls.clear();
    EXPECT_EQ(help_RunEntry("Support"), 1);
    ASSERT_EQ(help_.calls.size(), 1u);
    EXPECT_EQ(help_.calls[0].rfind("message ", 0), 0u);
    EXPECT_EQ(launcher_.calls.size(), 1u) << "the mail follows the message";
}

}  // namespace
}  // namespace torvex::test
