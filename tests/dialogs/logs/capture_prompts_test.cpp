// The movie capture options: the stored choice shown, the mode OK answers and
// stores, Cancel storing nothing; and the drawing password prompt: masked,
// taken as typed up to its length, nothing kept after Cancel or logged.
#include <QLineEdit>
#include <filesystem>
#include <string>

#include "modeling/base/iniutils.h"
#include "modeling/dialogs/logs/movieopts.h"
#include "modeling/dialogs/logs/password.h"
#include "modeling/ui/controls/buttons.h"
#include "tests/support/log_capture.h"
#include "tests/tools/auxview/dialog_user.h"

namespace torvex::test {
namespace {

// Drives the two prompts with simulated clicks, typing and button pushes, then reads the answer
// back through their getters. In the movie options tests the settings file carries state from one
// dialog to the next: a test writes or removes the key before the dialog starts and reads it again
// after the dialog has ended. The password test keeps nothing on disk; it looks at the Qt field
// behind the control and at a log captured for the whole run.
constexpr const char* kSection = "QTMovieOpts";
constexpr const char* kKey = "CaptureMode";

class CapturePrompts : public DialogUserFixture {
  protected:
    // Stores the key (null: removes it) in the dialog settings file.
    static void Store(kelDialog& d, const char* value) {
        // The dialog names its own settings file, so it must be constructed before a key can be
        // stored, and the key must be stored before Start if the dialog is to show it.
        IniFile ini(d.GetIniFileName(nullptr, 0), true);
        if (value != nullptr)
            ini.WriteString(kSection, kKey, value);
        else
            ini.DeleteEntry(kSection, kKey);
    }
    static std::string Stored(kelDialog& d) {
        IniFile ini(d.GetIniFileName(nullptr, 0), false);
        return ini.GetText(kSection, kKey, "(none)");
    }
    // Returns the first checked button in the listed order, so two buttons checked at once would
    // go unnoticed.
    static int32_t Checked(kelDialog& d) {
        for (int32_t id : {MOVIEOPTS_DRAWING, MOVIEOPTS_FRAME, MOVIEOPTS_DESKTOP}) {
            if (dynamic_cast<kelRadioBtnControl*>(d.FindControl(id))->IsChecked())
                return id;
        }
        return 0;
    }
};

TEST_F(CapturePrompts, StoredChoiceShownAndOkAnswersAndStoresTheMode) {
    struct Case {
        const char* stored;  // null: no key
        int32_t opening;
        int32_t checked;  // 0: none
        int32_t ok;
    };
    // With an opening of 200 the stored value decides; an opening of 3 or 100 wins over it, so
    // stored "1" opened with 3 checks the desktop. Stored sums are evaluated ("1+2" gives 3),
    // while text and a number too large fall back to the frame. "0" and "7" check no button, yet
    // OK still answers 2.
    const Case cases[] = {
        {nullptr, 200, MOVIEOPTS_FRAME, 2},
        {"1", 200, MOVIEOPTS_DRAWING, 1},
        {"3", 200, MOVIEOPTS_DESKTOP, 3},
        {"100", 200, MOVIEOPTS_FRAME, 2},
        {"0", 200, 0, 2},
        {"7", 200, 0, 2},
        {"1+2", 200, MOVIEOPTS_DESKTOP, 3},
        {"junk", 200, MOVIEOPTS_FRAME, 2},
        {"99999999999", 200, MOVIEOPTS_FRAME, 2},
        {"1", 3, MOVIEOPTS_DESKTOP, 3},
        {"3", 100, MOVIEOPTS_FRAME, 2},
    };
    for (const Case& c : cases) {
        kelQTMovOptsDlgC dialog(c.opening, 0, DLG_MODAL);
        Store(dialog, c.stored);
        Start(dialog);
        EXPECT_EQ(Checked(dialog), c.checked) << (c.stored ? c.stored : "(none)") << " " << c.opening;
        Push(dialog, KEL_ID_OK);
        EXPECT_EQ(dialog.GetResult(), 1);
        EXPECT_EQ(dialog.GetMode(), c.ok) << (c.stored ? c.stored : "(none)") << " " << c.opening;
        // OK writes the mode it settled on as a plain number: "1+2" comes back as "3", and a key
        // that was missing now exists as "2".
        EXPECT_EQ(Stored(dialog), std::to_string(c.ok));
    }
}

TEST_F(CapturePrompts, UserChoiceStoredByOkAndNothingByCancel) {
    {
        kelQTMovOptsDlgC dialog(MOVIEOPTS_MODE_STORED, 0, DLG_MODAL);
        Store(dialog, "1");
        Start(dialog);
        Click(dialog, MOVIEOPTS_DESKTOP);
        EXPECT_EQ(Checked(dialog), MOVIEOPTS_DESKTOP);
        Push(dialog, KEL_ID_CANCEL);
        EXPECT_EQ(dialog.GetResult(), 0);
        EXPECT_EQ(dialog.GetMode(), 1) << "the mode as it was shown";
        EXPECT_EQ(Stored(dialog), "1");
    }
    // Nothing is stored here on purpose of the check: this dialog opens on the "1" that the
    // cancelled one left in the file, so the block above has to run first.
    kelQTMovOptsDlgC dialog(MOVIEOPTS_MODE_STORED, 0, DLG_MODAL);
    Start(dialog);
    EXPECT_EQ(Checked(dialog), MOVIEOPTS_DRAWING);
    Click(dialog, MOVIEOPTS_FRAME);
    Push(dialog, KEL_ID_OK);
    EXPECT_EQ(dialog.GetMode(), 2);
    EXPECT_EQ(Stored(dialog), "2");
}

TEST_F(CapturePrompts, PasswordPromptMasksKeepsAsTypedAndForgetsOnCancel) {
    // Capturing starts before the first prompt is built, so the check at the end covers all the
    // prompts in this test.
    LogCapture log;
    struct Case {
        std::string typed;
        int32_t button;
        int16_t result;
        std::string password;
    };
    // Must stay longer than PASSWORD_MAX_LENGTH, or the third case would no longer show that
    // typing is cut at the limit.
    const std::string longText(1100, 'k');
    const Case cases[] = {
        {"", KEL_ID_OK, 1, ""},
        {"Secret9", KEL_ID_OK, 1, "Secret9"},
        {longText, KEL_ID_OK, 1, longText.substr(0, PASSWORD_MAX_LENGTH)},
        {"Secret9", KEL_ID_CANCEL, 0, ""},
    };
    for (const Case& c : cases) {
        kelPasswordDlgC prompt(nullptr);
        ASSERT_TRUE(prompt.GetHwnd());
        Start(prompt);
        auto* field = dynamic_cast<QLineEdit*>(qwin_Widget(prompt.FindControl(PASSWORD_FIELD)->GetHwnd()));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        if (!c.typed.empty())
            Type(prompt, PASSWORD_FIELD, c.typed);
        Push(prompt, c.button);
        EXPECT_EQ(prompt.GetResult(), c.result) << c.typed.size();
        EXPECT_EQ(prompt.GetPassword(), c.password) << c.typed.size();
    }
    // The close box answers 0 too.
    kelPasswordDlgC prompt(nullptr);
    Start(prompt);
    Type(prompt, PASSWORD_FIELD, "Secret9");
    // Sends the close request straight to the dialog, so the Cancel button plays no part in
    // clearing the password.
    kelEventDlg close(KEL_DLG_CLOSE_REQUEST);
    kelDialog::SendEvent(&prompt, prompt.GetId(), &close);
    EXPECT_EQ(prompt.GetResult(), 0);
    EXPECT_EQ(prompt.GetPassword(), "");
    EXPECT_FALSE(log.Contains("Secret9"));
}

}  // namespace
}  // namespace torvex::test
