// SelectionAnswer: the selection set answering the selection port, so that
// every layer below asks gSelect through the one port. While gSelect does not
// exist (before start-up, after shut-down) each question gets the port's
// stand-in answer, which reads the entities' selected bytes.
#pragma once

#include "modeling/cad_entities/entity/selection_port.h"

class SelectionAnswer : public SelectionPort {
  public:
    void DeselectAll(bool bracket) override;
    void Select(EntData* entity, bool deselectFirst, int value, bool bracket) override;
    // Selecting adds a silent whole-entity record (none when the entity has
    // one); deselecting drops every record of the entity. Callers redraw.
    void SetEntitySelected(EntData& entity, bool selected) override;
    void ForgetEntity(const EntData& entity) override;
    void BeginEndUpdate(int mode) override;
    int32_t CountSelected(bool all) override;
    void CollectSelected(bool fromSelList, kelList* list) override;
    void HighlightEntity(EntData& entity, int mode) override;
    void Create() override;
    void Delete() override;
    bool GetVertexMode() const override;
    void SetVertexMode(bool on) override;
    void ResetPickResult() override;
    // The selection set's restart flag, which the running pick loop reads.
    void RaisePickRestart() override;
    bool SelectAll(int mode, int32_t category) override;
    // The records of SelList, the entity of the first, and the hit list emptied.
    int32_t PickCount() override;
    EntData* FirstPicked() override;
    void ClearPickBuffer() override;
    // Whether the selection mask asks for faces, and the face ids of an entity's records.
    bool PickingFaces() const override;
    int32_t CollectPickedFaces(EntData& entity, std::vector<int32_t>* faces) override;

  private:
    int32_t depth_ = 0;  // the update bracket while the set does not exist
};
