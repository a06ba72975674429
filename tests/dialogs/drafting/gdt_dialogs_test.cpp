// The Feature Control dialog and the two dialogs it opens, used as their
// user would: the coded lists' values and entries (an untouched list keeps a
// stored code no entry shows), the size-callout looks and the fields each
// needs, OK kept open on the first field that holds no number with its page
// in front, the frame buttons' dialogs opening at the click, the datum letters'
// check and the unit basis shown in millimetres.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/dialogs/drafting/datumref_dialog.h"
#include "modeling/dialogs/drafting/gdt_dialog.h"
#include "modeling/dialogs/drafting/gdt_dropdowns.h"
#include "modeling/dialogs/drafting/gdt_feature_page.h"
#include "modeling/dialogs/drafting/gdt_size_page.h"
#include "modeling/dialogs/drafting/unitbasis_dialog.h"
#include "modeling/ports/message_port.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/tabs/tabs.h"
#include "modeling/windows/winevents.h"
#include "platform/win/wininput.h"
#include "platform/win/winmessages.h"
#include "tests/tools/auxview/dialog_user.h"

namespace torvex::test {
namespace {

// Checks how a GdtFrameRecord travels through the Feature Control dialog and how the datum and
// unit-basis dialogs treat the entries given to them. A test fills a record, starts a dialog on
// it, works the controls and reads the result with GetFrameData or StoreToDim, or from the
// caller's own entries after OK. Several tests check that a refused or cancelled dialog leaves the
// caller's data as it was. Message boxes go to this port, which counts them and answers 1 at once,
// so none waits for a user.
class Messages : public MessagePort {
  public:
    int MessageBox(int, const std::string&, const std::string&) override {
        ++shown;
        return 1;
    }
    int shown = 0;
};

class GdtDialogsTest : public DialogUserFixture {
  protected:
    void SetUp() override {
        DialogUserFixture::SetUp();
        message_SetPort(&messages_);
        // The warning about the missing glyph set is given once per run, so its memory is cleared
        // here; otherwise the counts would depend on which test ran earlier.
        kelGDTDlgC::ResetFontWarning();
    }
    void TearDown() override {
        message_SetPort(nullptr);
        // The unit provider is global, so the millimetre setting of one test would otherwise carry
        // over into the next.
        TXT_SetDisplayPrefsProvider({});
        DialogUserFixture::TearDown();
    }
    static void Choose(kelDialog& d, int32_t id, int32_t entry) {
        auto* list = dynamic_cast<kelDropDownControl*>(d.FindControl(id));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->SetCurSel(entry));
        // The event is sent by hand after the selection is moved, so that the dialog reacts as it
        // does to a user's pick.
        kelEventBaseList chosen(KEL_LIST_SELCHANGE, list);
        kelDialog::SendEvent(&d, id, &chosen);
    }
    static void Set(kelDialog& d, int32_t id, const char* text) { d.FindControl(id)->SetText(text); }
    // Gives the id of the page in front, not its position among the tabs, so it can be compared
    // with the GDTDLG_ page constants.
    static int32_t CurrentPage(kelGDTDlgC& d) { return d.Tabs()->GetPageMgr().GetCurrentPage()->GetPageId(); }
    static bool Shown(kelDialog& d, int32_t id) { return IsWindowVisible(d.FindControl(id)->GetHwnd()); }

    Messages messages_;
};

// Covers two directions for each list: a value set by code must select the right entry and come
// back unchanged, and an entry picked afterwards must replace that value.
TEST_F(GdtDialogsTest, EveryCodedListMapsValuesToEntriesAndKeepsAnUntouchedValue) {
    using Make = std::function<GdtCodedDropDown*(kelDialog*)>;
    const kelRect r(10, 10, 60, 200);
    struct Case {
        const char* name;
        Make make;
        // The number of codes, without the empty entry at the top; valid codes run from 1 to this
        // count.
        int32_t count;
    } cases[] = {
        {"characteristic", [&](kelDialog* d) { return new DDGeomCharac(d, 500, 0, r); }, 14},
        {"zone shape", [&](kelDialog* d) { return new DDTolShape(d, 501, 0, r); }, 1},
        {"material condition", [&](kelDialog* d) { return new DDTolModMatCond(d, 502, 0, r); }, 3},
        {"other modifier", [&](kelDialog* d) { return new DDTolModOther(d, 503, 0, r); }, 3},
        {"projected zone", [&](kelDialog* d) { return new DDProjTolZone(d, 504, 0, r); }, 1},
        {"feature", [&](kelDialog* d) { return new DDFeature(d, 505, 0, r); }, 11},
        {"qualifier", [&](kelDialog* d) { return new DDMinMaxAvg(d, 506, 0, r); }, 4},
        {"tolerance type", [&](kelDialog* d) { return new DDTolType(d, 507, 0, r); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GdtCodedDropDown* list = c.make(dialog_.get());
        dialog_->AddControl(list);
        EXPECT_EQ(list->GetCount(), c.count + 1) << "an empty entry and one per code";
        struct Shown {
            int32_t value, entry;
        } shown[] = {{-1, 0}, {1, 1}, {c.count, c.count}, {c.count + 1, 0}, {0, 0}, {-7, 0}};
        // Codes outside 1 to count show the empty entry but are still returned as they were. With
        // 14 codes, 14 selects entry 14, while 15, 0 and -7 select entry 0 and GetValue still
        // gives 15, 0 and -7.
        for (const Shown& s : shown) {
            list->SetValue(s.value);
            int32_t entry = -5;
            ASSERT_TRUE(list->GetCurSel(&entry, nullptr, 0));
            EXPECT_EQ(entry, s.entry) << "value " << s.value;
            EXPECT_EQ(list->GetValue(), s.value) << "an untouched list gave another value";
        }
        // The stored 0 is a value that no entry shows; picking the last entry must drop it and
        // give that entry's code.
        list->SetValue(0);
        list->SetCurSel(c.count);
        EXPECT_EQ(list->GetValue(), c.count);
        // Starting from entry 1 makes the pick of the empty entry a real change. Its value is then
        // -1, unlike an untouched 0 that merely looks empty.
        list->SetValue(1);
        list->SetCurSel(0);
        EXPECT_EQ(list->GetValue(), -1) << "the empty entry is -1";
    }
}

TEST_F(GdtDialogsTest, ANewDialogShowsTheDefaultsAndOkGivesBackTheWholeRecord) {
    const GdtFrameRecord defaults;
    EXPECT_EQ(defaults.Leader, 1);
    // 13 is the deviations look, which is why that radio is checked below and all three size
    // fields are visible.
    EXPECT_EQ(defaults.TolType, 13);
    EXPECT_EQ(defaults.FrameKind, 1);
    EXPECT_EQ(defaults.Rows[1].GeomCharac, -1);
    EXPECT_EQ(defaults.Rows[0].Datums[2].RefKind, -1);
    EXPECT_EQ(defaults.Rows[0].UnitBasis.BasisKind, -1);

    // Without a record to start from, the dialog shows the defaults checked above.
    kelGDTDlgC fresh(nullptr, 0, DLG_MODAL);
    Start(fresh);
    EXPECT_EQ(messages_.shown, 1) << "the missing glyph set is said once";
    EXPECT_EQ(CurrentPage(fresh), GDTDLG_SIZE_PAGE);
    EXPECT_TRUE(dynamic_cast<kelRadioBtnControl*>(fresh.FindControl(GDTSIZE_MODE_DEVIATIONS))->IsChecked());
    EXPECT_FALSE(Enabled(fresh, GDTSIZE_COUNT_MARK));
    EXPECT_TRUE(dynamic_cast<kelCheckBtnControl*>(fresh.FindControl(GDTDLG_LEADER))->IsChecked());
    for (int32_t id : {GDTSIZE_NOMINAL, GDTSIZE_TOL1, GDTSIZE_TOL2})
        EXPECT_TRUE(Shown(fresh, id)) << id;

    GdtFrameRecord start;
    start.Rows[0].GeomCharac = 0;  // a row without a symbol: kept through OK
    start.Rows[0].Tolerance = 0.005;
    start.AllAround = 1;
    start.Corner = Pt3D(1, 2, 3);
    start.ColWidth[3] = 4.5;
    kelGDTDlgC again(&start, 0, DLG_MODAL);
    Start(again);
    // The count is still 1 after a second dialog, since the first one has already given the
    // warning.
    EXPECT_EQ(messages_.shown, 1) << "the warning came twice in one run";
    EXPECT_TRUE(dynamic_cast<kelCheckBtnControl*>(again.FindControl(GDTDLG_ALL_AROUND))->IsChecked());
    GdtFrameRecord out;
    // Nothing has been typed or pushed, so the values set in the start record must come back
    // exactly, including the corner and the column width.
    ASSERT_TRUE(again.GetFrameData(&out));
    EXPECT_EQ(out.Rows[0].GeomCharac, 0) << "an untouched characteristic dropped the row";
    EXPECT_DOUBLE_EQ(out.Rows[0].Tolerance, 0.005);
    EXPECT_EQ(out.AllAround, 1);
    EXPECT_DOUBLE_EQ(out.Corner.y, 2.0);
    EXPECT_DOUBLE_EQ(out.ColWidth[3], 4.5);

    // Given no dimension, StoreToDim makes a new one, and the caller has to delete it.
    std::unique_ptr<DimenClass> made(again.StoreToDim(nullptr));
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->GdtFrame, nullptr);
    EXPECT_EQ(made->GdtFrame->AllAround, 1);
}

TEST_F(GdtDialogsTest, EachSizeLookShowsAndReadsItsOwnFields) {
    struct Case {
        int16_t mode;
        int32_t radio;
        // A bit mask: 1 is the nominal size, 2 the first tolerance, 4 the second. The symmetric
        // look needs 1 + 2 = 3, the limit looks 2 + 4 = 6, the deviations look all three, 7.
        int needed;  // nominal, first, second tolerance
        double nominal;
    } cases[] = {
        {1, GDTSIZE_MODE_SIZE, 1, 1.0},           {2, GDTSIZE_MODE_SYMMETRIC, 3, 1.0},
        {5, GDTSIZE_MODE_LIMITS_STACKED, 6, 0.0}, {6, GDTSIZE_MODE_LIMITS_LINE, 6, 0.0},
        {13, GDTSIZE_MODE_DEVIATIONS, 7, 1.0},
    };
    // The order follows the mask's bits, so field i belongs to bit 1 << i; reordering this array
    // would break the checks below.
    const int32_t ids[3] = {GDTSIZE_NOMINAL, GDTSIZE_TOL1, GDTSIZE_TOL2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(gdt_SizeFieldsNeeded(c.mode), c.needed);
        GdtFrameRecord start;
        // Two different values, so that a tolerance the look does not use can be recognised when
        // it comes back unchanged.
        start.UpperTol = 0.25;
        start.LowerTol = 0.5;
        kelGDTDlgC d(&start, 0, DLG_MODAL);
        Start(d);
        Click(d, c.radio);
        ASSERT_EQ(d.Working().TolType, c.mode) << "the radio did not pick its look";
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Shown(d, ids[i]), (c.needed & (1 << i)) != 0) << ids[i];
            // A field the look does not need may hold anything.
            Set(d, ids[i], (c.needed & (1 << i)) != 0 ? "1" : "no number");
        }
        GdtFrameRecord out;
        ASSERT_TRUE(d.GetFrameData(&out));
        // The two limit looks have no nominal field and give a size of 0.0, whereas an unused
        // tolerance keeps its start value. For mode 2 the second field holds "no number", yet the
        // read succeeds and LowerTol stays 0.5.
        EXPECT_DOUBLE_EQ(out.SizeValue, c.nominal);
        EXPECT_DOUBLE_EQ(out.UpperTol, (c.needed & 2) != 0 ? 1.0 : 0.25);
        EXPECT_DOUBLE_EQ(out.LowerTol, (c.needed & 4) != 0 ? 1.0 : 0.5);
    }
}

TEST_F(GdtDialogsTest, OkStaysOpenOnTheFirstFieldWithoutANumber) {
    struct Case {
        const char* name;
        int16_t style;
        int16_t projected[2];
        // The ids of the fields to clear; 0 marks an unused place. The last case clears one field
        // on each page to show that the size page is checked first.
        int32_t empty[2];
        int32_t page, focused;
    } cases[] = {
        {"row 1 tolerance", 1, {-1, -1}, {GDTFRAME_TOLERANCE, 0}, GDTDLG_FRAME_PAGE, 315},
        {"row 2 tolerance", 2, {-1, -1}, {GDTFRAME_TOLERANCE + 1, 0}, GDTDLG_FRAME_PAGE, 316},
        {"row 1 zone height", 3, {1, -1}, {GDTFRAME_HEIGHT, 0}, GDTDLG_FRAME_PAGE, 325},
        {"row 2 zone height", 2, {-1, 1}, {GDTFRAME_HEIGHT + 1, 0}, GDTDLG_FRAME_PAGE, 326},
        {"size page first", 1, {-1, -1}, {GDTFRAME_TOLERANCE, GDTSIZE_NOMINAL}, GDTDLG_SIZE_PAGE, 118},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GdtFrameRecord start;
        start.FrameKind = c.style;
        // A zone height counts only where the row has a projected zone, so the two height cases
        // set 1 for the row whose height they clear.
        start.Rows[0].ProjTolZone = c.projected[0];
        start.Rows[1].ProjTolZone = c.projected[1];
        kelGDTDlgC d(&start, 0, DLG_MODAL);
        Start(d);
        for (int32_t id : c.empty)
            if (id != 0)
                Set(d, id, "");
        Push(d, GDTDLG_OK);
        EXPECT_NE(d.GetResult(), 1) << "OK closed the dialog";
        EXPECT_EQ(CurrentPage(d), c.page);
        EXPECT_TRUE(d.FindControl(c.focused)->HasFocus()) << "the field is not focused";
        GdtFrameRecord out;
        // A marker value: if the failed check wrote any part of the record back, 99 would probably
        // be replaced by the dialog's own count.
        out.FeatureCount = 99;
        EXPECT_FALSE(d.GetFrameData(&out));
        EXPECT_EQ(out.FeatureCount, 99) << "a failed check wrote the caller's record";
        // StoreToDim goes through the same check and makes no dimension when it fails.
        EXPECT_EQ(d.StoreToDim(nullptr), nullptr);
    }
    // No frame: the page checks nothing.
    GdtFrameRecord none;
    // With -1 there is no frame, so the empty tolerance that stopped OK above is ignored and the
    // dialog closes with 1.
    none.FrameKind = -1;
    kelGDTDlgC d(&none, 0, DLG_MODAL);
    Start(d);
    Set(d, GDTFRAME_TOLERANCE, "");
    Push(d, GDTDLG_OK);
    EXPECT_EQ(d.GetResult(), 1);
}

// The pointer over a row's unit-basis or datum button asks the dialog for its
// cursor: those buttons answer the hand-over cursor; a tolerance field and a
// move without the cursor question leave the cursor alone.
TEST_F(GdtDialogsTest, RowButtonsShowTheirCursorWhileThePointerIsOverThem) {
    GdtFrameRecord start;
    start.FrameKind = 2;
    kelGDTDlgC d(&start, 0, DLG_MODAL);
    Start(d);
    d.Tabs()->SelectPage(GDTDLG_FRAME_PAGE);
    win_SetCursorTracking(true);
    struct Case {
        int32_t id;
        uint32_t flags;
        // The cursor expected after the event; 7 is the one set beforehand, so it means that the
        // dialog left the cursor alone.
        int16_t cursor;
    } cases[] = {
        {GDTFRAME_UNIT_BASIS, KEL_FLAG_SETCURSOR, GDTFRAME_BUTTON_CURSOR},
        {GDTFRAME_UNIT_BASIS + 1, KEL_FLAG_SETCURSOR, GDTFRAME_BUTTON_CURSOR},
        {GDTFRAME_DATUMS, KEL_FLAG_SETCURSOR, GDTFRAME_BUTTON_CURSOR},
        {GDTFRAME_DATUMS + 1, KEL_FLAG_SETCURSOR, GDTFRAME_BUTTON_CURSOR},
        {GDTFRAME_DATUMS, 0, 7},
        {GDTFRAME_TOLERANCE, KEL_FLAG_SETCURSOR, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Setting the cursor back before each case matters, because the previous button's cursor
        // would otherwise make a missing answer look right.
        win_ApplyCursor(7);
        kelEvent move(KEL_RAW_MOUSEMOVE, KEL_GROUP_RAW);
        move.flags = c.flags;
        kelDialog::SendEvent(&d, c.id, &move);
        EXPECT_EQ(win_LastCursorId(), c.cursor);
    }
    // Through the window system's question, as the pointer over the button asks it.
    win_ApplyCursor(7);
    HWND button = d.FindControl(GDTFRAME_DATUMS)->GetHwnd();
    // The message carries the window under the pointer in its first parameter, and the hit area
    // and the mouse message in its second, so the dialog has to find the button from its window
    // handle.
    SendMessage(d.GetHwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(button),
                MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(win_LastCursorId(), GDTFRAME_BUTTON_CURSOR);
    win_SetCursorTracking(false);
}

// A click on a row's datum or unit-basis button opens its dialog where the click was.
TEST_F(GdtDialogsTest, TheFrameButtonsOpenTheirDialogsAtTheClick) {
    GdtFrameRecord start;
    start.Rows[0].Tolerance = 0.01;  // the unit basis opens only on a tolerance that reads
    kelGDTDlgC d(&start, 0, DLG_MODAL);
    Start(d);
    d.Tabs()->SelectPage(GDTDLG_FRAME_PAGE);
    // Single-shot timers tied to this object no longer fire once it is destroyed at the end of the
    // test.
    QObject timerOwner;
    for (const int32_t id : {GDTFRAME_DATUMS, GDTFRAME_UNIT_BASIS}) {
        kelRect button;
        ASSERT_NE(d.FindControl(id)->GetRect(&button, 0), 0);
        // One point lies near the top left corner and one near the bottom right, so a dialog
        // placed at a fixed spot on the button could not match both.
        for (const QPoint click :
             {QPoint(button.left + 6, button.top + 4), QPoint(button.right - 3, button.bottom - 2)}) {
            SetCursorPos(click.x(), click.y());
            // A place far from any click, so the distance check fails if no opened dialog was ever
            // measured.
            QPoint opened(-1000, -1000);
            // The dialog the press opens, looked at and closed once it runs.
            std::function<void()> look = [&] {
                kelDialog* shown = nullptr;
                // The walk goes from the end of the list and skips the Feature Control dialog
                // itself, looking for another one that is open.
                for (int32_t i = gDialogList.GetCount() - 1; i >= 0 && shown == nullptr; --i)
                    if (kelDialog* o = gDialogList.GetAt(i); o != nullptr && o != &d && o->IsOpen())
                        shown = o;
                if (shown == nullptr) {
                    // The dialog is not open yet, so the look is repeated every 5 ms until it is.
                    QTimer::singleShot(5, &timerOwner, look);
                    return;
                }
                kelRect r;
                if (shown->GetRect(&r, 0) != 0)
                    opened = QPoint(r.left, r.top);
                // Ending the opened dialog lets the push that started it return, after which the
                // position can be compared.
                shown->EndDialog(0);
            };
            // The timer is set before the push, because the opened dialog has to be measured and
            // closed while the push is still running.
            QTimer::singleShot(5, &timerOwner, look);
            Push(d, id);
            EXPECT_LE((opened - click).manhattanLength(), 2)
                << "button " << id << " opened its dialog at " << opened.x() << "," << opened.y()
                << ", clicked at " << click.x() << "," << click.y();
        }
    }
}

TEST_F(GdtDialogsTest, DatumOkFollowsTheLettersUpToTheFirstEmptyEntry) {
    // The second entry is left at its defaults and so counts as empty, between two that are
    // filled.
    GdtDatumRef entries[3];
    entries[0].RefKind = 1;
    std::strcpy(entries[0].Datum, "A");
    entries[2].RefKind = 2;
    std::strcpy(entries[2].Datum, "B");
    std::strcpy(entries[2].Datum2, "c");  // never examined: the walk stops at the empty second entry
    kelDatumRefDlgC d(dialog_.get(), entries, 0, DLG_MODAL);
    Start(d);
    EXPECT_TRUE(dynamic_cast<kelRadioBtnControl*>(d.FindControl(DATUMREF_KIND_ONE))->IsChecked());
    char shown[8] = {};
    d.GetItemText(DATUMREF_LETTERS1, shown, sizeof shown);
    EXPECT_STREQ(shown, "A");
    EXPECT_TRUE(Enabled(d, DATUMREF_SECOND));
    // The third entry can be reached only once the second is filled, although it already holds
    // data of its own.
    EXPECT_FALSE(Enabled(d, DATUMREF_THIRD));
    // The small "c" in the third entry would fail the letter check; OK is enabled because the
    // check never gets that far.
    EXPECT_TRUE(Enabled(d, DATUMREF_OK));
    struct Typed {
        const char* text;
        // Capitals are required, and AB passes where AI does not, so not every capital is
        // accepted. ABCD passes because it is cut to ABC before it is judged.
        bool ok;
    } typed[] = {{"ab", false}, {"AB", true}, {"AI", false}, {"ABCD", true}};
    for (const Typed& t : typed) {
        Type(d, DATUMREF_LETTERS1, t.text);
        EXPECT_EQ(Enabled(d, DATUMREF_OK), t.ok) << t.text;
    }
    EXPECT_STREQ(d.Working(0).Datum, "ABC") << "letters are cut to three";
    // The close box discards every change.
    kelEventDlg close(KEL_DLG_CLOSE_REQUEST);
    kelDialog::SendEvent(&d, d.GetId(), &close);
    EXPECT_EQ(d.GetResult(), 0);
    // The edits went to the dialog's working copy, so after the close request the caller's entry
    // still holds the A it started with.
    EXPECT_STREQ(entries[0].Datum, "A");

    kelDatumRefDlgC confirmed(dialog_.get(), entries, 0, DLG_MODAL);
    Start(confirmed);
    Type(confirmed, DATUMREF_LETTERS1, "D");
    Push(confirmed, DATUMREF_OK);
    EXPECT_EQ(confirmed.GetResult(), 1);
    // Only OK copies the working entries back into the caller's array.
    EXPECT_STREQ(entries[0].Datum, "D");
}

TEST_F(GdtDialogsTest, UnitBasisShowsAndReadsLengthsInTheDocumentUnit) {
    TXT_DisplayPrefs prefs;
    prefs.UnitType = UNIT_MM;
    TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
    GdtUnitBasis entry;
    entry.BasisKind = 2;
    // Entries hold inches whatever unit is shown: 1.0 appears as 25.4 and 2.0 as 50.8 in the
    // millimetre fields.
    entry.BasisLength = 1.0;
    entry.BasisWidth = 2.0;
    {
        kelUnitBasisDlgC d(dialog_.get(), 0.05, &entry, 0, DLG_MODAL);
        Start(d);
        double shown = 0;
        ASSERT_EQ(d.GetItemDouble(UNITBASIS_LENGTH1, &shown), 1);
        EXPECT_DOUBLE_EQ(shown, 25.4);
        ASSERT_EQ(d.GetItemDouble(UNITBASIS_LENGTH2, &shown), 1);
        EXPECT_DOUBLE_EQ(shown, 50.8);
        Click(d, UNITBASIS_LENGTH);
        Type(d, UNITBASIS_LENGTH1, "");
        // The Delete key goes to the Qt widget behind the field, and the input is flushed before
        // the state of OK is read.
        QTest::keyClick(qwin_Widget(d.FindControl(UNITBASIS_LENGTH1)->GetHwnd()), Qt::Key_Delete);
        win_FlushInput();
        EXPECT_FALSE(Enabled(d, UNITBASIS_OK)) << "an empty used length left OK enabled";
        Push(d, UNITBASIS_CANCEL);
        EXPECT_EQ(entry.BasisKind, 2) << "Cancel wrote the entry";
    }
    // A second dialog on the same entry, confirmed without any change, must convert the shown
    // millimetres back to the same inches.
    kelUnitBasisDlgC d(dialog_.get(), 0.05, &entry, 0, DLG_MODAL);
    Start(d);
    Push(d, UNITBASIS_OK);
    EXPECT_EQ(d.GetResult(), 1);
    // The value has been through 25.4 and back, so it is compared within a small tolerance, not
    // for exact equality.
    EXPECT_NEAR(entry.BasisLength, 1.0, 1e-9);
    EXPECT_NEAR(entry.BasisWidth, 2.0, 1e-9);
}

}  // namespace
}  // namespace torvex::test
