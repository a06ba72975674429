// The Model To Sheet dialog (kelDrawWizDlgC): the layout drawing a sheet
// starts from (a document of the Layouts folder), the drawing methods of its
// views for shaded and wireframe display, the scale, whether the layout's own
// scale and line styles stay in force, whether each view is zoomed to its
// extents, and the pen styles of visible, hidden, hole, tangent and outline
// edges. It edits working copies and fills the drawing-sheet settings only on
// OK, then remembers the choices in its own section of the dialogs' settings
// file ("Model To Sheet"), from which the next opening starts. Cancel changes
// neither the settings nor the remembered choices. The scale field opens with the
// scale the settings propose for the layout shown (the largest standard scale the
// selection's views fit the sheet at), in place of the one remembered, and follows
// the layout chosen until the user types another.
//
// The lists show the hidden-line method as code 36; the settings and the
// file hold it as 7. The settings keep the view methods in their own order
// (view, shaded, wireframe as draw mode, hidden-line pass and shade pass) and
// their edge choice 1 for the model's own pen, which the pen-style lists show
// as their "no style" item 0; a style the user leaves as it opened keeps the
// settings' value.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "modeling/tools/auxview/drawing_sheet.h"
#include "modeling/ui/dialog/dialog.h"

class kelDropDownControl;
class kelEditControl;
class kelCheckBtnControl;
class kelPenStyleDropDownControl;

// Control ids.
inline constexpr int32_t DRAWWIZ_DIALOG = 200;
inline constexpr int32_t DRAWWIZ_GROUP = 201;
inline constexpr int32_t DRAWWIZ_LAYOUT = 202;
inline constexpr int32_t DRAWWIZ_VIEW_METHOD = 203;
inline constexpr int32_t DRAWWIZ_SHADED = 204;
inline constexpr int32_t DRAWWIZ_WIREFRAME = 205;
inline constexpr int32_t DRAWWIZ_SCALE = 206;
inline constexpr int32_t DRAWWIZ_STYLE_FIRST = 207;  // 207..211: visible, hidden, holes, tangent, outline
inline constexpr int32_t DRAWWIZ_STYLE_LABEL_FIRST = 212;
inline constexpr int32_t DRAWWIZ_USE_LAYOUT = 217;
inline constexpr int32_t DRAWWIZ_ZOOM_EXTENTS = 218;

// The lists' code of the hidden-line method, and the code stored for it.
inline constexpr int32_t DRAWWIZ_HIDDEN_LINE_SHOWN = 36;
inline constexpr int32_t DRAWWIZ_HIDDEN_LINE_STORED = 7;
// The smallest scale OK takes.
inline constexpr double DRAWWIZ_MIN_SCALE = 1e-6;

// The method codes of each list, in their order.
const std::vector<int32_t>& drawwiz_Methods(int32_t listId);

class kelDrawWizDlgC : public kelDialog {
  public:
    // The settings are the caller's (not owned); they change only on OK.
    kelDrawWizDlgC(DrawingSheetSettings* settings, int32_t helpValue, uint32_t flags);
    ~kelDrawWizDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    void LoadSettings();
    void SaveSettings();
    void UpdateOkButton();
    void UpdateStyleControls();

    // The layout documents offered, by name, in list order.
    const std::vector<std::string>& Layouts() const { return layoutNames_; }
    int32_t LayoutIndex() const { return layoutIndex_; }
    int32_t Method(int32_t listId) const;
    int32_t Style(int i) const { return styles_[static_cast<size_t>(i)]; }
    double Scale() const { return scale_; }

  private:
    void Initialise();
    void FillMethods(kelDropDownControl* list, int32_t listId, int32_t value);
    void OnMethodChosen(int32_t listId);
    void OnOk();
    void EnableScale();
    // The scale the settings propose for the layout of the list's row; 0 for none.
    double Proposal(int32_t layout) const;
    void OnLayoutChosen();

    DrawingSheetSettings* settings_;
    std::vector<std::string> layoutNames_;
    std::vector<std::string> layoutPaths_;
    kelDropDownControl* layoutList_ = nullptr;
    kelDropDownControl* lists_[3] = {};  // view, shaded, wireframe
    kelEditControl* scaleField_ = nullptr;
    kelPenStyleDropDownControl* styleLists_[5] = {};
    kelCheckBtnControl* useLayout_ = nullptr;
    kelCheckBtnControl* zoom_ = nullptr;
    int32_t layoutIndex_ = 0;
    double scale_ = 1.0;
    double proposed_ = 0;  // the scale proposed for the layout chosen; 0 for none
    int32_t methods_[3] = {DRAWWIZ_HIDDEN_LINE_STORED, 5, DRAWWIZ_HIDDEN_LINE_STORED};
    std::array<int32_t, 5> styles_{};
    std::array<int32_t, 5> stylesOpened_{};
    int16_t useLayoutSettings_ = 0;
    int16_t zoomExtents_ = 0;
    std::string layoutName_;
};

// The exit hook of the program's shut-down sequence; it holds nothing.
void ModelToSheet_Shutdown();
