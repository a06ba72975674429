// The Boolean tools' part of the program's wiring: the tools' state (the
// Subtract tool's keep flag and Control stamp) starts clear, and the
// Subtract tool's Control-key handler never outlives the program's services.
// The three tools are registered as the Utils group's items 0 to 2 ("SolMisc:").
#pragma once

void program_InstallBoolTools();
void program_RemoveBoolTools();
