// Wires the dimensions (see program_dimensions.h).
#include "modeling/main/program_dimensions.h"

#include <memory>

#include "modeling/cad_entities/dimensions/dim_standards.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/palettes/palette_services.h"

namespace {

void BuildStandards() {
    if (dim_Standards() == nullptr) {
        dim_SetStandards(std::make_unique<DimStdDefs>());
    }
}

void FreeStandards() {
    dim_SetStandards(nullptr);
}

}  // namespace

void program_InstallDimensions() {
    palette_SetBuilder(PALETTE_STEP_DIMEN_FLYOUT, PaletteBuilder{BuildStandards, FreeStandards});
}

void program_RemoveDimensions() {
    palette_SetBuilder(PALETTE_STEP_DIMEN_FLYOUT, PaletteBuilder{});
    FreeStandards();
}

int16_t program_DimensionFontId() {
    return DefaultDimStyle.FontIndex;
}
