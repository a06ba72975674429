// What Delete, Cut, Copy, Paste and the Edit menu's states ask of the
// subsystems around them, through one narrow interface that the program
// installs and tests fake.
//
// The defaults answer as the program does while the subsystem behind an entry
// is absent: no dimension or constraint is attached to anything, no drawing
// view is active, no picture entity can be made from a clipboard bitmap, the
// menus of the subsystems above have nothing to refresh, and no point or
// rectangle is given (the user input runs in the program's own wiring).
#pragma once

#include <cstdint>
#include <string>

#include "modeling/math/pt3d.h"

class EntData;
class Matrix3D;

class ClipServices {
  public:
    virtual ~ClipServices() = default;

    // ---- deletion ----
    // dcm_DeleteAttached (entity, state, recordUndo): the dimensions and
    // constraint records attached to the entity get the delete state, each
    // recorded for undo first when asked.
    virtual void DeleteAttached(EntData& /*entity*/, uint8_t /*state*/, bool /*recordUndo*/) {}
    // link_DemoteOrphanFeatures (head, 1): the features after the head that
    // lost their inputs become plain entities.
    virtual void DemoteOrphanFeatures(EntData* /*head*/) {}
    // The general preference "AutoRegen".
    virtual bool AutoRegen() { return false; }
    // link_RegenerateDirty (strict): false when a regeneration failed.
    virtual bool RegenerateDirty(int strict);

    // The current view redrawn once (after a deletion or paste of many entities).
    virtual void RedrawActive();
    // ---- questions and prompts ----
    // msgbox_Show (kind, text, caption): kind 2 asks OK or Cancel (true for OK).
    virtual bool MessageBox(int16_t kind, const std::string& text, const std::string& caption);
    // ui_ShowStatus (1, text): the prompt of the status line.
    virtual void Prompt(const std::string& /*text*/) {}
    // The text of a string id.
    virtual std::string Text(uint32_t id);

    // ---- user input ----
    // input_TrackRectangle: the user drags a rectangle in the current window;
    // false when none came back.
    virtual bool TrackRectangle(int16_t* /*left*/, int16_t* /*top*/, int16_t* /*right*/,
                                int16_t* /*bottom*/) {
        return false;
    }
    // input_PickPoints for one point; false when the tool was left instead.
    virtual bool PickPoint(Pt3D* /*point*/) { return false; }
    // The world point under a pixel of the current view, on the active work plane.
    virtual bool ScreenToPlane(int16_t /*x*/, int16_t /*y*/, Pt3D* /*point*/) { return false; }
    // Sets the leave-current-tool flag.
    virtual void LeaveTool();

    // ---- bitmaps and drawing views ----
    // win_PasteClipboardBitmap (1, 0, 1): whether the system clipboard holds a
    // bitmap the program can paste as a picture.
    virtual bool HasBitmap() { return false; }
    // win_PasteClipboardBitmap (2, out, 1): the picture placed from the
    // clipboard's bitmap, already in the model list; null when none.
    virtual EntData* PasteBitmap() { return nullptr; }
    // win_CopyRectToClipboard: the rectangle of the current window as an image.
    virtual void CopyRectToClipboard(int16_t left, int16_t top, int16_t right, int16_t bottom);
    // Whether a drawing view is active, and auxview_PasteClipboard (transform).
    virtual bool DrawingViewActive() { return false; }
    virtual void PasteIntoDrawingView(const Matrix3D& /*transform*/) {}

    // ---- menus ----
    // kelMenuBar::EnableItem and CheckItem on the active menu bar.
    virtual void MenuEnable(int16_t menu, int16_t item, bool on);
    // The menus of later subsystems that follow the selection: the dimension
    // menu, the solid tools' menus, the text menus, the defining-points check
    // mark and the drafting menus (mode 1 from the selection, 2 disabled).
    virtual void DimensionMenu() {}
    virtual void SolidMenus() {}
    virtual void TextMenus(int16_t /*mode*/) {}
    virtual void DefPointsCheck(int16_t /*mode*/) {}
    virtual void DraftingMenus(int16_t /*mode*/) {}
};

// The installed services (the defaults when none is installed); the caller
// keeps ownership; null restores the defaults.
ClipServices& clip_Services();
void clip_SetServices(ClipServices* services);
