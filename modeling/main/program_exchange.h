// Wires the models exchanged through the kernel's translators: the STEP reader
// and writer behind the foreign-format port and under file type 34, and the
// CATIA v4 refusal under file type 38.
#pragma once

void program_InstallExchange();
void program_RemoveExchange();
