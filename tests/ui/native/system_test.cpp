// The colour chooser with its custom colours in the preferences file, the
// alerts with injected answers, folder scans, dialog-item values, centring
// and the monitor count.
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <fstream>
#include <functional>

#include "modeling/base/iniutils.h"
#include "modeling/base/kellist.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/ui/native/alerts.h"
#include "modeling/ui/native/colorpick.h"
#include "modeling/ui/native/sysutil.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_services.h"
#include "platform/win/wincontrols.h"
#include "tests/support/color_dialog_user.h"
#include "tests/support/comma_locale.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/native/native_fixture.h"

namespace torvex::test {
namespace {

// Sends preference reads and writes to a path chosen by the fixture, so the tests work on a file
// in their temporary folder. The fixture installs it by raw pointer and therefore uninstalls it in
// TearDown, before prefs_ is destroyed.
class PrefsAt : public AppSettingsServices {
  public:
    explicit PrefsAt(std::string path) : path_(std::move(path)) {}
    std::string PreferencesPath() const override { return path_; }

  private:
    std::string path_;
};

// Gives entry 5 a colour of its own and every other index the default one, so seeing (10, 20, 30)
// in the dialog shows that entry 5 was looked up.
class PaletteWith : public Win2dServices {
  public:
    Color8 PaletteEntry(int n) const override { return n == 5 ? Color8(10, 20, 30) : Color8(); }
};

std::string FileText(const std::string& path) {
    return ReadFileBytes(path);
}

class SystemTest : public NativeTest {
  protected:
    void SetUp() override {
        NativeTest::SetUp();
        prefs_ = std::make_unique<PrefsAt>(temp_.path().string() + "/txPrefs.ini");
        app_SetServices(prefs_.get());
    }
    // Undoes every global hook that a test here may have set, whether or not it did, because a
    // failed ASSERT leaves the test body early. Left in place, a hook would carry over into the
    // next test.
    void TearDown() override {
        app_SetServices(nullptr);
        win2d_SetServices(nullptr);
        win_SetMessageBoxHandler(nullptr);
        TXT_SetDisplayPrefsProvider({});
        qwin_SetScreenOverride(nullptr, nullptr);
        NativeTest::TearDown();
    }
    std::string PrefsFile() { return temp_.path().string() + "/txPrefs.ini"; }
    TempDir temp_;
    std::unique_ptr<PrefsAt> prefs_;
};

TEST_F(SystemTest, ChosenColourAndCustomColoursKeptInThePreferences) {
    PaletteWith palette;
    win2d_SetServices(&palette);
    QColor shown;
    // The action is arranged before the call because win2d_ChooseColor returns only once the
    // dialog has been answered. It notes the starting colour before changing it.
    UseColorDialog([&](QColorDialog* d) {
        shown = d->currentColor();
        d->setCurrentColor(QColor(1, 2, 3));
        d->accept();
    });
    // Differs from palette entry 5, so the test can tell which of the two the dialog started from.
    Color8 c(200, 100, 50);
    EXPECT_EQ(win2d_ChooseColor(5, &c, 0), 1);
    EXPECT_EQ(shown, QColor(10, 20, 30)) << "palette entry 5 is the start";
    EXPECT_EQ(c, Color8(1, 2, 3));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(PrefsFile())))
        << "custom colours untouched: nothing written";

    // An index outside 0..255 starts from the colour given.
    for (int16_t index : {int16_t(256), int16_t(-1)}) {
        UseColorDialog([&](QColorDialog* d) {
            shown = d->currentColor();
            d->reject();
        });
        Color8 given(7, 8, 9);
        // The palette is still installed, yet 256 and -1 fall just outside its range, so (7, 8, 9)
        // is shown. Rejecting returns 0 and leaves the caller's colour as it was.
        EXPECT_EQ(win2d_ChooseColor(index, &given, 0), 0);
        EXPECT_EQ(shown, QColor(7, 8, 9));
        EXPECT_EQ(given, Color8(7, 8, 9));
    }

    // A custom colour set and confirmed is written; set back to white, deleted.
    UseColorDialog([](QColorDialog* d) {
        // Qt keeps custom colours in static storage shared by all colour dialogs, so this sets
        // slot 3 without going through the dialog object.
        QColorDialog::setCustomColor(3, QColor(0, 128, 255));
        d->accept();
    });
    EXPECT_EQ(win2d_ChooseColor(-1, &c, 0), 1);
    {
        IniFile ini(PrefsFile(), false);
        // The key is RGB plus the slot number in three digits, and the value is decimal red, green
        // and blue: slot 3 becomes RGB003 with 0,128,255.
        EXPECT_EQ(ini.GetText("CustomColors", "RGB003"), "0,128,255");
        // The fallback "-" comes back only if the key is absent, so this passes when slot 0, never
        // changed, has no entry of its own.
        EXPECT_FALSE(ini.HasSection("CustomColors") && ini.GetText("CustomColors", "RGB000", "-") != "-");
    }
    uint32_t loaded[16];
    // Slots without a key load as white. Slot 3 therefore comes from the file and slot 0 from that
    // default.
    win2d_LoadCustomColors(loaded, 16);
    EXPECT_EQ(loaded[3], win2d_PaletteRGB(0, 128, 255));
    EXPECT_EQ(loaded[0], WIN2D_CUSTOM_WHITE);

    // Cancel after editing writes nothing.
    std::string before = FileText(PrefsFile());
    UseColorDialog([](QColorDialog* d) {
        QColorDialog::setCustomColor(4, QColor(9, 9, 9));
        d->reject();
    });
    EXPECT_EQ(win2d_ChooseColor(-1, &c, 0), 0);
    EXPECT_EQ(FileText(PrefsFile()), before);

    UseColorDialog([](QColorDialog* d) {
        QColorDialog::setCustomColor(3, QColor(255, 255, 255));
        d->accept();
    });
    EXPECT_EQ(win2d_ChooseColor(-1, &c, 0), 1);
    IniFile ini(PrefsFile(), false);
    // The fallback "gone" is returned only for a missing key, so this tells a deleted entry from
    // one stored as 255,255,255.
    EXPECT_EQ(ini.GetText("CustomColors", "RGB003", "gone"), "gone");
}

// What one message box call was given, with null strings kept as empty ones.
struct AskedBox {
    std::string text;
    std::string caption;
    UINT type = 0;
};
std::vector<AskedBox> gAsked;
int gAnswer = IDOK;

// Takes the place of the real message box: it notes the call and returns gAnswer at once, so no
// window waits for a user. Calls pile up in gAsked, so a test clears the list before each alert it
// checks.
int ScriptedBox(HWND owner, const char* text, const char* caption, UINT type) {
    EXPECT_EQ(owner, nullptr) << "alerts have no owner";
    gAsked.push_back({text ? text : "", caption ? caption : "", type});
    return gAnswer;
}

TEST_F(SystemTest, AlertsAskTheirQuestionsAndReadTheAnswers) {
    win_SetMessageBoxHandler(ScriptedBox);
    gAsked.clear();
    // Each row runs one alert, gives the box's answer and states the expected result, type and
    // caption. Boolean alerts are turned into 1 or 0 to share the column with alert_YesNoCancel,
    // which maps IDYES to 1, IDCANCEL to 4 and an answer of 0 to 2. Types are compared whole, so a
    // change to any bit fails. The first row has an unknown option: it gets a caption of its own
    // and returns false even for IDOK.
    const struct {
        std::function<int()> run;
        int answer;
        int result;
        UINT type;
        std::string caption;
    } cases[] = {
        {[] { return alert_Show(7, "t", "c") ? 1 : 0; }, IDOK, 0, 0x42030, "Unknown Alert Option"},
        {[] { return alert_Show(2, "t", "c") ? 1 : 0; }, IDYES, 1, 0x42024, "c"},
        {[] { return alert_Show(2, "t", "c") ? 1 : 0; }, IDNO, 0, 0x42024, "c"},
        {[] { return alert_Show(4, "t", "c") ? 1 : 0; }, IDOK, 0, 0x42040, "c"},
        {[] { return alert_YesNoCancel("q"); }, IDCANCEL, 4, 0x42023, ""},
        {[] { return alert_YesNoCancel("q"); }, IDYES, 1, 0x42023, ""},
        {[] { return alert_YesNoCancel("q"); }, 0, 2, 0x42023, ""},
        {[] { return alert_OkCancel() ? 1 : 0; }, IDOK, 1, 0x42021, ""},
        {[] { return alert_ConfirmDeleteLayer() ? 1 : 0; }, IDCANCEL, 0, 0x42021, ""},
        {[] { return alert_OpenError("Opening") ? 1 : 0; }, IDOK, 1, 0x42010, "Opening"},
        {[] { return alert_Error("bad") ? 1 : 0; }, IDOK, 1, 0x42010, ""},
    };
    for (const auto& c : cases) {
        gAnswer = c.answer;
        gAsked.clear();
        EXPECT_EQ(c.run(), c.result);
        // Exactly one box per alert. This has to be an ASSERT, since the next lines index the
        // first entry.
        ASSERT_EQ(gAsked.size(), 1u);
        EXPECT_EQ(gAsked[0].type, c.type);
        EXPECT_EQ(gAsked[0].caption, c.caption) << "no string table here: empty texts";
    }

    // The no-memory warning keeps its literal text without a string table.
    gAsked.clear();
    alert_NoMemory();
    ASSERT_EQ(gAsked.size(), 1u);
    EXPECT_EQ(gAsked[0].text,
              "Insufficient memory to complete operation.\nTry closing other apps or adding more memory.");
    EXPECT_EQ(gAsked[0].type, 0x42030u);

    // The save question: the text cut to 200 characters, then "?" with no
    // blank before it.
    std::string name(300, 'n');
    // Starts at 9, which is no expected answer, so the 2 checked below must have been written for
    // IDNO.
    uint8_t answer = 9;
    gAnswer = IDNO;
    gAsked.clear();
    EXPECT_EQ(alert_SaveChanges(&answer, name.c_str()), 1);
    EXPECT_EQ(answer, 2);
    ASSERT_EQ(gAsked.size(), 1u);
    // Of the 300 letters 200 are kept, and the mark makes 201. Position 199 is the last kept
    // letter, so the tail reads "n?".
    EXPECT_EQ(gAsked[0].text.size(), 201u);
    EXPECT_EQ(gAsked[0].text.substr(199), "n?");
    EXPECT_EQ(gAsked[0].type, 0x42023u);
    gAnswer = 0;
    EXPECT_EQ(alert_SaveChanges(&answer, "x"), 1);
    EXPECT_EQ(answer, 2) << "unchanged for any other answer";
    double v = 4;
    // A false return must leave the caller's value alone.
    EXPECT_FALSE(alert_AskValue(&v));
    EXPECT_EQ(v, 4.0);
}

// Copies the entries out in list order, so comparing the result checks the order of a scan as well
// as its names.
std::vector<std::string> Names(const kelList& list) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        out.emplace_back(static_cast<const char*>(list.GetAt(i)));
    return out;
}

// Makes a one-byte file. A stream creates no folders, so the parent must exist already; a failure
// here shows up only in the later scan.
void Touch(const std::string& path) {
    std::ofstream(path) << "x";
}

TEST_F(SystemTest, FolderScans) {
    std::string a = temp_.path().string() + "/a/";
    QDir().mkpath(QString::fromStdString(a + "b"));
    Touch(a + "x.txt");
    Touch(a + "b/y.TXT");
    Touch(a + "b/z.dat");
    Touch(a + ".hidden.txt");
    QDir().mkpath(QString::fromStdString(a + ".dotdir"));
    Touch(a + ".dotdir/w.txt");
    // A link back to the folder itself would never end a scan that followed it.
    QFile::link(QString::fromStdString(temp_.path().string() + "/a"), QString::fromStdString(a + "b/loop"));

    kelList names(DIR_NAME_SIZE, 20);
    EXPECT_TRUE(dir_ScanFiles(a.c_str(), ".txt", &names, true));
    // Names are relative to the start folder, with the subfolder's file ahead of the top one. The
    // extension matches regardless of case, z.dat is dropped, and names starting with a dot are
    // skipped, folders included.
    EXPECT_EQ(Names(names), (std::vector<std::string>{"b/y.TXT", "x.txt"}));

    std::string only = temp_.path().string() + "/only";
    QDir().mkpath(QString::fromStdString(only + "/b"));
    Touch(only + "/b/y.txt");
    kelList second(DIR_NAME_SIZE, 20);
    // The result tells whether the start folder itself holds a match, not whether the list gained
    // entries: here it is false although one name was added.
    EXPECT_FALSE(dir_ScanFiles(only.c_str(), ".txt", &second, true)) << "files in subfolders only";
    EXPECT_EQ(Names(second), std::vector<std::string>{"b/y.txt"});

    kelList all(DIR_NAME_SIZE, 20);
    // An empty extension accepts every file, and the path works without its closing slash. The
    // count is y.TXT plus z.dat; the link to a folder is not counted.
    EXPECT_TRUE(dir_ScanFiles((a + "b").c_str(), "", &all, false));
    EXPECT_EQ(all.GetCount(), 2);
    kelList none(DIR_NAME_SIZE, 20);
    // A null extension, unlike an empty one, finds nothing. The same list serves both failing
    // calls and must still be empty after them.
    EXPECT_FALSE(dir_ScanFiles(a.c_str(), nullptr, &none, false));
    EXPECT_FALSE(dir_ScanFiles((temp_.path().string() + "/missing/").c_str(), "", &none, true));
    EXPECT_EQ(none.GetCount(), 0);
    kelList subs(DIR_NAME_SIZE, 20);
    EXPECT_TRUE(dir_ListSubfolders(a.c_str(), &subs));
    // Files and the dot folder are left out, and the listing does not descend, so the link inside
    // b is not seen.
    EXPECT_EQ(Names(subs), std::vector<std::string>{"b"});
    EXPECT_FALSE(dir_ListSubfolders(nullptr, &subs));
}

TEST_F(SystemTest, DialogItemValuesInTheCLocale) {
    CommaLocale comma;  // the numbers below ignore the process locale
    OpenDialog();
    HWND field = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 5, 5, 80, 20, hwnd_, 7, nullptr);
    CreateWindowEx(0, "Button", "b", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 5, 30, 80, 20, hwnd_, 8,
                   nullptr);
    // Reading stops at the first character that cannot continue the number: " -3.25x" gives -3.25,
    // or -3 as an integer, cut toward zero. Text without a number gives 0 and does not leave the
    // output untouched.
    const struct {
        const char* text;
        int16_t integer;
        double real;
    } reads[] = {{"12abc", 12, 12.0}, {"abc", 0, 0.0}, {" -3.25x", -3, -3.25}, {"+2.5", 2, 2.5}};
    for (const auto& r : reads) {
        SetWindowText(field, r.text);
        // Neither 99 is an expected value, so an output that was never written fails the
        // comparison.
        int16_t i = 99;
        double d = 99;
        // The third argument picks the kind of value and with it the output used: 1 the integer, 2
        // the double, 3 the text, and 4 the check state, again through the integer. Outputs not
        // used may be null.
        dlg_GetItemValue(hwnd_, 7, 1, &i, nullptr, nullptr);
        dlg_GetItemValue(hwnd_, 7, 2, nullptr, &d, nullptr);
        EXPECT_EQ(i, r.integer) << r.text;
        EXPECT_EQ(d, r.real) << r.text;
    }
    char text[256];
    dlg_GetItemValue(hwnd_, 7, 3, nullptr, nullptr, text);
    // The field still holds the text of the last row, and reading it as text keeps the plus sign
    // that number parsing drops.
    EXPECT_STREQ(text, "+2.5");

    // Writes through the dialog helper but reads the window directly, so a fault in reading items
    // cannot hide one in writing them.
    auto written = [&](double v) {
        dlg_SetItemValue(hwnd_, 7, 2, 0, v, nullptr);
        char t[64] = {};
        GetWindowText(field, t, sizeof t);
        return std::string(t);
    };
    EXPECT_EQ(written(2.5), "2.5");
    EXPECT_EQ(written(2.0), "2");
    EXPECT_EQ(written(0.05), "0.05");
    TXT_SetDisplayPrefsProvider([] {
        TXT_DisplayPrefs p;
        p.DisplayDecimalDigits = 0;
        return p;
    });
    // With no decimals there is no point in the text, and trimming trailing zeros must not eat
    // into the whole number: 100 may not become 1.
    EXPECT_EQ(written(100.0), "100");
    dlg_SetItemValue(hwnd_, 7, 1, -42, 0, nullptr);
    dlg_GetItemValue(hwnd_, 7, 3, nullptr, nullptr, text);
    EXPECT_STREQ(text, "-42");

    dlg_SetItemValue(hwnd_, 8, 4, 1, 0, nullptr);
    int16_t checked = 0;
    dlg_GetItemValue(hwnd_, 8, 4, &checked, nullptr, nullptr);
    EXPECT_EQ(checked, 1);
    // Kind 5 sets the title of the dialog window itself, so the item number is 0.
    dlg_SetItemValue(hwnd_, 0, 5, 0, 0, "Titled");
    GetWindowText(hwnd_, text, sizeof text);
    EXPECT_STREQ(text, "Titled");
}

TEST_F(SystemTest, CentringAndMonitors) {
    // A fixed screen makes the expected position independent of the machine running the test.
    RECT screen{0, 0, 800, 600};
    qwin_SetScreenOverride(&screen, &screen);
    OpenDialog(RECT{0, 0, 1000, 900});
    EXPECT_EQ(win_CenterOnFrame(hwnd_), 1);
    RECT r;
    GetWindowRect(hwnd_, &r);
    // Plain centring would give (800 - 1000) / 2 = -100 and (600 - 900) / 2 = -150. A dialog
    // larger than the screen is held at the top left corner instead, which keeps its title bar in
    // reach.
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    int16_t count = 0;
    EXPECT_TRUE(sys_CountMonitors(&count));
    EXPECT_GE(count, 1);
}

}  // namespace
}  // namespace torvex::test
