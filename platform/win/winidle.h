// The program's answer to another program that waits for it to be idle, on
// X: a desktop test asks, and acts on what the program shows only once every
// input sent before the question has been taken and handled.
//
// The asker sends a client message of type _TORVEX_IDLE to a window of ours,
// its first value a token and its second the asker's window. The X server
// hands it over after every event it made before, so when it is seen, all the
// input sent before it is in the queue. The answer, the same type and token,
// goes to the asker's window once nothing is left to take from the queue (no
// input, no paint, no timer due) and Qt is about to wait, once Qt is about to
// wait elsewhere (a popup menu, another program: nothing is taken from the
// queue until that wait ends), or once a poll of the queue found nothing
// while no input waits (a loop that polls never lets Qt wait). It leaves on
// Qt's own connection after everything
// drawn, so the asker has the drawing on the screen when it has the answer.
// Every window of ours that shows carries a _TORVEX_IDLE property, so that an
// asker knows whom to ask.
#pragma once

// Installs the answer (once; needs the application on the X platform, and does
// nothing on any other).
void qwin_InstallIdleAnswer();
// Answers every asker waiting: the queue was found with nothing to take.
void qwin_AnswerIdle();
