// Selection handles (see handles.h).
//
// The handle points by entity type:
//   surface (2)           subtype 10: definition point 0; otherwise, with at
//                         least three display points, display point 2 and
//                         display point n - 1, where n is stored in the x of
//                         display point 1 (clamped to the display points);
//   solid (4), kernel surface (15): every key point the snap state lists;
//   text (5), older dimension (6), point (8), symbol (21): definition point 0;
//   polygon (7)           definition point 0 and the last one (subtype 5, a
//                         closed polygon: the one before the last);
//   line (9)              with three or more points: point 0 and the one
//                         before the last;
//   circle (10)           a full circle: its centre and first display point;
//   ellipse (13)          a whole ellipse: its centre and first display point;
//   picture (26)          definition point 0, and point 1 when its corner flag is 1;
// and otherwise the first and last display point, or without display points
// the first and last definition point.
#include "modeling/selection/hittest/handles.h"

#include <algorithm>
#include <cmath>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/display/view/view.h"
#include "modeling/win2d/win2d_shapes.h"

namespace {

HandleSources g_defaultSources;
HandleSources* g_sources = nullptr;

// The subtype of a surface whose handle is its first definition point, and of
// a closed polygon.
constexpr uint8_t kSurfaceOnePoint = 10;
constexpr uint8_t kPolygonClosed = 5;
// Two handle points closer than this in every coordinate draw one handle.
constexpr double kSamePoint = 1e-6;

// The fill modes of the drawing port: background, current colour, inverted.
constexpr int16_t kFillBackground = 1;
constexpr int16_t kFillColour = 2;
constexpr int16_t kFillInvert = 3;

Pt3D DefPoint(const EntData& e, int32_t i) {
    return e.RefPts(i);
}

Pt3D DisplayPoint(const EntData& e, int32_t i) {
    const DPt3D& d = e.DPoints()[i];
    return Pt3D(d.x, d.y, d.z);
}

int32_t DefCount(const EntData& e) {
    return std::max(0, std::min(e.NumDefPts(), e.AllocatedPts()));
}

struct Chosen {
    bool first = false;
    bool second = false;
    Pt3D a;
    Pt3D b;
    void First(const Pt3D& p) {
        first = true;
        a = p;
    }
    void Second(const Pt3D& p) {
        second = true;
        b = p;
    }
};

// The surface's second handle: display point n - 1 where n is the value the
// surface stores in the x of display point 1. The value is a float read from
// display data, so it is clamped to the display points that exist.
int32_t SurfaceSecondIndex(const EntData& e) {
    const int32_t count = e.NumDPoints();
    const double n = e.DPoints()[1].x;
    if (!std::isfinite(n))
        return count - 1;
    return static_cast<int32_t>(std::clamp(n - 1.0, 0.0, static_cast<double>(count - 1)));
}

// The handle points of every type but the solids and kernel surfaces.
Chosen ChooseByType(EntData& e) {
    Chosen c;
    const int32_t defs = DefCount(e);
    const uint8_t subType = e.Flags().subType;
    switch (e.Flags().typeCode) {
        case ENT_SURF:
            if (subType == kSurfaceOnePoint) {
                if (defs > 0)
                    c.First(DefPoint(e, 0));
            } else if (e.NumDPoints() >= 3) {
                c.First(DisplayPoint(e, 2));
                c.Second(DisplayPoint(e, SurfaceSecondIndex(e)));
            }
            break;
        case ENT_TEXT:
        case ENT_OLD_DIMENSION:
        case ENT_POINT:
        case ENT_SYMBOL:
            if (defs > 0)
                c.First(DefPoint(e, 0));
            break;
        case ENT_POLY:
            if (defs > 0) {
                c.First(DefPoint(e, 0));
                c.Second(DefPoint(e, subType == kPolygonClosed && defs >= 2 ? defs - 2 : defs - 1));
            }
            break;
        case ENT_LINE:
            if (defs >= 3) {
                c.First(DefPoint(e, 0));
                c.Second(DefPoint(e, defs - 2));
            }
            break;
        case ENT_CIRCLE:
            if (auto* circle = dynamic_cast<CircleClass*>(&e); circle != nullptr && circle->IsFull()) {
                c.First(circle->GetCenter());
                if (e.NumDPoints() > 0)
                    c.Second(DisplayPoint(e, 0));
            }
            break;
        case ENT_ELLIPSE:
            if (auto* ellipse = dynamic_cast<EllipseClass*>(&e); ellipse != nullptr &&
                                                                 ellipse->Data().startAngle == 0.0 &&
                                                                 ellipse->Data().endAngle == 360.0) {
                c.First(ellipse->Data().center);
                if (e.NumDPoints() > 0)
                    c.Second(DisplayPoint(e, 0));
            }
            break;
        case ENT_PICT:
            if (defs > 0) {
                c.First(DefPoint(e, 0));
                if (defs > 1 && hittest_HandleSources().PictureCornerFlag(e) == 1)
                    c.Second(DefPoint(e, 1));
            }
            break;
        default:
            break;
    }
    if (!c.first) {
        if (e.NumDPoints() > 0) {
            c.First(DisplayPoint(e, 0));
            c.Second(DisplayPoint(e, e.NumDPoints() - 1));
        } else if (defs > 0) {
            c.First(DefPoint(e, 0));
            c.Second(DefPoint(e, defs - 1));
        }
    }
    return c;
}

bool SamePoint(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) <= kSamePoint && std::fabs(a.y - b.y) <= kSamePoint &&
           std::fabs(a.z - b.z) <= kSamePoint;
}

bool KeyPointType(const EntData& e) {
    return e.Flags().typeCode == ENT_SOLID || e.Flags().typeCode == ENT_ASURF;
}

}  // namespace

HandleSources& hittest_HandleSources() {
    return g_sources != nullptr ? *g_sources : g_defaultSources;
}

void hittest_SetHandleSources(HandleSources* sources) {
    g_sources = sources;
}

void hittest_DrawHandle(const ViewClass& view, const Pt3D& point, int mode) {
    int16_t fill = 0;
    switch (mode) {
        case 0:
            fill = kFillBackground;
            break;
        case 1:
            fill = kFillColour;
            break;
        case 2:
        case -2:
        case 10:
        case -10:
            fill = kFillInvert;
            break;
        default:
            return;
    }
    int16_t x = 0, y = 0;
    view.PointToScreen(point, &x, &y);
    const EntRect r = view.ScreenRect();
    // Strictly inside: a handle on the view's border is not drawn.
    if (!(r.left < x && x < r.right && r.top < y && y < r.bottom))
        return;
    const int half = HANDLE_SIZE / 2;
    const auto left = static_cast<int16_t>(x - half);
    const auto top = static_cast<int16_t>(y - half);
    const auto right = static_cast<int16_t>(x + half + 1);
    const auto bottom = static_cast<int16_t>(y + half + 1);
    // An OpenGL drawing window shows its handles on its overlay, since its
    // frame covers the port. There a handle is the picture inverted: drawing
    // sets the square (cleared, then inverted), erasing clears it and the
    // inverting modes flip it.
    EntServices& s = ent_Services();
    s.win2d_SetOverlay(true);
    if (s.win2d_OverlayOn() && fill != kFillInvert) {
        win2d_FillRect(kFillBackground, left, top, right, bottom, 0);
        if (fill == kFillColour)
            win2d_FillRect(kFillInvert, left, top, right, bottom, 0);
    } else {
        win2d_FillRect(fill, left, top, right, bottom, 0);
    }
    s.win2d_SetOverlay(false);
}

std::vector<Pt3D> hittest_HandlePoints(EntData& entity) {
    std::vector<Pt3D> points;
    if (entity.Flags().ownerSubType != 0)
        return points;
    if (KeyPointType(entity)) {
        hittest_HandleSources().KeyPoints(entity, &points);
        return points;
    }
    const Chosen c = ChooseByType(entity);
    if (c.first)
        points.push_back(c.a);
    if (c.first && c.second && !SamePoint(c.a, c.b))
        points.push_back(c.b);
    return points;
}

void hittest_HighlightEntity(const ViewClass& view, EntData& entity, int mode) {
    for (const Pt3D& p : hittest_HandlePoints(entity))
        hittest_DrawHandle(view, p, mode);
}

void hittest_HighlightEntity(EntData& entity, int mode) {
    if (gCurView != nullptr)
        hittest_HighlightEntity(*gCurView, entity, mode);
}
