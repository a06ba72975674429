// What the drawing views' interaction needs of the program around it: the pointer while
// a button is held, the Control key, cursors, the window redraw, the snap state, the
// view menu, the dialogs and a pick of another view. Every method has a harmless default
// (no events, no key, nothing chosen, dialogs cancelled), so the interaction is testable
// with a scripted port; the program installs the real one at start-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class AuxViewClass;
class ViewClass;
struct AuxViewProps;

class AuxViewInputPort {
  public:
    virtual ~AuxViewInputPort() = default;
    // Whether the drawing views were drawn since the window's view was last redrawn
    // (without that no click reaches a view).
    virtual bool ViewsDrawn() const { return false; }
    virtual void SetViewsDrawn() {}
    virtual int16_t CurrentWindow() const { return 0; }
    virtual bool ControlDown() const { return false; }
    // The next pointer position (window pixels) while the button is held; false once it
    // is released or the tool is left.
    virtual bool NextDrag(int16_t* /*x*/, int16_t* /*y*/) { return false; }
    virtual void WaitButtonUp() {}
    // The next pointer event of the tool's idle loop (no button held before it): false
    // once the tool is left, the pointer is in another window or a key came. button: 0
    // none, 1 primary, 2 middle, 3 secondary.
    virtual bool NextHover(int16_t* /*x*/, int16_t* /*y*/, int16_t* /*button*/) { return false; }
    // Where the pointer is now (window pixels); false when unknown.
    virtual bool PointerPosition(int16_t* /*x*/, int16_t* /*y*/) { return false; }
    virtual void SetCursor(int16_t /*id*/) {}
    virtual void RestoreCursor() {}
    virtual void RedrawWindow() {}
    // The pick filter's entry for drawing views.
    virtual bool PicksViews() const { return true; }
    virtual void ResetSnap() {}
    // A screen point of a context click in the drawing window's pixels.
    virtual void ScreenToWindow(int16_t* /*x*/, int16_t* /*y*/) {}
    // Shows a popup menu of the items (numbered from 1) with the menu base at a window
    // point and waits for the choice: the chosen item's number, 0 when dismissed.
    virtual int32_t TrackMenu(int32_t /*base*/, const std::vector<std::string>& /*items*/, int16_t /*x*/,
                              int16_t /*y*/) {
        return 0;
    }
    // The Draw View Properties dialog on the values of a view of the kind; false when
    // cancelled.
    virtual bool RunPropertiesDialog(AuxViewProps* /*values*/, uint8_t /*kind*/) { return false; }
    // The Change View dialog preselecting a list index; false when cancelled, else the
    // chosen index (-2 for the view-properties button).
    virtual bool RunChangeViewDialog(int16_t /*preselect*/, int16_t* /*index*/) { return false; }
    // The View Properties dialog on a drawing view's camera, which it changes on OK;
    // false when cancelled.
    virtual bool RunViewPropertiesDialog(ViewClass& /*camera*/) { return false; }
    // Another drawing view picked by the user, or null.
    virtual AuxViewClass* PickView() { return nullptr; }
};

AuxViewInputPort& auxview_Input();
// Installs a port (null: the default); answers the previous one.
AuxViewInputPort* auxview_SetInput(AuxViewInputPort* port);
