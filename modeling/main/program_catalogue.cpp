// The parts catalogue's wiring (see program_catalogue.h).
#include "modeling/main/program_catalogue.h"

#include "modeling/files/catalogue/catalogue_callbacks.h"
#include "modeling/files/catalogue/catalogue_link.h"
#include "modeling/tools/catalogue/catalogue_palette.h"

bool program_CatalogueInit(const std::string& programName) {
    // The callbacks must stay in the program for the plug-in to find them by name.
    int count = 0;
    (void)cadis_Exports(&count);
    return cadis_Init(programName) == 1;
}

void program_CatalogueShutdown() {
    cadis_Shutdown();
}

void program_CatalogueBuildPalette() {
    catalogue_BuildPalette();
}

void program_InstallCatalogue() {
    catalogue_RegisterTool();
}

void program_RemoveCatalogue() {
    catalogue_UnregisterTool();
}
