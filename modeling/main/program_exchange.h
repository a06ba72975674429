// Wires the models exchanged through the translators: the STEP reader and
// writer (behind the foreign-format port and under file type 34), the CATIA v4
// refusal under file type 38, the reader of the family's legacy files, the
// 3D Studio reader behind the port's 3DS entry and the Claris CAD reader for
// file type 98.
#pragma once

void program_InstallExchange();
void program_RemoveExchange();
