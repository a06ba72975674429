// Drawing and picking circles: the polyline of the display points or one EPS arc,
// and the centre rules of picking.
#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve_util.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"

namespace {

// An arrowhead end that the EPS arc can carry: not shown, or the plain style 4.
bool PlainEnd(bool shown, int style) {
    return !shown || style == 4;
}

}  // namespace

void CircleClass::Draw(int mode) {
    EntServices& s = ent_Services();
    if (NumDPoints() == 0)
        Tessellate(2, 0, 0);
    if (NumDPoints() == 0)
        return;
    // An EPS redraw takes a whole circle lying square to the view as one arc.
    const LineFont& pen = Pen();
    EntData* symbolChild = nullptr;
    const bool epsArc =
        globals != nullptr && globals->PostScriptOutput != 0 && data_.startAngle == 0.0 &&
        data_.endAngle == 360.0 && Flags().ownerViewId == 0 &&
        std::abs(Pt3D_Unit(data_.normal) * Pt3D_Unit(s.ViewNormal())) >= 0.999 &&
        (std::abs(data_.angle) >= 359.9999 || !link_FindChild(LinkHead(), LINK_SYMBOL, 1, &symbolChild)) &&
        pen.GetPattern() == 0 && PlainEnd(pen.GetArrowStartShow(), pen.GetArrowStartStyle()) &&
        PlainEnd(pen.GetArrowEndShow(), pen.GetArrowEndStyle());
    if (epsArc) {
        const int penMode = mode == 1 && Flags().selected != 0 ? 10 : mode;
        SetupPen(this, penMode, nullptr);
        if (s.eps_Arc(data_.center, data_.radius, data_.startAngle, data_.endAngle)) {
            s.SetDrewSomething();
            if ((Flags().displayOptions & 1) != 0)
                DrawDefPoints(2, penMode);
            if (!s.WindowHighlightsByColor() && (penMode == 10 || penMode == -10 || Flags().selected != 0))
                selection_Port().HighlightEntity(*this, penMode);
            if (!PointMarks().empty())
                DrawPointMarks(this, penMode);
            DrawAids(penMode);
            return;
        }
    }
    EntData::Draw(mode);
    DrawAids(mode);
}

int CircleClass::Pick(PickRequest* request, PickResult* hit, void* hitData) {
    const int result = EntData::Pick(request, hit, hitData);
    const uint8_t subType = Flags().subType;
    if (result == 0 || hit == nullptr || (Flags().displayOptions & 1) != 0 ||
        (subType != CIRCLE_CENTER_POINT && subType != CIRCLE_ARC_ANGLES))
        return result;
    // The centre is no pickable part of such a circle unless its def points show.
    HitTestPort& s = hittest_Port();
    if (s.PickResultLastKind(hit) == 1 && s.PickResultLastIndex(hit) == 0) {
        s.PickResultClear(hit);
        return 0;
    }
    return result;
}

bool CircleClass::PickScreenBox(int x, int y, int aperture) {
    if (EntData::PickScreenBox(x, y, aperture))
        return true;
    if (IsFull())
        return false;
    // An arc is also picked at its centre.
    EntServices& s = ent_Services();
    int32_t sx = 0, sy = 0;
    s.ViewToScreen(s.WorldToView(data_.center), &sx, &sy);
    const int half = aperture / 2;
    return std::abs(sx - x) < half && std::abs(sy - y) < half;
}
