// The documents' and application state's part of the program's wiring: the
// font table behind the application state, the document code's save dialog,
// beep and message boxes, the low-memory warning, the layer table's user
// interface and undo records, and the work area for the evaluator.
#pragma once

void program_InstallDocuments();
void program_RemoveDocuments();
