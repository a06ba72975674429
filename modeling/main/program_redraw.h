// The redraw pipeline's part of the program's wiring: the services it asks of
// the subsystems above it, the OpenGL layer's render options and frame-end
// activation, the entity model's draw sink (boxes through the primitives),
// ViewHost's redraw (see program_shell.cpp), the view refresh port, the
// view tools' tool and menu, and the facets the trackball prepares before it
// turns a shaded view. The trackball's rotation options dialog, sketch mark
// and hidden-instance answer keep their defaults: the dialog and sketch mode
// are not built, and the shell answers the hidden instance.
#pragma once

void program_InstallRedraw();
void program_RemoveRedraw();
