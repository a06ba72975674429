// kelDialog: the base of every dialog of the program.
//
// A dialog is a top-level window of the class "KEL-VODA Dialog" on which the
// dialog's code creates its controls one by one with pixel rectangles. The
// dialog owns its controls, routes every event the dialog window procedure
// builds first to the control concerned and then to its own handler (the
// subclass's, then the base's), and runs either modally, in its own loop on
// the central event getter until it is ended, or modelessly, staying open
// while the tools run. It keeps the input sets through which it receives
// typed or picked values and offers accessors that set and read a control's
// value by id. Every dialog with a window is listed in gDialogList, through
// which the program hides, shows, collapses and keeps on screen all open
// dialogs at once.
//
// Modal dialogs never run a Qt modal loop: they disable their owner through
// the window layer's modal stack and take their events from the getter, so
// journals drive them like everything else.
//
// Rectangles: the rectangle given to the constructor is the client area in
// screen pixels, width right - left, as the window layer makes dialog
// windows. The item accessors read and write control rectangles with
// inclusive edges in the dialog's client coordinates, so a rectangle read
// and written back leaves the control as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "modeling/base/kellist.h"
#include "modeling/ui/dialog/control.h"
#include "modeling/ui/dialog/inputset.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/native/keluserobj.h"
#include "modeling/windows/winclasses.h"

// Style flags the dialog code tests or sets (the window layer turns all of
// them into window styles; see winclasses.h for the others).
inline constexpr uint32_t DLG_MODAL = 0x1;
inline constexpr uint32_t DLG_CLOSE_OUTSIDE = 0x10;  // modal, ended by a click outside, owner left enabled

class kelDialog : public kelUserObj {
  public:
    // Builds the dialog and its window over the client rectangle (screen
    // pixels), owned by the parent's window (none with flag 0x2; the main frame
    // window when the parent has none). Dialogs without flag 0x1 get the small
    // caption (0x4000000), modal ones the system menu (0x8000000). The name
    // (copied; null or empty: none) names the dialog's placement section and
    // its macro and dump files. A dialog whose window cannot be made stays
    // finished, unlisted and without a window.
    kelDialog(kelUserObj* parent, int32_t id, const char* title, const kelRect& rect, uint32_t flags,
              int32_t helpValue, const char* name);
    kelDialog(int32_t id, const char* title, const kelRect& rect, uint32_t flags, int32_t helpValue,
              const char* name);
    // Deletes the controls, last first; destroys the window; frees the slot in
    // gDialogList. The input sets are not deleted (the subclass owns them).
    ~kelDialog() override;

    // ---- controls and input sets ----
    // Appends a control (false for null or when the list cannot grow). Only
    // added controls are found, dispatched to and deleted with the dialog.
    bool AddControl(kelControl* control);
    // Makes the set active first when asked, then appends it (false for null).
    bool AddInputSet(kelInputSet* inputSet, bool activate);
    // The last control with the id or the window; null when none.
    kelControl* FindControl(int32_t id) override;
    kelControl* FindControlByHwnd(HWND window) override;
    // Null: the first control; else the one after it (null when last or absent).
    virtual kelControl* NextControl(const kelControl* control);
    // 0: the first control; else the one after the first with the id.
    virtual kelControl* NextControlAfterId(int32_t id);
    // Begin (count); when true, Visit each slot in creation order until one
    // answers false; the result of End.
    virtual int32_t ForEachControl(kelIter& iterator, void* argument);
    // The last set that contains the value; null for null.
    virtual kelInputSet* FindInputSetFor(const void* value);
    virtual kelInputSet* FindInputSetOfControl(int32_t id);
    // Tells the old set it is no longer active, stores the new one, raises
    // the input-set-changed and the leave-current-tool flags, and tells the
    // new set (when not null) that it is active.
    void SetActiveInputSet(kelInputSet* inputSet);
    // The active set; with none and a non-empty list, the first set becomes
    // active (the flags are not raised).
    kelInputSet* GetActiveInputSet();
    // The active set as it stands (null when none), without activating one;
    // while it keeps its owner enabled, a modal dialog leaves the owner enabled.
    kelInputSet* CurrentInputSet() const { return activeSet_; }
    // The next enabled set after the active one, cyclically (the active one
    // itself when it is the only enabled one), becomes active.
    void ActivateNextInputSet();

    // ---- running ----
    // Shows and runs the dialog: 0 at once without a window or when it is
    // already open. The initialise event reaches every control and the
    // dialog; a modal dialog then loops on the getter until it is ended and is
    // closed before the result is answered; a modeless one stays open and
    // answers 1. An initialise handler that ends the dialog gets its result
    // without a loop, and the dialog is closed.
    virtual int16_t DoModal();
    // Marks the dialog finished with the result (1 OK, 0 cancel by
    // convention). With input sets it also raises the leave-current-tool flag,
    // which ends the point input waiting for the active set.
    virtual void EndDialog(int16_t result);
    // Closes an open dialog: hides it and sends the closing event. 1 when it
    // closed it, 0 without a window or when it was not open.
    virtual int16_t Close();
    // The window procedure's entry: SendEvent to the dialog; the event's result.
    int16_t DispatchEvent(int32_t targetId, kelEvent* event) override;
    // The toolkit's event dispatch. The target control (the event's, else the
    // handler's control with the id; none when the id is the handler's own)
    // gets the event first; a dialog event without a target goes to the
    // controls only when it is the initialise event, to every control in turn.
    // Then, while nobody took it, the handler's HandleEvent and the base's.
    // Mouse moves over a control show its tip; buttons and keys hide it.
    static void SendEvent(kelDialog* handler, int32_t controlId, kelEvent* event);
    // The dialog's event handler; the base ends or closes on close requests,
    // outside clicks and Cancel, keeps sizes within the limits, snaps moved
    // dialogs to the work area and handles raw events over the dialog.
    virtual void HandleEvent(int32_t controlId, kelEvent* event);
    // A sizable dialog (flag 0x8) sizes its window to the size (window
    // pixels) through the sizing and size events, so the size limits and the
    // subclass's layout apply; other dialogs size their window directly.
    int16_t SetSize(const kelSize& size) override;

    // ---- item accessors: 0 when no control has the id ----
    int16_t SetItemText(int32_t id, const char* text, char* oldText = nullptr, int16_t size = 0);
    int16_t SetItemDouble(int32_t id, double value, int16_t decimals = 0, int16_t width = 0);
    int16_t SetItemFloat(int32_t id, float value, int16_t decimals = 0, int16_t width = 0);
    int16_t SetItemULong(int32_t id, uint32_t value);
    int16_t SetItemLong(int32_t id, int32_t value);
    int16_t SetItemByte(int32_t id, uint32_t value);
    int16_t SetItemShort(int32_t id, int16_t value);
    int16_t SetItemUShort(int32_t id, uint16_t value);
    int16_t SetItemAngle(int32_t id, double value, uint32_t format);
    int16_t SetItemFloatAngle(int32_t id, float value, uint32_t format);
    int16_t GetItemText(int32_t id, char* buffer, int16_t size);
    int16_t GetItemDouble(int32_t id, double* out);
    int16_t GetItemFloat(int32_t id, float* out);
    // The magnitude of the number (a negative number is accepted).
    int16_t GetItemULong(int32_t id, uint32_t* out);
    int16_t GetItemLong(int32_t id, int32_t* out);
    int16_t GetItemShort(int32_t id, int16_t* out);
    int16_t GetItemByte(int32_t id, uint8_t* out);
    int16_t GetItemAngle(int32_t id, double* out, double* degrees = nullptr, double* minutes = nullptr,
                         double* seconds = nullptr);
    int16_t GetItemFloatAngle(int32_t id, float* out, double* degrees = nullptr, double* minutes = nullptr,
                              double* seconds = nullptr);
    int16_t ShowItem(int32_t id, bool show);
    int16_t HideItem(int32_t id) { return ShowItem(id, false); }
    int16_t EnableItem(int32_t id, bool enable);
    int16_t DisableItem(int32_t id) { return EnableItem(id, false); }
    // Control rectangles in the dialog's client coordinates, inclusive edges.
    int16_t SetItemRect(int32_t id, const kelRect& rect);
    int16_t GetItemRect(int32_t id, kelRect* out);
    // Exchanges the rectangles of two controls; 1 when both exist and were read.
    int16_t SwapItemRects(int32_t id1, int32_t id2);

    // ---- other operations ----
    void SetTitle(const char* text);
    // Centres the dialog on a window (the main frame window when null), kept
    // inside the screen.
    void CenterOn(HWND window);
    // The window layer's message box owned by the dialog: kind 1 information
    // (answers 98), 2 OK and Cancel (98, 99), 4 Yes and No (93, 92), any other
    // kind a warning with the system's answer.
    int16_t MessageBox(int16_t kind, const char* text, const char* caption);

    // ---- placement and collapse ----
    // The full path of the dialog settings file (computed once per run),
    // copied into the buffer when it fits.
    virtual const char* GetIniFileName(char* buffer, std::size_t size);
    // The name; else the window title (up to 63 characters); else "Dlg<id>".
    // Copied (cut) into the buffer when one is given, which is then answered.
    virtual const char* GetName(char* buffer, std::size_t size);
    // Increments the counter and writes "c<counter>"; into a buffer of this
    // dialog when none is given.
    virtual const char* NextControlKey(kelControl* control, uint32_t* counter, char* buffer,
                                       std::size_t size);
    // Restores the collapse settings and the stored position (and size, for a
    // sizable dialog) unless flag 0x4; without a stored position, places the
    // dialog by the flags (none for 0). True when a stored position was applied.
    bool LoadPosition(uint32_t flags, HWND window = nullptr);
    // Stores the collapse settings and the position (and size) when the
    // General preference lets dialogs store their placement.
    void SavePosition();
    // Places the dialog against the reference the flags name (placement.h).
    // False when a rectangle cannot be read or is empty.
    bool PlaceRelative(uint32_t flags, HWND window = nullptr);
    // Shrinks an open, modeless dialog to its collapse strip; true when done.
    bool Collapse();
    // Gives a collapsed dialog its full rectangle back; true when done.
    bool Expand();

    // The dialog dump and the macro file (installed by their subsystem).
    virtual void Dump();
    virtual void Apply();

    // ---- state ----
    int32_t GetHelpValue() const { return helpValue_; }
    bool IsOpen() const { return open_ != 0; }
    bool IsFinished() const { return finished_ != 0; }
    int16_t GetResult() const { return result_; }
    bool IsModal() const { return TestFlags(DLG_MODAL) != 0; }
    // Client-area size limits in pixels; 0 is no limit.
    void SetMinSize(uint16_t width, uint16_t height) {
        minWidth_ = width;
        minHeight_ = height;
    }
    void SetMaxSize(uint16_t width, uint16_t height) {
        maxWidth_ = width;
        maxHeight_ = height;
    }
    bool AllowsCollapse() const { return allowCollapse_ != 0; }
    void SetAllowCollapse(bool allow) { allowCollapse_ = allow ? 1 : 0; }
    bool IsCollapsed() const { return collapsed_ != 0; }
    char GetLRCollapseEdge() const { return lrEdge_; }
    char GetTBCollapseEdge() const { return tbEdge_; }
    void SetCollapseEdges(char lrEdge, char tbEdge) {
        lrEdge_ = lrEdge;
        tbEdge_ = tbEdge;
    }
    // The rectangle before the dialog collapsed (screen, inclusive); empty
    // while it is not collapsed.
    const kelRect& GetFullRect() const { return fullRect_; }
    // The menu command that opens this modeless dialog; checked while it is open.
    void SetMenuCommand(int32_t menu, int32_t item) {
        menuId_ = menu;
        menuItem_ = item;
    }

  private:
    void Create(kelUserObj* parent, const char* title, const kelRect& rect);
    // The window rectangle on the screen with inclusive edges.
    bool ScreenRect(kelRect* rect);
    // Gives the keyboard focus to the first control that can take it.
    void FocusFirstControl();
    void RunInputSetLoop();
    void RunEventLoop();
    // Shows the options menu of the dialog's caption and applies the chosen edge.
    void TrackCollapseMenu(int16_t x, int16_t y);
    void CheckMenuCommand(bool checked);

    int32_t helpValue_;
    int16_t finished_ = 1;
    int16_t result_ = 0;
    int16_t open_ = 0;
    kelPtrList<kelControl> controls_;
    kelPtrList<kelInputSet> inputSets_;
    kelInputSet* activeSet_ = nullptr;
    int16_t setChanged_ = 0;
    uint16_t minWidth_ = 0;
    uint16_t minHeight_ = 0;
    uint16_t maxWidth_ = 0;
    uint16_t maxHeight_ = 0;
    int16_t allowCollapse_ = 1;
    int16_t collapsed_ = 0;
    char lrEdge_ = 0;
    char tbEdge_ = 0;
    kelRect fullRect_;
    int32_t menuId_ = 0;
    int32_t menuItem_ = 0;
    std::string name_;
    bool hasName_ = false;
    std::string nameBuffer_;    // GetName's text when it is not the name
    std::string keyBuffer_;     // NextControlKey's text without a buffer
    bool baseHandled_ = false;  // the base handler ran for the event in dispatch
};

// Every dialog with a window, by slot; destroyed dialogs leave null slots,
// which the next dialog takes. Walks skip the nulls.
extern kelPtrList<kelDialog> gDialogList;

// Shows or hides every open dialog.
void DLG_ShowAllOpen(bool show);
// Collapses every dialog but the given one (null: all), from the end of the list.
void DLG_CollapseAllExcept(kelDialog* dialog);
// The same for any window object (the dialog window procedure's hook): a
// dialog is excepted, anything else excepts none.
void DLG_CollapseOthers(kelUserObj* except);
// Moves, and when needed shrinks, a dialog's or control's window into the
// work area of the screen.
void win_KeepWindowOnScreen(kelUserObj* object);
void DLG_KeepAllOnScreen();
