// Test doubles for the curve entities: entity services that record every 2D
// window-layer, OpenGL and picking call a curve makes, on top of the entity
// fakes, and a fixture that installs them with a model list and the application
// state.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "tests/cad_entities/entity/entity_fakes.h"

namespace torvex::test {

// One recorded drawing call, as text ("line 98 50 102 50"), so a test compares
// whole sequences.
class CurveRecordingServices : public RecordingServices {
  public:
    // Drawing calls of different kinds share this one list, so their relative order can be
    // compared. Dashed lines and curve hits go to their own lists below and leave no entry here.
    std::vector<std::string> calls;
    EntRect screen{0, 0, 640, 480};
    double worldPerPixel = 1.0;  // ScreenToWorld: x, y pixels times this
    bool haveViewDirection = false;
    Pt3D viewDirection{0, 0, -1};
    bool suppressHighlight = false;
    int drewSomething = 0;
    std::vector<std::vector<Pt3D>> curveHitSegments;
    std::vector<std::pair<Pt3D, Pt3D>> dashed;

    EntRect ViewScreenRect() const override { return screen; }
    Pt3D ScreenToWorld(int x, int y) const override { return Pt3D(x * worldPerPixel, y * worldPerPixel, 0); }
    // The caller's vector is written only when haveViewDirection is set; otherwise it keeps its
    // old value and the result is false.
    bool CurrentViewDirection(Pt3D* d) const override {
        if (haveViewDirection)
            *d = viewDirection;
        return haveViewDirection;
    }
    double ViewWidth() const override { return 10.0; }
    void SetDrewSomething() override { ++drewSomething; }
    bool HighlightSuppressed() const override { return suppressHighlight; }

    void win2d_DrawLine(int x1, int y1, int x2, int y2) override { Record("line", {x1, y1, x2, y2}); }
    void win2d_FrameRect(const EntRect& r) override { Record("frame", {r.left, r.top, r.right, r.bottom}); }
    void win2d_FillRect(const EntRect& r) override { Record("fill", {r.left, r.top, r.right, r.bottom}); }
    void win2d_DrawEllipse(const EntRect& r, int kind) override {
        Record("ellipse", {r.left, r.top, r.right, r.bottom, kind});
    }
    void win2d_DrawBevelButton(const EntRect& r, int style) override {
        Record("bevel", {r.left, r.top, r.right, r.bottom, style});
    }
    void win2d_SetInterfaceFont(int size, int style) override { Record("font", {size, style}); }
    void win2d_DrawText(int x, int y, const char* text) override {
        calls.push_back("text " + std::to_string(x) + " " + std::to_string(y) + " " + text);
    }
    void win2d_SetOverlay(bool on) override { Record("overlay", {on ? 1 : 0}); }
    // Only the style is kept. The position is dropped, so a test can count markers but not tell
    // where they were drawn.
    void gl_PointMarker(int style, const Pt3D&) override { Record("marker", {style}); }
    void gl_LineStipple(bool on) override { Record("stipple", {on ? 1 : 0}); }
    void ui_DrawGuideLine(const Pt3D&, const Pt3D&, bool extend) override {
        Record("guide", {extend ? 1 : 0});
    }
    void draw_Vector3D(const Pt3D&, const Pt3D&, double) override { calls.push_back("vector"); }
    void draw_DashedLine3D(const Pt3D& a, const Pt3D& b) override { dashed.emplace_back(a, b); }
    // The base class records the highlight first, then the mode joins the call list, so both
    // records stay in step.
    void HighlightEntity(EntData& e, int mode) override {
        RecordingServices::HighlightEntity(e, mode);
        Record("highlight", {mode});
    }
    bool PickWantsCurveHits(const PickRequest*) const override { return true; }
    // Stores the tested segments and reports no hit, leaving the result untouched. Step 1 walks a
    // connected polyline: three points give 0-1 and 1-2. Step 2 takes separate pairs: four points
    // give 0-1 and 2-3. Fewer than two points store nothing; step must be positive for the loop to
    // advance.
    int Selection_HitTestCurve(EntData&, const Pt3D* points, int count, int step, PickRequest*, PickResult*,
                               void*) override {
        for (int i = 0; i + 1 < count; i += step)
            curveHitSegments.push_back({points[i], points[i + 1]});
        return 0;
    }

    // The recorded calls of one kind, in order.
    std::vector<std::string> Calls(const std::string& kind) const {
        // The space after the kind keeps a kind from matching a longer word that starts with it.
        // The equality test catches calls recorded without arguments, such as "vector".
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.rfind(kind + " ", 0) == 0 || c == kind)
                out.push_back(c);
        return out;
    }

  private:
    // Joins the kind and its values with single spaces: "ellipse" with 0, 0, 10, 20, 1 becomes
    // "ellipse 0 0 10 20 1".
    void Record(const char* kind, std::initializer_list<int> values) {
        std::string s = kind;
        for (int v : values)
            s += " " + std::to_string(v);
        calls.push_back(s);
    }
};

// Curve services with an undo bracket that only counts.
class CountingCurveServices : public CurveServices {
  public:
    int opened = 0, closed = 0;
    std::string lastName;
    bool history = false;
    // With history off, this returns 0 and neither counts nor keeps the name. undo_CloseList
    // counts unconditionally, so a close without a successful open shows up as closed exceeding
    // opened.
    int16_t undo_InitList(const char* name) override {
        if (!history)
            return 0;
        ++opened;
        lastName = name;
        return 1;
    }
    int16_t undo_CloseList() override {
        ++closed;
        return 1;
    }
};

// The recording services, a model list and the application state for one test.
class CurveFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(app_.Ok());
        savedModel_ = ModelList;
        ModelList = &model_;
        previousServices_ = ent_InstalledServices();
        ent_SetServices(&draw);
    }
    void TearDown() override {
        // The earlier services go back first, so service calls made while the model empties are
        // not recorded in draw. ModelList still points at model_ until the clearing is done.
        ent_SetServices(previousServices_);
        model_.Clear(1);
        ModelList = savedModel_;
        // These globals can point at pieces held by the model just cleared, so they must not carry
        // over into the next test.
        gBreakFirst = gBreakSecond = nullptr;
    }

    CurveRecordingServices draw;
    // The list owns what is appended, so tests hand over released pointers. Members are destroyed
    // in reverse order, app_ before model_, which is why TearDown empties the list while the
    // application state still exists.
    EntListClass model_{EntListOwnership::Owning};

  private:
    AppSettingsScope app_;
    EntListClass* savedModel_ = nullptr;
    EntServices* previousServices_ = nullptr;
};

}  // namespace torvex::test
