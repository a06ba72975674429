// The redraw pipeline's test set-up: a model list of test entities (any type
// code, optionally holding a face list), fake redraw services that log what
// the pipeline asks of the subsystems above it, a draw sink that logs every
// entity drawn with the pass mode and whether an OpenGL frame was open, a
// window system that logs activations, render options of its own, and a
// view of 64 x 64 pixels onto the square (-4, -4)-(4, 4) of the XY plane.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/model/drawpass.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_system.h"
#include "modeling/ports/solid_port.h"
#include "modeling/ports/status_port.h"

namespace torvex::test {

// An entity of any type code; it draws through a callback and may hold a
// face list like a solid or a kernel surface.
class TestEntity : public EntData, public KernelBodyHolder {
  public:
    TestEntity(std::string n, int32_t type, uint8_t subType = 0) : name(std::move(n)) {
        SetType(type);
        SetSubType(subType);
        Flags().shown = 1;
    }
    KernelObject& KernelField() override { return object; }
    FaceListClass* FacetList(bool create) override {
        if (!faces && create)
            faces = std::make_unique<FaceListClass>();
        return faces.get();
    }
    bool FacetsStale() const override { return stale; }
    void RefreshFacets() override {
        ++refreshes;
        if (refresh)
            refresh(*this);
        stale = false;
    }
    void Draw(int mode) override {
        if (draw)
            draw(*this, mode);
    }

    std::string name;
    KernelObject object;
    std::unique_ptr<FaceListClass> faces;
    bool stale = false;
    int refreshes = 0;
    std::function<void(TestEntity&)> refresh;
    std::function<void(TestEntity&, int)> draw;
    // Answered by the fake services for texts, dimensions and polygons.
    int16_t fontId = 0;
    bool modelFont = false;
    uint8_t polygonFirst = 0, polygonSecond = 0;
    bool clipSwitch = false;
    int clipIndex = -1;
    Pt3D clipPoint, clipDirection{0, 0, 1};
};

// Logs the calls that matter to the routing; answers from its fields.
class FakeRedrawServices : public RedrawServices, public PrefsPort, public StatusPort, public SolidPort {
  public:
    std::vector<std::string> calls;
    bool axes = false, triad = false;
    Color8 background{0, 0, 0};
    Color8 foreground{255, 255, 255};
    bool hasSun = false;
    RedrawSun sun;
    std::function<void(EntData&, AnalysisKind)> computeColors;
    std::function<bool(const EntData&, int32_t, Color8*)> faceColor;

    bool AxesShown() const override { return axes; }
    bool TriadShown() const override { return triad; }
    Color8 GetBackgroundColor() const override { return background; }
    Color8 ForegroundColor() const override { return foreground; }
    bool ModelSun(RedrawSun* out) const override {
        if (hasSun)
            *out = sun;
        return hasSun;
    }
    void SoftwarePass(int16_t mode) override { calls.push_back("software " + std::to_string(mode)); }
    void DrawDrawingViews(int16_t kind) override { calls.push_back("drawing views " + std::to_string(kind)); }
    void DrawWindowCornerMarkers() override { calls.push_back("corner markers"); }
    void ui_ShowStatus(int16_t kind, int16_t, const char* text) override {
        calls.push_back("status " + std::to_string(kind) + " " + (text != nullptr ? text : ""));
    }
    std::string Text(uint32_t id) const override { return "text" + std::to_string(id); }
    int16_t TextFontId(const EntData& e) const override { return static_cast<const TestEntity&>(e).fontId; }
    bool DimensionUsesModelFont(const EntData& e) const override {
        return static_cast<const TestEntity&>(e).modelFont;
    }
    void PolygonDisplayBytes(const EntData& e, uint8_t* first, uint8_t* second) const override {
        *first = static_cast<const TestEntity&>(e).polygonFirst;
        *second = static_cast<const TestEntity&>(e).polygonSecond;
    }
    void DrawGroupMembers(EntData& group) override {
        calls.push_back("members of " + static_cast<TestEntity&>(group).name);
    }
    bool ClipPlaneSurface(const EntData& e, Pt3D* point, Pt3D* direction) const override {
        const auto& t = static_cast<const TestEntity&>(e);
        if (!t.clipSwitch)
            return false;
        *point = t.clipPoint;
        *direction = t.clipDirection;
        return true;
    }
    void SetClipPlaneIndex(EntData& e, int plane) override { static_cast<TestEntity&>(e).clipIndex = plane; }
    bool FaceColor(const EntData& solid, int32_t faceId, Color8* color) const override {
        return faceColor && faceColor(solid, faceId, color);
    }
    void ComputeAnalysisColors(EntData& e, AnalysisKind kind) override {
        if (computeColors)
            computeColors(e, kind);
    }
    void LeaveCurrentTool() override { calls.push_back("leave tool"); }
    bool Called(const std::string& call) const {
        for (const std::string& c : calls)
            if (c == call)
                return true;
        return false;
    }
};

// Logs each entity drawn: its name, the pass mode and whether a frame was open.
class RecordingSink : public ModelDrawSink {
  public:
    struct Draw {
        std::string name;
        int passMode;
        bool inFrame;
    };
    std::vector<Draw> draws;

    void DrawEntity(EntData& entity, int drawMode) override {
        draws.push_back({static_cast<TestEntity&>(entity).name,
                         gRenderOptions ? gRenderOptions->passMode : -1, globals->InGLFrame != 0});
        entity.Draw(drawMode);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Draw& d : draws)
            out.push_back(d.name);
        return out;
    }
};

// Window activations and the erase through the port are logged.
class LoggingWindowSystem : public WindowSystem {
  public:
    std::vector<std::string>* log = nullptr;
    void SetPortWindow(int16_t id, int16_t mode) override {
        if (log != nullptr)
            log->push_back("activate " + std::to_string(id) + " " + std::to_string(mode));
    }
};

// The model list, render options, services and a view; no OpenGL.
class RedrawModel {
  public:
    RedrawModel() {
        previousModel_ = ModelList;
        ModelList = &model;
        gRenderOptions = &options;
        redraw_SetServices(&services);
        solid_SetPort(&services);
        status_SetPort(&services);
        prefs_SetPort(&services);
        entlist_SetDrawSink(&sink);
        windows.log = &services.calls;
        win_SetSystem(&windows);
        globals->CurDrawWindow = 0;
        view.SetEyeAndTarget(Pt3D(0, 0, 50), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        view.SetScreenExtents(0, 0, 63, 63);
        view.SetViewWindow(-4, -4, -100, 4, 4, 100);
        view_SetCurrent(&view);
    }
    ~RedrawModel() {
        view_SetViews(nullptr, nullptr);
        win_SetSystem(nullptr);
        entlist_SetDrawSink(nullptr);
        redraw_SetServices(nullptr);
        solid_SetPort(nullptr);
        status_SetPort(nullptr);
        prefs_SetPort(nullptr);
        gRenderOptions = nullptr;
        model.Clear(1);
        ModelList = previousModel_;
    }
    RedrawModel(const RedrawModel&) = delete;
    RedrawModel& operator=(const RedrawModel&) = delete;

    TestEntity* Add(const std::string& name, int32_t type, uint8_t subType = 0) {
        auto* e = new TestEntity(name, type, subType);
        model.Append(e);
        return e;
    }

    EntListClass model{EntListOwnership::Owning};
    RenderOptions options;
    FakeRedrawServices services;
    RecordingSink sink;
    LoggingWindowSystem windows;
    ViewClass view;

  private:
    EntListClass* previousModel_ = nullptr;
};

}  // namespace torvex::test
