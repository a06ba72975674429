// The legend window of the curvature and draft-angle plots
// (kelFalseColorDlgC) over a false-colour engine: a colour bar with the
// range's maximum at the top, the minimum at the bottom and the middle value
// between them, and a histogram of the vertices per band beside it. The user
// types either end of the range, narrows it with a secondary click on the bar,
// paints one band black with a primary click, and clears the remembered
// ranges with the two reset buttons. Once a second the window takes the
// model's values again and recolours when the range changed.
//
// kelCrvPlotSettingsDlgC adds the four curvature quantities as radio
// buttons; kelDraftAnglePlotSettingsDlgC plots the draft angle against the
// active work plane's normal.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "modeling/dialogs/modeling/falsecolor/falsecolor_engine.h"
#include "modeling/dialogs/modeling/falsecolor/update_timer.h"

// Control ids of the legend.
inline constexpr int32_t FALSECOLOR_MAX = 2;
inline constexpr int32_t FALSECOLOR_MIDDLE = 3;
inline constexpr int32_t FALSECOLOR_MIN = 4;
inline constexpr int32_t FALSECOLOR_OWN = 5;
inline constexpr int32_t FALSECOLOR_RESET = 6;
inline constexpr int32_t FALSECOLOR_RESET_ALL = 7;
// The curvature dialog's quantity radios, 102 + quantity index.
inline constexpr int32_t CRVPLOT_FIRST_RADIO = 102;

class kelFalseColorDlgC : public kelUpdateTimerDlgC {
  public:
    // The rectangles are in dialog units; an invalid plot area gives the
    // whole dialog, inset by 6, to the legend.
    kelFalseColorDlgC(int32_t dialogId, const char* title, const kelRect& dialogUnits,
                      const kelRect& plotAreaUnits, const char* name, int32_t helpValue, uint32_t flags);
    ~kelFalseColorDlgC() override;

    int16_t DoModal() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void Update(bool redraw) override;

    FalseColorEngine& Engine() { return *engine_; }
    // The colour bar in dialog client pixels.
    const kelRect& BarRect() const { return bar_; }
    // The bar rows the engine needs (known once the legend is laid out).
    int BarRows() const { return bar_.bottom - bar_.top + 1; }

  protected:
    // The subclass gives the engine once the bar's rows are known.
    void SetEngine(std::unique_ptr<FalseColorEngine> engine);
    // Shows the engine's range in the value column.
    void ShowRange();
    // A typed end of the range (edit 2 or 4); refused with a message.
    void TypedEnd(int32_t controlId, kelEvent* event);

  private:
    void DrawScale();
    // The bar row under a screen point; -1 outside.
    int RowAt(int16_t screenX, int16_t screenY);
    void ShowValue(int32_t id, double value);

    std::unique_ptr<FalseColorEngine> engine_;
    kelRect area_;
    kelRect bar_;
    kelRect histogram_;
};

class kelCrvPlotSettingsDlgC : public kelFalseColorDlgC {
  public:
    kelCrvPlotSettingsDlgC(std::vector<EntData*> entities, int32_t helpValue, uint32_t flags);
    ~kelCrvPlotSettingsDlgC() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;

    CurvaturePlotEngine& Plot() { return static_cast<CurvaturePlotEngine&>(Engine()); }
};

class kelDraftAnglePlotSettingsDlgC : public kelFalseColorDlgC {
  public:
    kelDraftAnglePlotSettingsDlgC(std::vector<EntData*> entities, int32_t helpValue, uint32_t flags);
    ~kelDraftAnglePlotSettingsDlgC() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
};

// The analysis commands: switches the plot on for the entities and keeps the
// legend open until the tool is left. With no solid or surface among them the
// status line says so and nothing is coloured.
void falsecolor_RunPlot(const std::vector<EntData*>& entities, bool draftAngle);
