// User objects: numbers written and read as text, the geometry hooks, the
// setting-text flag and owned fonts.
#include <QLineEdit>

#include "modeling/base/txt.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/ui/native/nativectl.h"
#include "platform/win/winfont.h"
#include "tests/ui/native/native_fixture.h"

namespace torvex::test {
namespace {

// A control whose hooks record what they were given; the move hook shifts
// the point by (5, 7).
class HookedObject : public kelUserObj {
  public:
    // Every instance carries kind KEL_KIND_EDIT and number 10, whatever window it is given. Tests
    // also pass a null dialog or window to reach the paths that lack one.
    HookedObject(kelUserObj* dialog, HWND hwnd) : kelUserObj(dialog, KEL_KIND_EDIT, 10, 0, hwnd) {}
    // Changes the point in place, and the caller goes on with the changed one. The tests show that
    // a move goes ahead when this returns 0. The casts are needed because adding to an int16_t
    // yields an int.
    int16_t OnBeforeMove(kelPoint* p, int16_t) override {
        p->x = static_cast<int16_t>(p->x + 5);
        p->y = static_cast<int16_t>(p->y + 7);
        return 0;
    }
    void OnMove(const kelPoint& p, int16_t) override { moved = p; }
    void OnSetSize(const kelSize& s) override {
        sized = s;
        ++sizeCalls;
    }
    // The -1 values mark a hook that has not been called yet; no test expects them as a real
    // position or size.
    kelPoint moved{-1, -1};
    kelSize sized{-1, -1};
    int sizeCalls = 0;
};

class UserObjTest : public NativeTest {
  protected:
    void SetUp() override {
        NativeTest::SetUp();
        OpenDialog();
        edit_ = win_CreateEdit(hwnd_, 10, kelRect(10, 10, 150, 32), "", 0);
        obj_ = std::make_unique<HookedObject>(dialog_.get(), edit_);
    }
    // The object was built on the dialog and its edit window, so it goes first, before the base
    // teardown deals with those.
    void TearDown() override {
        obj_.reset();
        TXT_SetDisplayPrefsProvider({});
        NativeTest::TearDown();
    }
    // Reads back through the object under test. The buffer holds 79 characters and the terminator,
    // plenty for the numbers and angles checked here.
    std::string Text() {
        char t[80] = {};
        obj_->GetText(t, sizeof t);
        return t;
    }
    HWND edit_ = nullptr;
    std::unique_ptr<HookedObject> obj_;
};

TEST_F(UserObjTest, NumbersWrittenAsText) {
    // The rows sit at the edges of each type. The lowest long is spelled as a subtraction because
    // 2147483648 does not fit an int. Of 0x1FF only the low byte 0xFF remains, giving 255, and the
    // bits 0xFFFF read as -1 when signed but 65535 when unsigned.
    const struct {
        std::function<int16_t(kelUserObj&)> set;
        const char* text;
    } cases[] = {
        {[](kelUserObj& o) { return o.SetULong(4294967295u); }, "4294967295"},
        {[](kelUserObj& o) { return o.SetLong(-2147483647 - 1); }, "-2147483648"},
        {[](kelUserObj& o) { return o.SetUChar(0x1FF); }, "255"},
        {[](kelUserObj& o) { return o.SetShort(static_cast<int16_t>(0xFFFF)); }, "-1"},
        {[](kelUserObj& o) { return o.SetUShort(0xFFFF); }, "65535"},
        {[](kelUserObj& o) { return o.SetDouble(2.5, 3, 0); }, "2.50"},  // the formatter trims one zero
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.set(*obj_), 1) << c.text;
        EXPECT_EQ(Text(), c.text);
    }
}

TEST_F(UserObjTest, NumbersReadFromText) {
    obj_->PutText("-3.7");
    uint32_t u = 99;
    int16_t negative = 7;
    // With 0 as second argument a negative number is refused: the value stays 99, yet the sign
    // flag is still reset from 7 to 0. With 1 the magnitude is returned, 3.7 cut to 3, and the
    // flag reports the sign.
    EXPECT_EQ(obj_->GetULong(&u, 0, &negative), 0);
    EXPECT_EQ(u, 99u) << "untouched on failure";
    EXPECT_EQ(negative, 0);
    EXPECT_EQ(obj_->GetULong(&u, 1, &negative), 1);
    EXPECT_EQ(u, 3u);
    EXPECT_EQ(negative, 1);
    int32_t l = 0;
    EXPECT_EQ(obj_->GetLong(&l), 1);
    EXPECT_EQ(l, -3) << "truncated toward zero";

    // The text is evaluated as an expression, not just scanned for a leading number, which would
    // give 2.
    obj_->PutText("2*3");
    double d = 0;
    EXPECT_EQ(obj_->GetDouble(&d), 1);
    EXPECT_EQ(d, 6.0);
    obj_->PutText("1e30");
    EXPECT_EQ(obj_->GetULong(&u), 1);
    EXPECT_EQ(u, 4294967295u) << "saturates";

    obj_->PutText("");
    d = 42;
    EXPECT_EQ(obj_->GetDouble(&d), 0);
    EXPECT_EQ(d, 42.0);
    // The argument decides whether an empty field counts as valid. It has no say over text that is
    // not a number: "abc" fails even with 1.
    EXPECT_EQ(obj_->HasValue(1), 1);
    EXPECT_EQ(obj_->HasValue(0), 0);
    obj_->PutText("abc");
    EXPECT_EQ(obj_->HasValue(1), 0);
    obj_->PutText("4");
    EXPECT_EQ(obj_->HasValue(0), 1);
}

TEST_F(UserObjTest, AnglesFollowTheDecimalAnglesPreference) {
    EXPECT_EQ(obj_->SetLength(30.5, TXT_DMS_MINUTES), 1);
    // Half a degree is 0.5 * 60 = 30 minutes. The degree sign is the single byte B0, and the space
    // after it also ends the hex escape, which would otherwise take in the digits that follow.
    EXPECT_EQ(Text(), std::string("30\xB0 30'"));
    TXT_SetDisplayPrefsProvider([] {
        TXT_DisplayPrefs p;
        p.DisplayDecimalAngles = 1;
        return p;
    });
    EXPECT_EQ(obj_->SetLength(30.5, 4), 1);
    EXPECT_EQ(Text(), "30.50");
    double deg = 0;
    obj_->PutText("10 30");
    EXPECT_EQ(obj_->GetValueWithUnits(&deg, nullptr, nullptr, nullptr), 1);
    // Two numbers read as degrees and minutes, 10 + 30 / 60 = 10.5, even while the preference asks
    // for decimal angles on output.
    EXPECT_EQ(deg, 10.5);
}

TEST_F(UserObjTest, SettingTextFlag) {
    HookedObject orphan(nullptr, nullptr);
    EXPECT_EQ(orphan.PutText("x"), 0);
    EXPECT_EQ(orphan.IsSettingText(), 0) << "lowered again when nothing was set";
    // A static never reports a text change: the flag is down again all the same,
    // or the next change would be taken for the program's.
    HWND label = win_CreateStatic(hwnd_, 11, kelRect(10, 40, 100, 60), "a", 0);
    HookedObject text(dialog_.get(), label);
    EXPECT_EQ(text.PutText("b"), 1);
    EXPECT_EQ(text.IsSettingText(), 0);
    char old[8] = {};
    EXPECT_EQ(text.SetText("c", old, sizeof old), 1);
    // SetText hands back the text it replaced, here the "b" put in just before.
    EXPECT_STREQ(old, "b");
}

// A text longer than a 16-bit count holds is read back whole; no window, nothing.
TEST_F(UserObjTest, WholeTextReadsPastSixteenBitCounts) {
    HookedObject orphan(nullptr, nullptr);
    EXPECT_EQ(orphan.GetWholeText(), "");
    // Lifts the edit's length limit, so a short read below cannot be blamed on the control cutting
    // the text.
    win_EditSetLimit(edit_, 0);
    // 40000 is past 32767, the largest int16_t; kept in one it would wrap to 40000 - 65536 =
    // -25536. The different last letter shows that the end of the text arrives too.
    std::string longText(40000, 'a');
    longText.back() = 'z';
    ASSERT_EQ(obj_->PutText(longText.c_str()), 1);
    const std::string read = obj_->GetWholeText();
    EXPECT_EQ(read.size(), longText.size());
    EXPECT_EQ(read, longText);
    obj_->PutText("");
    EXPECT_EQ(obj_->GetWholeText(), "");
}

TEST_F(UserObjTest, GeometryHooksAndEdges) {
    // The before-hook's point is where the window goes, and what the after-hook hears.
    EXPECT_EQ(obj_->Move(kelPoint{20, 30}, 0), 1);
    kelRect r;
    ASSERT_EQ(obj_->GetRect(&r, 1), 1);
    EXPECT_EQ(r.left, 25);
    EXPECT_EQ(r.top, 37);
    EXPECT_EQ(obj_->moved.x, 25);
    EXPECT_EQ(obj_->moved.y, 37);

    // Read exclusive, written inclusive: one pixel larger each time.
    int16_t width = static_cast<int16_t>(r.right - r.left);
    int16_t height = static_cast<int16_t>(r.bottom - r.top);
    // For example, edges 25 and 165 read as a width of 140, but with 165 taken as the last pixel
    // inside, the window becomes 141 wide. Writing back a rectangle just read therefore makes the
    // control grow.
    EXPECT_EQ(obj_->SetRect(r, 0, 0), 1);
    ASSERT_EQ(obj_->GetRect(&r, 1), 1);
    EXPECT_EQ(r.right - r.left, width + 1);
    EXPECT_EQ(r.bottom - r.top, height + 1);

    // A size with no width leaves the window alone, still telling the hook.
    EXPECT_EQ(obj_->SetSize(kelSize{0, 40}), 0);
    // A count of 1 also shows that the SetRect call above did not go through this hook.
    EXPECT_EQ(obj_->sizeCalls, 1);
    EXPECT_EQ(obj_->sized.height, 40);
    kelRect same;
    obj_->GetRect(&same, 1);
    EXPECT_EQ(same, r);

    // Mapped, outside a dialog window: screen coordinates.
    HWND top = CreateWindowEx(0, WIN_CLASS_MENU, "plain", WS_POPUP | WS_VISIBLE, 400, 300, 200, 100, nullptr,
                              0, nullptr);
    extra_.push_back(top);
    HWND child = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 20, 50, 20, top, 5, nullptr);
    HookedObject inPlain(nullptr, child);
    kelRect screen;
    ASSERT_EQ(inPlain.GetRect(&screen, 1), 1);
    // The expected corner is worked out from the parent's client origin rather than its 400, 300
    // position, so a frame around the client area would not upset the check.
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    EXPECT_EQ(screen.left, origin.x + 10);
    EXPECT_EQ(screen.top, origin.y + 20);

    EXPECT_EQ(obj_->MoveBy(kelPoint{-5, -7}), 1);
    // The window stands at 25; moving by -5 gives 20, and the hook adds 5 again, which makes 25.
    EXPECT_EQ(obj_->moved.x, 25) << "the hook shifts the moved-by point too";
}

TEST_F(UserObjTest, FontsAreOwnedAndReplaced) {
    EXPECT_EQ(obj_->SetFontByName("Arial", 12, 1), 1);
    // Kept so that the handle can be tested after the second call has replaced the font. The
    // object owns fonts it makes by name and has to delete the old one, or each change would leak
    // a handle.
    HFONT first = obj_->GetFont();
    EXPECT_TRUE(qwin_IsFont(first));
    EXPECT_EQ(obj_->SetFontByName("Arial", 14, 0), 1);
    EXPECT_FALSE(qwin_IsFont(first)) << "the replaced font is deleted";
    // A zero size or a null name is refused with 0.
    EXPECT_EQ(obj_->SetFontByName("Arial", 0, 0), 0);
    EXPECT_EQ(obj_->SetFontByName(nullptr, 10, 0), 0);
    // Wraps the dialog window itself, which is refused even though the object carries the edit
    // kind.
    HookedObject dialogFont(nullptr, hwnd_);
    EXPECT_EQ(dialogFont.SetFontByName("Arial", 12, 0), 0) << "no font for a dialog window";
    EXPECT_EQ(obj_->SetFont(nullptr), 0);
}

}  // namespace
}  // namespace torvex::test
