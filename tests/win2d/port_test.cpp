// The port's colour rules, the saved colours, pens and mix modes, and the
// system colours, read back from what the port draws.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>
#include <vector>

#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_services.h"
#include "modeling/win2d/win2d_shapes.h"
#include "tests/win2d/win2d_fixture.h"

namespace torvex::test {
namespace {

// Checks the state of the current port by setting colours, pens and modes and then reading back
// pixels or the context's fields. Fake services supply the display depth, the palette and the
// windows, so the colour rules can be driven without a real display. A colour passes through the
// display rule before it reaches the port, or goes to the OpenGL fake while that one reports that
// it is drawing. The services, the current port and the saved colours are shared state, so a test
// installs its fakes before it makes the calls it checks.
class FakeDisplay : public Win2dServices {
  public:
    bool exists = true;
    int depth = 8;
    bool RenderSettingsExist() const override { return exists; }
    int DisplayDepth() const override { return depth; }
    Color8 PaletteEntry(int n) const override {
        // The casts keep the low eight bits, so high entries wrap: entry 230 gives 230, 460 - 256
        // = 204 and 690 - 512 = 178.
        return Color8(static_cast<uint8_t>(n), static_cast<uint8_t>(2 * n), static_cast<uint8_t>(3 * n));
    }
};

// Collects the colours sent to OpenGL. Clearing the drawing flag sends colours back to the port
// while this object stays installed.
class FakeGL : public Win2dGLServices {
  public:
    bool drawing = true;
    std::vector<Color8> colors;
    bool Drawing() const override { return drawing; }
    void gl_SetColor(const Color8& c) override { colors.push_back(c); }
};

class PortTest : public Win2dTest {
  protected:
    void SetUp() override {
        Win2dTest::SetUp();
        // The base fixture is set up first, then the fake display is put in place. It is a member
        // so that it lives through the whole test body.
        win2d_SetServices(&display_);
    }
    // The colour drawn: one pixel set with the current colour.
    Color8 Drawn() {
        // A line from a point to itself sets that one pixel.
        win2d_DrawLine(0, 0, 0, 0);
        const uint32_t p = Pixel(0, 0);
        return Color8(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p));
    }
    FakeDisplay display_;
};

// On a one-bit display a colour turns white when all three channels are above 120 and black
// otherwise, so 121 passes and 120 does not. Before the render settings exist, the cases with a
// channel at 255 keep their colour and (254, 0, 0) turns black.
TEST_F(PortTest, DisplayRuleTable) {
    struct Case {
        bool exists;
        int depth;
        Color8 in, out;
    } cases[] = {
        {true, 1, {200, 200, 200}, {255, 255, 255}}, {true, 1, {200, 100, 200}, {0, 0, 0}},
        {true, 1, {121, 121, 121}, {255, 255, 255}}, {true, 1, {120, 255, 255}, {0, 0, 0}},
        {false, 8, {255, 0, 0}, {255, 0, 0}},        {false, 8, {254, 0, 0}, {0, 0, 0}},
        {false, 8, {10, 20, 255}, {10, 20, 255}},    {true, 8, {12, 34, 56}, {12, 34, 56}},
    };
    for (const Case& c : cases) {
        display_.exists = c.exists;
        display_.depth = c.depth;
        win2d_SetColor(c.in);
        EXPECT_EQ(Drawn(), c.out) << int(c.in.red) << "," << int(c.in.green) << "," << int(c.in.blue);
        // The recorded colour is the one asked for, not the adjusted one that is drawn.
        EXPECT_EQ(win2d_GetRecordedColor(), c.in);
        Color8 adjusted = c.in;
        win2d_AdjustColor(adjusted);
        EXPECT_EQ(adjusted, c.out);
    }
}

// The palette rule replaces the index, not the colour. The new index is looked up in turn, so
// index 1 shows as (1, 2, 3) where the rule for plain colours would give white.
TEST_F(PortTest, PaletteRuleTable) {
    struct Case {
        bool exists;
        int depth;
        int16_t n;
        Color8 out;
    } cases[] = {
        {false, 8, 1, {1, 2, 3}},  // before the settings exist index 1 stays 1
        {false, 8, 7, {0, 0, 0}},  // and every other index becomes 0
        {true, 8, 7, {7, 14, 21}},
        {true, 1, 61, {0, 0, 0}},   // one-bit display: entry 61 (61, 122, 183) is not all above 120
        {true, 1, 230, {1, 2, 3}},  // entry 230 (230, 204, 178) is: index 1
    };
    for (const Case& c : cases) {
        display_.exists = c.exists;
        display_.depth = c.depth;
        win2d_SetPaletteColor(c.n);
        EXPECT_EQ(Drawn(), c.out) << c.n;
    }
}

TEST_F(PortTest, PaletteIndexOutsideTheTableChangesNothing) {
    win2d_SetColor(Color8(9, 8, 7));
    // An index on either side of the table is ignored, so the colour set before it is still the
    // one drawn.
    win2d_SetPaletteColor(512);
    win2d_SetPaletteColor(-1);
    EXPECT_EQ(Drawn(), Color8(9, 8, 7));
}

TEST_F(PortTest, PushAndPopAreLastInFirstOut) {
    const Color8 before(1, 2, 3), a(10, 20, 30), b(40, 50, 60);
    win2d_SetColor(before);
    // Pushing may rewrite the colour it is handed, so copies go in and a and b stay usable for
    // comparison.
    Color8 ca = a, cb = b;
    win2d_PushColor(&ca);
    win2d_PushColor(&cb);
    EXPECT_EQ(Drawn(), b);
    win2d_PopColor();
    EXPECT_EQ(Drawn(), a);
    win2d_PopColor();
    EXPECT_EQ(Drawn(), before);
    win2d_PopColor();  // nothing saved: nothing changes
    EXPECT_EQ(Drawn(), before);
}

TEST_F(PortTest, PushAdjustsTheCallersColour) {
    display_.depth = 1;
    Color8 c(200, 200, 200);
    win2d_PushColor(&c);
    EXPECT_EQ(c, Color8(255, 255, 255));
}

TEST_F(PortTest, PopAfterPaletteColourRestoresTheRecordedColour) {
    win2d_SetColor(Color8(5, 6, 7));
    win2d_SetPaletteColor(30);
    EXPECT_EQ(Drawn(), Color8(30, 60, 90));
    // A null push saves a colour without choosing a new one. What it saves is the recorded colour,
    // and palette colours are not recorded, so the pop brings back (5, 6, 7) and not the (30, 60,
    // 90) on show.
    win2d_PushColor(nullptr);
    win2d_PopColor();
    EXPECT_EQ(Drawn(), Color8(5, 6, 7));
}

TEST_F(PortTest, OpenGLTakesColoursAndPensDoNothing) {
    FakeGL gl;
    win2d_SetGLServices(&gl);
    win2d_SetColor(Color8(1, 2, 3));
    win2d_SetPaletteColor(4);
    ASSERT_EQ(gl.colors.size(), 2u);
    EXPECT_EQ(gl.colors[0], Color8(1, 2, 3));
    EXPECT_EQ(gl.colors[1], Color8(4, 8, 12));
    // The palette colour reached OpenGL as (4, 8, 12) but left the recorded colour alone.
    EXPECT_EQ(win2d_GetRecordedColor(), Color8(1, 2, 3));
    EXPECT_EQ(win2d_GetColorRef(), WIN2D_PALETTE_RELATIVE);  // the port's colour stayed black
    win2d_SetPenStyle(-2, 3, 27);
    // The mix mode and the width keep their earlier values, since pens are ignored while OpenGL is
    // drawing.
    EXPECT_EQ(dc_->rop2, R2_COPYPEN);
    EXPECT_EQ(dc_->pen.width, 0);
    gl.drawing = false;
    win2d_SetColor(Color8(1, 2, 3));
    EXPECT_EQ(gl.colors.size(), 2u);
    EXPECT_EQ(Drawn(), Color8(1, 2, 3));
}

// The stored draw mode is the value without its sign, but the mix mode can depend on the sign: 10
// gives R2_MERGEPEN while -10 gives R2_COPYPEN. Modes 2 and -2 both give R2_NOTXORPEN.
TEST_F(PortTest, LineTypesGiveStylesAndDrawModesGiveMixModes) {
    struct Case {
        int16_t drawMode, lineType;
        int style, rop;
        uint8_t stored;
    } cases[] = {
        {1, 1, PS_SOLID, R2_COPYPEN, 1},   {-2, 1002, PS_DOT, R2_NOTXORPEN, 2},
        {2, 27, PS_DASH, R2_NOTXORPEN, 2}, {10, 0, PS_NULL, R2_MERGEPEN, 10},
        {3, 26, PS_DOT, R2_COPYPEN, 3},    {-10, 1000, PS_DOT, R2_COPYPEN, 10},
    };
    for (const Case& c : cases) {
        win2d_SetPenStyle(c.drawMode, 2, c.lineType);
        EXPECT_EQ(win2d_GetPenStyle(), c.style) << c.lineType;
        EXPECT_EQ(dc_->pen.style, c.style) << c.lineType;
        EXPECT_EQ(dc_->pen.width, 2);
        EXPECT_EQ(dc_->rop2, c.rop) << c.drawMode;
        EXPECT_EQ(globals->PenStyle2D, c.stored) << c.drawMode;
    }
}

TEST_F(PortTest, DottedDashedAndNullPensAsDrawn) {
    // Three rows, one for each pen, so the patterns can be read separately.
    NewImage(40, 3);
    win2d_SetPenStyle(1, 1, 1002);
    // In transparent mode the gaps of a styled pen leave the paper showing instead of being filled
    // with the background colour.
    dc_->bkMode = BK_TRANSPARENT;
    win2d_MoveTo(0, 0);
    win2d_LineTo(30, 0);
    win2d_SetPenStyle(1, 1, 27);
    win2d_MoveTo(0, 1);
    win2d_LineTo(30, 1);
    win2d_SetPenStyle(1, 1, 0);
    win2d_MoveTo(0, 2);
    win2d_LineTo(30, 2);
    std::string dotted, dashed, none;
    for (int x = 0; x < 30; ++x) {
        dotted += Pixel(x, 0) == kBlack ? '#' : '.';
        dashed += Pixel(x, 1) == kBlack ? '#' : '.';
        none += Pixel(x, 2) == kBlack ? '#' : '.';
    }
    EXPECT_EQ(dotted, "###...###...###...###...###...");
    // A dash is 18 pixels with a gap of 6, so 30 pixels show one full period of 24 and the first 6
    // of the next. Dots repeat after 6 pixels, 3 set and 3 clear.
    EXPECT_EQ(dashed, "##################......######");
    EXPECT_EQ(none, std::string(30, '.'));
}

TEST_F(PortTest, SetPenKeepsTheStoredStyleAndClearsTheBandFlag) {
    win2d_SetPenStyle(1, 1, 1);
    win2d_SetBandPenValid(true);
    win2d_SetPen(PS_DASH, 1, win2d_RGB(1, 2, 3));
    EXPECT_FALSE(win2d_BandPenValid());
    EXPECT_EQ(dc_->pen.style, PS_DASH);
    EXPECT_EQ(dc_->textColor, win2d_RGB(1, 2, 3));
    // SetPen changes the pen in the context but not the stored style, which is still the solid one
    // from SetPenStyle.
    EXPECT_EQ(win2d_GetPenStyle(), PS_SOLID);
    // The answer is the previous width.
    EXPECT_EQ(win2d_SetPenWidth(4), 1);
    EXPECT_EQ(dc_->pen.style, PS_SOLID);  // re-created with the stored style
    EXPECT_EQ(dc_->pen.width, 4);
}

TEST_F(PortTest, WithoutAPortNothingChanges) {
    win2d_SetCurrentDC(nullptr);
    win2d_SetPenStyle(2, 3, 27);
    // The stored draw mode also stays as it was, although it lives in the globals and not in the
    // port.
    EXPECT_EQ(globals->PenStyle2D, 1);
    Color8 previous(9, 9, 9);
    // With no port there is no previous colour to report: a default colour is returned and the
    // caller's variable is not written.
    EXPECT_EQ(win2d_SetBackColor(&previous, Color8(1, 1, 1)), Color8());
    EXPECT_EQ(previous, Color8(9, 9, 9));
    win2d_DrawLine(0, 0, 5, 5);  // draws nothing, crashes nothing
    EXPECT_EQ(CountNot(kWhite), 0);
}

TEST_F(PortTest, PortGuardRestoresThePreviousPort) {
    QImage other(4, 4, QImage::Format_ARGB32);
    Win2dImageDC otherDC(&other);
    {
        win2d_PortGuard guard(&otherDC);
        EXPECT_EQ(win2d_GetCurrentDC(), &otherDC);
        // A guard made with null leaves the current port in place, which lets callers pass an
        // optional context.
        win2d_PortGuard none(nullptr);
        EXPECT_EQ(win2d_GetCurrentDC(), &otherDC);
    }
    EXPECT_EQ(win2d_GetCurrentDC(), dc_.get());
    // Setting a port returns the one it replaces.
    EXPECT_EQ(win2d_SetCurrentDC(nullptr), dc_.get());
}

// A context that is destroyed while it is the current port withdraws itself. Otherwise later
// drawing calls would follow a pointer to a dead object.
TEST_F(PortTest, DestroyedContextIsNoLongerThePort) {
    {
        QImage other(4, 4, QImage::Format_ARGB32);
        Win2dImageDC otherDC(&other);
        win2d_SetCurrentDC(&otherDC);
    }
    EXPECT_EQ(win2d_GetCurrentDC(), nullptr);
}

TEST_F(PortTest, SetBackColorAnswersThePreviousColour) {
    Color8 previous;
    EXPECT_EQ(win2d_SetBackColor(&previous, Color8(10, 20, 30)), Color8(255, 255, 255));
    EXPECT_EQ(previous, Color8(255, 255, 255));
    // Choosing a background colour leaves the context in transparent mode.
    EXPECT_EQ(dc_->bkMode, BK_TRANSPARENT);
    EXPECT_EQ(win2d_SetBackColor(nullptr, Color8(1, 2, 3)), Color8(10, 20, 30));
}

TEST_F(PortTest, SystemColoursComeFromThePalette) {
    // The expected colours are read from the application's palette, so the test holds under
    // whichever theme is active.
    const QPalette palette = QGuiApplication::palette();
    auto rgb = [&](QPalette::ColorRole role) {
        const QColor c = palette.color(QPalette::Active, role);
        return Color8(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                      static_cast<uint8_t>(c.blue()));
    };
    struct Case {
        int code;
        QPalette::ColorRole role;
    } cases[] = {
        {3, QPalette::WindowText}, {0x105, QPalette::Dark},    {0, QPalette::Dark},
        {1, QPalette::Base},       {8, QPalette::Button},      {7, QPalette::Light},
        {6, QPalette::Midlight},   {99, QPalette::WindowText},
    };
    // Codes 0 and 0x105 share the dark role, and the unknown code 99 falls back to the window text
    // colour, like code 3. The result comes back both as the return value and through the pointer.
    for (const Case& c : cases) {
        Color8 out;
        EXPECT_EQ(win2d_GetSystemColor(c.code, &out), rgb(c.role)) << c.code;
        EXPECT_EQ(out, rgb(c.role)) << c.code;
    }
}

class FakeWindows : public FakeDisplay {
  public:
    // The images are declared before the contexts that point at them, because members are built in
    // this order and destroyed in reverse.
    QImage status{4, 4, QImage::Format_ARGB32};
    QImage other{4, 4, QImage::Format_ARGB32};
    Win2dImageDC statusDC{&status};
    Win2dImageDC otherDC{&other};
    std::vector<Color8> barColors;
    bool IsValidWindow(int16_t n) const override { return n == 3 || n == 5; }
    Win2dDC* WindowDC(int16_t n) override { return n == 3 ? &statusDC : n == 5 ? &otherDC : nullptr; }
    int16_t StatusWindowIndex() const override { return 3; }
    void SetBarBackgroundColor(const Color8& c) override { barColors.push_back(c); }
};

TEST_F(PortTest, StatusWindowTakesTheMenuColourOnce) {
    FakeWindows windows;
    win2d_SetServices(&windows);
    // A marker colour that no call here would set, so a later change or the lack of one is plain
    // to see.
    windows.statusDC.bkColor = 0x123456;
    win2d_SetWindowBackColor(3, Color8(1, 2, 3));
    // For the status window the requested (1, 2, 3) is set aside and system colour 4 is used.
    const uint32_t menu = win2d_SysColorRef(4);
    EXPECT_EQ(windows.statusDC.bkColor, menu);
    EXPECT_EQ(windows.statusDC.bkMode, BK_TRANSPARENT);
    ASSERT_EQ(windows.barColors.size(), 1u);
    // The marker is put back to show that a second call leaves the status window alone and does
    // not report a bar colour again.
    windows.statusDC.bkColor = 0x123456;
    win2d_SetWindowBackColor(3, Color8(9, 9, 9));
    EXPECT_EQ(windows.statusDC.bkColor, 0x123456u);
    EXPECT_EQ(windows.barColors.size(), 1u);
    win2d_SetWindowBackColor(5, Color8(1, 2, 3));
    // An ordinary window takes the requested colour, as a palette-relative value.
    EXPECT_EQ(windows.otherDC.bkColor, win2d_PaletteRGB(1, 2, 3));
    win2d_SetWindowBackColor(7, Color8(1, 2, 3));  // not a window: nothing
}

}  // namespace
}  // namespace torvex::test
