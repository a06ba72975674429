// Drawing sheets from title-block templates: the command reads a template document
// into four new layers of the model ("<base> n" with "Title Block n", "Dimensions n" and
// "Drawing n" under it), fills the template's company and title texts, and makes every
// drawing view of the template a live model-to-sheet view of the selection, named after
// its standard direction and regenerated. The whole sheet is one undo command; a sheet
// that cannot be made is taken back whole and the model and history stay as they were.
//
// The settings come from the drawing-sheet dialog through DrawingSheetDialog; its
// default accepts the settings' defaults with the template the program ships.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class EntData;

// The template the program ships, in the layouts folder: a border, a title block with
// the texts "Company Name" and "Drawing Title", a front and a top view.
inline constexpr const char* DRAWINGSHEET_TEMPLATE_NAME = "Title Block A.asc";

// Texts of the command.
inline constexpr uint32_t DRAWINGSHEET_TEXT_NOTHING_SELECTED = 6357;
inline constexpr uint32_t DRAWINGSHEET_TEXT_NOTHING_TO_SHOW = 6358;
inline constexpr uint32_t DRAWINGSHEET_TEXT_MAKING = 6359;
inline constexpr uint32_t DRAWINGSHEET_TEXT_UNDO = 6360;
inline constexpr uint32_t DRAWINGSHEET_TEXT_VIEWS_MADE = 6361;
inline constexpr uint32_t DRAWINGSHEET_TEXT_FAILED = 6362;
inline constexpr uint32_t DRAWINGSHEET_TEXT_CAPTION = 6363;
inline constexpr uint32_t DRAWINGSHEET_TEXT_VIEW = 6364;
inline constexpr uint32_t DRAWINGSHEET_TEXT_NO_TEMPLATE = 6365;
inline constexpr uint32_t DRAWINGSHEET_TEXT_PICK = 6366;

struct DrawingSheetSettings {
    std::string companyName;  // replaces the template text "Company Name"
    std::string userName;
    std::string drawingTitle = "No Name";  // replaces the template text "Drawing Title"
    std::string drawingDate = "No Date";
    std::string templatePath;  // the template document to read
    double viewScale = 1.0;    // factor on every template view's scale
    int16_t sheetLayer = -1, titleBlockLayer = -1, drawingLayer = -1, dimensionLayer = -1;
    int16_t viewDrawMode = 7;
    int16_t viewHiddenLineMode = 0;
    int16_t viewShadeMode = 7;
    int16_t applyPens = 1;
    int16_t scaleOne = 0;  // ignore viewScale
    int16_t fitViews = 0;  // scale every view to fill 85 % of its frame
    // Per edge class the pen style; 1 gives the model's own pen (255), 0 leaves it out.
    std::array<int32_t, 5> edgePenChoice{1, 1, 0, 0, 0};
    int16_t hiddenLineFlag = 0;
    // The standard views the sheet shows, in the order of DRAWINGSHEET_VIEW_*: a view of
    // the template looking the same way is used, the others are made.
    std::array<int16_t, 4> views{1, 1, 1, 1};
    // Lay the views out over the sheet at one scale that fits them all (viewScale is then
    // not used); off: every view at viewScale.
    int16_t fitSheet = 1;
    // The scale the dialog proposes for a template (its path) and the views chosen: the one
    // they fit its sheet at (DrawingSheet_ProposedScale); empty, or 0 from it, when there
    // is none to propose.
    std::function<double(const std::string& templatePath, const std::array<int16_t, 4>& views)> proposeScale;
};

// The standard views a sheet can show, and where each goes: the top view above the
// front view, the right view beside it, the isometric view above that.
enum : int {
    DRAWINGSHEET_VIEW_FRONT = 0,
    DRAWINGSHEET_VIEW_TOP,
    DRAWINGSHEET_VIEW_RIGHT,
    DRAWINGSHEET_VIEW_ISO
};

// The largest scale of the ordered series (… 1:4, 1:2, 1:1, 2:1, 4:1, 5:1, 10:1 …) that is
// not above `fit`; 0 for a scale that is no positive number.
double DrawingSheet_RoundScale(double fit);

// Where the views go on a sheet: its box (minimum x, y, maximum x, y) and the top of its
// title block; the frame of each of the four views (same order), a rectangle of the same
// form, in the two columns and two rows above the title block.
struct DrawingSheetCells {
    double frame[4][4];
};
DrawingSheetCells DrawingSheet_Cells(const double sheet[4], double titleTop);

// The width and height of what each standard view (same order) shows at 1:1, in model
// units; 0 by 0 for a view not measured.
struct DrawingSheetSizes {
    double size[4][2] = {};
};
// The scale the views fit the cells at: the largest of the series (DrawingSheet_RoundScale)
// at which every chosen view with a size takes no more than 85 % of its frame's width and
// height, so that the views keep room between them and their labels; 0 when no chosen
// view has a size.
double DrawingSheet_FitScale(const DrawingSheetCells& cells, const DrawingSheetSizes& sizes,
                             const std::array<int16_t, 4>& views);

// The sizes of the standard views of the entities, from their extents seen from each
// view's direction, before any view is made.
DrawingSheetSizes DrawingSheet_ViewSizes(const std::vector<EntData*>& entities);

// The sheet a template draws: the box of its entities that are no view and belong to
// none (minimum x, y, maximum x, y) and the top of its title block (its texts' top with a
// margin above them; the sheet's bottom without texts). False when they draw no box.
bool DrawingSheet_Area(const std::vector<EntData*>& entities, double sheet[4], double* titleTop);

// The scale Model To Sheet proposes for the selection on the template at the path: the
// scale the chosen views fit its sheet at (DrawingSheet_FitScale), the selection measured
// before the template is read and the template read aside, leaving the model as it is.
// 0 when nothing is selected that a view shows or the template cannot be read.
double DrawingSheet_ProposedScale(const std::string& templatePath, const std::array<int16_t, 4>& views);

// The drawing-sheet dialog on the settings; false when cancelled. The default accepts
// them as they are.
class DrawingSheetDialog {
  public:
    virtual ~DrawingSheetDialog() = default;
    virtual bool Run(DrawingSheetSettings* /*settings*/) { return true; }
};
DrawingSheetDialog& drawingsheet_Dialog();
// Installs a dialog (null: the default); answers the previous one.
DrawingSheetDialog* drawingsheet_SetDialog(DrawingSheetDialog* dialog);

// The settings' defaults: the user's company and name, the shipped template.
DrawingSheetSettings DrawingSheet_Defaults();
// The path of the shipped template ("" when the layouts folder cannot be named).
std::string DrawingSheet_TemplatePath();

// Whether the selection holds something a view can show: a solid, a surface, a mesh or
// a group holding a solid or a surface (curves alone make no drawing).
bool DrawingSheet_SelectionShowable();

// The command on the selection: nothing selected, or nothing a view can show, says so
// in the status line and changes nothing; a cancelled dialog changes nothing; a
// template that cannot be read or a view that cannot be regenerated shows a message and
// leaves model and history as they were. True when the sheet was made.
bool DrawingSheet_Command();

// Makes the layers, reads the template after `tail` (the model's last entity before it,
// null for an empty model) and sets up its views. `count` gets the number of views
// plus one. False when the template could not be read or a view not regenerated.
bool DrawingSheet_Build(EntData* tail, DrawingSheetSettings* settings, int* count);
