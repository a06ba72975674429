// The redraw pipeline's part of the program's wiring: the services it asks of
// the subsystems above it, the OpenGL layer's render options and frame-end
// activation, the entity model's draw sink (boxes through the primitives),
// ViewHost's redraw (see program_shell.cpp), the view refresh port, the
// view tools' tool and menu, the facets the trackball prepares before it
// turns a shaded view, the trackball's View Rotation Options dialog and the
// zebra commands' settings window. The shell answers the trackball's
// hidden-instance question.
#pragma once

void program_InstallRedraw();
void program_RemoveRedraw();
// While View > Render Now draws, a photorender pass asks for the rectangle to
// render when Control is held; any other redraw renders the whole window.
void program_SetRenderNowRunning(bool running);
