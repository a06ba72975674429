// The place of a palette (a frameless tool window the program alone places)
// once the window manager has mapped it, on X. A window manager makes each
// window it manages a frame of its own and puts the window in it, then moves
// the frame to the window's place and maps them. Qt takes the window's place
// from the server when it handles the window's configure events; one handled
// in the middle of that work gives the new frame's corner, and a manager that
// placed the window where it asked to be tells no other place. So the layer
// holds back what Qt reports of the place of a shown palette until the server
// maps it, then has Qt told the place the server has, and reports that.
#pragma once

// Installs the watch (once; needs the application on the X platform, and does
// nothing on any other).
void qwin_InstallMapWatch();
