// The parts catalogue's part of the program's wiring: the link started and
// ended for the shell, the palette built, tool 205 registered, and the
// catalogue's callbacks kept in the program for the plug-in to find.
#pragma once

#include <string>

bool program_CatalogueInit(const std::string& programName);
void program_CatalogueShutdown();
void program_CatalogueBuildPalette();
void program_InstallCatalogue();
void program_RemoveCatalogue();
