// Test doubles for the work plane: a parallel and a perspective view with a
// known mapping, and work-plane services that record drawing, menus, messages
// and undo recording and answer from plain fields; a point comparison with
// a tolerance.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_services.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/refresh_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/undo/hook/undo.h"

namespace torvex::test {

inline void ExpectPt(const Pt3D& actual, const Pt3D& expected, double tol = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// A view looking at `target` with screen-right `right` and screen-up `up`;
// the viewing direction (towards the viewer) is right x up. Screen pixels:
// x = cx + scale * vx, y = cy - scale * vy. With a perspective distance D > 0
// view coordinates are divided by (D - vz) / D before they reach the screen.
class FakeView : public CPView {
  public:
    Pt3D target{0, 0, 0};
    Pt3D right{1, 0, 0};
    Pt3D up{0, 1, 0};
    double scale = 10.0;  // pixels per unit
    double cx = 400.0;
    double cy = 300.0;
    double perspective = 0.0;
    EntRect rect{0, 0, 800, 600};
    uint8_t subType = 0;

    // A view of the given direction towards the viewer (up stays as close to world Z or Y as it can).
    static FakeView Looking(Pt3D toViewer, double pixelsPerUnit = 10.0) {
        FakeView v;
        toViewer.Normalize();
        Pt3D worldUp = std::fabs(toViewer.z) > 0.99 ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1);
        Pt3D r = worldUp ^ toViewer;
        r.Normalize();
        Pt3D u = toViewer ^ r;
        u.Normalize();
        v.right = r;
        v.up = u;
        v.scale = pixelsPerUnit;
        return v;
    }

    Pt3D Depth() const { return right ^ up; }
    Pt3D ToView(const Pt3D& p) const {
        const Pt3D d = p - target;
        return Pt3D(d * right, d * up, d * Depth());
    }

    Pt3D ViewDirection() const override { return Depth(); }
    void WorldToScreenD(const Pt3D& world, double* sx, double* sy) const override {
        const Pt3D v = ToView(world);
        const double f = perspective > 0 ? perspective / (perspective - v.z) : 1.0;
        *sx = cx + scale * v.x * f;
        *sy = cy - scale * v.y * f;
    }
    void PointToScreen(const Pt3D& world, int16_t* sx, int16_t* sy) const override {
        double x = 0, y = 0;
        WorldToScreenD(world, &x, &y);
        *sx = static_cast<int16_t>(std::clamp(std::lround(x), -32000L, 32000L));
        *sy = static_cast<int16_t>(std::clamp(std::lround(y), -32000L, 32000L));
    }
    Pt3D ScreenToWorld(int x, int y) const override { return ViewToWorld(ScreenToViewPlane(x, y)); }
    Pt3D ViewToWorld(const Pt3D& v) const override { return target + right * v.x + up * v.y + Depth() * v.z; }
    Pt3D ScreenToViewPlane(double sx, double sy) const override {
        return Pt3D((sx - cx) / scale, (cy - sy) / scale, 0);
    }
    bool IsPerspective() const override { return perspective > 0; }
    void VisibleWindow(double* left, double* rightEdge) const override {
        *left = (rect.left - cx) / scale;
        *rightEdge = (rect.right - cx) / scale;
    }
    EntRect ScreenRect() const override { return rect; }
    uint8_t SubType() const override { return subType; }
};

// An undo recorder that keeps what the recording calls send while a command is open.
class FakeRecorder : public UndoRecorder {
  public:
    struct Action {
        int type = 0;
        EntData* entity = nullptr;
        int32_t datum = 0;
    };
    bool open = false;
    std::vector<Action> actions;

    bool IsOpen() const override { return open; }
    int16_t Record(int type, EntData* e, int32_t datum) {
        actions.push_back(Action{type, e, datum});
        return 1;
    }
    int16_t SavePoints(EntData* e) override { return Record(UNDO_PTS, e, 0); }
    int16_t SaveHeader(EntData* e) override { return Record(UNDO_FLAGS, e, 0); }
    int16_t SaveRemove(EntData* e, int32_t flags) override { return Record(UNDO_REMOVE, e, flags); }
    int16_t SaveFlag(EntData* e, int32_t code) override { return Record(UNDO_FLAG, e, code); }
};

class FakeCPServices : public CPServices,
                       public PrefsPort,
                       public MessagePort,
                       public StatusPort,
                       public RefreshPort {
  public:
    // The work plane's colours, messages, prompts and redraws go through the
    // ports, which this fake answers while it lives.
    FakeCPServices() {
        prefs_SetPort(this);
        message_SetPort(this);
        status_SetPort(this);
        refresh_SetPort(this);
    }
    ~FakeCPServices() override {
        prefs_SetPort(nullptr);
        message_SetPort(nullptr);
        status_SetPort(nullptr);
        refresh_SetPort(nullptr);
    }
    FakeCPServices(const FakeCPServices&) = delete;
    FakeCPServices& operator=(const FakeCPServices&) = delete;
    struct MenuItem {
        std::string text;
        int32_t commandId = 0;
        bool enabled = true;
        bool checked = false;
    };
    struct Message {
        int kind = 0;
        std::string text;
        std::string title;
    };
    // ---- answers ----
    CPView* current = nullptr;
    CPView* window = nullptr;
    CPGridPrefs grid;
    Color8 foreground{0, 0, 0};
    Color8 background{255, 255, 255};
    bool aerospace = false;
    Pt3D cursor;
    bool editBar = false;
    std::vector<int> msgboxAnswers;  // popped from the front; 0 when empty
    std::function<int(CPDialogRecord*)> dialog;
    std::function<bool(const EntData&, double, Pt3D*)> evaluate;
    bool undoHistory = false;

    // ---- records ----
    std::vector<std::vector<Pt3D>> polylines;
    std::vector<std::pair<int, Pt3D>> pointRows;  // count, first point
    std::vector<double> vectorLengths;
    std::vector<Color8> colors;
    std::vector<int> penStyles;
    std::vector<int> edgeOffsets;
    std::map<int16_t, std::vector<MenuItem>> menus;  // the menus that exist
    std::map<std::pair<int16_t, int16_t>, bool> checks;
    std::map<std::pair<int16_t, int16_t>, bool> enables;
    std::vector<Message> messages;
    std::vector<std::string> status;
    std::vector<int> planeKinds;
    int redraws = 0;
    int refreshes = 0;
    FakeRecorder recorder;
    int undoCommands = 0;

    CPView* CurrentView() const override { return current; }
    CPView* WindowView() const override { return window; }
    CPGridPrefs GridPrefs() const override { return grid; }
    Color8 ForegroundColor() const override { return foreground; }
    Color8 GetBackgroundColor() const override { return background; }
    bool AerospaceViewDefs() const override { return aerospace; }

    void win2d_SetColor(const Color8& color) override { colors.push_back(color); }
    void win2d_SetPenStyle(int lineType, int, int) override { penStyles.push_back(lineType); }
    void draw_PolyLine3D(const Pt3D* points, int count) override {
        polylines.emplace_back(points, points + count);
    }
    void draw_Vector3D(const Pt3D&, const Pt3D&, double length, int) override {
        vectorLengths.push_back(length);
    }
    void draw_PointRow(int count, const Pt3D& first, const Pt3D&) override {
        pointRows.emplace_back(count, first);
    }
    void gl_EdgeOffset(int phase) override { edgeOffsets.push_back(phase); }

    bool MenuExists(int16_t menuId) const override { return menus.count(menuId) != 0; }
    void TruncateMenu(int16_t menuId, int16_t position) override {
        auto& items = menus[menuId];
        // Position 0 is the list's own first item, kept in front of the planes.
        if (items.size() > static_cast<std::size_t>(position))
            items.resize(static_cast<std::size_t>(position));
    }
    void AppendItem(int16_t menuId, const char* text, int32_t commandId, bool enabled,
                    bool checked) override {
        menus[menuId].push_back(MenuItem{text, commandId, enabled, checked});
    }
    void CheckItem(int16_t menuId, int16_t item, bool checked) override { checks[{menuId, item}] = checked; }
    void EnableItem(int16_t menuId, int16_t item, bool enabled) override {
        enables[{menuId, item}] = enabled;
    }

    int MessageBox(int kind, const std::string& text, const std::string& title) override {
        messages.push_back(Message{kind, text, title});
        if (msgboxAnswers.empty())
            return 0;
        const int answer = msgboxAnswers.front();
        msgboxAnswers.erase(msgboxAnswers.begin());
        return answer;
    }
    void ui_ShowStatus(int16_t, int16_t, const char* text) override { status.emplace_back(text); }

    bool HasEditBar() const override { return editBar; }
    void EditBar_SetPlaneKind(int kind, bool) override { planeKinds.push_back(kind); }
    void RedrawCurrentView() override { ++redraws; }
    void win_RefreshStatusAreas() override { ++refreshes; }
    Pt3D CursorPoint() const override { return cursor; }
    int RunWorkPlaneDialog(CPDialogRecord* record) override { return dialog ? dialog(record) : 0; }
    bool CurveClass_Evaluate(const EntData& curve, double t, Pt3D* point) const override {
        return evaluate ? evaluate(curve, t, point) : false;
    }

    int16_t undo_InitList(const char*) override {
        if (!undoHistory)
            return 0;
        recorder.open = true;
        return 1;
    }
    int16_t undo_CloseList() override {
        recorder.open = false;
        ++undoCommands;
        return 1;
    }

    // The polylines of exactly n points.
    int CountPolylines(std::size_t n) const {
        return static_cast<int>(std::count_if(polylines.begin(), polylines.end(),
                                              [n](const std::vector<Pt3D>& p) { return p.size() == n; }));
    }
    void ClearDrawing() {
        polylines.clear();
        pointRows.clear();
        vectorLengths.clear();
        colors.clear();
        penStyles.clear();
        edgeOffsets.clear();
    }
};

// Installs fake services and an owning model list for one test, with an
// active plane of the world frame; everything is restored afterwards.
class PlaneFixture {
  public:
    PlaneFixture() : scope_(&services), active(CP_SUBTYPE_WORLD) {
        previousRecorder_ = undo_GetRecorder();
        undo_SetRecorder(&services.recorder);
        previousList_ = ModelList;
        previousActive_ = ActivePlane;
        ModelList = &model;
        ActivePlane = &active;
    }
    ~PlaneFixture() {
        ModelList = previousList_;
        ActivePlane = previousActive_;
        undo_SetRecorder(previousRecorder_);
    }
    PlaneFixture(const PlaneFixture&) = delete;
    PlaneFixture& operator=(const PlaneFixture&) = delete;

    FakeCPServices services;

  private:
    CPServicesScope scope_;
    EntListClass* previousList_ = nullptr;
    CPClass* previousActive_ = nullptr;
    UndoRecorder* previousRecorder_ = nullptr;

  public:
    EntListClass model{EntListOwnership::Owning};
    CPClass active;
};

}  // namespace torvex::test
