// Wires the exchange formats into the document entries: each format's reader
// and writer registered under its file-type code at start-up.
#pragma once

void program_InstallFormats();
void program_RemoveFormats();
