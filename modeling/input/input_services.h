// What the input layer asks of the subsystems built after it: the cursor and
// snap state, the status line, selection and picking, the edit bar and the
// data-entry bar, keyboard shortcuts, palettes and the control strip, sketch
// mode, the corner control and hot buttons, the drawing windows' clicks,
// dynamic view changes, work-plane commands, the preferences it reads, and the
// entity kinds the selection action treats specially.
//
// They are reached through this one installable interface. Its defaults are
// harmless and keep the input layer whole on its own: nothing is taken,
// nothing selected, no shortcut set exists, and the cursor state is a plain
// one without snapping whose cursor point is the pointer carried onto the work
// plane through the current view. The program installs the real services as
// their subsystems land; tests install fakes.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;
class ViewClass;

class InputServices {
  public:
    virtual ~InputServices() = default;

    // ---- the cursor and snap state (SCData) ----
    // Option 0: snapping on (1) or off (0).
    virtual int16_t SnapOption() const { return snapOption_; }
    virtual void SetSnapOption(int16_t on) { snapOption_ = on; }
    // The snap selection filter: 0 every entity, 1 only unselected, 2 only selected.
    virtual uint8_t SnapSelectionFilter() const { return selectionFilter_; }
    virtual void SetSnapSelectionFilter(uint8_t filter) { selectionFilter_ = filter; }
    virtual int16_t TrackingWord() const { return trackingWord_; }
    virtual void SetTrackingWord(int16_t word) { trackingWord_ = word; }
    virtual void ClearHintWords() {}
    virtual void SetBasePoint(const Pt3D& /*point*/, int16_t /*flag*/) {}
    virtual void SetTrackedPoints(const Pt3D* /*points*/, int32_t /*count*/) {}
    virtual void ResetTracking(int16_t /*mode*/) {}
    virtual void NoteClick() {}
    virtual void SaveSnapState() {}
    // Filters of the cursor state (9 grid snapping; -5 and -18 flags of the second group).
    virtual void SetSnapFilter(int16_t /*index*/, bool /*on*/, bool /*notify*/) {}
    virtual bool SnapFilter(int16_t /*index*/) const { return false; }
    // The snapping cursor follows the pointer of an event in the current
    // drawing window. The default puts the cursor point under the pointer.
    virtual void Track(int16_t h, int16_t v, int16_t button, uint8_t key);
    virtual Pt3D CursorPoint() const { return cursorPoint_; }
    virtual void SetCursorPoint(const Pt3D& point) { cursorPoint_ = point; }
    // 0 no snap, 5 on a face of a body.
    virtual int16_t SnapKind() const { return 0; }
    virtual int32_t SnapData() const { return 0; }
    virtual EntData* SnapEntity() const { return nullptr; }
    // The snapped face's frame (two axes, then the normal); false without a face snap.
    virtual bool SnapPlaneFrame(Pt3D /*frame*/[3]) const { return false; }
    // The pick aperture in pixels.
    virtual int16_t PickAperture() const { return 5; }

    // ---- status line ----
    // ui_ShowCursorPosition: form 10 the snapped cursor point, 1 the pointer.
    virtual void ShowCursorPosition(int16_t /*form*/, int16_t /*h*/, int16_t /*v*/) {}

    // ---- the tool edit bar ----
    virtual void EditBarCommitField() {}
    // Digits, "+", "-" and "."; whether taken.
    virtual bool EditBarTakeChar(uint8_t /*key*/) { return false; }
    virtual void EditBarSetEntity(EntData* /*entity*/) {}
    virtual void EditBarSetMode(int16_t /*mode*/) {}

    // ---- the data-entry bar ----
    virtual bool DataEntryHandleClick(int16_t /*window*/, int16_t /*h*/, int16_t /*v*/) { return false; }
    virtual bool DataEntryTakeChar(uint8_t /*key*/) { return false; }
    virtual void DataEntryNextField() {}

    // ---- keyboard shortcuts ----
    // The plain test whether a key is free: a set exists and no row holds it.
    // Without a set (the default) no key is free.
    virtual bool KeyIsFree(uint8_t /*key*/) { return false; }
    // Runs the shortcut of the key; whether one ran.
    virtual bool RunShortcut(uint8_t /*key*/) { return false; }
    // Whether the space bar is a shortcut key.
    virtual bool SpaceIsShortcut() { return !KeyIsFree(32); }

    // ---- palettes, the control strip and other windows ----
    // popup_HandleClickInWindow: a press in a palette's window; whether taken.
    virtual bool PaletteHandleClick(int16_t /*window*/, int16_t /*h*/, int16_t /*v*/) { return false; }
    // popup_ShowCurrentFlyout.
    virtual void ShowCurrentFlyout() {}
    virtual bool StripExists() { return false; }
    virtual void StripHandleClick(int16_t /*h*/, int16_t /*v*/) {}
    // win_ActivateWindow of the event's window.
    virtual void ActivateWindow(int16_t /*window*/) {}
    // win_HandleWindowClick: a press in a window other than the current
    // drawing window; whether taken.
    virtual bool HandleWindowClick(int16_t /*window*/, int16_t /*h*/, int16_t /*v*/) { return false; }
    // The corner control of the current drawing window and the hot buttons.
    virtual bool CornerHandleClick(int16_t /*h*/, int16_t /*v*/) { return false; }
    virtual bool HotButtonHandleClick(int16_t /*h*/, int16_t /*v*/) { return false; }
    // Whether the running tool handles its own secondary clicks.
    virtual bool ToolTakesSecondaryClicks() { return false; }

    // ---- sketch mode ----
    virtual void SketchTrackPointer(int16_t /*h*/, int16_t /*v*/) {}
    virtual bool SketchHandlePress(int16_t /*h*/, int16_t /*v*/, int16_t /*button*/) { return false; }

    // ---- selection and picking ----
    // The drag-pick's calls: deselect all, the selection update bracket
    // (1 begin, 2 end), a pick of solids, surfaces, meshes, groups and render
    // decals in the square of the aperture centred on the pointer (answers the
    // first entity picked), showing an entity as highlighted or back again,
    // selecting the one the button was released on.
    // GEI_HighlightSubEntity: a face drawn highlighted, or back in its entity's colour.
    virtual void HighlightSubEntity(EntData* /*entity*/, int32_t /*id*/, bool /*highlighted*/) {}

    // ---- views ----
    // view_BeginChange: the view that an arrow-key rotation changes (the
    // current view by default).
    virtual ViewClass* BeginViewChange();
    // view_DynamicChange (kind 5 by button, kind 10 pan), view_ZoomGesture,
    // view_ChangeAboutPoint; each answers whether the view changed.
    virtual bool DynamicViewChange(int16_t /*kind*/, int16_t /*button*/, int16_t /*h*/, int16_t /*v*/,
                                   int16_t /*window*/, uint8_t /*key*/) {
        return false;
    }
    virtual bool ZoomGesture() { return false; }
    virtual bool ViewChangeAboutPoint() { return false; }
    // render_DynamicDiffers.
    virtual bool RenderDynamicDiffers() { return false; }

    // ---- work planes ----
    // cp_SetFromFrame of the snapped face's frame.
    virtual void WorkPlaneFromFrame(const Pt3D /*frame*/[3]) {}
    // cp_DoCommand(n).
    virtual void WorkPlaneCommand(int16_t /*command*/) {}

    // ---- mouse strokes ----
    virtual bool RecordStroke() { return false; }

    // ---- the selection action's entity kinds ----
    virtual void PlaySound(EntData* /*sound*/) {}
    virtual int16_t PictureState(EntData* /*picture*/) { return 0; }
    virtual void SetPictureState(EntData* /*picture*/, int16_t /*state*/) {}

    // ---- preferences ----
    virtual bool CustomCursors() const { return true; }
    virtual double NudgeDistance() const { return 0.0; }
    // The axis preference of the "c" key (0 the default table).
    virtual int16_t AxisPreference() const { return 0; }

  private:
    int16_t snapOption_ = 0;
    uint8_t selectionFilter_ = 0;
    int16_t trackingWord_ = 0;
    Pt3D cursorPoint_;
};

// The installed services (a default instance when none is installed). The
// caller keeps ownership; null restores the default.
InputServices& input_Services();
void input_SetServices(InputServices* services);

// The pointer at a pixel of the current drawing window, carried to the model
// through the current view and onto the active work plane; (h, v, 0) without a view.
Pt3D input_PointerToModel(int16_t h, int16_t v);
