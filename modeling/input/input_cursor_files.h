// The program's cursors as files: the table "Cursors/Cursors.txt" of the
// program data folder names, for each cursor resource id (or a range of
// them), a picture of that folder or one of Qt's cursor shapes. The window
// layer's cursor table asks for each resource when it is loaded.
#pragma once

class QCursor;

// The cursor of a resource id; false when the table names none (or its
// picture cannot be read), and the window layer shows the arrow.
bool input_CursorResource(int resourceId, QCursor* out);
// Forgets the table read (it is read again on the next question).
void input_ForgetCursorTable();
