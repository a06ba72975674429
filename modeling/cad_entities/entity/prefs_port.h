// The preferences port: the preference values that lower layers read while
// they draw, pick and track the cursor (the colours, the Select group and the
// selection's display mode), and whether the program keeps the tools'
// remembered options. Each question is declared here once; entities,
// the input layer, the drawing primitives and the selection set ask it. The
// preferences subsystem answers it in the program; the stand-in answers the
// defaults of an absent preferences manager.
#pragma once

#include <cstdint>

struct Color8;

class PrefsPort {
  public:
    virtual ~PrefsPort() = default;

    // kelColorPrefsGroup::GetBackgroundColor: the drawing windows' background.
    virtual Color8 GetBackgroundColor() const;
    // kelColorPrefsGroup::SetBackgroundColor: printing sets a white background
    // for the page and puts the user's back afterwards.
    virtual void SetBackgroundColor(const Color8& /*color*/) {}
    // kelColorPrefsGroup::GetBackgroundColors and SetBackgroundColors: both
    // colours of the background ("Background" and "Background2"); a plain
    // background answers its colour twice.
    virtual void GetBackgroundColors(Color8* top, Color8* bottom) const;
    virtual void SetBackgroundColors(const Color8& /*top*/, const Color8& /*bottom*/) {}
    // "Enable Background Image": whether the background picture is shown.
    virtual bool BackgroundImageEnabled() const { return false; }
    virtual void SetBackgroundImageEnabled(bool /*on*/) {}

    // The Select group. "SelectColor": the colour selected objects are drawn
    // in (red by default).
    virtual Color8 SelectColor() const;
    // "AmbPopup": an ambiguous click offers a menu of the candidates.
    virtual bool AmbPopup() const { return true; }
    // "EntireExtents": a box selection takes only what lies wholly inside it.
    virtual bool EntireExtents() const { return true; }
    // "PickBoxSize": the side of the pick box in pixels; the picking code and
    // a click of the rubber-band rectangle use it. The stand-in keeps the
    // 5 pixels the input layer has always used without preferences; the
    // preferences subsystem answers the group's setting (8 unless changed).
    virtual int PickBoxSize() const { return 5; }
    // "SelectSize": the extra pixels of a highlighted mark; 0 while no
    // preferences are loaded.
    virtual int SelectSize() const { return 0; }

    // The Copying group. "ConfirmMove": a move far longer than what it moves
    // asks first; "MovePercent": how far, in percent of the moved entities'
    // diagonal; "MinLength": moves no longer than this (in the display unit)
    // never ask. The stand-in never asks.
    virtual bool ConfirmMove() const { return false; }
    virtual uint32_t MovePercent() const { return 500; }
    virtual double MinLength() const { return 0.0; }
    // "SolidDragCopyMode", "SurfaceDragCopyMode": what a Control-drag of the
    // Select tool makes of a solid or a kernel surface (0 and 1 an
    // independent copy, 2 a linked instance).
    virtual int32_t SolidDragCopyMode() const { return 0; }
    virtual int32_t SurfaceDragCopyMode() const { return 0; }

    // The General group. "NudgeDistance": the world length an arrow key moves
    // the selection along the work plane; 0 turns nudging off.
    virtual double NudgeDistance() const { return 0.0; }
    // The General group's "Save Last Tool's Option": the tools' remembered
    // options are loaded at start-up and saved at exit (on by default).
    virtual bool SaveLastToolsOption() const { return true; }

    // The Filing group's "NativeOnly": documents are written without the
    // extra copies older readers need (a picture's colour planes among them).
    virtual bool NativeOnly() const { return false; }
    // The [Misc] "SelectMode" setting. 1: selected entities are drawn in the
    // select colour; 0: with handles.
    virtual int SelectMode() const { return 1; }
};

PrefsPort& prefs_Port();
void prefs_SetPort(PrefsPort* port);
bool prefs_PortInstalled();
