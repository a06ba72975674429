// The drawing views' part of the program's wiring (see program_drawingviews.h).
#include "modeling/main/program_drawingviews.h"

#include <memory>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/view/view.h"
#include "modeling/files/doc_factory.h"

namespace {

DocEntityKind g_docBefore;

// Dimensions placed in a drawing view read their text through the view's camera.
class DimensionViews : public DimViewPort {
  public:
    bool ViewMatrix(const EntData& drawingView, Matrix3D* out) const override {
        const AuxViewClass* view = auxview_Of(&drawingView);
        if (view == nullptr || view->Camera() == nullptr || out == nullptr)
            return false;
        *out = view->Camera()->Data().matrix;
        return true;
    }
    // A center mark on a view's line of a circular model edge takes that
    // circle's centre; the views give no radius or normal, so the mark keeps its own.
    bool EdgeCircle(EntData& line, Pt3D* centre, double*, Pt3D*) const override {
        return line.Type() == ENT_LINE && auxview_GetEdgeCircle(line, centre);
    }
};
DimensionViews g_dimensionViews;

std::unique_ptr<EntData> MakeViewForDocument(int) {
    return std::make_unique<AuxViewClass>();
}

}  // namespace

void program_InstallDrawingViews() {
    g_docBefore = DOC_RegisterEntityKind(ENT_AUXVIEW, {&MakeViewForDocument, {}});
    dim_SetViewPort(&g_dimensionViews);
}

void program_RemoveDrawingViews() {
    DOC_RegisterEntityKind(ENT_AUXVIEW, g_docBefore);
    dim_SetViewPort(nullptr);
}

namespace program_drawingviews {

double Scale(const EntData* view) {
    if (view == nullptr && globals != nullptr)
        view = globals->ActiveDrawingView;
    const AuxViewClass* v = auxview_Of(view);
    return v != nullptr ? v->GetScale() : 1.0;
}

EntData* Find(int32_t id) {
    return auxview_FindById(id);
}

ViewClass* OwnView(EntData* view) {
    AuxViewClass* v = auxview_Of(view);
    return v != nullptr ? v->Camera() : nullptr;
}

ModelView* OwnModelView(EntData& view) {
    return OwnView(&view);
}

bool KeepsUnmatched(const EntData& view) {
    const AuxViewClass* v = auxview_Of(&view);
    return v != nullptr && v->Settings().hiddenLinePass != 0;
}

EntData* FindCounterpart(EntData& old, kelList& fresh) {
    return auxview_FindCounterpart(old, fresh);
}

bool InActiveSheetView(const EntData& entity) {
    return auxview_IsInActiveSheetView(entity);
}

bool ViewDependent(const EntData& entity) {
    return auxview_IsViewDependent(entity);
}

bool EdgeCircleCenter(EntData& line, Pt3D* center) {
    return line.Type() == ENT_LINE && auxview_GetEdgeCircle(line, center);
}

void Deactivate(EntData* view) {
    if (AuxViewClass* v = auxview_Of(view))
        auxview_SetActive(*v, false);
}

void DeactivateAll() {
    auxview_DeactivateAll();
}

void ScaleToFit(EntData* view, double factor) {
    if (AuxViewClass* v = auxview_Of(view))
        v->ScaleToFit(factor);
}

void Pan(EntData* view, double dx, double dy) {
    if (AuxViewClass* v = auxview_Of(view))
        v->Pan(dx, dy);
}

int16_t SetViewsDrawn(int16_t value) {
    static int16_t drawn = 1;
    const int16_t previous = drawn;
    drawn = value;
    return previous;
}

}  // namespace program_drawingviews
