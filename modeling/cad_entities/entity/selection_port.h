// The selection port: every question a lower layer asks of the selection
// set. The selection set answers it once it exists; until then the stand-in
// keeps the selection as the entities' own selected bytes, which is what the
// drawing and the tools test.
#pragma once

#include <cstdint>
#include <vector>

class EntData;
class kelList;

class SelectionPort {
  public:
    virtual ~SelectionPort() = default;

    // Selection::DeselectAll (bracket): the whole selection cleared. The
    // stand-in takes every entity of the model list out of the selection
    // (SetEntitySelected).
    virtual void DeselectAll(bool bracket);
    // Selection::Select (entity, deselectFirst, value, bracket): one entity
    // added to the selection (after clearing it when deselectFirst is set).
    virtual void Select(EntData* /*entity*/, bool /*deselectFirst*/, int /*value*/, bool /*bracket*/) {}
    // Selection::SetEntitySelected (entity, selected): an entity put in or
    // taken out of the selection; the stand-in sets its selected byte.
    virtual void SetEntitySelected(EntData& entity, bool selected);
    // An entity going away leaves the selection, so that no record outlives
    // it; the stand-in keeps no records.
    virtual void ForgetEntity(const EntData& /*entity*/) {}
    // Selection::BeginEndUpdate: 1 opens an update, 2 closes it (the outermost
    // close refreshes everything that shows the selection), 3 resets the count.
    virtual void BeginEndUpdate(int /*mode*/) {}
    // Selection::CountSelected (all): with all set, the number of selected
    // live model entities; the stand-in counts their selected bytes.
    virtual int32_t CountSelected(bool all);
    // Selection::CollectSelected (fromSelList, list): appends the selected
    // entities, in selection order from the selection set's records, else in
    // model-list order. The stand-in appends nothing.
    virtual void CollectSelected(bool /*fromSelList*/, kelList* /*list*/) {}
    // Selection::HighlightEntity (entity, mode): the entity's selection
    // handles drawn (or erased with a negative mode).
    virtual void HighlightEntity(EntData& /*entity*/, int /*mode*/) {}

    // ---- the selection manager, its mask window and the pick buffer ----
    // The selection set made at start-up and deleted at shut-down.
    virtual void Create() {}
    virtual void Delete() {}
    // Selection::GetVertexMode and Selection::SetVertexMode: the Edit menu's vertex selection.
    virtual bool GetVertexMode() const { return false; }
    virtual void SetVertexMode(bool /*on*/) {}
    // SelectMask_Show (flags): the selection-mask window shows the mask again
    // (2 or 7 after a layer change, plus 8 when forced; 15 for a new document).
    virtual void SelectMask_Show(int /*flags*/) {}
    // The selection-mask window: opened from the Window menu, refreshed with
    // the application main's round, closed at shut-down.
    virtual void SelectMask_Run() {}
    virtual void SelectMask_Refresh() {}
    virtual void SelectMask_Close() {}
    // Selection::SelectAll (mode, category), the Edit menu's Select All with
    // (0, 0): false when it did not run.
    virtual bool SelectAll(int /*mode*/, int32_t /*category*/) { return false; }
    // Selection::SelectConnected: the Edit menu's Select Connected.
    virtual bool SelectConnected() { return false; }
    // entlist_RaisePickRestart: a running pick starts again (the model changed under it).
    virtual void RaisePickRestart() {}
    // entlist_DeleteSelected: the selected entities deleted in one undo command
    // (the Edit menu's Delete and the Delete key).
    virtual void DeleteSelection() {}
    // The selection's pick result cleared.
    virtual void ResetPickResult() {}
    // The pick buffer: how many entities it holds, the first of them, emptied.
    virtual int32_t PickCount() { return 0; }
    virtual EntData* FirstPicked() { return nullptr; }
    virtual void ClearPickBuffer() {}
    // The drag-pick: the first solid, surface, mesh, group or render decal in
    // the square of the aperture centred on a pixel (null for none), and an
    // entity shown highlighted or back again while the button is held.
    virtual EntData* DragPickAt(int16_t /*h*/, int16_t /*v*/, int16_t /*aperture*/) { return nullptr; }
    virtual void ShowPicked(EntData* /*entity*/, bool /*highlighted*/) {}

    // Selection::PickingFaces: true while the selection picks faces of solids.
    virtual bool PickingFaces() const { return false; }
    // Selection::CollectPickedFaces (entity, list): appends the picked face ids
    // of the entity's selection record; answers how many.
    virtual int32_t CollectPickedFaces(EntData& /*entity*/, std::vector<int32_t>* /*faces*/) { return 0; }
};

SelectionPort& selection_Port();
void selection_SetPort(SelectionPort* port);
bool selection_PortInstalled();
