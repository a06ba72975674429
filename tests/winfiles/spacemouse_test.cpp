// The 3D mouse through a fake device: events go through a socket notifier,
// the window layer's queue and the central event getter into the manager,
// which zooms, pans and turns the current drawing window's view.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <set>

#include "modeling/display/view/view.h"
#include "modeling/display/view/view_list.h"
#include "modeling/windows/winservices.h"
#include "modeling/winfiles/spacemouse.h"
#include "tests/display/window_fixture.h"

namespace torvex::test {
namespace {

// A device whose events the test pushes; a pipe wakes the notifier.
class FakeDevice : public Mouse3DClient {
  public:
    // Kept outside the device because the manager owns the device itself. The test scripts and
    // inspects it here, and it has to outlive the manager.
    struct State {
        int opened = 0;
        int closed = 0;
        bool open = false;
        Mouse3DFailure failure;
        bool fail = false;
        bool lose = false;
        std::deque<Mouse3DEvent> pending;
        // -1 means not made yet. Poll reads end 0 and Send writes end 1; the pair survives Close
        // and is released by the fixture's TearDown.
        int pipe[2] = {-1, -1};
    };
    explicit FakeDevice(State* state) : s_(state) {}
    bool Open(Mouse3DFailure* failure) override {
        if (s_->fail) {
            *failure = s_->failure;
            return false;
        }
        ++s_->opened;
        s_->open = true;
        // Made once and reused when the device is opened again. It must not block, because Poll
        // reads until the pipe is empty.
        if (s_->pipe[0] < 0 && ::pipe2(s_->pipe, O_NONBLOCK | O_CLOEXEC) != 0)
            return false;
        return true;
    }
    void Close() override {
        // Only the closing of an open device counts, so a repeated Close leaves the number
        // unchanged.
        if (s_->open)
            ++s_->closed;
        s_->open = false;
    }
    bool IsOpen() const override { return s_->open; }
    int Descriptor() const override { return s_->pipe[0]; }
    bool Poll(Mouse3DEvent* event, bool* lost) override {
        char byte;
        // All wake-up bytes are taken first, or the notifier would keep firing on a readable pipe.
        // On the empty pipe read returns -1, which ends the loop.
        while (::read(s_->pipe[0], &byte, 1) == 1) {
        }
        *lost = s_->lose;
        // False means no event was taken and *event is untouched; *lost has been set by then, so a
        // loss is reported even with nothing pending.
        if (s_->pending.empty())
            return false;
        *event = s_->pending.front();
        s_->pending.pop_front();
        return true;
    }
    Mouse3DInfo Info() const override { return {6, 2, 6, false}; }

  private:
    State* s_;
};

class FakeServices : public SpaceMouseServices {
  public:
    bool KeyHeld(int key) override { return held.count(key) != 0; }
    void Message(const std::string& text) override { messages.push_back(text); }
    // Text ids stay visible in the messages, so 5253 reads "T5253" and the tests need no real
    // wording.
    std::string Text(uint32_t id) override { return "T" + std::to_string(id); }
    void Redraw(ViewClass&, int mode) override { redraws.push_back(mode); }
    void SetMoving(bool on) override { moving = on; }
    std::set<int> held;
    std::vector<std::string> messages;
    std::vector<int> redraws;
    bool moving = false;
};

// The window layer's device hook, as the program wires it.
class DeviceHook : public WinServices {
  public:
    // The hook is installed before SetUp creates the window and the manager, so messages can
    // arrive while there is no manager; they are then left to the window layer.
    bool SpaceMouseHandleMessage(const MSG& msg) override {
        return spacemouse_Manager() != nullptr && spacemouse_Manager()->HandleMessage(msg);
    }
    void SpaceMouseSetFocusWindow(HWND hwnd) override { spacemouse_Manager()->NoteCursorWindow(hwnd); }
    void SpaceMouseFollowWindow(HWND hwnd) override { spacemouse_Manager()->RebindIfNeeded(hwnd); }
    void SpaceMouseClose() override { spacemouse_Manager()->Stop(); }
};

// Axes 0 to 2 are the pushes and 3 to 5 the turns. The kind keeps its default; only the button
// test sets it.
Mouse3DEvent Motion(int tx, int ty, int tz, int rx, int ry, int rz) {
    Mouse3DEvent e;
    e.axis[0] = tx, e.axis[1] = ty, e.axis[2] = tz, e.axis[3] = rx, e.axis[4] = ry, e.axis[5] = rz;
    return e;
}

// The unit direction from the eye to the target.
Pt3D Direction(const ViewClass& view) {
    Pt3D d = view.Data().reference - view.Data().eye;
    d.Normalize();
    return d;
}

// Both vectors must have unit length, as a * b is taken as the cosine. Rounding can push it just
// past 1, where acos gives NaN, hence the clamp. The result runs from 0 to 180 and does not tell
// the sense of the turn.
double AngleDegrees(const Pt3D& a, const Pt3D& b) {
    return std::acos(std::clamp(a * b, -1.0, 1.0)) * 180.0 / M_PI;
}

// The angle of a turn about world X that carries a onto b.
double TurnAboutX(const Pt3D& a, const Pt3D& b) {
    // Dropping x measures the turn in the YZ plane. Between the full vectors of this fixture's
    // camera, a 5 degree turn about X would show as only about 4.6 degrees. A vector along X has
    // no angle here.
    Pt3D pa(0, a.y, a.z), pb(0, b.y, b.z);
    pa.Normalize();
    pb.Normalize();
    return AngleDegrees(pa, pb);
}

class SpaceMouseTest : public WindowTableTest {
  protected:
    SpaceMouseTest() : WindowTableTest(true) {}
    void SetUp() override {
        WindowTableTest::SetUp();
        win_SetServices(&hook_);
        spacemouse_SetServices(&services_);
        window_ = NewWindow();
        ASSERT_NE(window_, nullptr);
        ASSERT_NE(gCurView, nullptr);
        // A camera along no world axis.
        ASSERT_EQ(gCurView->SetEyeAndTarget(Pt3D(10, -20, 15), Pt3D(0, 0, 0), Pt3D(0, 0, 1)), 1);
        // The manager takes ownership of the device, which writes to device_ through a raw
        // pointer. Tests call Start themselves, so they can script device_ first.
        manager_ = std::make_unique<SpaceMouseManager>(std::make_unique<FakeDevice>(&device_));
        manager_->SetEnabled(true);
        // The expected numbers in the tests are worked out from these three values: 0.1 goes into
        // the turn of 0.1 radians, 0.05 into the zoom to 0.975 and the pan of -0.25. Changing one
        // changes those results.
        manager_->SetOrbitalSensitivity(0.1);
        manager_->SetPanSensitivity(0.05);
        manager_->SetZoomSensitivity(0.05);
        spacemouse_SetManager(manager_.get());
    }
    void TearDown() override {
        manager_.reset();
        spacemouse_SetManager(nullptr);
        // Closed only after the manager is gone, since its notifier watches the read end.
        for (int fd : device_.pipe)
            if (fd >= 0)
                ::close(fd);
        spacemouse_SetServices(nullptr);
        win_SetServices(nullptr);
        WindowTableTest::TearDown();
    }
    // The device sends events; the program takes them through the getter.
    void Send(std::initializer_list<Mouse3DEvent> events) {
        // Events are queued before the byte is written, so they are there when the wake-up makes
        // the manager poll. One byte serves any number of events, and an empty list still wakes
        // the device.
        for (const Mouse3DEvent& e : events)
            device_.pending.push_back(e);
        const char byte = 1;
        // The pipe exists only after a successful Start; before that the descriptor is -1 and the
        // write fails here.
        ASSERT_EQ(::write(device_.pipe[1], &byte, 1), 1);
        // Both conditions are needed, because an event can be waiting in the device or as a
        // message in the queue. The limit of 200 stops the loop if nothing takes them.
        for (int i = 0; i < 200 && (!device_.pending.empty() || qwin_QueueLength() > 0); ++i)
            win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_IDLE);
    }

    FakeDevice::State device_;
    FakeServices services_;
    DeviceHook hook_;
    std::unique_ptr<SpaceMouseManager> manager_;
    TableWindowRecord* window_ = nullptr;
};

TEST_F(SpaceMouseTest, WithoutADaemonTheDeviceIsSilentlyAbsent) {
    // With a daemon running, the real client could connect, and the absence tested here would not
    // occur.
    if (std::filesystem::exists("/var/run/spnav.sock") || std::filesystem::exists("/run/spnav.sock"))
        GTEST_SKIP() << "a 3D-mouse daemon runs on this computer";
    SpaceMouseManager real(mouse3d_NewSpnavClient());
    real.SetEnabled(true);
    real.Start();
    EXPECT_FALSE(real.IsOpen());
    EXPECT_TRUE(services_.messages.empty());
    MSG msg{};
    msg.message = SPACEMOUSE_MSG;
    EXPECT_FALSE(real.HandleMessage(msg));
}

// The first number of a failure is its step. Step 0 stays silent, step 2 is shown with its reason
// after text 5256 and its number after 5257. A single message after two failed starts also shows
// that the first one added none.
TEST_F(SpaceMouseTest, FailuresAfterTheFirstStepAreShownWithTheirStep) {
    device_.fail = true;
    device_.failure = {0, "no daemon"};
    manager_->Start();
    EXPECT_FALSE(manager_->IsOpen());
    EXPECT_TRUE(services_.messages.empty());
    device_.failure = {2, "refused"};
    manager_->Start();
    EXPECT_FALSE(manager_->IsOpen());
    EXPECT_EQ(services_.messages, (std::vector<std::string>{"T5253.\nT5256 refused\nT5257 2"}));
}

TEST_F(SpaceMouseTest, PushAlongZZoomsByTheSensitivityFactorWithoutTurning) {
    manager_->Start();
    ASSERT_TRUE(manager_->IsOpen());
    EXPECT_EQ(manager_->BoundWindow(), win_TableWindow(window_->Id()));
    EXPECT_EQ(manager_->DegreesOfFreedom(), 6);
    const ViewWindow before = gCurView->CurrentWindow();
    const Pt3D direction = Direction(*gCurView);
    const Pt3D up = gCurView->Data().up;
    Send({Motion(0, 0, 100, 0, 0, 0)});
    // (-TZ x 0.5 x 0.05 + 100) / 100 = 0.975: the window grows by 1 / 0.975.
    const ViewWindow after = gCurView->CurrentWindow();
    EXPECT_NEAR((after.max.x - after.min.x) / (before.max.x - before.min.x), 1.0 / 0.975, 1e-9);
    // An unchanged centre shows that the window grew equally on both sides: one 10 wide gains
    // about 0.128 at each edge.
    EXPECT_NEAR((after.max.x + after.min.x) / 2.0, (before.max.x + before.min.x) / 2.0, 1e-9);
    // The limit cannot be much tighter: near 1, a single rounding step in the cosine already makes
    // about 8.5e-7 degrees.
    EXPECT_LT(AngleDegrees(Direction(*gCurView), direction), 1e-6);
    EXPECT_LT(AngleDegrees(gCurView->Data().up, up), 1e-6);
    EXPECT_TRUE(services_.moving);
    // LastMotion holds the values after the factor 0.5, so the raw 100 reads 50.
    EXPECT_NEAR(manager_->LastMotion()[2], 50.0, 1e-12);
    // The device's message never reached a window: the queue is empty.
    EXPECT_EQ(qwin_QueueLength(), 0);

    // At rest the moving flag goes.
    Send({Motion(0, 0, 0, 0, 0, 0)});
    EXPECT_FALSE(services_.moving);
}

TEST_F(SpaceMouseTest, PanMovesTheWindowByHalfItsWidthTimesTheMotion) {
    manager_->Start();
    const ViewWindow before = gCurView->CurrentWindow();
    Send({Motion(300, 0, 0, 0, 0, 0)});
    // u = -1 x 150 / 30 x 0.05 = -0.25: the window moves by a quarter of half its width.
    const ViewWindow after = gCurView->CurrentWindow();
    const double width = before.max.x - before.min.x;
    // A quarter of half the width is an eighth of the width: a window 8 wide moves by -1. The
    // tolerance scales with the width as well.
    EXPECT_NEAR(after.min.x - before.min.x, -0.125 * width, 1e-9 * width);
    EXPECT_NEAR(after.min.y, before.min.y, 1e-9 * width);
}

TEST_F(SpaceMouseTest, HoldingXTurnsFiveDegreesAboutWorldXPerEvent) {
    manager_->Start();
    services_.held = {'X'};
    const Pt3D d0 = Direction(*gCurView);
    Send({Motion(0, 0, 0, 400, 0, 0)});
    const Pt3D d1 = Direction(*gCurView);
    EXPECT_NEAR(TurnAboutX(d0, d1), 5.0, 1e-6);
    EXPECT_NEAR(d1.x, d0.x, 1e-9) << "the turn is about world X";
    // One step per event, whatever the motion's size.
    Send({Motion(0, 0, 0, 5, 0, 0), Motion(0, 0, 0, 3000, 0, 0)});
    // Measured from the first direction, so the three events add up: 5 + 2 x 5 = 15 degrees, with
    // motions of 400, 5 and 3000.
    EXPECT_NEAR(TurnAboutX(d0, Direction(*gCurView)), 15.0, 1e-6);
    // X wins over Y and Z.
    services_.held = {'X', 'Y', 'Z'};
    const Pt3D d3 = Direction(*gCurView);
    Send({Motion(0, 0, 0, 10, 0, 0)});
    // A turn about X keeps the direction's x, while one about Y or Z would change it for this
    // slanted camera.
    EXPECT_NEAR(Direction(*gCurView).x, d3.x, 1e-9);
}

TEST_F(SpaceMouseTest, InvertRotationFlipsOnlyTheTurnAboutDeviceZ) {
    manager_->Start();
    const ViewData start = gCurView->Data();
    auto turned = [&](bool invert, const Mouse3DEvent& e) {
        // Each run starts from the same camera, or the turns would add up. The up vector is
        // returned because a roll about the line of sight does not show in the direction.
        gCurView->Data() = start;
        manager_->SetInvertRotation(invert);
        Send({e});
        return gCurView->Data().up;
    };
    const Pt3D zPlain = turned(false, Motion(0, 0, 0, 0, 0, 200));
    const Pt3D zInverted = turned(true, Motion(0, 0, 0, 0, 0, 200));
    const Pt3D xPlain = turned(false, Motion(0, 0, 0, 200, 0, 0));
    const Pt3D xInverted = turned(true, Motion(0, 0, 0, 200, 0, 0));
    // r.z = 200 x 0.5 x 0.01 x 0.1 = 0.1 radians either way.
    EXPECT_NEAR(AngleDegrees(zPlain, zInverted), 2.0 * 0.1 * 180.0 / M_PI, 1e-6);
    EXPECT_LT((xPlain - xInverted).Length(), 1e-12);
    // The two X results would also agree if nothing had turned, so this checks that the view did
    // move.
    EXPECT_GT(AngleDegrees(xPlain, start.up), 1.0);
}

TEST_F(SpaceMouseTest, ZeroRotationLeavesTheCameraAndButtonsOnlyLog) {
    const ViewData start = gCurView->Data();
    // Called directly on the view, with no device started. The last point is away from the origin
    // so that any shift left over from it would show in the eye or the reference.
    spacemouse_RotateView(*gCurView, Pt3D(0, 0, 0), Pt3D(3, 4, 5));
    EXPECT_LT((gCurView->Data().eye - start.eye).Length(), 1e-9);
    EXPECT_LT((gCurView->Data().reference - start.reference).Length(), 1e-9);
    EXPECT_LT((gCurView->Data().up - start.up).Length(), 1e-12);

    manager_->Start();
    Mouse3DEvent button;
    button.kind = Mouse3DEvent::Button;
    button.button = 1;
    button.pressed = true;
    Send({button});
    // Compared exactly, with no tolerance, since a button must not touch the window at all.
    EXPECT_EQ(gCurView->Data().viewMin, start.viewMin);
    EXPECT_TRUE(services_.redraws.empty());
}

TEST_F(SpaceMouseTest, ClosingADrawingWindowClosesTheDevice) {
    manager_->Start();
    ASSERT_TRUE(manager_->IsOpen());
    // Sent straight to the window, without the getter; the close comes back through
    // DeviceHook::SpaceMouseClose, which stops the manager.
    SendMessage(win_TableWindow(window_->Id()), WM_CLOSE, 0, 0);
    EXPECT_FALSE(manager_->IsOpen());
    EXPECT_EQ(device_.closed, 1);
    // Rebinding acts only while the device is open.
    manager_->RebindIfNeeded(nullptr);
    EXPECT_FALSE(manager_->IsOpen());
    EXPECT_EQ(device_.opened, 1);
    MSG msg{};
    msg.message = SPACEMOUSE_MSG;
    EXPECT_FALSE(manager_->HandleMessage(msg));
}

TEST_F(SpaceMouseTest, ALostConnectionClosesTheDeviceAndSaysSo) {
    manager_->Start();
    // Set only after Start, so the device opens normally and the loss is met by a later Poll.
    device_.lose = true;
    Send({});
    EXPECT_FALSE(manager_->IsOpen());
    ASSERT_EQ(services_.messages.size(), 1u);
    // rfind with position 0 tests for a prefix: the heading and the start of the reason line are
    // fixed, the reason itself is not.
    EXPECT_EQ(services_.messages[0].rfind("T5255.\nT5256 ", 0), 0u) << services_.messages[0];
}

}  // namespace
}  // namespace torvex::test
