// UndoLayerHooks: the layer table's undo records through the current history.
#include "modeling/undo/undo_layer_hooks.h"

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/undo/hook/undo.h"

LayerServices& UndoLayerHooks::Inner() const {
    return inner_ != nullptr ? *inner_ : fallback_;
}

bool UndoLayerHooks::AskOkCancel(const std::string& text, const std::string& caption) {
    return Inner().AskOkCancel(text, caption);
}
void UndoLayerHooks::auxview_DeactivateAll() {
    Inner().auxview_DeactivateAll();
}
void UndoLayerHooks::ShowDefaultPen(const LineFont& pen) {
    Inner().ShowDefaultPen(pen);
}
bool UndoLayerHooks::NamedColor(int index, Color8* out) const {
    return Inner().NamedColor(index, out);
}
int UndoLayerHooks::NamedColorIndex(const Color8& color) const {
    return Inner().NamedColorIndex(color);
}

void UndoLayerHooks::RecordEntityDelete(EntData& entity) {
    undo_SaveFlag(&entity, UNDO_FLAG_DELETE);
}

void UndoLayerHooks::RecordEntityLayer(EntData& entity) {
    undo_SaveFlag(&entity, UNDO_FLAG_LAYER);
}

// A deleted layer has no action type of its own; the history records nothing
// for it and the wrapped services decide.
void UndoLayerHooks::RecordLayerRemove(const LayerClass& table, int16_t id) {
    Inner().RecordLayerRemove(table, id);
}
