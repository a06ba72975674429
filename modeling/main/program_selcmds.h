// Wires the commands on the selection: their services (the status line, the
// drawing windows and their documents, the Edit menu's check marks), the
// Change Layer dialog behind the layer commands, the Edit items Reverse (13),
// Object Resolution (14), Change Layer (15), Simplify (17) and Show Defining
// Points (19), and the Order menu (183). The eye dropper runs from the
// "Select:" palette through the Select tool's passes. The pen and fill
// commands' colours go to the selection through attr_ApplyPenToSelection.
//
// Simplify hands the copy of a solid or kernel surface to the kernel's body
// simplifier; Object Resolution reads and sets the isolines, the silhouette
// setting and the fine-facet lock of solids and kernel surfaces.
//
// The Object Resolution dialog (objres_Run) asks for those values, and the
// eye dropper's Control key shows its filter window; the eye dropper copies
// dimension styles (program_dimensions.cpp), text fonts (program_text.cpp)
// and render properties (the photorender kit's rend_CopyRenderProps).
// "AutoRegen" is the General preferences' (program_preferences.h).
#pragma once

#include <cstdint>

void program_InstallSelCmds();
void program_RemoveSelCmds();
// The shell's Edit and Order commands served here: true when the code was one.
bool program_SelCmdsModelCommand(int16_t code);
void program_SelCmdsReport();
void program_SelCmdsOrder(int16_t item);
