// The tool edit bar's table: reading and normalising typed values (decimal
// commas, units, kept precision, whole numbers, evaluator failures), plane
// coordinates, Tab and Shift+Tab through the drawing window, type-ahead, the
// scroll buttons of an overflowing row, label highlights, locked fields,
// field kinds, the attached entity and the cleared bar.
#include <QLabel>
#include <functional>

#include "platform/win/wincontrols.h"

#include "modeling/cad_entities/curves/line.h"
#include "tests/editbar/editbar_fixture.h"

namespace torvex::test {
namespace {

TEST_F(EditBarTest, DecimalCommasReadAsPointsInAPointRunAndGoToTheEvaluatorInASingleField) {
    // Kinds 5, 6 and 7 together form a point run, while kind 11 stands alone. The two take
    // different paths when read, so a comma is typed into one of each.
    Fields({5, 6, 7, 11}, {1, 2, 3, 4});
    EXPECT_EQ(bar_->FieldText(0), "1.0");
    Type(0, "2,5");
    Type(3, "2,5");
    bar_->Commit(0);
    ASSERT_EQ(commits_.size(), 1u);
    const Commit& c = commits_[0];
    EXPECT_DOUBLE_EQ(Number(c.texts[0]), 2.5);
    EXPECT_DOUBLE_EQ(Number(c.texts[1]), 2.0) << "untouched fields pass their values";
    EXPECT_DOUBLE_EQ(Number(c.texts[3]), 2.5) << "the evaluator reads a decimal comma too";
    EXPECT_EQ(c.live, 0);
    // Only four fields are in use, so the fifth text handed to the callback must be empty and not
    // left over from something else.
    EXPECT_TRUE(c.texts[4].empty());
    EXPECT_EQ(c.kinds[0], 5);
    // Field 3 was typed into after field 0, so the order of the two Type calls decides this
    // result.
    EXPECT_EQ(c.changed, 3) << "the last field typed into";
}

TEST_F(EditBarTest, LengthsShowInTheDocumentsUnitAndReachTheToolInInches) {
    // The provider reads Prefs() anew at each call, so setting the unit here is enough, but it has
    // to come before the fields are filled and formatted.
    Prefs().UnitType = 4;  // millimetres
    Fields({11, 5, 6, 7, 1}, {1, 1, 0, 0, 1});
    // The value given is 1 inch, shown as 25.40. On the way back 50.8 becomes 2 and 12.7 becomes
    // 0.5, while the plain number 3 stays 3.
    EXPECT_EQ(bar_->FieldText(0), "25.40");
    EXPECT_EQ(bar_->FieldText(4), "1.0") << "plain numbers are not converted";
    Type(0, "50.8");
    Type(1, "12.7");
    Type(4, "3");
    bar_->Commit(0);
    ASSERT_EQ(commits_.size(), 1u);
    EXPECT_DOUBLE_EQ(Number(commits_[0].texts[0]), 2.0);
    EXPECT_DOUBLE_EQ(Number(commits_[0].texts[1]), 0.5);
    EXPECT_DOUBLE_EQ(Number(commits_[0].texts[4]), 3.0);
    // A decimal comma of the display preferences stays off the texts handed over.
    Prefs().CommaAsDecimal = 1;
    // Nothing is typed between the two commits, so the second one hands over the same lengths, now
    // with the comma preference on. The texts must keep the point, as the tool reads them as
    // numbers.
    bar_->Commit(0);
    EXPECT_EQ(commits_[1].texts[0].find(','), std::string::npos) << commits_[1].texts[0];
}

TEST_F(EditBarTest, AnUntouchedFieldKeepsItsFullPrecisionAndWholeNumbersAreCut) {
    Fields({1, 2, 2, 4}, {9.9999999997, 7.9, -3.5, 30.5});
    // Whole numbers are cut, not rounded: 7.9 gives 7, both as a value passed in and as text typed
    // by the user.
    EXPECT_EQ(bar_->FieldText(1), "7");
    Type(2, "7.9");
    bar_->Commit(0);
    ASSERT_EQ(commits_.size(), 1u);
    // The value is 3e-10 away from 10 and the tolerance is 1e-12, so passing back a rounded
    // display text would fail here. An untouched field has to hand over its stored value.
    EXPECT_NEAR(Number(commits_[0].texts[0]), 9.9999999997, 1e-12);
    EXPECT_EQ(commits_[0].texts[1], "7");
    EXPECT_EQ(commits_[0].texts[2], "7");
    EXPECT_NEAR(Number(commits_[0].texts[3]), 30.5, 1e-9) << "an angle passes as a plain number";
    EXPECT_NEAR(bar_->GetFieldValue(0), 9.9999999997, 1e-12);
    // A typed value that differs is taken as typed.
    Type(0, "10.001");
    EXPECT_DOUBLE_EQ(bar_->GetFieldValue(0), 10.001);
}

TEST_F(EditBarTest, TextTheEvaluatorCannotReadShowsWhereItStoppedAndMakesNoCallback) {
    // Field 0 is perfectly readable, but one unreadable single field stops the whole commit: the
    // callback is not called with partial values.
    Fields({11, 12}, {1, 2});
    Type(1, "3*(2");
    bar_->Commit(0);
    EXPECT_TRUE(commits_.empty());
    ASSERT_EQ(Messages().size(), 1u);
    // Refers into the message list, so it must be used before the list is cleared below. The kept
    // message is the caption, " | " and then the text; the search from position 0 ties the match
    // to the start.
    const std::string& m = Messages()[0];
    // The caption and first line are texts of the language file, absent here.
    EXPECT_EQ(m.rfind(" | \n3*(2\nat\n", 0), 0u) << m;
    // An angle that cannot be read has its own message.
    Messages().clear();
    Fields({4}, {10});
    Type(0, "abc");
    // Reading a single field is enough to bring up the message; no commit is involved. The caller
    // gets 0, which by itself can't be told from a typed 0.
    EXPECT_EQ(bar_->GetFieldValue(0), 0.0);
    EXPECT_EQ(Messages().size(), 1u);
    // A point run reads an unreadable coordinate as 0 after its message and still calls.
    Messages().clear();
    Fields({5, 6, 7}, {1, 2, 3});
    Type(1, "x+");
    bar_->Commit(0);
    ASSERT_EQ(commits_.size(), 1u);
    EXPECT_DOUBLE_EQ(Number(commits_[0].texts[1]), 0.0);
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(EditBarTest, InPlaneModeThePlanesCoordinatesShowAndWorldOnesAreHandedOver) {
    CPClass plane(CP_SUBTYPE_NAMED);
    // The plane's X axis is world Y, its Y axis is world -X, and its origin lies at (10, 0, 0).
    // With this quarter turn and shift, a missed rotation or a missed origin each gives a
    // different wrong number.
    plane.SetAxes(Pt3D(0, 1, 0), Pt3D(-1, 0, 0), Pt3D(0, 0, 1), Pt3D(10, 0, 0));
    plane.UpdateDisplayAxes();
    // A global that points at a local object, so it must not outlive this test. It is cleared near
    // the end, and TearDown clears it again if an assertion leaves early.
    ActivePlane = &plane;
    Fields({5, 6, 7, 8, 9, 10}, {10, 5, 2, 1, 0, 0});
    // The return value is the mode that was in force before the call, so the new mode is checked
    // separately through CoordMode().
    EXPECT_EQ(bar_->SetCoordMode(2, false), EDITBAR_WORLD);
    EXPECT_EQ(bar_->CoordMode(), EDITBAR_PLANE);
    bar_->SetValues(6, {"X", "Y", "Z", "DX", "DY", "DZ"}, std::vector<double>{10, 5, 2, 1, 0, 0}.data(),
                    std::vector<uint8_t>{5, 6, 7, 8, 9, 10}.data());
    // World (10, 5, 2) less the origin is (0, 5, 2). Along the plane's axes that is 5 in X, 0 in Y
    // and 2 in Z. The direction (1, 0, 0) becomes (0, -1, 0), with no origin taken off.
    EXPECT_EQ((std::vector<std::string>{bar_->FieldText(0), bar_->FieldText(1), bar_->FieldText(2)}),
              (std::vector<std::string>{"5.0", "0.0", "2.0"}));
    EXPECT_EQ((std::vector<std::string>{bar_->FieldText(3), bar_->FieldText(4)}),
              (std::vector<std::string>{"0.0", "-1.0"}))
        << "a direction turns without the origin";
    Type(0, "1");
    Type(1, "2");
    Type(2, "3");
    bar_->Commit(0);
    ASSERT_EQ(commits_.size(), 1u);
    const EditBarTexts& t = commits_[0].texts;
    // Plane (1, 2, 3) goes back to the world as the origin plus 1 along world Y plus 2 along world
    // -X, which is (10 - 2, 1, 3) = (8, 1, 3). The untouched direction returns to (1, 0, 0).
    EXPECT_DOUBLE_EQ(Number(t[0]), 8.0);
    EXPECT_DOUBLE_EQ(Number(t[1]), 1.0);
    EXPECT_DOUBLE_EQ(Number(t[2]), 3.0);
    EXPECT_NEAR(Number(t[3]), 1.0, 1e-12);
    EXPECT_NEAR(Number(t[4]), 0.0, 1e-12);
    EXPECT_EQ(bar_->SetCoordMode(1, false), EDITBAR_PLANE);
    ActivePlane = nullptr;
    EXPECT_EQ(bar_->SetCoordMode(2, false), EDITBAR_WORLD) << "nothing without an active plane";
    EXPECT_EQ(bar_->CoordMode(), EDITBAR_WORLD);
}

TEST_F(EditBarTest, TabAndShiftTabInTheDrawingWindowMoveTheTypingFocusAndWrap) {
    Fields({1, 1, 1}, {1, 2, 3});
    bar_->SetActiveField(2);
    // Gives the index of the field with the typing focus, or -1 if none of the three has it.
    auto focused = [this] {
        for (int i = 0; i < 3; ++i)
            if (bar_->HasFocus(i))
                return i;
        return -1;
    };
    // The key goes to the drawing window, not to a box. As no field has the focus yet, this first
    // Tab enters the active field instead of moving past it.
    Play(JournalBuilder().Key('\t'));
    Drain();
    EXPECT_EQ(focused(), 2) << "the active field takes the focus first";
    EXPECT_EQ(GetFocus(), bar_->EditWindow(2));
    Play(JournalBuilder().Key('\t'));
    Drain();
    EXPECT_EQ(focused(), 0) << "from the last to the first";
    // Shift is pressed and released around the Tab in the journal, because the step backwards
    // depends on Shift being held when the Tab is handled.
    Play(JournalBuilder().KeyDown(VK_SHIFT).Key('\t').KeyUp(VK_SHIFT));
    Drain();
    EXPECT_EQ(focused(), 2) << "Shift+Tab from the first to the last";
    // Enter in the drawing window commits.
    Play(JournalBuilder().Enter());
    Drain();
    EXPECT_EQ(commits_.size(), 1u);
    EXPECT_EQ(focused(), -1) << "a commit clears the typing focus";
}

TEST_F(EditBarTest, TypeAheadPutsADigitIntoTheActiveFieldAndRefusesOtherCharacters) {
    Fields({11, 11}, {1, 2});
    bar_->SetActiveField(1);
    // A false result means the bar did not take the character. Letters, a comma and a slash are
    // refused, while a digit and a minus sign are accepted as the start of a number.
    EXPECT_FALSE(bar_->TakeChar('a'));
    EXPECT_FALSE(bar_->TakeChar(','));
    EXPECT_FALSE(bar_->TakeChar('/'));
    EXPECT_TRUE(bar_->TakeChar('5'));
    // The typed digit replaces the "2" value shown before instead of being added to it.
    EXPECT_EQ(bar_->FieldText(1), "5");
    EXPECT_TRUE(bar_->HasFocus(1));
    EXPECT_TRUE(EditBar::Edited());
    EXPECT_EQ(bar_->ChangedField(), 1);
    EXPECT_TRUE(bar_->TakeChar('-')) << "the next character goes to the next field";
    // With two fields, the one after field 1 is field 0 again, so type-ahead wraps around just as
    // Tab does.
    EXPECT_EQ(bar_->FieldText(0), "-");
    // An inactive bar still takes the characters and does nothing with them.
    bar_->Setup(nullptr, false);
    EXPECT_TRUE(bar_->TakeChar('7'));
    EXPECT_EQ(bar_->FieldText(0), "-");
    EXPECT_FALSE(bar_->HasFocus(0));
}

TEST_F(EditBarTest, AutomaticApplyCommitsLiveWhenAFieldWasEdited) {
    Fields({11}, {1}, true);
    // The set-up is followed by a plain commit to begin with nothing edited; its own callback is
    // then dropped from the list so that only automatic commits are counted.
    bar_->Commit(0);
    commits_.clear();
    bar_->CommitField();
    EXPECT_TRUE(commits_.empty()) << "nothing edited since the commit";
    Type(0, "4");
    bar_->CommitField();
    ASSERT_EQ(commits_.size(), 1u);
    // The callback's last argument tells an automatic apply (1) from a commit by Enter (0), and
    // the commit clears the edited state, so the same edit is not applied twice.
    EXPECT_EQ(commits_[0].live, 1);
    EXPECT_FALSE(EditBar::Edited());
}

// The program's own text in the boxes (the values a tool shows, a field's
// value or text set) is no edit: automatic apply commits nothing for it, and
// the field the user changed last stays the changed one. The user's typing
// after it is an edit.
TEST_F(EditBarTest, TextTheProgramSetsIsNeverAUsersEdit) {
    Fields({11, 11}, {1, 2}, true);
    bar_->Commit(0);
    commits_.clear();
    // Field 1 is made the changed field on purpose. The rows below write to field 0 or to both
    // fields, so a program change wrongly counted as an edit could move this number.
    Type(1, "4");
    ASSERT_TRUE(EditBar::Edited());
    bar_->CommitField();
    ASSERT_EQ(commits_.size(), 1u);
    EXPECT_EQ(commits_[0].changed, 1);
    commits_.clear();
    const struct {
        const char* what;
        std::function<void()> set;
    } rows[] = {
        {"values shown",
         [this] {
             Fields({11, 11}, {3, 5}, true);
         }},
        {"a field's value", [this] { bar_->SetFieldValue(0, 7); }},
        {"a field's text", [this] { bar_->SetFieldText(0, "8"); }},
    };
    // The rows run one after another on the same bar without a reset. That works because no row
    // may leave an edit behind, which is checked after each one.
    for (const auto& row : rows) {
        row.set();
        EXPECT_FALSE(EditBar::Edited()) << row.what;
        bar_->CommitField();
        EXPECT_TRUE(commits_.empty()) << row.what;
        EXPECT_EQ(bar_->ChangedField(), 1) << row.what;
    }
    // Typing into the other field moves the changed field from 1 to 0, so the checks in the loop
    // did not pass merely because the number was stuck.
    Type(0, "9");
    EXPECT_TRUE(EditBar::Edited());
    bar_->CommitField();
    ASSERT_EQ(commits_.size(), 1u);
    EXPECT_EQ(commits_[0].changed, 0);
    EXPECT_EQ(Number(commits_[0].texts[0]), 9.0);
}

TEST_F(EditBarTest, AnOverflowingRowScrollsOneFieldPerButtonPress) {
    std::vector<std::string> labels;
    for (int i = 0; i < 10; ++i)
        labels.push_back("A long label " + std::to_string(i));
    std::vector<uint8_t> kinds(10, 1);
    // Null values are allowed here; only the number of fields and their long labels matter, as
    // together they need more width than the strip has.
    bar_->SetValues(10, labels, nullptr, kinds.data());
    bar_->Setup(Keep(), false);
    HWND left = bar_->ScrollButton(true);
    HWND right = bar_->ScrollButton(false);
    EXPECT_TRUE(IsWindowVisible(left));
    EXPECT_TRUE(IsWindowVisible(right));
    EXPECT_FALSE(IsWindowEnabled(left));
    EXPECT_TRUE(IsWindowEnabled(right));
    EXPECT_TRUE(bar_->IsShown(0));
    EXPECT_FALSE(bar_->IsShown(9));
    EXPECT_FALSE(IsWindowVisible(bar_->EditWindow(9)));
    // Counts how many fields fit before scrolling. The loop ends because the last field was just
    // found to be hidden.
    int firstHidden = 0;
    while (bar_->IsShown(firstHidden))
        ++firstHidden;
    // Each press of ">" (through the strip's window procedure) moves by one field.
    SendMessage(right, BM_CLICK, 0, 0);
    Drain();
    EXPECT_EQ(bar_->Scrolled(), 1);
    EXPECT_FALSE(bar_->IsShown(0));
    EXPECT_TRUE(IsWindowEnabled(left));
    RECT r;
    GetWindowRect(bar_->EditWindow(1), &r);
    RECT strip;
    GetWindowRect(strip_, &strip);
    // The expected left edge of the first visible box: the bar's left side, 12 pixels for the
    // scroll button, the label's width and one pixel between label and box. Screen rectangles are
    // used, so the strip's own position is subtracted.
    EXPECT_EQ(
        r.left - strip.left, bar_->Left() + 12 + 2 * 0 +
                                 [&] {
                                     RECT label;
                                     GetWindowRect(bar_->LabelWindow(1), &label);
                                     return static_cast<int>(label.right - label.left) + 1;
                                 }())
        << "the first field shown sits after the margin of the buttons";
    while (IsWindowEnabled(right)) {
        SendMessage(right, BM_CLICK, 0, 0);
        Drain();
    }
    EXPECT_TRUE(bar_->IsShown(9));
    // If for instance six fields fit at first, at least 10 - 6 = 4 presses are needed to reach the
    // last one. More may be needed, so this is a lower limit and not an exact count.
    EXPECT_GE(bar_->Scrolled(), 10 - firstHidden);
    const int end = bar_->Scrolled();
    // Called directly because the right button is disabled by now. The offset has to stop at the
    // end by itself and not only through the button's state.
    bar_->Scroll(false);
    EXPECT_EQ(bar_->Scrolled(), end) << "nothing beyond the last field";
    SendMessage(left, BM_CLICK, 0, 0);
    Drain();
    EXPECT_EQ(bar_->Scrolled(), end - 1);
    // Fields that fit show no buttons.
    Fields({1, 1}, {1, 2});
    EXPECT_FALSE(IsWindowVisible(left));
    EXPECT_FALSE(IsWindowVisible(right));
    EXPECT_TRUE(bar_->IsShown(1));
}

TEST_F(EditBarTest, TheActiveFieldsLabelIsHighlightedOnlyWhileNoFieldHasTheTypingFocus) {
    Fields({1, 1}, {1, 2});
    bar_->SetActiveField(1);
    auto* label = qobject_cast<QLabel*>(qwin_Widget(bar_->LabelWindow(1)));
    auto* other = qobject_cast<QLabel*>(qwin_Widget(bar_->LabelWindow(0)));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(bar_->IsLabelHighlighted(bar_->LabelWindow(1)));
    EXPECT_TRUE(label->autoFillBackground());
    // The bar's own answer is not enough: the label widget must really fill its background with
    // the highlight colour, or nothing would be seen on screen.
    EXPECT_EQ(label->palette().color(QPalette::Window), label->palette().color(QPalette::Highlight));
    EXPECT_FALSE(other->autoFillBackground());
    // A click on a label (its STN_CLICKED through the strip) moves the typing focus there.
    SendMessage(strip_, WM_COMMAND, MAKEWPARAM(EDITBAR_LABEL_ID, STN_CLICKED),
                reinterpret_cast<LPARAM>(bar_->LabelWindow(0)));
    EXPECT_TRUE(bar_->HasFocus(0));
    EXPECT_EQ(GetFocus(), bar_->EditWindow(0));
    EXPECT_FALSE(bar_->IsLabelHighlighted(bar_->LabelWindow(1)));
    EXPECT_FALSE(label->autoFillBackground());
}

TEST_F(EditBarTest, LockedFieldsKindsAndTextFields) {
    // The list holds the three labels first and then one text per field, so "first name" at
    // position 3 is the text of field 0. The number fields leave their texts empty and use the
    // values instead.
    bar_->SetValues(3, {"Name", "Count", "Size", "first name", "", ""}, std::vector<double>{0, 3, 2}.data(),
                    std::vector<uint8_t>{3, 2, 11}.data());
    bar_->SetupLocked(Keep(), {1}, false);
    EXPECT_EQ(bar_->FieldText(0), "first name");
    EXPECT_FALSE(IsWindowEnabled(bar_->EditWindow(1)));
    // Locking disables only the box; the label next to it stays enabled.
    EXPECT_TRUE(IsWindowEnabled(bar_->LabelWindow(1)));
    RECT text, number;
    GetWindowRect(bar_->EditWindow(0), &text);
    GetWindowRect(bar_->EditWindow(2), &number);
    EXPECT_EQ(text.right - text.left, 97);
    EXPECT_EQ(number.right - number.left, 65);
    // Starts at a value that is neither result, so the 0 after the failed call for field 3 shows
    // that the output is written on failure too.
    uint8_t kind = 9;
    EXPECT_TRUE(bar_->GetFieldKind(1, &kind));
    EXPECT_EQ(kind, 2);
    EXPECT_FALSE(bar_->GetFieldKind(3, &kind));
    EXPECT_EQ(kind, 0);
    // Both calls are refused, the first for kind 14 and the second for field 5, since only three
    // fields are in use.
    EXPECT_FALSE(bar_->SetFieldKind(1, 14));
    EXPECT_FALSE(bar_->SetFieldKind(5, 1));
    // A text field turned into a number reads its text as a plain number.
    Type(0, "12.5");
    // Changing the kind reads the current text into the stored value, formats it anew as "12.50",
    // and narrows the box from the 97 pixels of a text field to the 65 of a number.
    EXPECT_TRUE(bar_->SetFieldKind(0, 1));
    EXPECT_DOUBLE_EQ(bar_->StoredValue(0), 12.5);
    EXPECT_EQ(bar_->FieldText(0), "12.50");
    GetWindowRect(bar_->EditWindow(0), &text);
    EXPECT_EQ(text.right - text.left, 65);
}

TEST_F(EditBarTest, ANullCallbackHidesEverythingAndLetsTheEntityGoWithoutDeselecting) {
    Fields({1, 1}, {1, 2});
    Pt3D a(0, 0, 0), b(1, 1, 0);
    // The line lives on the test's stack. The bar hands back this same pointer, so it must have
    // let go of the entity before the test returns.
    LineClass line(&a, &b);
    bar_->SetEntity(&line);
    EXPECT_EQ(selection_.calls, (std::vector<std::string>{"select"}));
    EXPECT_EQ(bar_->GetEntity(false), &line);
    bar_->Setup(nullptr, false);
    EXPECT_EQ(selection_.calls, (std::vector<std::string>{"select"})) << "no deselection";
    EXPECT_EQ(bar_->GetEntity(false), nullptr);
    EXPECT_FALSE(bar_->IsActive());
    EXPECT_EQ(bar_->Count(), 0);
    // Goes over the whole table and not just the two fields used, because clearing the bar must
    // leave no box or label of any earlier set-up behind.
    for (int i = 0; i < EDITBAR_FIELDS; ++i) {
        EXPECT_FALSE(IsWindowVisible(bar_->EditWindow(i)));
        EXPECT_FALSE(IsWindowEnabled(bar_->EditWindow(i)));
        EXPECT_FALSE(IsWindowVisible(bar_->LabelWindow(i)));
    }
    EXPECT_FALSE(IsWindowVisible(bar_->ScrollButton(false)));
    bar_->Commit(0);
    EXPECT_TRUE(commits_.empty()) << "an inactive bar commits nothing";

    // Enter releases the entity: deselected while the release mode is 1, kept while 0.
    Fields({1}, {1});
    bar_->SetEntity(&line);
    bar_->SetMode(0);
    bar_->Commit(0);
    EXPECT_EQ(bar_->GetEntity(false), &line);
    bar_->SetMode(1);
    // Drops the calls made so far, so the sequence checked at the end covers just the two commits
    // that follow in release mode 1.
    selection_.calls.clear();
    bar_->Commit(1);
    EXPECT_EQ(bar_->GetEntity(false), &line) << "an automatic apply keeps it";
    bar_->Commit(0);
    EXPECT_EQ(bar_->GetEntity(false), nullptr);
    EXPECT_EQ(selection_.calls,
              (std::vector<std::string>{"edit object", "deselect all", "end update", "edit object"}));
}

TEST_F(EditBarTest, WithoutTheBarTheWrappersDoNothing) {
    // Removes the bar the fixture made, after which bar_ no longer points at a live object. Only
    // the free functions are used until a new bar exists.
    editbar_Delete();
    EXPECT_EQ(editbar_Get(), nullptr);
    EXPECT_EQ(win_EditBar(), nullptr);
    EditBar_Setup(Keep(), false);
    EXPECT_FALSE(EditBar_TakeChar('5'));
    // Without a bar the wrappers give neutral answers: 0 for a value, null for the entity, and
    // false for a character or click, so the caller knows the input was not taken.
    EXPECT_EQ(EditBar_GetFieldValue(0), 0.0);
    EXPECT_EQ(EditBar_GetEntity(false), nullptr);
    EXPECT_FALSE(EditBar_OnClick(30, 10));
    editbar_Create(kStrip);
    // The fixture's pointer has to be fetched again, since it still holds the address of the
    // deleted bar.
    bar_ = editbar_Get();
    EXPECT_EQ(win_EditBar(), bar_);
}

}  // namespace
}  // namespace torvex::test
