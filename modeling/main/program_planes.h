// The plane surfaces' part of the program's wiring: their document kind
// (type 2), the work-plane commands' stored normal of a plane surface
// (CPPicker::SurfaceStoredNormal, over the picker's own pick loop), and the
// planes' questions of the program (the pointer of a handle drag, the size of
// the selection). Their answers to the entity model's clip-plane question
// (EntServices::SurfaceClipPlane) and to the undo history's clipping switch
// (UndoServices::GetSurfaceBoolean, SetSurfaceBoolean) are given by the
// installers of those interfaces (program_views.cpp), the redraw's clip-plane
// surfaces by program_redraw.cpp, the Information menu's and the curve tools'
// plane of a surface by program_surfaces.cpp. The sketch a moved plane
// carries follows it, and whether sketch mode is active is sketch mode's
// answer (program_sketch.cpp).
#pragma once

void program_InstallPlanes();
void program_RemovePlanes();
