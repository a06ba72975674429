// Dialogs driven through the real event getter: routing of events to
// controls, the subclass and the base; the modal loop ended by Cancel, close
// requests and clicks outside; an initialise handler that ends the dialog;
// the input-set loop and the leave-current-tool flag; sizing limits and the
// sizing of sizable dialogs; moving snaps; tips; Control+E against Escape; the
// dialog list's slots; and the item accessors on real controls.
#include <gtest/gtest.h>

#include <memory>

#include "platform/win/wincontrols.h"
#include "tests/ui/dialog/dialog_fixture.h"

namespace torvex::test {
namespace {

using Lines = std::vector<std::string>;

TEST_F(DialogTest, InitialiseReachesEveryControlFirstThenTheSubclass) {
    LogDialog d(0);
    ASSERT_TRUE(d.GetHwnd());
    d.AddControl(new LogControl(&d, 10));
    d.AddControl(new LogControl(&d, 11, KEL_KIND_PUSHBUTTON, true));  // takes what it gets
    d.AddControl(new LogControl(&d, 12));
    EXPECT_EQ(d.DoModal(), 1);  // modeless: stays open
    EXPECT_TRUE(d.IsOpen());
    EXPECT_EQ(Calls(), Lines({"control 10 257", "control 11 257", "control 12 257", "dialog 100 257"}));
    EXPECT_EQ(d.DoModal(), 0) << "already open";

    // A control that takes an event stops it; one that does not passes it on.
    Calls().clear();
    kelEventPushBtn taken(KEL_BTN_PRESSED);
    kelDialog::SendEvent(&d, 11, &taken);
    EXPECT_EQ(Calls(), Lines({"control 11 1280"}));
    Calls().clear();
    kelEventPushBtn passed(KEL_BTN_PRESSED);
    kelDialog::SendEvent(&d, 12, &passed);
    EXPECT_EQ(Calls(), Lines({"control 12 1280", "dialog 12 1280"}));
    EXPECT_EQ(passed.result, 0) << "OK-like buttons have no base behaviour";

    // What the subclass leaves, the base gets: a moved dialog is taken, also
    // when the subclass dispatched another event meanwhile.
    kelEventDlg moved(KEL_DLG_MOVED);
    EXPECT_EQ(d.DispatchEvent(d.GetId(), &moved), 1);
    d.handler = [](LogDialog* self, int32_t, kelEvent* e) {
        if (e->code == KEL_DLG_MOVED) {
            kelEventDlg paint(KEL_DLG_PAINT);
            self->DispatchEvent(self->GetId(), &paint);
        }
    };
    kelEventDlg movedAgain(KEL_DLG_MOVED);
    EXPECT_EQ(d.DispatchEvent(d.GetId(), &movedAgain), 1);
}

TEST_F(DialogTest, CancelEndsAModalDialogWithZeroAndOkIsTheSubclasss) {
    for (bool okEnds : {false, true}) {
        LogDialog d(DLG_MODAL);
        d.AddControl(new LogControl(&d, 98));
        d.AddControl(new LogControl(&d, 99));
        if (okEnds)
            d.handler = [](LogDialog* self, int32_t id, kelEvent* e) {
                if (e->code == KEL_BTN_PRESSED && id == 98) {
                    self->EndDialog(1);
                    e->result = 1;
                }
            };
        Calls().clear();
        PostMessage(d.GetHwnd(), WM_COMMAND, IDOK, 0);
        PostMessage(d.GetHwnd(), WM_COMMAND, IDCANCEL, 0);
        EXPECT_EQ(d.DoModal(), okEnds ? 1 : 0);
        EXPECT_EQ(Saw("control 99 1280"), !okEnds) << "the loop ended at OK";
        EXPECT_TRUE(Saw("dialog 100 258"));
        EXPECT_FALSE(d.IsOpen());
        EXPECT_FALSE(IsWindowVisible(d.GetHwnd()));
        EXPECT_TRUE(IsWindowEnabled(frame_)) << "the owner is enabled again";
        Drain();
    }
}

TEST_F(DialogTest, CloseRequestsEndModalDialogsAndCloseModelessOnes) {
    for (UINT message : {WM_CLOSE, WM_KEYUP}) {
        // The close box, and Escape released over the dialog.
        LogDialog modal(DLG_MODAL);
        Calls().clear();
        PostMessage(modal.GetHwnd(), message, message == WM_KEYUP ? VK_ESCAPE : 0, 0);
        EXPECT_EQ(modal.DoModal(), 0);
        EXPECT_TRUE(Saw("dialog 100 259"));
    }
    LogDialog modeless(0);
    EXPECT_EQ(modeless.DoModal(), 1);
    EXPECT_TRUE(IsWindowVisible(modeless.GetHwnd()));
    PostMessage(modeless.GetHwnd(), WM_CLOSE, 0, 0);
    Drain();
    EXPECT_FALSE(modeless.IsOpen());
    EXPECT_FALSE(IsWindowVisible(modeless.GetHwnd()));
    EXPECT_EQ(modeless.DoModal(), 1) << "a closed dialog runs again";
}

TEST_F(DialogTest, AnInitialiseHandlerThatEndsTheDialogClosesIt) {
    LogDialog d(DLG_MODAL);
    d.handler = [](LogDialog* self, int32_t, kelEvent* e) {
        if (e->code == KEL_DLG_INIT)
            self->EndDialog(7);
    };
    // Nothing is posted: a loop on the getter would wait here for ever.
    EXPECT_EQ(d.DoModal(), 7);
    EXPECT_FALSE(d.IsOpen());
    EXPECT_FALSE(IsWindowVisible(d.GetHwnd()));
    EXPECT_TRUE(Saw("dialog 100 258"));
    EXPECT_EQ(d.DoModal(), 7) << "a second run is not refused";
}

TEST_F(DialogTest, AClickOutsideEndsADialogWithThatFlag) {
    HWND drawing = AddDrawingWindow(3, 0, 0, 200, 150);
    services_.dialogFlags = DLG_CLOSE_OUTSIDE;  // the owner stays enabled
    LogDialog d(DLG_MODAL | DLG_CLOSE_OUTSIDE, kelRect(400, 300, 600, 400));
    d.AddControl(new LogControl(&d, 99));
    RECT r = WindowRect(d.GetHwnd());

    // A press in a drawing window while the pointer is over the dialog: no end.
    SetCursorPos(r.left + 5, r.top + 5);
    PostMessage(drawing, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessage(drawing, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    PostMessage(d.GetHwnd(), WM_COMMAND, IDCANCEL, 0);
    dialogServices_.SetLeaveToolFlag(0);
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_FALSE(Saw("dialog 100 265"));
    EXPECT_TRUE(Saw("control 99 1280"));

    // The same press with the pointer outside the dialog ends it.
    Calls().clear();
    SetCursorPos(r.left - 50, r.top - 50);
    PostMessage(drawing, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessage(drawing, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_TRUE(Saw("dialog 100 265"));
    EXPECT_FALSE(Saw("control 99 1280"));
    EXPECT_EQ(dialogServices_.LeaveToolFlag(), 1);
    Drain();
}

// An input set that runs a scripted step each time the dialog waits on it.
class ScriptedSet : public kelInputSet {
  public:
    explicit ScriptedSet(std::string name) : name_(std::move(name)) {}
    bool Contains(const void* value) override { return value && value == member; }
    void SetActive(bool active) override { Call(name_ + (active ? " active" : " inactive")); }
    void Click(int32_t id) override { Call(name_ + " click " + std::to_string(id)); }
    bool RunInput() override {
        Call(name_ + " input");
        return run ? run() : false;
    }
    std::function<bool()> run;
    const void* member = nullptr;

  private:
    std::string name_;
};

TEST_F(DialogTest, TheInputSetLoopClearsTheLeaveFlagOnlyWhenTheDialogRaisedIt) {
    DialogServices& s = dialogServices_;
    {
        // The dialog ends itself: the flag EndDialog raised is cleared.
        LogDialog d(DLG_MODAL);
        ScriptedSet a("a");
        a.run = [&] {
            d.EndDialog(1);
            return false;
        };
        d.AddInputSet(&a, true);  // raises the flag: the dialog's own
        EXPECT_EQ(s.LeaveToolFlag(), 1);
        EXPECT_EQ(d.DoModal(), 1);
        EXPECT_EQ(s.LeaveToolFlag(), 0);
    }
    {
        // The user leaves the tool: the loop ends and the flag stays.
        LogDialog d(DLG_MODAL);
        ScriptedSet a("a");
        a.run = [&] {
            s.SetLeaveToolFlag(1);
            return false;
        };
        d.AddInputSet(&a, true);
        EXPECT_EQ(d.DoModal(), 0);
        EXPECT_EQ(s.LeaveToolFlag(), 1);
        EXPECT_FALSE(d.IsOpen());
    }
    {
        // A set that delivered a value hands on to the next enabled set.
        s.SetLeaveToolFlag(0);
        LogDialog d(DLG_MODAL);
        ScriptedSet a("a"), b("b"), c("c");
        b.enabled = 0;
        a.advanceWhenDone = 1;
        a.run = [] { return true; };
        c.run = [&] {
            d.EndDialog(1);
            return false;
        };
        d.AddInputSet(&a, false);
        d.AddInputSet(&b, false);
        d.AddInputSet(&c, false);
        Calls().clear();
        EXPECT_EQ(d.DoModal(), 1);
        EXPECT_EQ(s.LeaveToolFlag(), 0);
        const Lines order = {"a active", "a input", "a inactive", "c active", "c input"};
        Lines seen;
        for (const std::string& line : Calls())
            if (line[0] != 'd')
                seen.push_back(line);
        EXPECT_EQ(seen, order);
    }
}

TEST_F(DialogTest, ClickingAFieldOfAnInputSetActivatesTheSet) {
    LogDialog d(0);
    auto* field = new LogControl(&d, 20, KEL_KIND_EDIT);
    d.AddControl(field);
    ScriptedSet a("a"), b("b");
    b.member = field;
    d.AddInputSet(&a, true);
    d.AddInputSet(&b, false);
    Calls().clear();
    kelEvent click(KEL_RAW_MOUSEBTN, KEL_GROUP_RAW, field);
    click.flags = KEL_FLAG_PRIMARY_DOWN;
    kelDialog::SendEvent(&d, 20, &click);
    EXPECT_EQ(d.GetActiveInputSet(), &b);
    EXPECT_TRUE(Saw("a inactive"));
    EXPECT_TRUE(Saw("b click 20"));
    // With one enabled set, the next set is the same one.
    a.enabled = 0;
    d.ActivateNextInputSet();
    EXPECT_EQ(d.GetActiveInputSet(), &b);
}

TEST_F(DialogTest, SizingKeepsTheLimitsAndMovesTheDraggedEdge) {
    LogDialog d(DLG_SIZABLE);
    struct Case {
        uint16_t minW, maxW, minH, maxH;
        uint32_t edges;
        kelRect in;
        kelRect out;
    };
    const Case cases[] = {
        {120, 0, 0, 0, 1, {200, 10, 249, 60}, {130, 10, 249, 60}},  // a 50 px request, left edge
        {120, 0, 0, 0, 3, {200, 10, 249, 60}, {200, 10, 319, 60}},  // both: the right edge moves
        {120, 0, 0, 0, 2, {200, 10, 249, 60}, {200, 10, 319, 60}},
        {0, 150, 0, 0, 2, {0, 0, 299, 9}, {0, 0, 149, 9}},
        {0, 0, 0, 100, 12, {0, 0, 9, 199}, {0, 100, 9, 199}},  // both: the top edge moves
        {0, 0, 0, 100, 8, {0, 0, 9, 199}, {0, 0, 9, 99}},
        {0, 0, 40, 0, 9, {0, 0, 9, 9}, {0, 0, 9, 39}},
        {120, 0, 0, 0, 0, {200, 10, 249, 60}, {200, 10, 249, 60}},  // no edge: nothing moves
    };
    for (const Case& c : cases) {
        d.SetMinSize(c.minW, c.minH);
        d.SetMaxSize(c.maxW, c.maxH);
        kelEventDlg e(KEL_DLG_SIZING);
        e.edges = c.edges;
        e.sizingRect = c.in;
        EXPECT_EQ(d.DispatchEvent(d.GetId(), &e), 1);
        EXPECT_EQ(e.sizingRect, c.out) << "edges " << c.edges << " min " << c.minW << " max " << c.maxW;
    }
}

TEST_F(DialogTest, SetSizeOfASizableDialogGoesThroughTheSizingEvents) {
    LogDialog d(DLG_SIZABLE, kelRect(300, 300, 500, 400));
    d.SetMinSize(120, 0);
    kelRect seen;
    int16_t width = 0, height = 0;
    d.handler = [&](LogDialog*, int32_t, kelEvent* e) {
        if (e->code == KEL_DLG_SIZING)
            seen = static_cast<kelEventDlg*>(e)->sizingRect;
        // The last size event is the one SetSize sends after the window took its size.
        if (e->code == KEL_DLG_SIZED) {
            width = static_cast<kelEventDlg*>(e)->width;
            height = static_cast<kelEventDlg*>(e)->height;
        }
    };
    RECT before = WindowRect(d.GetHwnd());
    EXPECT_EQ(d.SetSize(kelSize{50, 80}), 1);
    RECT after = WindowRect(d.GetHwnd());
    // The sizing rectangle is the client rectangle on the screen, as asked.
    EXPECT_EQ(seen.left, before.left);
    EXPECT_EQ(seen.top, before.top);
    EXPECT_EQ(seen.Width(), 50);
    EXPECT_EQ(seen.Height(), 80);
    EXPECT_EQ(width, 120) << "the minimum applied";
    EXPECT_EQ(height, 80);
    EXPECT_EQ(after.right - after.left, 120);
    EXPECT_EQ(after.bottom - after.top, 80);
    EXPECT_EQ(d.SetSize(kelSize{0, 80}), 0);
}

TEST_F(DialogTest, AMovedDialogSnapsToTheWorkAreasEdges) {
    RECT screen{0, 0, 1800, 1200};
    RECT work{64, 0, 1800, 1160};
    qwin_SetScreenOverride(&screen, &work);
    LogDialog d(0);
    kelEventDlg near(KEL_DLG_MOVING);
    near.windowRect = kelRect(70, 300, 269, 399);
    EXPECT_EQ(d.DispatchEvent(d.GetId(), &near), 1);
    EXPECT_EQ(near.windowRect, kelRect(64, 300, 263, 399)) << "the work area's edge, not x = 0";
    kelEventDlg far(KEL_DLG_MOVING);
    far.windowRect = kelRect(80, 300, 279, 399);
    EXPECT_EQ(d.DispatchEvent(d.GetId(), &far), 0);
    EXPECT_EQ(far.windowRect, kelRect(80, 300, 279, 399));
}

TEST_F(DialogTest, MouseMovesOverAControlShowItsTip) {
    struct Case {
        int answer;  // 0 nobody takes a query, 1 the first, 2 the second
        const char* pointTip;
        std::string expected;
    };
    const Case cases[] = {
        {0, nullptr, "tip 7 Width of the slot"},
        {0, "Cell B2", "tip 7 Cell B2"},
        {1, "Cell B2", "tip 7 Width of the slot"},
        {2, nullptr, "tip 7 Own tip"},
    };
    for (const Case& c : cases) {
        LogDialog d(0);
        auto* field = new LogControl(&d, 30, KEL_KIND_EDIT);
        field->SetHelpText("Width of the slot", 7);
        if (c.pointTip)
            field->pointTip = c.pointTip;
        d.AddControl(field);
        d.handler = [&](LogDialog*, int32_t, kelEvent* e) {
            if (c.answer == 1 && e->code == KEL_TIP_HELPTEXT)
                e->result = 1;
            if (c.answer == 2 && e->code == KEL_TIP_OWNTEXT) {
                static_cast<kelEventToolTip*>(e)->SetText("Own tip");
                e->result = 1;
            }
        };
        Calls().clear();
        kelEvent move(KEL_RAW_MOUSEMOVE, KEL_GROUP_RAW, field);
        kelDialog::SendEvent(&d, 30, &move);
        EXPECT_TRUE(Saw(c.expected)) << c.expected;
    }
}

TEST_F(DialogTest, ControlEReactivatesTheDrawingWindowButEscapeDoesNot) {
    AddDrawingWindow(3);
    globals->CurDrawWindow = 3;
    LogDialog d(0);
    auto* field = new LogControl(&d, 40, KEL_KIND_EDIT);
    d.AddControl(field);
    Calls().clear();
    kelEvent escape(KEL_RAW_KEYDOWN, KEL_GROUP_RAW, field);
    escape.key = KEL_KEY_ESCAPE;  // key code 5 of the Escape key
    kelDialog::SendEvent(&d, 40, &escape);
    EXPECT_FALSE(Saw("activate 3 1"));
    kelEvent controlE(KEL_RAW_KEYDOWN, KEL_GROUP_RAW, field);
    controlE.key = 5;
    controlE.flags |= KEL_FLAG_CHARACTER;  // the character typed with Control+E
    kelDialog::SendEvent(&d, 40, &controlE);
    EXPECT_TRUE(Saw("activate 3 1"));
}

TEST_F(DialogTest, DestroyedDialogsLeaveSlotsTheNextOneTakes) {
    auto a = std::make_unique<LogDialog>(0);
    auto b = std::make_unique<LogDialog>(0);
    int32_t slotA = -1;
    ASSERT_TRUE(gDialogList.Find(a.get(), &slotA));
    const int32_t count = gDialogList.GetCount();
    a.reset();
    EXPECT_EQ(gDialogList.GetAt(slotA), nullptr);
    EXPECT_EQ(gDialogList.GetCount(), count);
    auto c = std::make_unique<LogDialog>(0);
    int32_t slotC = -1;
    ASSERT_TRUE(gDialogList.Find(c.get(), &slotC));
    EXPECT_EQ(slotC, slotA);
}

TEST_F(DialogTest, ADialogWithoutAWindowDoesNothing) {
    // No owner can be found once the frame is gone (and flag 0x2 is not set).
    DestroyWindow(frame_);
    qwin_FlushDeletes();
    LogDialog d(DLG_MODAL);
    EXPECT_FALSE(d.GetHwnd());
    EXPECT_TRUE(d.IsFinished());
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(d.Close(), 0);
    EXPECT_FALSE(gDialogList.Find(&d));
}

// A control with a real edit window in the dialog.
class EditField : public kelControl {
  public:
    EditField(kelDialog* dialog, int32_t id, int x, int y, int w, int h)
        : kelControl(dialog, KEL_KIND_EDIT, id, 0) {
        SetHwnd(
            CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, x, y, w, h, dialog->GetHwnd(), id, nullptr));
    }
};

TEST_F(DialogTest, ItemAccessorsForwardToTheControlWithTheId) {
    LogDialog d(0);
    d.AddControl(new EditField(&d, 1, 10, 10, 80, 21));
    d.AddControl(new EditField(&d, 2, 10, 40, 120, 30));
    d.DoModal();
    char text[32] = {0};
    EXPECT_EQ(d.SetItemLong(1, -12), 1);
    EXPECT_GT(d.GetItemText(1, text, sizeof text), 0);
    EXPECT_STREQ(text, "-12");
    d.SetItemText(1, "-3.7");
    uint32_t magnitude = 0;
    EXPECT_EQ(d.GetItemULong(1, &magnitude), 1);
    EXPECT_EQ(magnitude, 3u) << "a negative number is accepted";
    d.SetItemText(1, "300");
    uint8_t byte = 0;
    EXPECT_EQ(d.GetItemByte(1, &byte), 1);
    EXPECT_EQ(byte, 44) << "narrowed to 8 bits";
    d.SetItemText(1, "70000");
    int16_t shorty = 0;
    EXPECT_EQ(d.GetItemShort(1, &shorty), 1);
    EXPECT_EQ(shorty, static_cast<int16_t>(70000));
    EXPECT_EQ(d.SetItemText(77, "x"), 0) << "no control with the id";
    EXPECT_EQ(d.GetItemLong(77, nullptr), 0);

    // Rectangles read and written back keep the controls' sizes.
    kelRect r1, r2;
    ASSERT_EQ(d.GetItemRect(1, &r1), 1);
    EXPECT_EQ(r1, kelRect(10, 10, 89, 30));
    EXPECT_EQ(d.SwapItemRects(1, 2), 1);
    ASSERT_EQ(d.GetItemRect(1, &r2), 1);
    EXPECT_EQ(r2, kelRect(10, 40, 129, 69));
    ASSERT_EQ(d.GetItemRect(2, &r2), 1);
    EXPECT_EQ(r2, r1);
    EXPECT_EQ(d.SwapItemRects(1, 77), 0);
    EXPECT_EQ(d.HideItem(2), 1) << "it was visible";
    EXPECT_FALSE(IsWindowVisible(d.FindControl(2)->GetHwnd()));
}

TEST_F(DialogTest, ControlWalks) {
    LogDialog d(0);
    auto* a = new LogControl(&d, 5);
    auto* b = new LogControl(&d, 6);
    auto* c = new LogControl(&d, 5);
    d.AddControl(a);
    d.AddControl(b);
    d.AddControl(c);
    EXPECT_FALSE(d.AddControl(nullptr));
    EXPECT_EQ(d.FindControl(5), c) << "the last with the id";
    EXPECT_EQ(d.NextControl(nullptr), a);
    EXPECT_EQ(d.NextControl(a), b);
    EXPECT_EQ(d.NextControl(c), nullptr);
    EXPECT_EQ(d.NextControlAfterId(0), a);
    EXPECT_EQ(d.NextControlAfterId(5), b) << "after the first with the id";
    struct Count : kelIter {
        int visits = 0;
        bool Visit(void*, void*) override { return ++visits < 2; }
        int32_t End(void*) override { return visits; }
    } count;
    EXPECT_EQ(d.ForEachControl(count, nullptr), 2) << "a false visit stops the walk";
}

}  // namespace
}  // namespace torvex::test
