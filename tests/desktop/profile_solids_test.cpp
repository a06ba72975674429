// The profile solid tools on the desktop, as a user meets them: a circle
// drawn with the Tools palette's Circle button (a closed profile), Window >
// Solids shows the Solids palette, its Profiles button starts the group's
// Extrude tool (the drawing shown shaded by the View Tools palette first), a click on the circle takes it as
// the profile and a length typed into the drawing window and confirmed with Enter makes the extrusion, which
// shows as a shaded solid: the circle's inside, empty before, is filled. Seen
// from View > Isometric, the half of the circle behind the shaded cylinder is
// hidden by it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

// The Solids palette's Profiles group (its first item shown is Extrude).
constexpr size_t kProfilesGroup = 1;
// The Tools palette's Circle button.
constexpr size_t kCircleButton = 3;
constexpr int kRadius = 70;

class ProfileSolids : public DesktopTest {
  protected:
    std::vector<Rect> ButtonsOf(const std::string& name, bool prefix, WindowInfo* palette, size_t fewest) {
        return ButtonsOfPalette(name, palette, fewest, nullptr, prefix);
    }
    // A circle drawn with the Tools palette's Circle button and extruded by
    // the Solids palette's Profiles button, the drawing shown shaded by the
    // View Tools palette first: the pictures of the circle and of the
    // extrusion, and a band well inside the circle.
    void ExtrudeACircle(QImage* circleOut, QImage* extrudedOut, Rect* insideOut) {
        ASSERT_NO_FATAL_FAILURE(ShowShaded());
        WindowInfo tools;
        ASSERT_TRUE(ShowPaletteNamed("Tools", &tools)) << "the Tools palette cannot be shown";
        const std::vector<Rect> toolButtons = ButtonsOf("Tools", false, &tools, kCircleButton + 1);
        ASSERT_GT(toolButtons.size(), kCircleButton) << "the Tools palette shows no Circle button";
        const WindowInfo frame = Frame();
        const int cx = frame.rect.CentreX() + 150, cy = frame.rect.CentreY() + 40;
        // Well inside the circle, away from its centre's snap hint and its outline.
        const Rect inside{cx - kRadius / 2, cy + 12, kRadius, kRadius / 3};
        const QImage empty = Still();

        // The Circle button: a centre and a point on the circle; Escape ends the tool.
        desktop_->Click(tools.rect.x + toolButtons[kCircleButton].CentreX(),
                        tools.rect.y + toolButtons[kCircleButton].CentreY());
        desktop_->Settle(1500);
        desktop_->Click(cx, cy);
        desktop_->Settle(700);
        desktop_->Move(cx + kRadius, cy);
        desktop_->Settle(700);
        desktop_->Click(cx + kRadius, cy);
        desktop_->Settle(700);
        desktop_->Key("Escape");
        desktop_->Settle(700);
        const QImage circle = Still();
        KeepPicture(circle, "profile-circle.png");
        ASSERT_GT(DifferingPixels(empty, circle,
                                  {cx - kRadius - 5, cy - kRadius - 5, 2 * kRadius + 10, 2 * kRadius + 10}),
                  50)
            << "no circle shows";
        EXPECT_LT(DifferingPixels(empty, circle, inside), 20)
            << "the circle's inside changed before the extrusion";

        // Window > Solids, its Profiles button: the Extrude tool; the circle
        // clicked on its outline is the profile.
        ASSERT_NO_FATAL_FAILURE(ExtrudeProfileAt(cx - kRadius, cy, cx + 10, cy - kRadius - 40, "2"));
        const QImage extruded = Still();
        KeepPicture(extruded, "profile-extruded.png");
        *circleOut = circle;
        *extrudedOut = extruded;
        *insideOut = inside;
    }
};

TEST_F(ProfileSolids, ACircleExtrudedFromTheSolidsPaletteShowsShaded) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    QImage circle, extruded;
    Rect inside;
    ASSERT_NO_FATAL_FAILURE(ExtrudeACircle(&circle, &extruded, &inside));
    // The top face, shaded, covers the circle's inside (grid and all).
    EXPECT_GT(DifferingPixels(circle, extruded, inside), inside.w * inside.h / 2)
        << "no shaded solid fills the circle's inside";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// The View menu's Isometric row (rows counted without separators: Redraw,
// then the standard views from item 3 on).
constexpr size_t kViewMenu = 3;
constexpr size_t kIsometricRow = 7;

// A column of a shaded solid as the screen shows it: pixels of the faces'
// greys, and the ink of the lines drawn over them.
bool FacePixel(QRgb p) {
    const int lo = std::min({qRed(p), qGreen(p), qBlue(p)});
    const int hi = std::max({qRed(p), qGreen(p), qBlue(p)});
    return hi - lo <= 8 && lo >= 0x40 && hi <= 0xB0;
}
bool InkPixel(QRgb p) {
    return std::max({qRed(p), qGreen(p), qBlue(p)}) < 0x40;
}

// The lines drawn across the faces in one column of the screen: runs of ink
// with at least five face pixels straight above and below them, inside the
// column's longest run of face and ink pixels when that is at least `least`
// long (-1 when the column crosses no solid that tall).
int LinesAcrossTheFaces(const QImage& screen, int x, int top, int bottom, int least) {
    int bestStart = -1, bestLength = 0, start = -1;
    for (int y = top; y <= bottom; ++y) {
        const QRgb p = y < bottom ? screen.pixel(x, y) : qRgb(255, 255, 255);
        if (FacePixel(p) || InkPixel(p)) {
            if (start < 0)
                start = y;
        } else if (start >= 0) {
            if (y - start > bestLength) {
                bestLength = y - start;
                bestStart = start;
            }
            start = -1;
        }
    }
    if (bestLength < least)
        return -1;
    int lines = 0;
    for (int y = bestStart; y < bestStart + bestLength; ++y) {
        if (!InkPixel(screen.pixel(x, y)))
            continue;
        int end = y;
        while (end < bestStart + bestLength && InkPixel(screen.pixel(x, end)))
            ++end;
        auto faces = [&](int from, int step) {
            int n = 0;
            for (int k = from; k >= bestStart && k < bestStart + bestLength && FacePixel(screen.pixel(x, k));
                 k += step)
                ++n;
            return n;
        };
        if (faces(y - 1, -1) >= 5 && faces(end, 1) >= 5)
            ++lines;
        y = end;
    }
    return lines;
}

TEST_F(ProfileSolids, TheCircleBehindItsShadedExtrusionIsHiddenByIt) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    QImage circle, extruded;
    Rect inside;
    ASSERT_NO_FATAL_FAILURE(ExtrudeACircle(&circle, &extruded, &inside));
    const WindowInfo menu = OpenMenu(kViewMenu);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the View menu did not open";
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_GT(rows.size(), kIsometricRow);
    desktop_->Click(rows[kIsometricRow].rect.x + 40, rows[kIsometricRow].rect.CentreY());
    const QImage iso = Still();
    KeepPicture(iso, "profile-extruded-isometric.png");
    // The cylinder seen from above one side: each column through it meets
    // the front half of the top face's rim over the faces; the base circle's
    // back half lies behind the side face and must not be drawn across it.
    const WindowInfo frame = Frame();
    const int top = frame.rect.y + 60, bottom = frame.rect.y + frame.rect.h - 60;
    std::vector<int> columns;
    std::vector<int> lines;
    for (int x = frame.rect.x + 40; x < frame.rect.x + frame.rect.w - 40; ++x) {
        const int n = LinesAcrossTheFaces(iso, x, top, bottom, 100);
        if (n >= 0) {
            columns.push_back(x);
            lines.push_back(n);
        }
    }
    ASSERT_GE(columns.size(), 60u) << "no shaded cylinder shows in the isometric view";
    // The middle half of the cylinder's columns, away from its sides.
    const size_t from = columns.size() / 4, to = columns.size() * 3 / 4;
    int twice = 0, once = 0;
    for (size_t i = from; i < to; ++i) {
        twice += lines[i] >= 2 ? 1 : 0;
        once += lines[i] == 1 ? 1 : 0;
    }
    EXPECT_LE(twice, 2) << "the base circle's hidden half shows across the cylinder's side in " << twice
                        << " of " << to - from << " columns";
    EXPECT_GE(once, static_cast<int>(to - from) / 2) << "the top face's rim does not show over the faces";
    EXPECT_TRUE(program_->Running());
}

// The extrude tool's By Dragging in the Top view, as a user meets it: the
// method's drop-down shows its text clear of the Tools palette (which starts
// below the bar), a circle drawn with the Tools palette is taken as the
// profile, and a press on it dragged up the screen shows the rubber band and,
// let go, makes an extrusion towards the viewer as long as the drag. The
// saved document, read back, holds it.
class ProfileDrag : public ProfileSolids {
  protected:
    // The first row of the drawing window's blue title bar down the screen's
    // middle column: the bars of the frame lie above it.
    int DrawingTitleTop(const QImage& screen) {
        const int x = Frame().rect.CentreX();
        for (int y = Frame().rect.y; y < screen.height(); ++y) {
            const QRgb c = screen.pixel(x, y);
            if (qBlue(c) > qRed(c) + 60)
                return y;
        }
        return -1;
    }
};

// Extrusions have subtype 4.
constexpr int kExtrusionSubtype = 4;

TEST_F(ProfileDrag, ADragUpTheTopViewExtrudesTheCircleTowardsTheViewer) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo tools;
    ASSERT_TRUE(ShowPaletteNamed("Tools", &tools)) << "the Tools palette cannot be shown";
    const std::vector<Rect> toolButtons = ButtonsOf("Tools", false, &tools, kCircleButton + 1);
    ASSERT_GT(toolButtons.size(), kCircleButton) << "the Tools palette shows no Circle button";
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() + 150, cy = frame.rect.CentreY() + 40;
    desktop_->Click(tools.rect.x + toolButtons[kCircleButton].CentreX(),
                    tools.rect.y + toolButtons[kCircleButton].CentreY());
    desktop_->Settle(1500);
    const QImage empty = Still();
    desktop_->Click(cx, cy);
    desktop_->Settle(700);
    desktop_->Move(cx + kRadius, cy);
    desktop_->Settle(700);
    desktop_->Click(cx + kRadius, cy);
    desktop_->Settle(700);
    desktop_->Key("Escape");
    desktop_->Settle(700);
    const QImage circle = Still();
    const Rect around{cx - 2 * kRadius, cy - 2 * kRadius, 4 * kRadius, 4 * kRadius};
    const Rect drawn = ChangedBox(empty, circle, around);
    ASSERT_GT(drawn.w, kRadius) << "no circle shows";

    // Window > Solids, its Profiles button: the Extrude tool, By Dragging.
    WindowInfo solids;
    ASSERT_TRUE(ShowSolids(&solids)) << "Window > Solids showed no Solids palette";
    const std::vector<Rect> groups = ButtonsOf(solids.name, false, &solids, kProfilesGroup + 1);
    ASSERT_GT(groups.size(), kProfilesGroup) << "the Solids palette shows no Profiles button";
    desktop_->Click(solids.rect.x + groups[kProfilesGroup].CentreX(),
                    solids.rect.y + groups[kProfilesGroup].CentreY());
    desktop_->Settle(1500);
    const QImage started = Still();
    KeepPicture(started, "profile-drag-started.png");
    ASSERT_TRUE(desktop_->FindWindow("Tools", false, &tools));
    const int barsEnd = DrawingTitleTop(started);
    ASSERT_GT(barsEnd, frame.rect.y) << "no drawing window's title shows";
    // The bar (and the method's drop-down at its left end) lies above the
    // drawing window's title; the palette starts below it.
    EXPECT_GE(tools.rect.y, barsEnd - 4) << "the Tools palette covers the bar";

    // The circle's outline clicked: the profile. Then a press inside it,
    // dragged straight up the screen and let go.
    desktop_->Click(cx - kRadius, cy);
    desktop_->Settle(1500);
    constexpr int kDrag = 140;
    const int px = cx + 10, py = cy + 20;
    desktop_->Move(px, py);
    const QImage pressed = desktop_->Settle(1000);
    desktop_->Press(px, py);
    desktop_->Settle(500);
    for (int step = 1; step <= 7; ++step) {
        desktop_->Move(px, py - kDrag * step / 7);
        desktop_->Settle(200);
    }
    // Not Still(): that parks the pointer, which would drag it away.
    const QImage dragging = desktop_->Settle(1000);
    KeepPicture(dragging, "profile-drag-dragging.png");
    EXPECT_GT(DifferingPixels(pressed, dragging, {px - 3, py - kDrag + 20, 7, kDrag - 40}), (kDrag - 40) / 2)
        << "no rubber band follows the drag";
    desktop_->Release(px, py - kDrag);
    desktop_->Settle(1500);
    KeepPicture(Still(), "profile-drag-made.png");
    desktop_->Key("Escape");
    desktop_->Settle(700);
    desktop_->Key("Escape");
    desktop_->Settle(700);

    const std::string path = Scratch() + "/dragged.tx";
    ASSERT_TRUE(SaveAs(path)) << "File > Save As saved nothing";
    std::string error;
    std::vector<SavedEntity> saved;
    ASSERT_TRUE(ReadSavedDocument(path, Scratch() + "/reader", &saved, &error)) << error;
    const SavedEntity* extrusion = nullptr;
    for (const SavedEntity& e : saved)
        if (e.subType == kExtrusionSubtype && e.HasBody())
            extrusion = &e;
    ASSERT_NE(extrusion, nullptr) << "the document holds no extrusion";
    // The circle's height on the screen against its size in the model gives
    // the screen's scale (its width may take in the marks of its points).
    const double across = extrusion->max[1] - extrusion->min[1];
    ASSERT_GT(across, 0);
    const double pixelsPerUnit = (drawn.h - 1) / across;
    EXPECT_NEAR(extrusion->min[2], 0, 1e-6) << "the extrusion starts at the circle";
    EXPECT_NEAR(extrusion->max[2], kDrag / pixelsPerUnit, 2.5 / pixelsPerUnit)
        << "the extrusion is as long as the drag, towards the viewer";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop

namespace torvex::desktop {
namespace {

// The extrusion page of the Edit Object window on the desktop: the circle
// extruded 2 as above, the shaded top face clicked with the Tools palette's
// arrow (the extrusion selected through its face), View > Isometric, Window >
// Edit Object opened on it, 6 typed over its length (the page's first field)
// and Apply clicked: the cylinder's shaded side grows on the screen; Edit >
// Undo brings it back to its drawn height.
class DesktopEditExtrude : public ProfileSolids {
  protected:
    // The dark grey pixels of the drawing window outside the box: the
    // cylinder's shaded faces (the grid's lines are lighter).
    int ShadedPixels(const QImage& screen, const Rect& skip) {
        const WindowInfo frame = Frame();
        int n = 0;
        for (int y = frame.rect.y + 60; y < frame.rect.y + frame.rect.h - 40 && y < screen.height(); ++y)
            for (int x = frame.rect.x + 20; x < frame.rect.x + frame.rect.w - 20 && x < screen.width(); ++x) {
                const QRgb p = screen.pixel(x, y);
                const int lo = std::min({qRed(p), qGreen(p), qBlue(p)});
                const int hi = std::max({qRed(p), qGreen(p), qBlue(p)});
                n += !skip.Contains(x, y) && hi - lo <= 12 && qGray(p) < 120 ? 1 : 0;
            }
        return n;
    }
    // The top row of the page's first white field, found down the window's
    // middle where the fields lie; -1 when none shows.
    static int FirstFieldRow(const QImage& screen, const Rect& window) {
        for (int y = window.y + 30; y < window.y + window.h - 40 && y < screen.height(); ++y) {
            int white = 0;
            for (int x = window.x + 125; x < window.x + 195 && x < screen.width(); ++x)
                white += qGray(screen.pixel(x, y)) > 245 ? 1 : 0;
            if (white > 65)
                return y;
        }
        return -1;
    }
};

TEST_F(DesktopEditExtrude, ALengthTypedOnTheExtrusionTabGrowsTheSolidAndUndoShrinksIt) {
    constexpr size_t kEditMenu = 1;
    constexpr int kApplyX = 91, kApplyY = 381;
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    QImage circle, extruded;
    Rect inside;
    ASSERT_NO_FATAL_FAILURE(ExtrudeACircle(&circle, &extruded, &inside));
    ASSERT_GT(DifferingPixels(circle, extruded, inside), inside.w * inside.h / 2) << "no extrusion shows";

    // The arrow, then a click on the shaded top face selects the extrusion.
    WindowInfo tools;
    ASSERT_TRUE(ShowPaletteNamed("Tools", &tools)) << "the Tools palette cannot be shown";
    const std::vector<Rect> cells = ButtonsOf("Tools", false, &tools, 1);
    ASSERT_FALSE(cells.empty()) << "the Tools palette shows no buttons";
    desktop_->Click(tools.rect.x + cells[0].CentreX(), tools.rect.y + cells[0].CentreY());
    desktop_->Settle(1000);
    desktop_->Click(inside.CentreX(), inside.CentreY());
    desktop_->Settle(1500);

    // Seen from View > Isometric, the cylinder's side shows.
    const WindowInfo view = OpenMenu(kViewMenu);
    ASSERT_NE(view.id, XCB_WINDOW_NONE) << "the View menu did not open";
    const std::vector<MenuRow> viewRows = RowsOf(view);
    ASSERT_GT(viewRows.size(), kIsometricRow);
    desktop_->Click(viewRows[kIsometricRow].rect.x + 40, viewRows[kIsometricRow].rect.CentreY());
    desktop_->Settle(2000);

    // Window > Edit Object on the selected extrusion.
    WindowInfo window;
    ASSERT_NO_FATAL_FAILURE(OpenEditObject(&window));
    // The window moved aside by its title bar, clear of the cylinder: to the
    // left of the frame's middle.
    const int aside = Frame().rect.CentreX() - window.rect.w / 2 - 390;
    desktop_->Drag(window.rect.x + 60, window.rect.y - 10, aside + 60, window.rect.y - 10);
    desktop_->Settle(1500);
    ASSERT_TRUE(desktop_->FindWindow("Edit Object", false, &window));
    const QImage open = Still();
    KeepPicture(open, "edit-extrude-tab.png");
    const Rect covered{window.rect.x - 8, window.rect.y - 30, window.rect.w + 16, window.rect.h + 38};
    const int drawn = ShadedPixels(open, covered);
    ASSERT_GT(drawn, 200) << "no shaded cylinder shows beside the window";
    const int field = FirstFieldRow(open, window.rect);
    ASSERT_GE(field, 0) << "the extrusion tab shows no length field";

    // Three times the length, typed over the field's text, then Apply.
    desktop_->Click(window.rect.x + 150, field + 8);
    desktop_->Settle(500);
    desktop_->Key("End");
    desktop_->Key("shift+Home");
    desktop_->Type("6");
    desktop_->Settle(500);
    KeepPicture(desktop_->Capture(window.rect), "edit-extrude-typed.png");
    desktop_->Click(window.rect.x + kApplyX, window.rect.y + kApplyY);
    desktop_->Settle(2000);
    const QImage applied = Still();
    KeepPicture(applied, "edit-extrude-applied.png");
    // Three times as long: the shading (top face and side) half as much again and more.
    EXPECT_GT(ShadedPixels(applied, covered), drawn * 3 / 2) << "the extrusion was not redrawn longer";

    // Edit > Undo, the menu's first row: the extrusion as drawn.
    const WindowInfo edit = OpenMenu(kEditMenu);
    ASSERT_NE(edit.id, XCB_WINDOW_NONE) << "the Edit menu did not open";
    const std::vector<MenuRow> editRows = RowsOf(edit);
    ASSERT_FALSE(editRows.empty());
    desktop_->Click(editRows[0].rect.x + 40, editRows[0].rect.CentreY());
    desktop_->Settle(2000);
    const QImage undone = Still();
    KeepPicture(undone, "edit-extrude-undone.png");
    EXPECT_NEAR(ShadedPixels(undone, covered), drawn, drawn / 10)
        << "Undo did not bring the drawn length back";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// File > Exit after a modelling session: the unsaved extrusion is asked about
// at once, and No ends the program with every shut-down step and the session
// log's last line written, and nothing saved. The steps' own times are
// recorded beside the case (the figure itself belongs to no assertion).
TEST_F(ProfileSolids, FileExitAfterAnExtrusionAsksOnceAndEndsWithTheSessionLogClosed) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    QImage circle, extruded;
    Rect inside;
    ASSERT_NO_FATAL_FAILURE(ExtrudeACircle(&circle, &extruded, &inside));
    const std::set<xcb_window_t> ids = WindowIds();
    const WindowInfo menu = OpenMenu(0);
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_FALSE(rows.empty()) << "the File menu shows no rows";
    desktop_->Click(rows.back().rect.x + 40, rows.back().rect.CentreY());
    WindowInfo box;
    ASSERT_TRUE(WaitForDialog(ids, &box)) << "File > Exit did not ask about the unsaved extrusion";
    desktop_->Key("n");
    const int status = program_->WaitExit(20000);
    ASSERT_NE(status, -1) << "the program did not end after No";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << program_->Output();

    const std::string logs = program_->Logs();
    // Each shut-down step logs the milliseconds since the application main began.
    auto stepMs = [&](const std::string& step) {
        const size_t at = logs.rfind(step);
        const size_t open = at == std::string::npos ? at : logs.find('(', at);
        return open == std::string::npos ? -1.0 : std::atof(logs.c_str() + open + 1);
    };
    const double first = stepMs("Shutdown 1 "), last = stepMs("Shutdown 7 ");
    EXPECT_GE(first, 0.0) << logs;
    EXPECT_GE(last, first) << logs;
    EXPECT_NE(logs.rfind("Session ended"), std::string::npos) << "the session log was not closed";
    RecordProperty("shutdown_steps_ms", std::to_string(last - first));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(program_->Folder()))
        EXPECT_NE(entry.path().extension(), ".tx") << "No saved " << entry.path();
}

}  // namespace
}  // namespace torvex::desktop
