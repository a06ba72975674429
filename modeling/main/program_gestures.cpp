// Wires the mouse gestures (see program_gestures.h).
#include "modeling/main/program_gestures.h"

#include "modeling/cad_entities/solids/solid_services.h"
#include "modeling/main/program_drawingviews.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/draw/line_construction.h"
#include "modeling/tools/gesture/gesture.h"

namespace {

class ProgramGestureServices : public GestureServices {
  public:
    // The zoom keys fit the active drawing view to its frame (program_drawingviews.cpp).
    void FitDrawingView(EntData* drawingView, double factor) override {
        program_drawingviews::ScaleToFit(drawingView, factor);
    }
    // The horizontal and vertical strokes: construction lines through the
    // point where the stroke began.
    void AxisLine(int16_t axis, kelPoint first, kelPoint) override {
        line_ConstructionAtScreenPoint(axis, first.x, first.y);
    }
    // The dot finds the solid of an edge curve.
    bool HoldsEdgeCurve(EntData* owner, int32_t edgeId) override {
        return solid_HoldsEdgeCurve(owner, edgeId);
    }
    void ForgetLastPoint() override {
        if (gSCData != nullptr)
            gSCData->ForgetCursorPosition();
    }
};

ProgramGestureServices g_gestureServices;

}  // namespace

void program_InstallGestures() {
    gesture_SetServices(&g_gestureServices);
}

void program_RemoveGestures() {
    gesture_SetServices(nullptr);
}
