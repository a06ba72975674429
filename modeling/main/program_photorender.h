// The photorender data's part of the program's wiring: documents read and
// write the render-properties entities (types 34 and 35) and the render
// decals (type 36), library materials reach entities through them, and the
// Edit Object window's material and face-material pages read and write the
// materials of those records. A picture a document names that is missing
// from its folder is asked about once per document (the question's dialog,
// the open dialog to locate it), and so is a picture the preferences name. Library items render their preview
// pictures in a fresh preview world each. The main render world (REN2_pRenderWorld)
// is made when the application main starts photorendering and destroyed
// when it stops it. The Edit Object window's decal page reads and writes
// the decal entities' values.
#pragma once

void program_InstallPhotorender();
// Makes (on) or destroys the main render world; the first world starts the
// rendering kit and the last one stops it.
void program_StartPhotorender(bool on);
void program_RemovePhotorender();
