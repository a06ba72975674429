// The "Perspective Distance" dialog (kelPerspectiveDistDlgC): the program-wide
// perspective distance (AppSettings::PerspectiveDistance), typed or dragged
// on a slider from 0.001 to 1.0 (larger values, up to 1000, may be typed).
//
// The current view follows every change at once while it shows perspective:
// its eye stands at twice the larger side of its view window times the
// distance, so the distance is a relative depth that suits any model size.
// Cancel puts back the setting and the view as they were when the dialog
// opened. A value below 0.001 or above 1000, or text that is no number,
// disables OK and Apply and is never applied.
#pragma once

#include <cstdint>

#include "modeling/display/view/view.h"
#include "modeling/ui/dialog/dialog.h"

// Control ids.
inline constexpr int32_t PERSPDIST_FIELD = 102;
inline constexpr int32_t PERSPDIST_SLIDER = 103;
inline constexpr int32_t PERSPDIST_APPLY = 97;
// The slider's range.
inline constexpr double PERSPDIST_MIN = 0.001;
inline constexpr double PERSPDIST_SLIDER_MAX = 1.0;
// Typed distances above this would put the eye out of any useful range.
inline constexpr double PERSPDIST_MAX = 1000.0;

// The eye distance of a view shown with the program-wide distance.
double perspdist_EyeDistance(const ViewClass& view, double distance);
// The current view takes the distance; while it shows perspective it is
// refitted to its window. Nothing without a current view.
void perspdist_ApplyToCurrentView(double distance);

class kelPerspectiveDistDlgC : public kelDialog {
  public:
    kelPerspectiveDistDlgC(int32_t helpValue, uint32_t flags);
    ~kelPerspectiveDistDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;
    bool IsInvalid() const { return invalid_ != 0; }

    // Set by the opener before the dialog runs; read after OK.
    double distance = 0.8;

  private:
    void Typed(kelEvent* event);
    void Dragged();
    // Applies the distance; false (nothing changed) below the least distance.
    bool ApplyDistance();
    // Redraws the current view when it shows perspective.
    void RedrawPerspective();
    // Cancel: the setting and the view as they were at the start.
    void Restore();
    void UpdateButtons();

    int16_t sliderMoving_ = 0;
    int16_t invalid_ = 0;
    // What the dialog found when it opened.
    double startSetting_ = 0.8;
    ViewClass* startView_ = nullptr;
    ViewData startData_;
};

// The view tools' perspective command: the dialog over the program-wide
// distance; after OK the distance is kept, applied and the view redrawn.
// 1 after OK.
int16_t perspdist_Open();
