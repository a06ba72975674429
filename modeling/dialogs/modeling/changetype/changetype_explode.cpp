// Dimensions and symbol instances broken into plain entities (see
// changetype_commands.h).
#include <memory>
#include <vector>

#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/dialogs/modeling/changetype/changetype_commands.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

// The definition's flag word for its pieces: undo removes them as pieces of
// an exploded dimension.
constexpr int32_t kDimensionPiece = 18;

int CollectMember(EntData* other, void* argument) {
    static_cast<std::vector<EntData*>*>(argument)->push_back(other);
    return 1;
}

}  // namespace

int16_t ChangeType_DimensionToPieces(EntData* entity) {
    const DimenClass* dimension = dim_Of(entity);
    if (dimension == nullptr)
        return 0;
    std::vector<std::unique_ptr<EntData>> pieces;
    dimension->GetDisplayPieces(&pieces);
    for (std::unique_ptr<EntData>& owned : pieces) {
        EntData* piece = owned.release();
        // The text pieces the dimension owns carry no layer of their own (the
        // dimension draws them): they go onto the dimension's layer like the
        // lines it generates, not onto layer 0.
        piece->Flags().layer = entity->Flags().layer;
        piece->Flags().hiddenState = 0;
        piece->Flags().selected = 1;
        piece->Update();
        piece->Draw(1);
        if (ModelList != nullptr)
            ModelList->Append(piece);
        piece->Undo(UNDO_REMOVE, kDimensionPiece);
    }
    return 1;
}

int16_t ChangeType_SymbolToPieces(EntData* entity) {
    const SymbolClass* instance = symbol_Of(entity);
    SymbolClass* definition = nullptr;
    if (instance == nullptr || !symbol_GetDefinition(entity, &definition) || definition == nullptr)
        return 0;
    // The members are gathered in one walk of the definition's links.
    std::vector<EntData*> members;
    link_ForEachParent(definition, LINK_SYMBOL, CollectMember, &members);
    const double factor = instance->GetScale();
    for (EntData* member : members) {
        if (member == nullptr || member->Flags().deleteState != 0)
            continue;
        EntData* clone = member->Clone(instance->Data().instanceMatrix);
        if (clone == nullptr)
            continue;
        if (factor != 1.0) {
            if (TextClass* text = text_Of(clone)) {
                text->SetHeight(text->GetFontScale(true) * factor, true);
                text->Update();
            } else if (DimenClass* dimension = dim_Of(clone)) {
                dimension->ScaleLengths(factor, true, true);
                dimension->Update();
            }
        }
        if (ModelList != nullptr)
            ModelList->Append(clone);
        // On the current layer whatever the option says.
        if (CurrentLayerTable != nullptr)
            clone->Flags().layer = CurrentLayerTable->GetCurrentIndex();
        clone->Flags().hiddenState = 0;
        clone->Flags().selected = 0;
        clone->Undo(UNDO_REMOVE, 0);
    }
    return 1;
}
