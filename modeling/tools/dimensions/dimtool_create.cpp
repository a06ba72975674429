// The shared dimension creators (see dimtool_create.h).
#include "modeling/tools/dimensions/dimtool_create.h"

#include <new>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/dimensions/dim_attach.h"
#include "modeling/cad_entities/dimensions/dim_constraint_port.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/view/view.h"
#include "modeling/editbar/editbar.h"
#include "modeling/tools/dimensions/dim_defaults.h"
#include "modeling/tools/dimensions/dimtool_state.h"
#include "modeling/tools/draw/draw_frame.h"

namespace {

// How many corners of the dimension's text box the current view shows.
int CornersInView(DimenClass& dimension) {
    Pt3D box[5];
    // Without a view or a text box there is nothing to judge, and 4 makes KeepTextInView leave the
    // text where it is.
    if (gCurView == nullptr || dimension.GetTextBox(0, box) == 0)
        return 4;
    const EntRect r = gCurView->ScreenRect();
    int inside = 0;
    // The box has five points, but only the first four are counted, so 4 means wholly visible.
    // Corners exactly on the window's edge count as inside.
    for (int i = 0; i < 4; ++i) {
        int16_t x = 0, y = 0;
        gCurView->PointToScreen(box[i], &x, &y);
        inside += r.left <= x && x <= r.right && r.top <= y && y <= r.bottom ? 1 : 0;
    }
    return inside;
}

// A new radius or diameter whose text would stand (partly) outside the
// window takes the first of the other places that the view shows whole: the
// shoulder turned the other way, the leader turned in along the radius, or
// both; else the place that shows most of it.
void KeepTextInView(DimenClass& dimension) {
    // Update has to come first: the dimension arrives with one assigned point, and the text point
    // read below is number 2. A failed Update is not handled here, because dimtool_CommitNew
    // regenerates again and discards the dimension.
    if (gCurView == nullptr || dimension.Update() == 0 || dimension.NumDefPts() < 3 ||
        CornersInView(dimension) == 4)
        return;
    const Pt3D p1 = dimension.RefPts(1);
    const Pt3D text = dimension.RefPts(2);
    // The direction from point 0 to point 1; when they coincide there is no radius to turn the
    // text about, and it stays put.
    Pt3D radial = p1 - dimension.RefPts(0);
    if (!radial.Normalize())
        return;
    // The text point as its radial leg and its shoulder from the curve point.
    const double along = (text - p1) * radial;
    const Pt3D leg = radial * along;
    const Pt3D shoulder = (text - p1) - leg;
    // With point 0 at (0,0), the curve point at (10,0) and the text at (15,3), the leg is (5,0)
    // and the shoulder (0,3). The places tried are then (15,-3), (5,3) and (5,-3).
    const Pt3D places[3] = {p1 + leg - shoulder, p1 - leg + shoulder, p1 - leg - shoulder};
    Pt3D best = text;
    // The present place sets the mark to beat. A candidate has to show strictly more corners, so
    // on a tie the earlier place wins, and the original text point stays if nothing improves on
    // it.
    int most = CornersInView(dimension);
    for (const Pt3D& place : places) {
        dimension.SetPts(2, place.x, place.y, place.z);
        // The text box follows the moved point only after a regeneration, so each place needs its
        // own Update before its corners are counted.
        dimension.Update();
        const int shown = CornersInView(dimension);
        if (shown > most) {
            most = shown;
            best = place;
        }
        // The dimension already stands at this place and is regenerated, so nothing has to be put
        // back.
        if (shown == 4)
            return;
    }
    // Puts back the best place after the last trial. There is no Update here because
    // dimtool_CommitNew, called next, regenerates the dimension.
    dimension.SetPts(2, best.x, best.y, best.z);
}

}  // namespace

DimenClass* dimtool_MakeRadial(EntData* curve, const Pt3D& point, uint8_t kind, const std::string& text,
                               uint32_t undoName) {
    if (curve == nullptr)
        return nullptr;
    auto* dimension = new (std::nothrow) RadialDimen(DefaultDimStyle, kind);
    if (dimension == nullptr)
        return nullptr;
    dimension->SetPlane(dimtool_PlaneX(), dimtool_PlaneY());
    dimtool_PrepareNewDim(*dimension);
    // The link is made before KeepTextInView regenerates the dimension for the first time, so the
    // curve is already attached at that point.
    link_Add(curve, dimension, LINK_DIMENSION, 0, 1);
    dimension->SetKind(kind);
    dimension->AssignPts(&point, 1);
    dimension->SetText(text.c_str());
    KeepTextInView(*dimension);
    if (!dimtool_CommitNew(dimension, undoName))
        return nullptr;
    // Edge links are dropped only after the commit, so the regenerations up to then still had the
    // link to the curve.
    if (auto* c = dynamic_cast<CurveClass*>(curve))
        dimtool_DropEdgeLinks(*dimension, *c);
    return dimension;
}

Pt3D dimtool_PlaneX() {
    return ActivePlane != nullptr ? ActivePlane->GetXAxis() : Pt3D(1, 0, 0);
}

Pt3D dimtool_PlaneY() {
    return ActivePlane != nullptr ? ActivePlane->GetYAxis() : Pt3D(0, 1, 0);
}

void dimtool_JoinSketch(DimenClass* dimension) {
    if (dimension != nullptr && sketch_IsActive() && globals != nullptr &&
        globals->SketchDimensionsDriving != 0)
        sketch_AddDimension(dimension, 0);
}

bool dimtool_CommitNew(DimenClass* dimension, uint32_t undoName) {
    if (dimension == nullptr)
        return false;
    // Until an Append succeeds this function owns the dimension. Each failing path drops the
    // drawing-view links and then deletes it, so a caller must not touch the pointer after false.
    if (dimension->Update() == 0) {
        dimension->RelinkDrawingViews(0, 0);
        delete dimension;
        return false;
    }
    if (undoName != 0) {
        DrawCommand command(undoName);
        // Returning before Keep lets the command go out of scope without being kept, so a failed
        // append does not reach the Keep that completes it.
        if (!command.Append(dimension)) {
            dimension->RelinkDrawingViews(0, 0);
            delete dimension;
            return false;
        }
        dimtool_JoinSketch(dimension);
        // Kept only after dimtool_JoinSketch, so that the sketch's change belongs to the same
        // command as the creation.
        command.Keep();
    } else if (ModelList == nullptr || !ModelList->Append(dimension)) {
        dimension->RelinkDrawingViews(0, 0);
        delete dimension;
        return false;
    }
    dimension->DrawAs(1);
    // From here on the tools' typed-value callbacks find this dimension through EditBar_GetEntity.
    EditBar_SetEntity(dimension);
    return true;
}

DimenClass* dimtool_NewDiameterDim(EntData* curve, const Pt3D& point, bool withUndo) {
    return dimtool_MakeRadial(curve, point, DIMTOOL_DIAMETER_IN, dimtool_Options().DiameterText,
                              withUndo ? DIMTOOL_UNDO_DIAMETER : 0);
}

DimenClass* dimtool_NewRadiusDim(EntData* curve, const Pt3D& point, bool withUndo) {
    return dimtool_MakeRadial(curve, point, DIMTOOL_RADIAL_IN, dimtool_Options().RadialText,
                              withUndo ? DIMTOOL_UNDO_RADIUS : 0);
}

DimenClass* dimtool_NewLinearDim(uint8_t kind, bool withUndo, const Pt3D* points, int count, double offset) {
    if (points == nullptr || count < 2)
        return nullptr;
    auto* dimension = new (std::nothrow) HVPDim(DefaultDimStyle, kind);
    if (dimension == nullptr)
        return nullptr;
    dimension->SetPlane(dimtool_PlaneX(), dimtool_PlaneY());
    dimtool_PrepareNewDim(*dimension);
    dimension->SetKind(kind);
    dimension->AssignPts(points, count);
    dimension->SetText(dimtool_Options().LinearText.c_str());
    // An offset of exactly 0 means none was given, and FirstOffset stays as the dimension already
    // has it.
    if (offset != 0.0)
        dimension->SetFirstOffset(offset, 1);
    // Linked before the commit regenerates the dimension. This also clears the pick curves, so
    // they are gone even if the commit then fails.
    dimtool_LinkToPicks(*dimension, LINK_DIM_TEXT);
    if (!dimtool_CommitNew(dimension, withUndo ? DIMTOOL_UNDO_LINEAR : 0))
        return nullptr;
    return dimension;
}

bool dimtool_Linkable(const EntData* entity) {
    return entity != nullptr &&
           (entity->Category() == 1 || entity->Type() == ENT_POINT || entity->Type() == ENT_SURF);
}

void dimtool_LinkToPicks(DimenClass& dimension, uint8_t linkType) {
    // With a second curve set, each linkable pick is tied to its own end of the dimension. A lone
    // first curve is linked as a whole (which 3), without asking dimtool_Linkable.
    if (DimPickCurve2 != nullptr) {
        if (dimtool_Linkable(DimPickCurve1))
            dimtool_LinkToPick(dimension, 1, linkType);
        if (dimtool_Linkable(DimPickCurve2))
            dimtool_LinkToPick(dimension, 2, linkType);
    } else if (DimPickCurve1 != nullptr) {
        dimtool_LinkToPick(dimension, 3, linkType);
    }
    // Clearing the two curves is enough to keep the next dimension from linking to these picks, as
    // the tests above look at nothing else. The pick entities and points keep their values.
    DimPickCurve1 = DimPickCurve2 = nullptr;
}

void dimtool_LinkToPick(DimenClass& dimension, int which, uint8_t linkType) {
    EntData* parent = which == 2 ? DimPickEntity2 : DimPickEntity1;
    EntData* curve = which == 2 ? DimPickCurve2 : DimPickCurve1;
    const Pt3D point = which == 2 ? DimPickPoint2 : DimPickPoint1;
    // The picked entity is the preferred parent; the curve stands in when no entity was recorded,
    // and with neither there is no link.
    if (parent == nullptr)
        parent = curve;
    if (parent == nullptr)
        return;
    // Stays 0 unless the parent is a solid and the pick is a curve that can name its edge.
    int32_t edge = 0;
    if (parent->Type() == ENT_SOLID)
        if (auto* c = dynamic_cast<CurveClass*>(curve))
            edge = c->EdgeId();
    link_Add(parent, &dimension, linkType, 0, 1);
    // A whole curve serves both ends, so both slots get the same edge and fixed codes, and the
    // pick point is not used.
    if (which == 3) {
        dimension.EdgeIds = {edge, edge};
        dimension.CurveIndex = {-1, -3};
        return;
    }
    // The first pick fills slot 0 and the second slot 1; the other slot is left alone, so the two
    // picks can be linked independently.
    const std::size_t slot = which == 2 ? 1 : 0;
    dimension.EdgeIds[slot] = edge;
    dimension.CurveIndex[slot] = curve != nullptr ? dim_FindAttachmentCode(curve, point) : -1;
}

int dimtool_SetTextPoints(Pt3D* layoutPoints, const Pt3D& point) {
    // Writes indices 4 and 5, so the array needs at least six points. A null array is skipped and
    // the answer is still 1.
    if (layoutPoints != nullptr)
        layoutPoints[4] = layoutPoints[5] = point;
    return 1;
}

void dimtool_ShowLinearKindPrompt(uint8_t kind) {
    switch (kind) {
        case 'M':
            dimtool_Prompt(39, 473);
            break;
        case 'N':
            dimtool_Prompt(41, 474);
            break;
        case 'O':
            dimtool_Prompt(43, 475);
            break;
        // Other kinds leave the cursor and prompt as they are.
        default:
            break;
    }
}
