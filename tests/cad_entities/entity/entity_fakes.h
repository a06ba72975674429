// Test doubles for the entity model: an entity class that counts its live
// instances, a bare shown entity, and entity services that record what the entity base draws and
// invalidates and answer from plain fields.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/ports/refresh_port.h"

namespace torvex::test {

// An entity whose constructions and destructions are counted, so a test sees
// exactly which entities a list deleted (and AddressSanitizer sees any twice).
class CountedEntity : public EntData {
  public:
    static inline int live = 0;
    static inline int destroyed = 0;
    explicit CountedEntity(int32_t type = ENT_LINE, uint8_t subType = 0) {
        SetType(type);
        SetSubType(subType);
        ++live;
    }
    ~CountedEntity() override {
        --live;
        ++destroyed;
    }
    static void ResetCounts() {
        live = 0;
        destroyed = 0;
    }
};

// A bare entity of a type, shown (drawn whenever its layer is visible).
class ShownEntity : public EntData {
  public:
    explicit ShownEntity(int32_t type = ENT_LINE) {
        SetType(type);
        Flags().shown = 1;
    }
};

// Services with settable answers that record drawing calls.
class RecordingServices : public EntServices, public RefreshPort, public SelectionPort, public HitTestPort {
  public:
    // Invalidations, selection highlights and hit tests go through the ports,
    // which the recorder answers while it lives.
    RecordingServices()
        : previousRefresh_(refresh_PortInstalled() ? &refresh_Port() : nullptr),
          previousSelection_(selection_PortInstalled() ? &selection_Port() : nullptr),
          previousHitTest_(hittest_PortInstalled() ? &hittest_Port() : nullptr) {
        refresh_SetPort(this);
        selection_SetPort(this);
        hittest_SetPort(this);
    }
    ~RecordingServices() override {
        refresh_SetPort(previousRefresh_);
        selection_SetPort(previousSelection_);
        hittest_SetPort(previousHitTest_);
    }
    RecordingServices(const RecordingServices&) = delete;
    RecordingServices& operator=(const RecordingServices&) = delete;
    RefreshPort* previousRefresh_;
    SelectionPort* previousSelection_;
    HitTestPort* previousHitTest_;
    struct Polyline {
        std::vector<Pt3D> points;
    };

    LineFont defaultPen;
    uint8_t defaultDisplayOptions = 0;
    int16_t currentLayer = 0;
    bool editingSymbol = false;
    int16_t conLayer = 0;
    int32_t activeView = 0;
    int32_t pointBufferSize = 4000;
    bool monochrome = false;
    bool layerTable = true;
    std::vector<int16_t> hiddenLayers;
    int16_t overrideLayer = -1;
    Color8 layerColor{0, 0, 255};
    int renderMode = 1;
    bool drawWindow = true;
    bool highlightByColor = false;
    int extraWidth = 0;
    bool openGL = false;
    double screenScale = 1.0;  // screen x = view x * scale, y = view y * scale

    std::vector<Polyline> polylines;
    std::vector<EntRect> invalidated;
    int wholeWindowInvalidations = 0;
    std::vector<Color8> colors;
    std::vector<int> paletteColors;
    std::vector<int> penWidths;
    std::vector<int> penStyles;
    int highlights = 0;
    int diamonds = 0;

    LineFont DefaultPen() const override { return defaultPen; }
    uint8_t DefaultDisplayOptions() const override { return defaultDisplayOptions; }
    int16_t CurrentLayer() const override { return currentLayer; }
    bool EditingSymbol() const override { return editingSymbol; }
    int16_t symbol_GetConLayer() const override { return conLayer; }
    int32_t ActiveDrawingViewId() const override { return activeView; }
    int32_t PointBufferSize() const override { return pointBufferSize; }
    bool MonochromeOutput() const override { return monochrome; }
    bool HasLayerTable() const override { return layerTable; }
    bool LayerIsVisible(int16_t layer) const override {
        for (int16_t h : hiddenLayers)
            if (h == layer)
                return false;
        return true;
    }
    bool LayerHasColorOverride(int16_t layer) const override { return layer == overrideLayer; }
    Color8 LayerColor(int16_t) const override { return layerColor; }
    void ViewToScreen(const Pt3D& p, int32_t* x, int32_t* y) const override {
        // Far points land on the edge of the 32-bit screen, as a window's do.
        auto pixel = [](double v) {
            return std::isnan(v) ? 0 : static_cast<int32_t>(std::clamp(v, -2.0e9, 2.0e9));
        };
        *x = pixel(p.x * screenScale);
        *y = pixel(p.y * screenScale);
    }
    int RenderMode() const override { return renderMode; }
    bool OpenGLDraws() const override { return openGL; }
    bool HasDrawWindow() const override { return drawWindow; }
    bool WindowHighlightsByColor() const override { return highlightByColor; }
    int WindowExtraLineWidth() const override { return extraWidth; }
    int draw_PenWidthPixels(double weight) const override {
        const int px = static_cast<int>(weight < 0 ? -weight * 10 + 0.5 : weight * 10 + 0.5);
        return px < 1 ? 1 : px;
    }

    void draw_PolyLine3D(const Pt3D* points, int count, const LineFont&) override {
        polylines.push_back(Polyline{std::vector<Pt3D>(points, points + count)});
    }
    void draw_Diamond3D(const Pt3D&, int, int) override { ++diamonds; }
    void win_InvalidateRect(const EntRect* rect) override {
        if (rect == nullptr) {
            ++wholeWindowInvalidations;
        } else {
            invalidated.push_back(*rect);
        }
    }
    void win2d_SetColor(const Color8& c) override { colors.push_back(c); }
    void win2d_SetPaletteColor(int index) override { paletteColors.push_back(index); }
    void win2d_SetPenStyle(int style, int width, int) override {
        penStyles.push_back(style);
        penWidths.push_back(width);
    }
    void gl_SetLineWidth(int width) override { penWidths.push_back(width); }
    void HighlightEntity(EntData&, int) override { ++highlights; }
};

}  // namespace torvex::test
