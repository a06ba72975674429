// The window-system side of the table's windows: making and destroying the
// window of a record, its client rectangle in screen pixels, moving and
// sizing its client area, making it the drawing port, its title and scroll
// bars, and the desktop's work area.
//
// The window layer owns these operations (wintablewin.h); the table calls
// them through WindowSystem, so that its own rules can be tested without
// windows. The default implementation is the window layer's, with one rule of
// the table's: slot 0 is the status window's, so a record of any other kind
// never gets id 0 (ids 0 and below are never found by id).
#pragma once

#include <cstdint>
#include <string>

#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/windows/wintablewin.h"

class TableWindowRecord;

class WindowSystem {
  public:
    virtual ~WindowSystem() = default;
    // Makes the window of the record from its kind and rectangle, stores the
    // record in it and writes the slot into the record's id; false when no
    // slot is free, the kind has no window or the creation failed.
    virtual bool CreateSystemWindow(TableWindowRecord& record);
    // Clears the record from the window and destroys it (MDI destroy for drawing windows).
    virtual void DestroySystemWindow(int16_t id);
    // The client rectangle in screen pixels (right = left + width); false without a window.
    virtual bool GetClientRect(int16_t id, WinScreenRect* rect) const;
    // The frame window's outer rectangle; false without a frame.
    virtual bool GetFrameRect(WinScreenRect* rect) const;
    // Moves the window so that its client area's top-left lands at (x, y).
    virtual void MoveClientTo(int16_t id, int16_t x, int16_t y);
    // Sizes the client area.
    virtual void SizeClient(int16_t id, int16_t width, int16_t height);
    // win_SetPortWindow: the window's context becomes the drawing port; mode 4
    // hides the window, modes 2, 3 and 5 show it (a drawing window also gets
    // the keyboard focus). Nothing while an output pass runs.
    virtual void SetPortWindow(int16_t id, int16_t mode);
    virtual void SetTitle(int16_t id, const std::string& title);
    // Both scroll bars enabled or disabled; one bar's position (1 horizontal, 2 vertical).
    virtual void EnableScrollBars(int16_t id, bool on);
    virtual void SetScrollBar(int16_t id, int16_t bar, int16_t position);
    virtual bool IsIconic(int16_t id) const;
    // The desktop work area (workArea) with inclusive right and bottom, or the
    // frame's MDI client area with left + 7 and right - 3.
    virtual WinScreenRect DesktopRect(bool workArea) const;
    virtual void ClientToScreen(int16_t id, int16_t* x, int16_t* y) const;
    // The window's background colour (what an erase fills with).
    virtual void SetBackground(int16_t id, const Color8& color);
    // The horizontal pixels per inch of the window's device.
    virtual double PixelsPerInch(int16_t id) const;
};

// The installed implementation (the default when none is installed); the
// caller keeps ownership; null restores the default.
WindowSystem& win_System();
void win_SetSystem(WindowSystem* system);
