// The handle drag of a solid: a press on the view marker with a solid
// selected moves the solid after the pointer while the button stays down,
// as one undoable move.
#pragma once

class SolidClass;

// Moves the solid with the pointer from the press (the cursor point of the
// press) until the button is released or the tool is left: a solid with a
// feature history moves as a transformed instance put in its place (the
// solid hidden), any other solid moves itself. One undo command (string
// 951); a drag that moved nothing, or a step the kernel could not make,
// leaves the model and the undo history as they were. True when the solid
// was moved.
bool soltool_DragSolidHandle(SolidClass& solid);
