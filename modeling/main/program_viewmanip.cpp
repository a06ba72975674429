// Wires the view rotation tool to the subsystems that exist (see program_viewmanip.h).
#include "modeling/main/program_viewmanip.h"
#include "modeling/main/program_sketch.h"

#include "modeling/cad_entities/layers/layer.h"
#include "modeling/display/redraw/analysis_pass.h"
#include "modeling/editbar/editbar.h"
#include "modeling/main/program_drawingviews.h"
#include "modeling/tools/trackball/trackball.h"
#include "modeling/tools/view/viewtool_services.h"
#include "modeling/tools/view/viewtools.h"
#include "modeling/tools/viewmanip/viewmanip.h"

namespace {

// The pivot is the trackball panel's fixed centre when the panel uses one;
// the drawing views of a sheet are deactivated before a drag; the angle
// fields are the edit bar's; every shown solid and kernel surface is faceted
// before a shaded rotation, which the user may interrupt. The sketch window's
// badge is drawn again after a view change (program_sketch.cpp).
class ProgramViewManipServices : public ViewManipServices {
  public:
    // The sketch window's badge after a view change.
    void RefreshSketchWindow() override { program_sketch::DrawBadge(); }
    bool PrepareFacets() override { return render_FacetAllVisible(); }
    bool TrackballModelOrigin(Pt3D* origin) const override { return TBALL_GetModelOrigin(origin); }
    void DeactivateDrawingViews() override { layer_Services().auxview_DeactivateAll(); }
    // A press before the drag may activate a drawing view of the sheet.
    void DrawingViewClick(int16_t h, int16_t v, int16_t window, int16_t button) override {
        program_drawingviews::Press(h, v, window, button == 1);
    }
    void ShowAngleFields(const std::vector<std::string>& labels, ViewAngleHandler handler) override {
        const double values[3] = {0.0, 0.0, 0.0};
        const uint8_t kinds[3] = {EDITBAR_NUMBER, EDITBAR_NUMBER, EDITBAR_NUMBER};
        EditBar_SetValues(3, labels, values, kinds);
        EditBar_Setup(
            [handler](const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) -> int16_t {
                const std::string angles[3] = {texts[0], texts[1], texts[2]};
                return handler(angles, live);
            },
            false);
    }
    void ClearEditBar() override { EditBar_Setup(nullptr, true); }
};

ProgramViewManipServices g_viewManipServices;

// The view palette's rotation item runs one rotation drag; Zoom Up's scale
// field is the edit bar's, and a scale committed with Enter is applied.
class ProgramViewToolServices : public ViewToolServices {
  public:
    // Panning while a drawing view is active pans that view's own window.
    void PanDrawingView(EntData* drawingView, double dx, double dy, double, double) override {
        program_drawingviews::Pan(drawingView, dx, dy);
    }
    bool DynRotate(int16_t mode) override {
        view_DynamicRotate(mode);
        return true;
    }
    void ShowScaleField(const char* label, double value, std::function<void(const char*)> typed) override {
        const uint8_t kinds[1] = {EDITBAR_NUMBER};
        EditBar_SetValues(1, {label != nullptr ? label : ""}, &value, kinds);
        EditBar_Setup(
            [typed](const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) -> int16_t {
                if (live == 0 && typed)
                    typed(texts[0].c_str());
                return 0;
            },
            false);
    }
    void ClearScaleField() override { EditBar_Setup(nullptr, true); }
};

ProgramViewToolServices g_viewToolServices;

}  // namespace

void program_InstallViewManip() {
    viewmanip_SetServices(&g_viewManipServices);
    viewtool_SetServices(&g_viewToolServices);
}

void program_RemoveViewManip() {
    viewtool_SetServices(nullptr);
    viewmanip_SetServices(nullptr);
}
