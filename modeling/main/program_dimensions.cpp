// Wires the dimensions (see program_dimensions.h).
#include "modeling/main/program_dimensions.h"

#include <memory>

#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/dimensions/cmark.h"
#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/dimensions/dim_standards.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/dialogs/FontSize.h"
#include "modeling/dialogs/SelectFont.h"
#include "modeling/dialogs/drafting/ArrowSize.h"
#include "modeling/dialogs/drafting/ChangeLayer.h"
#include "modeling/dialogs/drafting/DimensionStd.h"
#include "modeling/display/redraw/shaded.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_services.h"
#include "modeling/main/program_texttools.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/ports/status_port.h"
#include "modeling/preferences/layout/toolwin.h"
#include "modeling/shell/app_menu.h"
#include "modeling/tools/dimensions/dim_defaults.h"
#include "modeling/tools/dimensions/dim_menu.h"
#include "modeling/tools/dimensions/dimtool_palette.h"
#include "modeling/tools/dimensions/dimtool_value.h"
#include "modeling/ui/native/colorpick.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

DocEntityKind g_docBefore;

// The status text of a picked dimension that lost an attachment.
constexpr uint32_t kTextDangling = 6124;

// The document reader makes every dimension as a plain DimenClass: its kind
// comes with the header, its style and pieces with the record.
std::unique_ptr<EntData> MakeDimensionForDocument(int) {
    return std::make_unique<DimenClass>();
}

// The Dimension menu's choosers: the colour chooser, the weight asked
// through the text-size prompt (a positive answer is in points, any other a
// negated width in inches), the Arrow Sizes dialog, the standards dialog and
// the change-layer dialog. Font > the dialog item opens the dimension font
// strip, whose choices go through the menus' own commands.
// The prefix of the Arrow Sizes dialog's title when the dimensions open it.
constexpr uint32_t kArrowSizePrefix = 480;

class ProgramDimMenuDialogs : public DimMenuDialogs {
  public:
    bool ChooseColor(Color8* color) override { return win2d_ChooseColor(-1, color, 0) != 0; }
    bool AskWeight(float* weight, const char* title, const char* unitName) override {
        double value = -static_cast<double>(*weight);
        if (prompt_TextSizeStr(&value, unitName, title) != 1)
            return false;
        *weight = static_cast<float>(value > 0.0 ? value / 72.0 : -value);
        return true;
    }
    // The Arrow Sizes dialog titled for the dimensions.
    bool ArrowSize(LineFont* pen, const char*) override {
        return ArrowSize_Run(pen, IString_Text(kArrowSizePrefix).c_str());
    }
    // The standards dialog changes the standards list itself and only reads
    // the style, so the command has nothing to apply afterwards.
    bool StandardDialog(DimStyleRecord* style) override {
        DimensionStd_Run(style);
        return false;
    }
    bool ChooseLayer(int16_t* layer, const char* title) override {
        return ChangeLayer_Run(title, layer) == 1;
    }
    void OpenFontDialog() override {
        dimfontdlg_Show(true, program_texttools::FontStripChoicesOf(DIM_FONT_MENU, DIM_SIZE_MENU),
                        program_texttools::FontStripSender(DIM_FONT_MENU, DIM_SIZE_MENU, DIM_STYLE_MENU,
                                                           dimtool_DoMenuCommand));
    }
    bool HasFontDialog() const override { return true; }
    void MirrorMarks(int16_t kind, int32_t value) override { dimfontdlg_Update(kind, value); }
};

ProgramDimMenuDialogs g_dimMenuDialogs;

void FreeStandards() {
    dimtool_FreeStandards();
}

// The dimensions draw through the drawing layer; over a shaded solid they
// learn the colour its faces show, as the shaded pass gives it.
class ProgramDimDrawPort : public DimDrawPort {
  public:
    bool ShadedFaceColour(const EntData& solid, Color8* out) const override {
        const int mode = ent_Services().RenderMode();
        if (mode < RENDER_FLAT || mode > RENDER_PHONG_EDGES)
            return false;
        return render_ShadeColor(static_cast<int16_t>(mode), solid, solid.Pen().GetColor(), out);
    }
};

ProgramDimDrawPort g_dimDrawPort;

}  // namespace

void program_InstallDimensions() {
    g_docBefore = DOC_RegisterEntityKind(DIM_ENTITY_TYPE, {&MakeDimensionForDocument, {}});
    // The palette's start-up step makes the standards and loads the defaults
    // of new dimensions, so dimensions made or read before the palette is
    // used follow the user's defaults; the standards stay until shut-down.
    dimtool_RegisterTools();
    dimtool_SetMenuDialogs(&g_dimMenuDialogs);
    dim_SetDrawPort(&g_dimDrawPort);
    for (int16_t menu : DIM_MENUS)
        app_SetMenuHandler(menu, dimtool_DoMenuCommand);
    UNIT_SetChangeHook(UnitChangeStep::DimensionMenus, dimtool_UnitsChanged);
    // The typed values of the dimensions read take the document's unit.
    DocServices doc = DOC_Services();
    doc.entitiesRead = dimtool_ConvertTypedValues;
    DOC_SetServices(doc);
    toolwin_Register(
        TOOLWIN_DIMENSION_FONT,
        [](int16_t code) {
            if (code == TOOLWIN_FONT_STORE)
                dimfontdlg_Update(SELECTFONT_KIND_STORE, 0);
            else if (code == TOOLWIN_FONT_STARTUP && fontdlg_DisplayAtStartup(SELECTFONT_DIM_NAME))
                g_dimMenuDialogs.OpenFontDialog();
        },
        [] { dimfontdlg_ResetWindow(false); }, TOOLWIN_FONT_STORE, TOOLWIN_FONT_STARTUP);
}

void program_RemoveDimensions() {
    toolwin_Unregister(TOOLWIN_DIMENSION_FONT);
    DocServices doc = DOC_Services();
    doc.entitiesRead = [](EntData*) {};
    DOC_SetServices(doc);
    UNIT_SetChangeHook(UnitChangeStep::DimensionMenus, nullptr);
    for (int16_t menu : DIM_MENUS)
        app_SetMenuHandler(menu, nullptr);
    dim_SetDrawPort(nullptr);
    dimfontdlg_Free();
    dimtool_SetMenuDialogs(nullptr);
    dimtool_UnregisterTools();
    FreeStandards();
    DOC_RegisterEntityKind(DIM_ENTITY_TYPE, g_docBefore);
}

int16_t program_DimensionFontId() {
    return DefaultDimStyle.FontIndex;
}

bool program_DimensionUsesModelFont(const EntData& entity) {
    const DimenClass* dimension = dim_Of(&entity);
    // A center mark has no text to letter in the screen's fonts: it is drawn with the model.
    return dimension != nullptr && (dimension->UsesStrokeFont() || dimension->Kind() == DIM_KIND_CENTER_MARK);
}

bool program_DimensionAnchor(const EntData& entity, Pt3D* position) {
    const DimenClass* dimension = dim_Of(&entity);
    if (dimension == nullptr || position == nullptr)
        return false;
    for (int i = 0; i < DIM_PIECE_COUNT; ++i) {
        const TextClass* piece = dimension->GetPiece(i);
        if (piece != nullptr && piece->HasPoints()) {
            *position = piece->RefPts(0);
            return true;
        }
    }
    return false;
}

bool program_DimensionHit(EntData& entity, int16_t x, int16_t y) {
    DimenClass* dimension = dim_Of(&entity);
    Pt3D box[5];
    if (dimension == nullptr || dimension->GetTextBox(0, box) == 0)
        return false;
    EntServices& services = ent_Services();
    double px[4], py[4];
    for (int i = 0; i < 4; ++i) {
        int32_t sx = 0, sy = 0;
        services.ViewToScreen(services.WorldToView(box[i]), &sx, &sy);
        px[i] = sx;
        py[i] = sy;
    }
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++)
        if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i])
            inside = !inside;
    if (inside && dimension->IsDangling())
        status_Port().ui_ShowStatus(4, 0, IString_Text(kTextDangling).c_str());
    return inside;
}

bool program_CopyDimStyle(const EntData& source, EntData& destination) {
    const DimenClass* from = dim_Of(&source);
    DimenClass* to = dim_Of(&destination);
    if (from == nullptr || to == nullptr || from == to)
        return false;
    to->Undo(UNDO_MISC_DATA, 0);
    DimStyleRecord style = from->Style;
    // The style, not the place: the destination keeps its plane and its offset.
    style.PlaneX = to->Style.PlaneX;
    style.PlaneY = to->Style.PlaneY;
    style.PlaneNormal = to->Style.PlaneNormal;
    style.FirstOffset = to->Style.FirstOffset;
    to->SetStyleRecord(style);
    to->SyncPieces();
    to->Update();
    return true;
}

bool program_DimensionAfterUndo(EntData& entity) {
    DimenClass* dimension = dim_Of(&entity);
    if (dimension == nullptr)
        return false;
    dimension->Update();
    return true;
}

bool program_DimensionIsCenterMark(const EntData& entity) {
    const DimenClass* dimension = dim_Of(&entity);
    return dimension != nullptr && dimension->Kind() == DIM_KIND_CENTER_MARK;
}

bool program_CenterMarkPoints(EntData& entity, Pt3D* center, Pt3D arms[4]) {
    DimenClass* mark = dim_Of(&entity);
    return mark != nullptr && mark->Kind() == DIM_KIND_CENTER_MARK && cmark_SnapPoints(*mark, center, arms);
}

void program_DimensionAttachToBar(EntData& entity) {
    dimtool_AttachValueBar(&entity);
}
