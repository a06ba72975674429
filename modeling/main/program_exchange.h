// Wires the models exchanged through the translators: the STEP reader and
// writer (behind the foreign-format port and under file type 34), the CATIA v4
// refusal under file type 38, and the reader of the family's legacy files.
#pragma once

void program_InstallExchange();
void program_RemoveExchange();
