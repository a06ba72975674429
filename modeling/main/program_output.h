// Wires printing, the Help and Tutorials menus with the support mail, the
// crash handler and the 3D mouse into the program: the File menu's print
// items and the default printer, the Help menu (142) and the tutorial menus
// (210 to 249), the crash report of the exception guard and of fatal
// signals, and the 3D mouse behind the window layer's device hook.
#pragma once

#include <string>

class SpaceMouseManager;

void program_InstallOutput();
void program_RemoveOutput();

// The crash handler's note of a last session that ended abnormally, as the
// user is told it at start-up (taken: told once); empty when there is none.
std::string program_LastSessionNotice();
// The program's one 3D-mouse input, made (closed) when none exists yet.
SpaceMouseManager* program_SpaceMouse();
