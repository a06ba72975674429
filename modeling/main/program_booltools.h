// The Boolean tools' part of the program's wiring: the tools' state (the
// Subtract tool's keep flag and Control stamp) starts clear, and the
// Subtract tool's Control-key handler never outlives the program's services.
// The tools themselves run from the Utils group of the Solids palette.
#pragma once

void program_InstallBoolTools();
void program_RemoveBoolTools();
