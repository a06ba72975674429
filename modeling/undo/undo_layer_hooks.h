// The layer table's undo hooks (LayerServices::Record*), filled in by the
// undo history.
//
// The layer table asks one installed LayerServices both for its user interface
// (question box, beep, pens, named colours) and for its undo records. This
// adapter answers the undo records through the current history and hands every
// other request to the services it wraps, so the application installs
// UndoLayerHooks(itsOwnServices) and keeps its user interface.
#pragma once

#include "modeling/cad_entities/layers/layer.h"

class UndoLayerHooks : public LayerServices {
  public:
    // inner: the services that answer the user-interface requests; null: the defaults.
    explicit UndoLayerHooks(LayerServices* inner = nullptr) : inner_(inner) {}

    bool AskOkCancel(const std::string& text, const std::string& caption) override;
    void auxview_DeactivateAll() override;
    void ShowDefaultPen(const LineFont& pen) override;
    bool NamedColor(int index, Color8* out) const override;
    int NamedColorIndex(const Color8& color) const override;

    // An entity on a deleted layer is deleted as flag code 1 records it.
    void RecordEntityDelete(EntData& entity) override;
    // An entity moving off a deleted layer has its layer recorded (flag code 11).
    void RecordEntityLayer(EntData& entity) override;
    void RecordLayerRemove(const LayerClass& table, int16_t id) override;

  private:
    LayerServices& Inner() const;
    LayerServices* inner_;
    mutable LayerServices fallback_;
};
