// Drawing and picking lines, and the command that deletes construction lines.
#include <algorithm>

#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/curve_util.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/undo/hook/undo_types.h"

void LineClass::Draw(int mode) {
    EntServices& s = ent_Services();
    const int32_t n = std::min(NumDefPts(), AllocatedPts());
    if (Flags().subType != LINE_CONSTRUCTION) {
        EntData::Draw(mode);
    } else if (n >= 2) {
        const Pt3D* pts = curve_ReadPts(*this);
        if (s.OpenGLDraws()) {
            // Through OpenGL a construction line is a stippled segment.
            SetupPen(this, mode == 1 && Flags().selected != 0 ? 10 : mode, nullptr);
            s.gl_LineStipple(true);
            s.draw_PolyLine3D(pts, 2, Pen());
            s.gl_LineStipple(false);
        } else {
            if (mode == 4)
                mode = 0;
            SetupPen(this, mode == 1 && Flags().selected != 0 ? 10 : mode, nullptr);
            s.ui_DrawGuideLine(pts[0], pts[1], false);
        }
        s.SetDrewSomething();
    }
    DrawAids(mode);
}

int LineClass::Pick(PickRequest* request, PickResult* hit, void* hitData) {
    HitTestPort& s = hittest_Port();
    int result = s.Selection_HitTestEntity(*this, request, hit, hitData);
    if (result == 0 && s.PickWantsCurveHits(request)) {
        // The line's own points, stepping over the gaps of separate segments.
        const int32_t n = std::min(NumDefPts(), AllocatedPts());
        const int step = Flags().subType == LINE_SEGMENTS ? 2 : 1;
        result = s.Selection_HitTestCurve(*this, curve_ReadPts(*this), n, step, request, hit, hitData);
    }
    return result;
}

void line_DeleteConstructionLines() {
    CurveServices& services = curve_Services();
    bool opened = false;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        auto* line = dynamic_cast<LineClass*>(e->GetEntity());
        if (line == nullptr || line->IsSubType(LINE_CONSTRUCTION) == 0 || !line->IsVisible())
            continue;
        if (!opened) {
            opened = services.undo_InitList(services.GetText(LINE_TEXT_DELETE_CONSTRUCTION).c_str()) == 1;
        }
        line->DrawAs(0);
        // Recording the flag change sets the delete state (deleted, kept for
        // undo); without a history the state is set directly.
        if (opened) {
            line->Undo(UNDO_FLAG, UNDO_FLAG_DELETE);
        } else {
            line->Flags().SetDeleteState(ENT_DELETED);
            line->Flags().SetSelected(0);
        }
    }
    // A command that recorded nothing is dropped by the history.
    if (opened)
        services.undo_CloseList();
}
