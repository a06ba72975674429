// Wires the dimensions (see program_dimensions.h).
#include "modeling/main/program_dimensions.h"

#include <memory>

#include "modeling/cad_entities/dimensions/dim_standards.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/doc_factory.h"
#include "modeling/palettes/palette_services.h"

namespace {

DocEntityKind g_docBefore;

// The document reader makes every dimension as a plain DimenClass: its kind
// comes with the header, its style and pieces with the record.
std::unique_ptr<EntData> MakeDimensionForDocument(int) {
    return std::make_unique<DimenClass>();
}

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
    g_docBefore = DOC_RegisterEntityKind(DIM_ENTITY_TYPE, {&MakeDimensionForDocument, {}});
    palette_SetBuilder(PALETTE_STEP_DIMEN_FLYOUT, PaletteBuilder{BuildStandards, FreeStandards});
}

void program_RemoveDimensions() {
    palette_SetBuilder(PALETTE_STEP_DIMEN_FLYOUT, PaletteBuilder{});
    FreeStandards();
    DOC_RegisterEntityKind(DIM_ENTITY_TYPE, g_docBefore);
}

int16_t program_DimensionFontId() {
    return DefaultDimStyle.FontIndex;
}

bool program_DimensionUsesModelFont(const EntData& entity) {
    const DimenClass* dimension = dim_Of(&entity);
    return dimension != nullptr && dimension->UsesStrokeFont();
}

bool program_DimensionAnchor(const EntData& entity, Pt3D* position) {
    const DimenClass* dimension = dim_Of(&entity);
    if (dimension == nullptr || position == nullptr)
        return false;
    for (int i = 0; i < DIM_PIECE_COUNT; ++i) {
        const TextClass* piece = dimension->GetPiece(i);
        if (piece != nullptr && piece->HasPoints()) {
            *position = piece->RefPts(0);
            return true;
        }
    }
    return false;
}
