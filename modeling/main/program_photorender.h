// The photorender data's part of the program's wiring: documents read and
// write the render-properties entities (types 34 and 35), library materials
// reach entities through them, and the Edit Object window's material and
// face-material pages read and write the materials of those records.
//
// Defaults that stay, and why: the decal values of the render data belong to
// the decal entities, still to come (their row of the stand-in table).
#pragma once

void program_InstallPhotorender();
void program_RemovePhotorender();
