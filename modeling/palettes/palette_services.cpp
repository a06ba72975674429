// The palette layer's installable services and its table of builders (see palette_services.h).
#include "modeling/palettes/palette_services.h"

#include <array>

namespace {

PaletteServices gDefault;
PaletteServices* gInstalled = nullptr;

std::array<PaletteBuilder, PALETTE_STEP_COUNT>& Builders() {
    static std::array<PaletteBuilder, PALETTE_STEP_COUNT> builders;
    return builders;
}

bool Valid(PaletteBuildStep step) {
    return step >= 0 && step < PALETTE_STEP_COUNT;
}

}  // namespace

PaletteServices& palette_Services() {
    return gInstalled ? *gInstalled : gDefault;
}

void palette_SetServices(PaletteServices* services) {
    gInstalled = services;
}

void palette_SetBuilder(PaletteBuildStep step, PaletteBuilder builder) {
    if (Valid(step))
        Builders()[static_cast<std::size_t>(step)] = std::move(builder);
}

void palette_RunBuilder(PaletteBuildStep step) {
    if (!Valid(step))
        return;
    // A copy: a builder may replace its own entry while it runs.
    const std::function<void()> build = Builders()[static_cast<std::size_t>(step)].build;
    if (build)
        build();
}

void palette_RunRelease(PaletteBuildStep step) {
    if (!Valid(step))
        return;
    const std::function<void()> release = Builders()[static_cast<std::size_t>(step)].release;
    if (release)
        release();
}
