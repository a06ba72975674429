// The linear and ordinate dimension tools (see dimtool_linear.h).
#include "modeling/tools/dimensions/dimtool_linear.h"

#include <functional>
#include <new>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/dimensions/dim_attach.h"
#include "modeling/cad_entities/dimensions/dim_constraint_port.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/editbar/editbar.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/math/lines.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/dimensions/dim_defaults.h"
#include "modeling/tools/dimensions/dimtool_create.h"
#include "modeling/tools/dimensions/dimtool_drag.h"
#include "modeling/tools/dimensions/dimtool_optionbar.h"
#include "modeling/tools/dimensions/dimtool_smart.h"
#include "modeling/tools/dimensions/dimtool_state.h"
#include "modeling/tools/dimensions/dimtool_value.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/windows/winevents.h"

namespace {

constexpr double kSmallOffset = 0.001;
constexpr uint8_t kOrdinateBaseFlag = 0x10;

// The prompts and cursors of a kind's steps (text ids, cursor shapes).
int16_t FirstCursor(uint8_t kind) {
    return kind == 'M' ? 39 : kind == 'N' ? 41 : 43;
}
int16_t SecondCursor(uint8_t kind) {
    return kind == 'M' ? 40 : kind == 'N' ? 42 : 44;
}
uint32_t SecondPrompt(uint8_t kind) {
    return kind == 'M' ? 464 : kind == 'N' ? 465 : 466;
}
uint32_t ChainPrompt(uint8_t kind) {
    return kind == 'M' ? 467 : kind == 'N' ? 468 : 469;
}
uint32_t BaselinePrompt(uint8_t kind) {
    return kind == 'M' ? 470 : kind == 'N' ? 471 : 472;
}

// A linear point input: the kind and the number of points seen, so that a
// point just entered is told from a repeated call.
struct LinearRecord : public InputEvent {
    LinearRecord(int16_t n, uint8_t kind) : InputEvent(n, n) {
        ShowMarkers = 0;
        ClientData = kind;
        Feedback = dimtool_LinearInput;
    }
    int32_t seen = 0;
};

// n points of the kind, after the prompt shown by the caller.
bool PickPoints(uint8_t kind, Pt3D* out, int n) {
    LinearRecord record(static_cast<int16_t>(n), kind);
    record.input_TrackPointsCount(INPUT_TRACK_MIN);
    if (gLeaveTool != 0 || record.NumPts < n)
        return false;
    for (int i = 0; i < n; ++i)
        out[i] = record.RefPts(i);
    return true;
}

// The linear creator with the tool's undo.
DimenClass* Create(uint8_t kind, const Pt3D* points, int count, double offset) {
    dimtool_ClearPicks();
    DimenClass* d = dimtool_NewLinearDim(kind, true, points, count, offset);
    if (d != nullptr)
        LastToolDim.Set(d);
    return d;
}

// A single dimension between two points: made, placed where the user
// clicks next, and recorded as one undo step once placed. When both points
// were picked on geometry it is linked to them as the smart tool's
// dimensions are, so in sketch mode it joins the sketch and drives it; a
// dimension half on geometry would have nothing to measure from.
DimenClass* CreatePlaced(uint8_t kind, const Pt3D* points) {
    if (DimPickCurve1 == nullptr || DimPickCurve2 == nullptr)
        dimtool_ClearPicks();
    DimenClass* d = dimtool_PlaceLinear(dimtool_NewLinearDim(kind, false, points, 2, 0.0));
    if (d == nullptr)
        return nullptr;
    dimtool_RecordPlaced(d, DIMTOOL_UNDO_LINEAR);
    LastToolDim.Set(d);
    return d;
}

// The midpoint of a and b on the dimension line (G4 to G7) of d.
Pt3D OnDimensionLine(const DimenClass& d, const Pt3D& a, const Pt3D& b) {
    Pt3D mid;
    Pt3D_Lerp(0.5, a, b, &mid);
    Pt3D foot = mid;
    Pt3D_ProjectOnSegment(mid, d.LayoutPts[4], d.LayoutPts[7], &foot);
    return foot;
}

void LinearTool(uint8_t kind, const DimToolButton* buttons, const std::function<int()>& getMode,
                const std::function<void(int)>& setMode) {
    dimtool_OptionBarLoop(buttons, 3, getMode, setMode, [kind](int mode) {
        if (mode == 1) {
            dimtool_BaselineLinear(kind);
        } else if (mode == 2) {
            dimtool_ChainLinear(kind);
        } else {
            Pt3D points[2];
            if (dimtool_PickTwoPoints(kind, points))
                CreatePlaced(kind, points);
        }
    });
}

// ---- ordinates ----

struct OrdinateRecord : public InputEvent {
    OrdinateRecord(uint8_t kind) : InputEvent(2, 2), kind(kind) {
        ShowMarkers = 0;
        Feedback = OrdinateInput;
    }
    uint8_t kind;
    int32_t seen = 0;
    static int16_t OrdinateInput(InputEvent* record, Pt3D point, int16_t phase);
};

int16_t OrdinateStartCursor(uint8_t kind) {
    return kind == 'N' ? 41 : 39;
}
int16_t OrdinateNextCursor(uint8_t kind) {
    return kind == 'N' ? 42 : 40;
}
uint32_t OrdinateStartPrompt(uint8_t kind) {
    return kind == 'N' ? 447 : 444;
}
uint32_t OrdinateAfterOriginPrompt(uint8_t kind) {
    return kind == 'N' ? 445 : 442;
}
uint32_t OrdinateFurtherPrompt(uint8_t kind) {
    return kind == 'N' ? 446 : 443;
}

void OrdinatePoint(OrdinateRecord& record) {
    DimenClass* base = BaseOrdinate.Get();
    if (base == nullptr && record.NumPts == 1) {
        draw_Marker3D(record.RefPts(0), 2);
        dimtool_Prompt(OrdinateNextCursor(record.kind), OrdinateAfterOriginPrompt(record.kind));
    } else {
        dimtool_Status(1, OrdinateFurtherPrompt(record.kind));
    }
    Pt3D points[3];
    points[0] = base != nullptr ? base->RefPts(0) : record.RefPts(0);
    points[1] = record.RefPts(record.NumPts - 1);
    points[2] = points[1];
    DimenClass* made = record.kind == 'N' ? dimtool_MakeOrdinateY(points) : dimtool_MakeOrdinateX(points);
    if (made == nullptr)
        return;
    if (base == nullptr) {
        made->Style.DimFlags |= kOrdinateBaseFlag;
        BaseOrdinate.Set(made);
    } else {
        link_Add(base, made, LINK_DIM_ORD_BASE, 0, 1);
        made->Update();
    }
}

int16_t OrdinateRecord::OrdinateInput(InputEvent* input, Pt3D point, int16_t) {
    auto* record = static_cast<OrdinateRecord*>(input);
    if (record->NumPts < record->seen)
        record->seen = record->NumPts;
    if (record->NumPts == record->seen) {
        if (gSelect != nullptr && gSelect->Count() > 0) {
            DimenClass* base = BaseOrdinate.Get();
            if (base != nullptr && gSCData != nullptr && base->NumDefPts() > 1) {
                const Pt3D tracked = base->RefPts(1);
                gSCData->SetTrackedPoints(&tracked, 1);
            }
            if (DimenClass* d = dim_Of(gSelect->Record(0).entity))
                dimtool_TrackTextDrag(d, point);
        }
        return 1;
    }
    record->seen = record->NumPts;
    OrdinatePoint(*record);
    return 1;
}

// A new ordinate of the kind, not yet in the model: null when it could not be made.
DimenClass* NewOrdinate(const Pt3D* points, uint8_t kind, bool alongY) {
    auto* d = new (std::nothrow) OrdinateDim(DefaultDimStyle, kind);
    if (d == nullptr)
        return nullptr;
    d->SetPlane(dimtool_PlaneX(), dimtool_PlaneY());
    dimtool_PrepareNewDim(*d);
    d->SetKind(kind);
    Pt3D pts[3] = {points[0], points[1], points[1]};
    Pt3D along;
    Pt3D_WithLength(&along, alongY ? d->Style.PlaneY : d->Style.PlaneX, d->GetFirstOffset(1));
    pts[2] = points[1] + along;
    d->AssignPts(pts, 3);
    d->SetText(dimtool_Options().OrdinateText.c_str());
    return d;
}

int16_t OrdinateTyped(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    std::string text = texts[0];
    if (text.size() > DIM_TEXT_IN_MAX)
        text.resize(DIM_TEXT_IN_MAX);
    dimtool_Options().OrdinateText = text;
    if (live != 0)
        return 0;
    EntData* attached = EditBar_GetEntity(true);
    DimenClass* d = dimtool_IsLive(attached) ? dim_Of(attached) : nullptr;
    if (d != nullptr)
        dimtool_ApplyToDimension(d, dimtool_Text(3261), [&](DimenClass& x) { x.SetText(text.c_str()); });
    return 1;
}

// Whether the curve or point entity has an end, a middle, a centre or (a
// point entity) its point at the point.
bool EndsAt(EntData* e, const Pt3D& point) {
    if (e == nullptr || (e->Category() != 1 && e->Type() != ENT_POINT))
        return false;
    const int32_t code = dim_FindAttachmentCode(e, point);
    return code != DIM_ATTACH_NONE && (code < 0 || e->Type() == ENT_POINT);
}

// The first visible curve or point entity of the model that ends at the point.
EntData* GeometryAt(const Pt3D& point) {
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        EntData* e = el->GetEntity();
        if (e != nullptr && e->Flags().deleteState == 0 && e->IsVisible() && EndsAt(e, point))
            return e;
    }
    return nullptr;
}

// The pick of the point just entered, as the first or the second pick: a
// point at an end, a middle or a centre of a curve (a solid's edge too) or
// at a point entity stands for it, whichever snap put it there (a grid
// point or the point of a dimension on the same corner may win the snap);
// any other point stands for nothing.
void TakePointPick(const LinearRecord& record, const Pt3D& point) {
    const int which = record.NumPts;
    if (which == 1)
        dimtool_ClearPicks();
    if (which != 1 && which != 2)
        return;
    dimtool_TakePick(which);
    EntData*& entity = which == 2 ? DimPickEntity2 : DimPickEntity1;
    EntData*& curve = which == 2 ? DimPickCurve2 : DimPickCurve1;
    if (!EndsAt(curve, point))
        entity = curve = GeometryAt(point);
}

}  // namespace

int16_t dimtool_LinearInput(InputEvent* input, Pt3D point, int16_t) {
    auto* record = static_cast<LinearRecord*>(input);
    if (record->NumPts < record->seen)
        record->seen = record->NumPts;
    if (record->NumPts > record->seen) {
        record->seen = record->NumPts;
        TakePointPick(*record, point);
        const auto kind = static_cast<uint8_t>(record->ClientData);
        dimtool_Prompt(SecondCursor(kind), SecondPrompt(kind));
        return 0;
    }
    // The selected dimension, else the one this tool made last (the point
    // input's start lets the selection go).
    DimenClass* d = gSelect != nullptr && gSelect->Count() > 0 ? dim_Of(gSelect->Record(0).entity) : nullptr;
    if (d == nullptr)
        d = LastToolDim.Get();
    if (d != nullptr && dimtool_TrackTextDrag(d, point) != 0) {
        // The press went to the text: the point input starts over.
        record->NumPts = 0;
        record->seen = 0;
    }
    return 0;
}

bool dimtool_PickTwoPoints(uint8_t kind, Pt3D out[2]) {
    // In sketch mode the bar is the smart tool's typed-value bar, with the
    // dimension just made: a typed value drives the sketch.
    if (sketch_IsActive())
        dimtool_AttachValueBar(LastToolDim.Get());
    else
        dimtool_ShowTextBar(1);
    dimtool_ShowLinearKindPrompt(kind);
    const bool picked = PickPoints(kind, out, 2);
    win_SetCursorShape(38);
    EditBar_Setup(nullptr, true);
    return picked;
}

bool dimtool_PickLinearPoints(uint8_t kind, Pt3D* out, int n) {
    dimtool_Prompt(FirstCursor(kind), ChainPrompt(kind));
    return PickPoints(kind, out, n);
}

bool dimtool_PickBaselinePoints(uint8_t kind, Pt3D* out, int n) {
    dimtool_Prompt(n == 2 ? FirstCursor(kind) : SecondCursor(kind), BaselinePrompt(kind));
    return PickPoints(kind, out, n);
}

void dimtool_ChainLinear(uint8_t kind) {
    Pt3D points[3];
    if (dimtool_PickLinearPoints(kind, points, 2)) {
        DimRef last;
        last.Set(Create(kind, points, 2, 0.0));
        while (gLeaveTool == 0 && last.Get() != nullptr) {
            Pt3D p;
            if (!dimtool_PickLinearPoints(kind, &p, 1))
                break;
            // The previous dimension may have gone in an Undo during the wait.
            DimenClass* d = last.Get();
            if (d == nullptr || d->NumDefPts() < 2)
                break;
            points[0] = d->RefPts(1);
            points[1] = p;
            points[2] = OnDimensionLine(*d, points[0], points[1]);
            last.Set(Create(kind, points, 3, 0.0));
        }
    }
    win_SetCursorShape(38);
}

double dimtool_BaselineOffset(DimenClass& first, DimenClass& latest, const Pt3D& p) {
    if (!latest.HasPoints())
        return 0.0;
    const Pt3D& g4 = latest.LayoutPts[4];
    const Pt3D& g7 = latest.LayoutPts[7];
    Pt3D o = p, o0 = latest.RefPts(0);
    Pt3D_ProjectOnSegment(p, g4, g7, &o);
    Pt3D_ProjectOnSegment(latest.RefPts(0), g4, g7, &o0);
    const double d1 = Pt3D_Distance(p, o);
    const double d2 = Pt3D_Distance(latest.RefPts(0), o0);
    Pt3D b = o - p, e = latest.LayoutPts[1] - latest.LayoutPts[0];
    if (!b.Normalize() || !e.Normalize())
        return 0.0;
    if (e * b > 0.0)
        return first.GetNextOffset(1) + (d1 < d2 ? d1 : latest.GetFirstOffset(1));
    return 0.0;
}

void dimtool_BaselineLinear(uint8_t kind) {
    Pt3D points[3];
    if (dimtool_PickBaselinePoints(kind, points, 2)) {
        DimRef first, latest;
        first.Set(Create(kind, points, 2, 0.0));
        latest.Set(first.Get());
        if (gSCData != nullptr)
            gSCData->SetTrackedPoints(&points[1], 1);
        while (gLeaveTool == 0 && latest.Get() != nullptr) {
            Pt3D p;
            if (!dimtool_PickBaselinePoints(kind, &p, 1))
                break;
            DimenClass* f = first.Get();
            DimenClass* l = latest.Get();
            if (f == nullptr || l == nullptr)
                break;
            points[0] = f->RefPts(0);
            points[1] = p;
            Pt3D out = l->LayoutPts[1] - l->LayoutPts[0];
            Pt3D step;
            if (out.Normalize())
                Pt3D_WithLength(&step, out, f->GetNextOffset(1));
            points[2] = OnDimensionLine(*l, points[0], points[1]) + step;
            draw_Point3D(points[2]);
            const double x = dimtool_BaselineOffset(*f, *l, p);
            latest.Set(x >= kSmallOffset ? Create(kind, points, 3, x) : Create(kind, points, 2, 0.0));
            if (gSCData != nullptr)
                gSCData->SetTrackedPoints(&p, 1);
        }
    }
    win_SetCursorShape(38);
}

void dimtool_Horizontal() {
    static const DimToolButton kButtons[3] = {{3290, 1200}, {3292, 1125}, {3294, 1126}};
    LinearTool(
        'M', kButtons, [] { return static_cast<int>(LastHorzOption); },
        [](int m) { LastHorzOption = static_cast<uint8_t>(m); });
}

void dimtool_Vertical() {
    static const DimToolButton kButtons[3] = {{3298, 1201}, {3300, 1130}, {3302, 1131}};
    LinearTool(
        'N', kButtons, [] { return static_cast<int>(LastVertOption); },
        [](int m) { LastVertOption = static_cast<int16_t>(m); });
}

void dimtool_Oblique() {
    while (gLeaveTool == 0) {
        Pt3D points[2];
        if (dimtool_PickTwoPoints('O', points))
            CreatePlaced('O', points);
    }
}

void dimtool_Ordinates() {
    static const DimToolButton kButtons[2] = {{3296, 1127}, {3304, 1132}};
    dimtool_OptionBarLoop(
        kButtons, 2, [] { return static_cast<int>(LastOrdOption); },
        [](int m) { LastOrdOption = static_cast<int16_t>(m); },
        [](int mode) { dimtool_OrdinateRun(mode == 1 ? 'N' : 'M'); });
}

DimenClass* dimtool_MakeOrdinateX(const Pt3D points[3]) {
    DimenClass* d = NewOrdinate(points, '`', true);
    return dimtool_CommitNew(d, 3259) ? d : nullptr;
}

DimenClass* dimtool_MakeOrdinateY(const Pt3D points[3]) {
    DimenClass* d = NewOrdinate(points, 'a', false);
    return dimtool_CommitNew(d, 3260) ? d : nullptr;
}

void dimtool_OrdinateRun(uint8_t kind) {
    const uint8_t kinds[1] = {EDITBAR_TEXT};
    const double values[1] = {0.0};
    EditBar_SetValues(1, {dimtool_Text(DIMTOOL_TEXT_LABEL), dimtool_Options().OrdinateText}, values, kinds);
    EditBar_Setup(OrdinateTyped, true);
    OrdinateRecord record(kind);
    if (gSelect != nullptr)
        gSelect->DeselectAll(true);
    BaseOrdinate.Clear();
    dimtool_Prompt(OrdinateStartCursor(kind), OrdinateStartPrompt(kind));
    record.input_TrackPoints(INPUT_TRACK_MIN);
    if (gLeaveTool == 0) {
        EditBar_SetEntity(BaseOrdinate.Get());
        while (gLeaveTool == 0) {
            record.NumPts = 0;
            record.seen = 0;
            record.input_TrackPoints(INPUT_TRACK_MIN);
        }
    }
    win_SetCursorShape(38);
    EditBar_Setup(nullptr, true);
}
