// Wires the clipboard commands and the Edit menu's states (see program_clipboard.h).
#include "modeling/main/program_clipboard.h"

#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/clipboard/clip_services.h"
#include "modeling/constraints/dcm_delete.h"
#include "modeling/display/view/view.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_track.h"
#include "modeling/main/program_drafting.h"
#include "modeling/main/program_drawingviews.h"
#include "modeling/main/program_pictures.h"
#include "modeling/main/program_preferences.h"
#include "modeling/main/program_texttools.h"
#include "modeling/selcmds/attributes.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/dimensions/dim_menu.h"

namespace {

class ProgramClipServices : public ClipServices {
  public:
    // A delete regenerates what depended on the deleted entities as the
    // General preferences ask.
    bool AutoRegen() override { return program_AutoRegen(); }
    // A deleted entity's constraints, dimensions, sketch members and equation follow it.
    void DeleteAttached(EntData& entity, uint8_t state, bool recordUndo) override {
        dcm_PropagateDeleteState(&entity, state, recordUndo);
    }
    void Prompt(const std::string& text) override { ui_ShowStatus(1, 0, text.c_str()); }
    bool TrackRectangle(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom) override {
        // The rectangle starts at the next press: moving the pointer to its
        // first corner does not end the command.
        int16_t isPoint = 0;
        return input_TrackRectangle(left, top, right, bottom, 0, &isPoint) && isPoint == 0;
    }
    bool PickPoint(Pt3D* point) override {
        std::vector<Pt3D> points(1);
        int32_t count = 1;
        int16_t button = 0;
        input_PickPoints(&count, points, 1, &button, 0, nullptr);
        if (count < 1)
            return false;
        *point = points[0];
        return true;
    }
    // A bitmap on the clipboard is pasted as a picture.
    bool HasBitmap() override { return program_ClipboardHasBitmap(); }
    // With a drawing view active the clipboard goes into that view.
    bool DrawingViewActive() override { return program_drawingviews::ActiveForPaste(); }
    void PasteIntoDrawingView(const Matrix3D& transform) override { program_drawingviews::Paste(transform); }
    EntData* PasteBitmap() override { return program_PasteClipboardBitmap(); }
    // The text and dimension menus follow the selection.
    void TextMenus(int16_t mode) override { program_texttools::RefreshTextMenus(mode); }
    void DimensionMenu() override { dimtool_UpdateDimMenu(); }
    // Edit item 19's check mark follows the selection (1) or the default.
    void DefPointsCheck(int16_t mode) override { defpts_UpdateCheck(mode == 1 ? 1 : 0); }
    bool ScreenToPlane(int16_t x, int16_t y, Pt3D* point) override {
        if (gCurView == nullptr)
            return false;
        Pt3D world;
        gCurView->ScreenToWorld(x, y, &world.x, &world.y, &world.z);
        *point = ActivePlane != nullptr ? ActivePlane->WorldToPlane(world) : world;
        return true;
    }
};

ProgramClipServices g_services;

}  // namespace

void program_InstallClipboard() {
    clip_SetServices(&g_services);
}

void program_RemoveClipboard() {
    clip_SetServices(nullptr);
}
