// Palette drawing read back from the palette window's backing image: the
// flyout mark, pressed pictures of skinned buttons, a child palette's choice
// standing in for its item, outlines, the pressed bevel of a highlighted
// item, the text of toggle and value lines, and the bevelled button drawn the
// same whichever way its corners are given.
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "modeling/palettes/popup_draw.h"
#include "modeling/win2d/win2d_qt.h"
#include "tests/palettes/palette_fixture.h"

namespace torvex::test {
namespace {

// The tests draw onto a palette or a bare canvas, then read single pixels and compare them with
// expected colours. A palette is opened, drawn whole with Draw, and then changed item by item with
// DrawItem or RedrawItem; Pixel sees what the last draw left, so a new value or selection is drawn
// before it is checked. The canvas tests wrap a QImage in a Win2dImageDC and select it with a
// win2d_PortGuard, because the drawing functions take no target. Most coordinates follow from
// cells of 30 by 24 pixels, which puts item 1 of a vertical palette 24 pixels below item 0.
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 160, 0);

// A skin with every button element, which draws nothing but notes its calls.
class RecordingSkin : public PaletteServices {
  public:
    // Elements 1 to 4 count as present, which covers the normal (1) and pressed (4) elements that
    // a tall palette asks for.
    bool SkinHasElement(int element) override { return element <= 4; }
    bool SkinDrawPicture(int, int, int, int, int picture, int element) override {
        drawn.push_back({picture, element});
        // False reports that nothing was painted, so the palette falls back to its plain picture
        // and one draw can be checked for both the noted call and the fallback.
        return false;
    }
    std::vector<std::pair<int, int>> drawn;
};

using PaletteDrawing = PaletteTest;

TEST_F(PaletteDrawing, TheFlyoutMarkSitsInTheCellsLowerRightCorner) {
    PopUpClass* bar = OpenPalette(100, POPUP_VERTICAL, POPUP_PICTURES, 2, 300, 200);
    bar->SetFlyout(0, 0);  // item 1 has no flyout
    bar->Draw(2, -1, -1);
    // Cell 0 is (0, 0)-(30, 24): d = 3, the tip at (right - 1, 20).
    EXPECT_EQ(Pixel(bar, 29, 20), kBlack);
    // Three pixels back from the tip at x = 29 is the left edge, x = 26, and three up from y = 20
    // is the upper corner, y = 17. So (27, 20) is inside the mark and (27, 15) is clear of it.
    EXPECT_EQ(Pixel(bar, 27, 20), kBlack) << "inside the triangle";
    EXPECT_EQ(Pixel(bar, 26, 17), kBlack) << "its upper corner";
    EXPECT_EQ(Pixel(bar, 27, 15), kWhite) << "above it";
    // The same spot one cell lower, which item 1 would paint if the mark were drawn for items
    // without a flyout.
    EXPECT_EQ(Pixel(bar, 27, 24 + 20), kWhite) << "no mark without a flyout";
    EXPECT_EQ(Pixel(bar, 0, 10), kBlack) << "the cell's outline";
    EXPECT_EQ(Pixel(bar, 15, 10), kWhite) << "picture 1 draws nothing";

    // The mark alone: a right-pointing triangle from the tip back d pixels.
    QImage canvas(40, 30, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    Win2dImageDC memory(&canvas);
    {
        // The guard lives only in this block, so the drawing has ended before the canvas is read
        // below.
        win2d_PortGuard guard(&memory);
        popup_DrawFlyoutMark(0, 30, 24, Color8(64, 64, 64));
    }
    EXPECT_EQ(QColor(canvas.pixel(29, 20)), QColor(64, 64, 64));
    // The lower corner is at 20 + 3 = 23, the last row of a 24-pixel cell. Columns 25 and 30,
    // checked next, lie just outside the mark's 26 to 29 and so pin its width.
    EXPECT_EQ(QColor(canvas.pixel(26, 23)), QColor(64, 64, 64));
    EXPECT_EQ(QColor(canvas.pixel(30, 20)), kWhite);
    EXPECT_EQ(QColor(canvas.pixel(25, 20)), kWhite);
}

TEST_F(PaletteDrawing, SkinnedButtonsShowTheirPressedPictureWithoutASkin) {
    WritePicture(129, kRed);
    WritePicture(129 + POPUP_PRESSED_PICTURE, kBlue);
    auto* tools = new PopUpClass(POPUP_VERTICAL, POPUP_SKINNED, 3, 1, 0, 72);
    tools->SetButtonSize(0, 30, 24);
    // Both items share picture 129, so a difference in colour between them comes from their state
    // alone.
    tools->AddCustomItem(PopupCustomItem{129, "Select", "", "Select"});
    tools->AddCustomItem(PopupCustomItem{129, "Select", "", "Select"});
    tools->SetFlyout(1, 1);
    tools->SetMenuId(100);
    ASSERT_EQ(tools->Open(0), 1);
    tools->Draw(2, -1, -1);
    // Cells start 2 in; a 20 x 20 picture centred in 30 x 24.
    EXPECT_EQ(Pixel(tools, 17, 14), kRed) << "normal item";
    EXPECT_EQ(Pixel(tools, 7, 4), QColor(117, 117, 143)) << "its transparent corner shows the background";
    // The first argument turns the highlight on or off, the second is the item.
    tools->DrawItem(1, 1);
    EXPECT_EQ(Pixel(tools, 17, 24 + 14), kBlue) << "highlighted: the pressed picture";
    tools->SetValue(0, 1.0);
    // The highlight is off here, so blue can only come from the value of 1.
    tools->DrawItem(0, 0);
    EXPECT_EQ(Pixel(tools, 17, 14), kBlue) << "an item that is on: the pressed picture";
    // The flyout mark of a skinned item: grey, one pixel up and left.
    EXPECT_EQ(Pixel(tools, 2 + 29 - 1, 24 + 2 + 20 - 1), QColor(64, 64, 64));

    // With a skin that has the elements, the skin draws (a tall palette:
    // element 1 normal, 4 pressed); it drew nothing here, so the plain picture stays.
    RecordingSkin skin;
    palette_SetServices(&skin);
    // Item 0 is switched off again, as an item that is on would ask for the pressed element.
    tools->SetValue(0, 0.0);
    tools->Draw(0, -1, -1);
    // One call for each item. The skin is given the base number 129 in either state; the element
    // alone tells it normal from pressed.
    EXPECT_EQ(skin.drawn, (std::vector<std::pair<int, int>>{{129, 1}, {129, 1}}));
    tools->DrawItem(1, 0);
    EXPECT_EQ(skin.drawn.back(), (std::pair<int, int>{129, 4}));
    EXPECT_EQ(Pixel(tools, 17, 14), kBlue);
}

// A greyed button shows its picture under a light grey stipple inside its outline.
TEST_F(PaletteDrawing, AGreyedButtonIsDimmedInsideItsOutline) {
    WritePicture(400, kRed);
    auto* bar = new PopUpClass(POPUP_VERTICAL, POPUP_PICTURES, 0, 1, 300, 200);
    bar->SetButtonSize(0, 30, 24);
    bar->AddCustomItem(PopupCustomItem{400, "On", "", "On"});
    bar->AddCustomItem(PopupCustomItem{400, "Off", "", "Off"});
    bar->SetMenuId(150);
    bar->EnableItem(1, false);
    ASSERT_EQ(bar->Open(0), 1);
    bar->Draw(2, -1, -1);
    int greyOn = 0, greyOff = 0;
    // The window stays clear of the outline and holds 22 x 16 = 352 pixels. Every other one makes
    // 176, so the bound of 150 leaves some slack.
    for (int y = 4; y < 20; ++y)
        for (int x = 4; x < 26; ++x) {
            greyOn += Pixel(bar, x, y) == QColor(212, 212, 212) ? 1 : 0;
            greyOff += Pixel(bar, x, 24 + y) == QColor(212, 212, 212) ? 1 : 0;
        }
    EXPECT_EQ(greyOn, 0) << "the enabled button is not dimmed";
    EXPECT_GT(greyOff, 150) << "every other pixel of the greyed one";
    EXPECT_EQ(Pixel(bar, 0, 24 + 10), kBlack) << "its outline stays";
}

TEST_F(PaletteDrawing, AnItemShowsItsChildPalettesChoice) {
    WritePicture(400, kRed);
    WritePicture(403, kGreen);
    PopUpClass* bar = OpenPalette(100, POPUP_VERTICAL, POPUP_PICTURES, 2, 300, 200);
    // The item's own picture is red, so green in its cell can only come from the child palette.
    bar->SetPicture(1, 400);
    bar->SetFlyout(1, 1);
    auto* lines = new PopUpClass(POPUP_HORIZONTAL, POPUP_PICTURES, 0, 1, 500, 500);
    lines->SetButtonSize(1, 30, 24);
    for (int16_t p : {400, 401, 402, 403})
        lines->AddCustomItem(PopupCustomItem{p, "", "", ""});
    // Palette 100 has to be open by now, since a parent that is not open is refused and the child
    // would stay without one.
    lines->SetParent(100, 1, 1);
    // Open takes the starting selection: item 3 is the fourth one added, picture 403.
    ASSERT_EQ(lines->Open(3), 1);
    bar->Draw(2, -1, -1);
    EXPECT_EQ(Pixel(bar, 15, 24 + 12), kGreen) << "the flyout's selected picture (item 3)";
    lines->SetSelection(0);
    // The parent's item is drawn again because the pixel is read from the parent's image, not from
    // the child's.
    bar->DrawItem(0, 1);
    EXPECT_EQ(Pixel(bar, 15, 24 + 12), kRed);
}

TEST_F(PaletteDrawing, AHighlightedItemLiesUnderAPressedBevel) {
    PopUpClass* bar = OpenPalette(100, POPUP_VERTICAL, POPUP_PICTURES, 2, 300, 200);
    bar->Draw(2, -1, -1);
    bar->RedrawItem(3, 1, 1);
    EXPECT_TRUE(bar->IsHighlighted());
    EXPECT_EQ(Pixel(bar, 15, 24 + 12), QColor(128, 128, 128)) << "pressed face";
    EXPECT_EQ(Pixel(bar, 15, 12), kWhite) << "the other item is untouched";
    // Drawing without the highlight has to wipe the grey face completely, back to the white cell.
    bar->RedrawItem(3, 0, 1);
    EXPECT_EQ(Pixel(bar, 15, 24 + 12), kWhite);

    // Bevelled picture buttons: raised when normal, pressed when highlighted.
    PopUpClass* bevelled = OpenPalette(120, POPUP_VERTICAL, POPUP_BEVELLED, 1, 400, 200);
    bevelled->Draw(2, -1, -1);
    // Read now, because the pressed draw below paints over the same pixel. Only its difference
    // from the pressed grey is checked, not its exact shade.
    const QColor raised = Pixel(bevelled, 15, 12);
    bevelled->DrawItem(1, 0);
    EXPECT_EQ(Pixel(bevelled, 15, 12), QColor(128, 128, 128));
    EXPECT_NE(raised, QColor(128, 128, 128));
}

TEST_F(PaletteDrawing, TextLinesShowTheirStateAndValue) {
    auto* list = new PopUpClass(POPUP_VERTICAL, POPUP_STRS, 3, 1, 100, 100);
    list->SetButtonSize(0, 130, 16);
    list->AddStringItem(PopupStringItem{"Grid", 1.0, "", "", ""});
    list->AddStringItem(PopupStringItem{"Snap", 0.0, "", "", ""});
    list->AddStringItem(PopupStringItem{"Offset", 12.5, "", "", ""});
    list->AddStringItem(PopupStringItem{"Scale", -3.25, "", "", ""});
    list->AddStringItem(PopupStringItem{"Half", 0.5, "", "", ""});
    // For a text line the picture number selects how the value is shown: a toggle turns 1 and 0
    // into "on" and "off", a value line prints three decimals.
    list->SetPicture(0, POPUP_LINE_TOGGLE);
    list->SetPicture(1, POPUP_LINE_TOGGLE);
    list->SetPicture(2, POPUP_LINE_VALUE);
    // A negated kind still prints its value with three decimals.
    list->SetPicture(3, -POPUP_LINE_VALUE);
    list->SetPicture(4, POPUP_LINE_TOGGLE);
    list->SetMenuId(114);
    ASSERT_EQ(list->Open(-1), 1);
    EXPECT_EQ(list->LineText(0), "Grid on");
    EXPECT_EQ(list->LineText(1), "Snap off");
    EXPECT_EQ(list->LineText(2), "Offset 12.500");
    EXPECT_EQ(list->LineText(3), "Scale -3.250");
    EXPECT_EQ(list->LineText(4), "Half") << "a toggle neither 0 nor 1 shows its label only";

    list->Draw(2, -1, -1);
    const QImage* image = Image(list);
    // Five lines of 16 pixels, with no padding added.
    ASSERT_EQ(image->height(), 80);
    int dark = 0;
    for (int y = 16; y < 32; ++y)
        for (int x = 0; x < 130; ++x)
            if (QColor(image->pixel(x, y)).lightness() < 100)
                ++dark;
    EXPECT_GT(dark, 20) << "the second line's text is drawn";
    EXPECT_EQ(QColor(image->pixel(125, 20)), QColor(217, 217, 243)) << "on the list colour";
    // The probe at x = 125 is near the right end of the 130-pixel line, on background. Inverting
    // (217, 217, 243) gives (38, 38, 12).
    list->DrawItem(1, 1);
    EXPECT_EQ(QColor(image->pixel(125, 20)), QColor(255 - 217, 255 - 217, 255 - 243))
        << "highlighted: inverted";
}

TEST_F(PaletteDrawing, ABevelledButtonIsTheSameWithItsCornersSwapped) {
    for (int16_t style : {0, 1, 2, 3, 4, 10, 11, 15}) {
        QImage a(50, 40, QImage::Format_ARGB32);
        QImage b(50, 40, QImage::Format_ARGB32);
        a.fill(Qt::white);
        b.fill(Qt::white);
        Win2dImageDC da(&a);
        Win2dImageDC db(&b);
        {
            win2d_PortGuard guard(&da);
            win2d_DrawBevelButton(5, 4, 45, 34, style);
        }
        {
            win2d_PortGuard guard(&db);
            win2d_DrawBevelButton(45, 34, 5, 4, style);
        }
        EXPECT_EQ(a, b) << "style " << style;
        // Two untouched canvases would also compare equal, so this shows that something was drawn.
        EXPECT_NE(QColor(a.pixel(5, 4)), kWhite) << "style " << style << " draws its frame";
    }
    // Pressed styles have the grey face and their edges swapped.
    QImage pressed(50, 40, QImage::Format_ARGB32);
    pressed.fill(Qt::white);
    Win2dImageDC dp(&pressed);
    {
        win2d_PortGuard guard(&dp);
        win2d_DrawBevelButton(0, 0, 50, 40, 10);
    }
    EXPECT_EQ(QColor(pressed.pixel(25, 20)), QColor(128, 128, 128));
    Color8 shadow;
    win2d_GetSystemColor(5, &shadow);
    // The expected shade is looked up and not written as numbers, so the check holds whatever the
    // system colour table contains.
    EXPECT_EQ(QColor(pressed.pixel(1, 20)), QColor(shadow.red, shadow.green, shadow.blue))
        << "the light edge in the shadow colour when pressed";
}

TEST_F(PaletteDrawing, AFramedButtonFollowsItsFlags) {
    QImage canvas(40, 30, QImage::Format_ARGB32);
    Win2dImageDC dc(&canvas);
    // The guard covers the whole test, so each case paints the same canvas and has to clear it
    // first.
    win2d_PortGuard guard(&dc);
    Color8 frame, highlight, face;
    win2d_GetSystemColor(2, &frame);
    win2d_GetSystemColor(7, &highlight);
    win2d_GetSystemColor(8, &face);
    struct Case {
        uint32_t flags;
        QColor corner, inside;
    };
    // Without flags the corner shows the highlight, with an outline the frame colour, and without
    // a border the face reaches the corner itself.
    const Case cases[] = {
        {0, QColor(highlight.red, highlight.green, highlight.blue), QColor(face.red, face.green, face.blue)},
        {BUTTON_FRAME_OUTLINE | BUTTON_FRAME_GREY_FACE, QColor(frame.red, frame.green, frame.blue),
         QColor(128, 128, 128)},
        {BUTTON_FRAME_NO_BORDER | BUTTON_FRAME_GREY_FACE, QColor(128, 128, 128), QColor(128, 128, 128)},
    };
    for (const Case& c : cases) {
        canvas.fill(Qt::white);
        win2d_DrawButtonFrame(ButtonFrameRect{0, 0, 40, 30}, c.flags);
        EXPECT_EQ(QColor(canvas.pixel(0, 0)), c.corner) << "flags " << c.flags;
        EXPECT_EQ(QColor(canvas.pixel(20, 15)), c.inside) << "flags " << c.flags;
    }
    canvas.fill(Qt::white);
    // QImage copies share pixels only until one of them changes, so this one stays white whatever
    // is painted on the canvas.
    const QImage before = canvas;
    // Left is 20 and right is 10. Unlike the bevelled button, which accepts swapped corners, the
    // frame treats this as empty.
    win2d_DrawButtonFrame(ButtonFrameRect{20, 0, 10, 20}, 0);
    EXPECT_EQ(canvas, before) << "right before left draws nothing";
}

}  // namespace
}  // namespace torvex::test
