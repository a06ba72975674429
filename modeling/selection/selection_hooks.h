// What the selection set asks of the subsystems around it, through narrow
// interfaces that the program installs and tests fake:
//   SelectionHost     the drawing window, the leave-current-tool flag, the
//                     named colours, the snap state, the cursor and drawing
//                     an entity in its selection state or with its handles;
//   SelectionModel    groups (their members and locks), solids and kernel
//                     surfaces (their edge entities) and drawing views (which
//                     entities the active view shows);
//   SelectionRefresh  the windows that show the selection, refreshed at the
//                     outermost end of an update.
// Each default answers as the program does while that subsystem is absent.
// The Select preferences and the selection's display mode are read through
// the preferences port (prefs_port.h).
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/appstate/pen.h"

class EntData;

class SelectionHost {
  public:
    virtual ~SelectionHost() = default;
    // Whether a drawing window is current, and making it the target of drawing.
    virtual bool DrawingWindowCurrent() const { return false; }
    virtual void ActivateDrawingWindow() {}
    // The leave-current-tool flag (101: Select All completed a running pick).
    virtual void SetLeaveTool(uint8_t /*value*/) {}
    // The index of a colour in the named-colour table (exact match); a colour
    // that is not named gives the first index after the named colours.
    virtual int NamedColorIndex(const Color8& /*color*/) const { return 0; }
    // SCData::Reset: the cursor and snap state reset (mode 1).
    virtual void ResetSnap(int /*mode*/) {}
    // The input cursor: mode and cursor id (the filter cursor is 11).
    virtual void SetCursor(int16_t /*mode*/, int16_t /*cursor*/) {}
    // EntData::DrawAs of an entity (mode 5: in its selection state).
    virtual void RedrawEntity(EntData& entity, int mode);
    // Selection::HighlightEntity: the entity's selection handles drawn or erased.
    virtual void HighlightEntity(EntData& /*entity*/, int /*mode*/) {}
};

class SelectionModel {
  public:
    virtual ~SelectionModel() = default;
    // The members of a group (type 22), in order; nothing for another entity.
    virtual void GroupMembers(EntData& /*group*/, std::vector<EntData*>* /*members*/) {}
    // Whether a parent group of the entity is locked.
    virtual bool LockedByGroup(const EntData& /*entity*/) const { return false; }
    // The edge entity of a solid (type 4) or kernel surface (type 15) that
    // carries an edge id, searched in the body's two edge lists in order; null
    // when none does.
    virtual EntData* EdgeEntity(EntData& /*body*/, int32_t /*id*/) { return nullptr; }
    // Whether the entity belongs to the active drawing view (with none
    // active: to model space). The default compares the entity's owning view
    // with the active one the entity services name.
    virtual bool InActiveDrawingView(const EntData& entity) const;
};

class SelectionRefresh {
  public:
    virtual ~SelectionRefresh() = default;
    // In this order at the outermost end of an update (the Edit Object
    // window's refresh, through its port, follows the Design Explorer's);
    // each does nothing while its window is closed. The menus are refreshed
    // only when a drawing window is current.
    virtual void Menus() {}
    virtual void DesignExplorer() {}
    virtual void AttributePalettes() {}
    virtual void BillOfMaterials() {}
    virtual void EquationsWindow(int /*mode*/) {}
    // The Pen menu's Hatch item and the Cross Hatch window, when a drawing
    // window is current.
    virtual void CrossHatch() {}
    // After those, when the selection holds one entity alone: the tool edit
    // bar shows its values (a line's, a circle's).
    virtual void SingleSelection(EntData& /*entity*/) {}
    // The entity selected alone was changed elsewhere: a bar that shows it
    // shows its new values.
    virtual void SingleSelectionChanged(EntData& /*entity*/) {}
};

// The installed interfaces (their defaults when none is installed); the
// caller keeps ownership; null restores the default.
SelectionHost& selection_Host();
void selection_SetHost(SelectionHost* host);
SelectionModel& selection_Model();
void selection_SetModel(SelectionModel* model);
SelectionRefresh& selection_Refresh();
void selection_SetRefresh(SelectionRefresh* refresh);
