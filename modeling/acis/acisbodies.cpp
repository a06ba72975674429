// Routing of the array, split, skin, loft and shave subtypes (see acisbodies.h).
#include "modeling/acis/acisbodies.h"

#include "modeling/acis/acisarray.h"
#include "modeling/acis/acisshave.h"
#include "modeling/acis/acisskin.h"
#include "modeling/acis/acissplit.h"
#include "modeling/cad_entities/entity/entdata.h"

// Sends a body feature to the builder of its subtype. One switch tells whether a subtype belongs
// here, and a second one with the same six cases calls the builder. A new subtype needs a case in
// both: with only the first it is accepted but gives 0, with only the second it can be built but
// is not announced.
bool GEI_IsBodyFeatureSubtype(uint8_t subtype) {
    switch (subtype) {
        case GEI_RECT_ARRAY_SOLID:
        case GEI_POLAR_ARRAY_SOLID:
        case GEI_SHELL_CORE_SOLID:
        case GEI_SKIN_SOLID:
        case GEI_LOFT_SOLID:
        case GEI_SHAVE_SOLID:
            return true;
        default:
            return false;
    }
}

// The builder's own result is passed on unchanged; a null feature or a subtype outside the list
// gives 0.
int16_t GEI_BuildBodyFeature(EntData* feature) {
    if (feature == nullptr)
        return 0;
    switch (feature->IsSubType()) {
        case GEI_RECT_ARRAY_SOLID:
            return GEI_BuildRectArray(feature);
        case GEI_POLAR_ARRAY_SOLID:
            return GEI_BuildPolarArray(feature);
        case GEI_SHELL_CORE_SOLID:
            return GEI_BuildShellCore(feature);
        case GEI_SKIN_SOLID:
            return GEI_RebuildSkin(feature);
        case GEI_LOFT_SOLID:
            return GEI_RebuildLoft(feature);
        case GEI_SHAVE_SOLID:
            return GEI_RebuildShave(feature);
        default:
            return 0;
    }
}
