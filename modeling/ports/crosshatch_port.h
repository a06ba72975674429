// The crosshatch dialog port: the hatch settings dialog of the drafting
// dialogs, which shows the pattern of the selected hatches. A change made
// elsewhere (the Edit Object window) asks it to read the selection again.
// The stand-in does nothing until the dialog lands and installs itself.
#pragma once

class CrossHatchDialogPort {
  public:
    virtual ~CrossHatchDialogPort() = default;

    // CrossHatch_Refresh: when the dialog is open, it shows the current
    // selection's hatches again.
    virtual void CrossHatch_Refresh() {}
    // Makes the dialog on first use and shows it.
    virtual void CrossHatch_Show() {}
    // Deletes the dialog (at exit); nothing when it was never made.
    virtual void CrossHatch_Delete() {}
};

CrossHatchDialogPort& crosshatch_DialogPort();
void crosshatch_SetDialogPort(CrossHatchDialogPort* port);
bool crosshatch_DialogPortInstalled();
