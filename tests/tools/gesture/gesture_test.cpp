// Mouse gestures: stroke codes of synthetic strokes, and strokes drawn with
// Control and Shift held in a real drawing window, taken by the Control+Shift
// hook through the event getter (Qt offscreen): the zoom, the previous view,
// the construction lines, the dot on an entity and on an edge curve, the
// 255-point limit, a released modifier, presses that end the recording, the
// zoom keys, the dots and frame read back, and a recorded stroke played back.
#include <QImage>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/input/input_services.h"
#include "modeling/tools/gesture/gesture.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/windows/journal.h"
#include "modeling/windows/winservices.h"
#include "modeling/windows/wintablewin.h"
#include "platform/win/winclock.h"
#include "platform/win/wininput.h"
#include "platform/win/winmessages.h"
#include "platform/win/winpaint.h"
#include "tests/display/window_fixture.h"

namespace torvex::test {
namespace {

std::vector<kelPoint> Line(int x0, int y0, int x1, int y1, int steps) {
    std::vector<kelPoint> points;
    for (int i = 0; i <= steps; ++i)
        points.push_back(kelPoint{static_cast<int16_t>(x0 + (x1 - x0) * i / steps),
                                  static_cast<int16_t>(y0 + (y1 - y0) * i / steps)});
    return points;
}

std::vector<kelPoint> Join(std::vector<kelPoint> a, const std::vector<kelPoint>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The stroke's code, as the table of actions knows them.
uint32_t Code(const std::vector<kelPoint>& points) {
    return GESTURE_StrokeCode(static_cast<int>(points.size()), points.data());
}

class PortServices : public WinServices {
  public:
    HDC CurrentPort() override { return win2d_HDCOf(win2d_GetCurrentDC()); }
    void SetCurrentPort(HDC dc) override { win2d_SetCurrentDC(win2d_ContextOf(dc)); }
};

// Logs the actions of later subsystems; a fixed solid owns edge 77.
class LogGestureServices : public GestureServices {
  public:
    void AxisLine(int16_t axis, kelPoint first, kelPoint last) override {
        calls.push_back("axis " + std::to_string(axis) + " " + std::to_string(first.x) + "," +
                        std::to_string(first.y) + " " + std::to_string(last.x) + "," +
                        std::to_string(last.y));
    }
    bool HoldsEdgeCurve(EntData* owner, int32_t edgeId) override { return owner == solid && edgeId == 77; }
    void FitDrawingView(EntData* view, double factor) override {
        calls.push_back(std::string(view != nullptr ? "fit" : "fit nothing") + " " + std::to_string(factor));
    }
    std::vector<std::string> calls;
    EntData* solid = nullptr;
};

// The cursor tracker's snap: a chosen entity.
class SnapServices : public InputServices {
  public:
    EntData* SnapEntity() const override { return snapped; }
    int16_t SnapKind() const override { return snapped != nullptr ? 3 : 0; }
    EntData* snapped = nullptr;
};

class GestureTest : public WindowTableTest {
  protected:
    GestureTest() : WindowTableTest(true) {}

    void SetUp() override {
        WindowTableTest::SetUp();
        win_SetServices(&port_);
        gesture_SetServices(&gestures_);
        input_SetServices(&input_);
        window_ = NewWindow(1);
        ASSERT_NE(gCurView, nullptr);
        win_ResetEventState();
        globals->SetControlShiftKeyHook([](int16_t) -> int16_t {
            Hooked().push_back(GESTURE_RecordAndExecute());
            return Hooked().back() ? 1 : 0;
        });
        Hooked().clear();
    }
    void TearDown() override {
        globals->SetControlShiftKeyHook(nullptr);
        journal_MemoryRecorder().Stop();
        input_SetServices(nullptr);
        gesture_SetServices(nullptr);
        win_SetServices(nullptr);
        WindowTableTest::TearDown();
    }
    static std::vector<bool>& Hooked() {
        static std::vector<bool> results;
        return results;
    }
    QWidget* Drawing() const { return qwin_Widget(win_TableWindow(window_->Id())); }
    void Drain() {
        for (int guard = 0; guard < 5000; ++guard) {
            globals->EventReady = 0;
            win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_IDLE);
            if (globals->EventReady && qwin_QueueLength() == 0)
                break;
        }
    }
    // Control and Shift down, the stroke drawn with the primary button, the
    // keys up; all queued before the getter takes any of it.
    void Stroke(const std::vector<kelPoint>& points) {
        QWidget* w = Drawing();
        const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
        QTest::keyPress(w, Qt::Key_Control, Qt::ControlModifier);
        QTest::keyPress(w, Qt::Key_Shift, both);
        QTest::mousePress(w, Qt::LeftButton, both, QPoint(points[0].x, points[0].y));
        for (const kelPoint& p : points)
            QTest::mouseMove(w, QPoint(p.x, p.y));
        QTest::mouseRelease(w, Qt::LeftButton, both, QPoint(points.back().x, points.back().y));
        QTest::keyRelease(w, Qt::Key_Shift, Qt::ControlModifier);
        QTest::keyRelease(w, Qt::Key_Control, Qt::NoModifier);
        Drain();
    }

    PortServices port_;
    LogGestureServices gestures_;
    SnapServices input_;
    TableWindowRecord* window_ = nullptr;
};

TEST_F(GestureTest, StrokeCodesOfSyntheticStrokes) {
    struct Case {
        const char* name;
        std::vector<kelPoint> points;
        uint32_t code;
    } cases[] = {
        {"top left to bottom right", Line(0, 0, 100, 100, 20), GESTURE_ZOOM_IN},
        {"top right to bottom left", Line(100, 0, 0, 100, 20), GESTURE_ZOOM_OUT},
        {"bottom left upwards", Line(0, 100, 100, 0, 20), GESTURE_PREVIOUS_1},
        {"bottom right upwards", Line(100, 100, 0, 0, 20), GESTURE_PREVIOUS_2},
        {"horizontal from the left", Line(0, 50, 100, 52, 20), GESTURE_X_LINE_1},
        {"horizontal from the right", Line(100, 50, 0, 50, 20), GESTURE_X_LINE_2},
        {"vertical from the top", Line(40, 0, 40, 100, 20), GESTURE_Y_LINE_1},
        {"vertical from the bottom", Line(40, 100, 44, 0, 20), GESTURE_Y_LINE_2},
        {"a jiggle within 12 pixels", {{50, 50}, {58, 53}, {51, 60}, {60, 62}, {50, 50}}, GESTURE_DOT},
        {"one point", {{7, 9}}, GESTURE_DOT},
        {"back and forth", Join(Line(0, 50, 100, 50, 10), Line(100, 50, 0, 50, 10)), 0x40202},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Code(c.points), c.code) << c.name;
    EXPECT_EQ(GESTURE_StrokeCode(0, nullptr), GESTURE_DOT) << "no point at all";
    // A tall stroke keeps its width when it is under 12 pixels wide.
    EXPECT_EQ(Code(Line(40, 0, 50, 100, 20)) >> 16, 2u);
}

TEST_F(GestureTest, StrokesDrawnInTheWindowRunTheirActions) {
    Stroke(Line(20, 80, 220, 80, 40));
    EXPECT_EQ(std::count(Hooked().begin(), Hooked().end(), true), 1) << "one stroke taken";
    EXPECT_EQ(gestures_.calls, std::vector<std::string>{"axis 1 20,80 220,80"});
    Stroke(Line(100, 30, 100, 230, 40));
    EXPECT_EQ(gestures_.calls.back(), "axis 2 100,30 100,230");

    // A diagonal zooms into the rectangle; upwards from the bottom left goes back.
    const ViewWindow before = gCurView->CurrentWindow();
    Stroke(Line(40, 40, 140, 140, 25));
    const ViewWindow zoomed = gCurView->CurrentWindow();
    EXPECT_LT(zoomed.max.x - zoomed.min.x, before.max.x - before.min.x);
    Stroke(Line(40, 200, 140, 100, 25));
    EXPECT_NEAR(gCurView->CurrentWindow().max.x - gCurView->CurrentWindow().min.x,
                before.max.x - before.min.x, 1e-9);
    // Back and forth matches nothing.
    gestures_.calls.clear();
    const ViewWindow now = gCurView->CurrentWindow();
    Stroke(Join(Line(20, 60, 200, 60, 20), Line(200, 60, 20, 60, 20)));
    EXPECT_TRUE(gestures_.calls.empty());
    EXPECT_EQ(gCurView->CurrentWindow().max.x, now.max.x);
    EXPECT_EQ(std::count(Hooked().begin(), Hooked().end(), true), 5);
}

// While the button is down the stroke shows a dot at every point and the
// frame of their box, inverted into the window's picture; once the stroke
// ends both are inverted away and the picture is as it was.
TEST_F(GestureTest, TheStrokeShowsItsDotsAndFrameWhileDrawn) {
    QWidget* w = Drawing();
    QImage* image = qwin_WindowImage(win_TableWindow(window_->Id()));
    ASSERT_TRUE(image);
    const QImage before = image->copy();
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::keyPress(w, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyPress(w, Qt::Key_Shift, both);
    QTest::mousePress(w, Qt::LeftButton, both, QPoint(40, 40));
    for (QPoint p : {QPoint(40, 40), QPoint(120, 40), QPoint(120, 44)})
        QTest::mouseMove(w, p);
    // Once the recording has taken every queued event it waits for the
    // next: the picture is probed then, and the button and keys let go.
    std::vector<std::string> during;
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
        if (qwin_QueueLength() != 0)
            return;
        poll->stop();
        poll->deleteLater();
        const auto changed = [&](int x, int y) { return image->pixel(x, y) != before.pixel(x, y); };
        for (QPoint p : {QPoint(41, 41), QPoint(80, 44), QPoint(40, 42), QPoint(120, 42), QPoint(80, 42),
                         QPoint(44, 43), QPoint(80, 50)})
            during.push_back(std::to_string(p.x()) + "," + std::to_string(p.y()) +
                             (changed(p.x(), p.y()) ? " inverted" : " as before"));
        QTest::mouseRelease(w, Qt::LeftButton, both, QPoint(120, 44));
        QTest::keyRelease(w, Qt::Key_Shift, Qt::ControlModifier);
        QTest::keyRelease(w, Qt::Key_Control, Qt::NoModifier);
    });
    poll->start(1);
    Drain();
    // (The frame's top is the press point as the cursor tracker gives it back.)
    EXPECT_EQ(during, (std::vector<std::string>{"41,41 inverted", "80,44 inverted", "40,42 inverted",
                                                "120,42 inverted", "80,42 as before", "44,43 as before",
                                                "80,50 as before"}))
        << "a dot at the first point, the frame's sides, nothing inside or outside";
    EXPECT_EQ(gestures_.calls, std::vector<std::string>{"axis 1 40,40 120,44"});
    EXPECT_TRUE(*image == before) << "dots and frame are gone";
}

TEST_F(GestureTest, AStrokeKeepsItsFirst255Points) {
    Stroke(Line(10, 120, 309, 120, 299));
    ASSERT_EQ(gestures_.calls.size(), 1u);
    EXPECT_EQ(gestures_.calls[0], "axis 1 10,120 264,120") << "the 255th point ends the stroke";
}

TEST_F(GestureTest, ReleasingAModifierEndsTheRecordingWithoutAStroke) {
    QWidget* w = Drawing();
    QTest::keyPress(w, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyPress(w, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyRelease(w, Qt::Key_Shift, Qt::ControlModifier);
    QTest::keyRelease(w, Qt::Key_Control, Qt::NoModifier);
    Drain();
    ASSERT_FALSE(Hooked().empty());
    EXPECT_FALSE(Hooked().front()) << "no stroke was taken";
    EXPECT_TRUE(gestures_.calls.empty());
    EXPECT_EQ(globals->GetControlShiftKeyHook() != nullptr, true) << "the hook is back";
}

// A secondary press ends the recording as a stroke that does nothing; while
// the further input word is set a primary press does the same and the zoom
// keys fit the active drawing view.
TEST_F(GestureTest, PressesThatEndTheRecordingAndTheZoomKeys) {
    QWidget* w = Drawing();
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
    const auto pressWithKeysHeld = [&](Qt::MouseButton button) {
        Hooked().clear();
        win_ResetEventState();
        QTest::keyPress(w, Qt::Key_Control, Qt::ControlModifier);
        QTest::keyPress(w, Qt::Key_Shift, both);
        QTest::mousePress(w, button, both, QPoint(60, 60));
        QTest::mouseMove(w, QPoint(160, 160));
        QTest::mouseRelease(w, button, both, QPoint(160, 160));
        QTest::keyRelease(w, Qt::Key_Shift, Qt::ControlModifier);
        QTest::keyRelease(w, Qt::Key_Control, Qt::NoModifier);
        Drain();
    };
    const ViewWindow before = gCurView->CurrentWindow();
    pressWithKeysHeld(Qt::RightButton);
    ASSERT_FALSE(Hooked().empty());
    EXPECT_TRUE(Hooked().front()) << "taken, as a stroke of code 0";
    EXPECT_EQ(gCurView->CurrentWindow().max.x, before.max.x) << "the diagonal did not zoom";

    globals->KeyState(static_cast<AppKeyState>(10)) = 1;
    pressWithKeysHeld(Qt::LeftButton);
    ASSERT_FALSE(Hooked().empty());
    EXPECT_TRUE(Hooked().front());
    EXPECT_EQ(gCurView->CurrentWindow().max.x, before.max.x) << "the primary press ended it at once";
    EXPECT_TRUE(gestures_.calls.empty());

    EntData sheetView;
    globals->KeyState(KEY_LAST_CHAR) = 27;
    EXPECT_EQ(GESTURE_ZoomKeys(), 0) << "recording goes on";
    EXPECT_TRUE(gestures_.calls.empty()) << "no active drawing view";
    globals->ActiveDrawingView = &sheetView;
    for (int32_t key : {6, 27, 29, 28}) {
        globals->KeyState(KEY_LAST_CHAR) = key;
        GESTURE_ZoomKeys();
    }
    EXPECT_EQ(gestures_.calls, std::vector<std::string>(3, "fit 0.850000")) << "keys 6, 27 and 29";
    globals->KeyState(static_cast<AppKeyState>(10)) = 0;
    GESTURE_ZoomKeys();
    EXPECT_EQ(gestures_.calls.size(), 3u) << "only while the further input word is set";
    globals->ActiveDrawingView = nullptr;
}

TEST_F(GestureTest, ADotTogglesTheDefiningPointsOfTheEntityOrOfTheEdgesOwner) {
    const Pt3D a(0, 0, 0), b(10, 0, 0);
    auto* line = new LineClass(&a, &b);
    ASSERT_TRUE(ModelList->Append(line));
    input_.snapped = line;
    UndoList* history = undo_GetCurrent();
    ASSERT_NE(history, nullptr);
    const int16_t commands = history->CountUndo();
    Stroke({{120, 120}, {124, 126}, {121, 122}});
    EXPECT_EQ(line->Flags().displayOptions & 0x01, 1);
    EXPECT_EQ(history->CountUndo(), commands + 1) << "one undo command";
    EXPECT_EQ(GESTURE_TogglePoints(10, 10), 3) << "the snap kind";
    EXPECT_EQ(line->Flags().displayOptions & 0x01, 0) << "toggled back";

    // An edge curve stands for the solid that owns the edge.
    auto* solid = new EntData();
    solid->SetType(ENT_SOLID);
    ASSERT_TRUE(ModelList->Append(solid));
    gestures_.solid = solid;
    line->SetEdgeId(77);
    EXPECT_EQ(GESTURE_FindEdgeOwner(line), solid);
    GESTURE_TogglePoints(10, 10);
    EXPECT_EQ(solid->Flags().displayOptions & 0x01, 1);
    EXPECT_EQ(line->Flags().displayOptions & 0x01, 0);
    line->SetEdgeId(78);
    EXPECT_EQ(GESTURE_FindEdgeOwner(line), line);
    input_.snapped = nullptr;
    EXPECT_EQ(GESTURE_TogglePoints(10, 10), 0) << "a dot on empty space";
}

TEST_F(GestureTest, ARecordedStrokePlaysBackTheSame) {
    journal_MemoryRecorder().StartRecording();
    Stroke(Line(30, 90, 230, 92, 30));
    journal_MemoryRecorder().Stop();
    const std::vector<std::string> live = gestures_.calls;
    ASSERT_EQ(live.size(), 1u);
    const std::vector<JournalEvent> journal = journal_MemoryRecorder().Events();
    gestures_.calls.clear();
    qwin_ClearQueue();
    qwin_ResetKeyState();
    win_ResetEventState();
    journal_MemoryRecorder().StartPlayback(journal);
    for (int guard = 0; Journal::IsPlaying() && guard < 100000; ++guard)
        win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_IDLE);
    qwin_ClockLive();
    EXPECT_EQ(gestures_.calls, live);
}

}  // namespace
}  // namespace torvex::test
