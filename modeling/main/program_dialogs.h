// The general dialogs' part of the program's wiring: the dialog toolkit's
// value prompt runs the "Input String" dialog, and the work plane's dialog
// requests run the "Define Work Plane" dialog; the Stitch tool's options run
// the "Stitching Options" dialog. The equations window gets its services, the
// evaluator reports resolved names to the drawing's dependency table, and the
// table is saved in the document's equations section. The files drop-downs'
// "add a file" item runs the picture import into the drop-down's folder; the
// toolkit's button poll keeps its own answer, the window layer's.
#pragma once

struct CPDialogRecord;

void program_InstallDialogs();
void program_RemoveDialogs();
// Runs the work-plane dialog over the record (options, name, origin, axes);
// after OK the record holds the edits and the answer is 1, else 0.
int program_RunWorkPlaneDialog(CPDialogRecord* record);
// File > Batch Convert: the "Convert" dialog, each imported drawing closed
// after its export.
void program_RunBatchConvert();
// Closes the current drawing window, the one a conversion imported into, and
// frees its document and its widgets at once.
void program_CloseConvertedDrawing();
