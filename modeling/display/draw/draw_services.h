// DrawServices: what the drawing primitives read of the subsystems above them
// (the depth-clip display setting, the dash pattern table, the print page's
// drawing scale) and where they hand captured output (the EPS writer, the
// pen-plotter writer, the status line). The select size of a highlighted mark
// is asked of the preferences port (prefs_port.h).
//
// One installable interface with harmless defaults: no depth clip, every
// pattern solid (count 0), drawing scale 1, no capture writers, no
// status line. The program installs the real one at start-up; tests install fakes.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

// The most entries a dash pattern has; an expanded pattern is element 0 (the
// count) and the entries, so it needs this many doubles plus one.
inline constexpr int DRAW_PATTERN_MAX_ENTRIES = 9;
inline constexpr int DRAW_PATTERN_SIZE = DRAW_PATTERN_MAX_ENTRIES + 1;

class DrawServices {
  public:
    virtual ~DrawServices() = default;

    // The display settings' depth-clip flag: the clipper clips in z as well.
    virtual bool DepthClip() const { return false; }
    // pattern_Scale: out[0] = the entry count m (at most 9), out[1..m] the
    // entries of the pattern times the scale; an unknown index gives pattern 0.
    virtual void pattern_Scale(int /*index*/, double /*scale*/, double out[DRAW_PATTERN_SIZE]) const {
        out[0] = 0.0;
    }
    // The drawing scale of the print page layout (PageLayout::GetDrawingScale).
    virtual double DrawingScale() const { return 1.0; }
    // Whether the EPS writer takes the polylines of the redraw (world points),
    // and its polyline.
    virtual bool EPSCapturing() const;
    virtual void eps_PolyLine(int /*count*/, const Pt3D* /*worldPoints*/) {}
    // Whether the pen-plotter writer takes the 2D path's polylines (view
    // points), and its polyline.
    virtual bool PlotCapturing() const;
    virtual void plot_PolyLine(int /*count*/, const Pt3D* /*viewPoints*/) {}
};

DrawServices& draw_Services();
void draw_SetServices(DrawServices* services);

class DrawServicesScope {
  public:
    explicit DrawServicesScope(DrawServices* services);
    ~DrawServicesScope();
    DrawServicesScope(const DrawServicesScope&) = delete;
    DrawServicesScope& operator=(const DrawServicesScope&) = delete;

  private:
    DrawServices* previous_;
};
