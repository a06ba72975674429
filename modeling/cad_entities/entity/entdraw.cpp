// Entity drawing: pen set-up, area invalidation, point marks and the base
// Draw / DrawAs / DrawDefPoints of EntData. Everything goes through the
// installed services (entservices.h), so no drawing layer is needed to test it.
#include <algorithm>
#include <vector>

#include "modeling/cad_entities/entity/draw_reveal.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entutils.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/model/drawpass.h"
#include "modeling/ports/refresh_port.h"

namespace {

// Render modes 1 and 12 paint entities directly. In the other modes erasing uses a wider pen,
// InvalidateArea passes no rectangle, and DrawAs invalidates the solid-like types instead of
// drawing them.
bool DrawsStraight(int renderMode) {
    return renderMode == 1 || renderMode == 12;
}

Color8 LayerColorFor(const EntData& e, const Color8& fallback) {
    const EntServices& s = ent_Services();
    return s.LayerHasColorOverride(e.GetLayer()) ? s.LayerColor(e.GetLayer()) : fallback;
}

}  // namespace

// Gives the weight as stored; PenWidthFor and InvalidateArea pass it through
// LineFont::BoundedWeight before using it.
float ent_GetPenWeight(const EntData* entity, float fallback) {
    return entity != nullptr ? entity->Pen().GetWeight() : fallback;
}

// The entity must not be null here; SetupPenWidth checks that first. With weight 3, one extra
// window pixel and a render mode that does not draw straight, mode 0 gives 3 + 1 + 4 = 8.
int EntData::PenWidthFor(const EntData* entity, int mode) {
    const EntServices& s = ent_Services();
    const float weight = LineFont::BoundedWeight(entity->Pen().GetWeight());
    int w = 1;
    if (weight > 0) {
        // The fraction is cut off, but a positive weight keeps at least one pixel: 0.4 gives 1 and
        // 2.9 gives 2.
        w = std::max(1, static_cast<int>(weight));
    } else if (s.MonochromeOutput() || s.RenderThinLines()) {
        w = 1;
    } else {
        w = s.draw_PenWidthPixels(weight);
    }
    const int extra = s.WindowExtraLineWidth();
    if (mode == 10) {
        w += extra;
    } else if ((mode == 0 || mode == 4) && !DrawsStraight(s.RenderMode())) {
        w += extra + 4;  // erasing paints wider than the line
    }
    return w;
}

void EntData::SetupPenWidth(EntData* entity, int mode) {
    EntServices& s = ent_Services();
    if (entity == nullptr || !s.HasDrawWindow())
        return;
    // Modes 2 and -2 are passed on as their own pen style, erasing uses 0 and the rest use 1. The
    // OpenGL branch takes only the width.
    const int style = (mode == 0 || mode == 4) ? 0 : ((mode == 2 || mode == -2) ? mode : 1);
    const int w = PenWidthFor(entity, mode);
    if (s.OpenGLDraws()) {
        s.gl_SetLineWidth(w);
    } else {
        s.win2d_SetPenStyle(style, w, 1);
    }
}

void EntData::SetupPen(EntData* entity, int mode, const Color8* color) {
    EntServices& s = ent_Services();
    if (entity == nullptr || !s.HasLayerTable() || !s.HasDrawWindow())
        return;
    // The caller's colour is only a starting value: a layer override replaces it in the drawing
    // modes, and erasing ignores it.
    Color8 c = color != nullptr ? *color : entity->Pen().GetColor();
    SetupPenWidth(entity, mode);
    switch (mode) {
        case 1:
        case -10:
        case 100:
        case 3:
        case 2:
        case -2:
            c = LayerColorFor(*entity, c);
            break;
        case 0:
        case 4:
            c = prefs_Port().GetBackgroundColor();
            break;
        case 10:
            c = s.WindowHighlightsByColor() ? s.HighlightColor() : LayerColorFor(*entity, c);
            break;
        default:
            break;
    }
    // Erasing must keep the background colour, or the old line would stay visible in the reveal
    // colour.
    if (mode != 0 && mode != 4) {
        if (const DrawReveal* reveal = entlist_Reveal(); reveal != nullptr && reveal->Reveals(*entity))
            c = reveal->RevealColor(*entity, c);
    }
    s.cp_AdjustColorForWorkPlane(*entity, &c);
    // Tested last, so that a colour turned white by the reveal or work plane step is caught as
    // well.
    if (s.MonochromeOutput() && c == Color8(255, 255, 255)) {
        s.win2d_SetPaletteColor(0);
    } else {
        s.win2d_SetColor(c);
    }
}

bool EntData::EnsureExtents(EntData* entity) {
    if (entity == nullptr)
        return false;
    // Extents are computed only when there is no cache yet; an existing one is used as it is.
    // False means the entity still has none, and callers then invalidate nothing.
    if (entity->Extents() == nullptr)
        entity->ComputeExtents(17);
    return entity->Extents() != nullptr;
}

void EntData::InvalidateArea(EntData* entity) {
    EntServices& s = ent_Services();
    if (entity == nullptr)
        return;
    if (!DrawsStraight(s.RenderMode())) {
        if (EnsureExtents(entity))
            refresh_Port().win_InvalidateRect(nullptr);
        return;
    }
    if (!EnsureExtents(entity))
        return;
    const LineFont& pen = entity->Pen();
    // A weight set from outside the file reader may still be out of bounds: it
    // is bounded here too, so that the margin stays a small number of pixels.
    const float weight = LineFont::BoundedWeight(pen.GetWeight());
    int b = 0;
    // Positive weights are pixels and negative ones go through the services' conversion. From 0 to
    // 1 no extra margin is added.
    if (weight > 1.0f) {
        b = static_cast<int>(weight);
    } else if (weight < 0.0f) {
        b = s.draw_PenWidthPixels(weight);
    }
    // Arrowheads reach beyond the line, so the margin grows to the largest of the pen width, twice
    // the arrow length and twice the arrow width.
    if (pen.GetArrowStartShow() || pen.GetArrowEndShow()) {
        b = std::max({b, s.draw_PenWidthPixels(-2.0 * pen.GetArrowLength()),
                      s.draw_PenWidthPixels(-2.0 * pen.GetArrowWidth())});
    }
    const ExtentsCache& c = *entity->Extents();
    // Top and bottom may come in either order. Left 100, right 200, top 80, bottom 50 and b = 3
    // give 97, 47, 203, 83.
    EntRect r{c.left - b, std::min(c.top, c.bottom) - b, c.right + b, std::max(c.top, c.bottom) + b};
    // The same option bit makes Draw add the def-point marks, so the margin is wider when they are
    // shown.
    int m = (entity->Flags().displayOptions & 1) != 0 ? 10 : 5;
    // The height already includes b: 36 pixels add 7 to the margin, so 5 becomes 12.
    if (entity->Type() == ENT_TEXT || entity->Type() == ENT_DIMENSION)
        m += (r.bottom - r.top) / 5;
    r.left -= m;
    r.top -= m;
    r.right += m;
    r.bottom += m;
    // Either of these two option bits replaces the computed rectangle with the whole view.
    if ((entity->Flags().displayOptions & 0x06) != 0)
        r = s.ViewScreenRect();
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    refresh_Port().win_InvalidateRect(&r);
}

void EntData::DrawPointMarks(EntData* entity, int mode) {
    // The first mark's kind decides for the whole list; the kinds of later marks are not looked
    // at.
    if (entity == nullptr || entity->PointMarks().empty() || entity->PointMarks().front().kind != 1)
        return;
    EntServices& s = ent_Services();
    for (const PointMark& mark : entity->PointMarks()) {
        // A mark may name a point the entity does not have; it is skipped, and the others are
        // still handled.
        if (mark.index < 0 || mark.index >= entity->AllocatedPts())
            continue;
        const Pt3D p = entity->AccessPts(ENT_PTS_START)[mark.index];
        if (mode == 1 || mode == 10 || mode == 2 || mode == -2) {
            s.win2d_SetColor(s.HighlightColor());
            // The diamond is shifted against the view normal by a share of the view width, so the
            // shift scales with zoom: a width of 200 gives 1.5.
            const Pt3D moved = p - s.ViewNormal() * (0.0075 * s.ViewWidth());
            s.draw_Diamond3D(moved, 10, 10);
        } else if (mode == 0) {
            int32_t x = 0, y = 0;
            s.ViewToScreen(s.WorldToView(p), &x, &y);
            // Erasing only invalidates a small box around the mark. Screen point (2, 50) gives 0,
            // 46, 6, 54.
            EntRect r{std::max(x - 4, 0), std::max(y - 4, 0), x + 4, y + 4};
            refresh_Port().win_InvalidateRect(&r);
        }
    }
}

// Modes 1 and 3 mark the current point and need a ModelList and a valid index; modes 2 and 4 mark
// every point. Draw passes its own mode as the marker.
void EntData::DrawDefPoints(int mode, int marker) {
    EntServices& s = ent_Services();
    if (pts_.empty())
        return;
    const int32_t current = flags_.currentPoint;
    const bool currentOk = current >= 0 && current < static_cast<int32_t>(pts_.size());
    switch (mode) {
        case 1:
            if (ModelList != nullptr && currentOk)
                s.draw_Diamond3D(pts_[current], marker, mode);
            break;
        case 2:
        case 4:
            for (const Pt3D& p : pts_)
                s.draw_Diamond3D(p, marker, mode);
            break;
        case 3:
            if (ModelList != nullptr && currentOk)
                s.draw_Diamond3D(pts_[current], 2, mode);
            break;
        default:
            break;
    }
}

void EntData::Draw(int mode) {
    EntServices& s = ent_Services();
    if (mode == 4)
        mode = 0;
    // A selected entity drawn normally becomes a highlight draw, which changes both width and
    // colour in SetupPen, so this must come first.
    if (mode == 1 && flags_.selected != 0)
        mode = 10;
    SetupPen(this, mode, nullptr);
    // Points and lines are drawn from pts_ and need no tessellation.
    if (dpts_.empty() && flags_.typeCode != ENT_POINT && flags_.typeCode != ENT_LINE)
        Tessellate(2, 0, 0);
    const int capacity = std::max(2, s.PointBufferSize());
    const LineFont& pen = flags_.pen;
    if (!dpts_.empty()) {
        const int n = static_cast<int>(dpts_.size());
        auto at = [this](int i) { return Pt3D(dpts_[i].x, dpts_[i].y, dpts_[i].z); };
        // These kinds hold separate segments, two points each. Five points draw 0-1 and 2-3, and
        // the last is left out.
        if (displayKind_ == 2 || displayKind_ == 6) {
            for (int i = 0; i + 1 < n; i += 2) {
                const Pt3D seg[2] = {at(i), at(i + 1)};
                s.draw_PolyLine3D(seg, 2, pen);
            }
        } else if (n < capacity) {
            if (displayKind_ == 1) {
                std::vector<Pt3D> buffer(static_cast<std::size_t>(n));
                for (int i = 0; i < n; ++i)
                    buffer[static_cast<std::size_t>(i)] = at(i);
                s.draw_PolyLine3D(buffer.data(), n, pen);
            }
        } else {
            // A run that does not fit the point buffer is drawn piece by piece, each segment
            // starting at the previous end: n points give n - 1 segments.
            for (int i = 0; i + 1 < n; ++i) {
                const Pt3D seg[2] = {at(i), at(i + 1)};
                s.draw_PolyLine3D(seg, 2, pen);
            }
        }
    } else if (!pts_.empty()) {
        const int n = static_cast<int>(pts_.size());
        // This line subtype also stores its points as independent pairs, so no stroke joins one
        // pair to the next.
        if (flags_.typeCode == ENT_LINE && flags_.subType == 2) {
            for (int i = 0; i + 1 < n; i += 2)
                s.draw_PolyLine3D(&pts_[static_cast<std::size_t>(i)], 2, pen);
        } else {
            s.draw_PolyLine3D(pts_.data(), std::min(n, capacity), pen);
        }
    }
    if ((flags_.displayOptions & 1) != 0)
        DrawDefPoints(2, mode);
    // Windows that do not highlight by colour get the highlight from the selection port instead.
    if (!s.WindowHighlightsByColor() && (mode == 10 || mode == -10 || flags_.selected != 0))
        selection_Port().HighlightEntity(*this, mode);
    if (!marks_.empty())
        DrawPointMarks(this, mode);
}

void EntData::DrawAs(int mode) {
    EntServices& s = ent_Services();
    flags_.redrawMark = 1;
    // Mode 20 skips this shortcut, so even these types are painted at once, as mode 1.
    if (!DrawsStraight(s.RenderMode()) && mode != 20) {
        const int32_t t = flags_.typeCode;
        if (t == ENT_MESH || t == ENT_SOLID || t == ENT_ASURF || t == ENT_SYMBOL || t == ENT_AUXVIEW ||
            mode == 5) {
            InvalidateArea(this);
            return;
        }
    }
    if (mode == 20)
        mode = 1;
    const uint8_t selected = flags_.selected;
    // With marks present, the entity is drawn as unselected, so Draw does not turn mode 1 into 10
    // and the marks stand out. The saved flag must be put back before returning.
    if (!marks_.empty())
        flags_.selected = 0;
    if (mode == 0 || mode == 5) {
        InvalidateArea(this);
    } else {
        Draw(mode);
    }
    flags_.selected = selected;
}
