// What the undo history needs of the subsystems above it: the Edit menu's
// texts, the document's changed mark, the windows it refreshes after a command,
// the selection, the current view, the sketch solver and constraint driver, and
// the class-specific data of solids, meshes, splines and surfaces.
//
// Each method has a harmless default, so the history runs without a window;
// the application installs one implementation at start-up (undo_SetServices)
// and tests install a recording fake.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/math/dpt3d.h"

class EntData;

// The Edit menu and its Undo and Redo items, and the File menu's item that the
// history enables for a document that has a file.
inline constexpr int16_t UNDO_EDIT_MENU = 130;
inline constexpr int16_t UNDO_MENU_ITEM_UNDO = 1;
inline constexpr int16_t UNDO_MENU_ITEM_REDO = 2;
inline constexpr int32_t UNDO_FILE_SAVE_COMMAND = 129 * 256 + 7;

// String ids of the menu texts: nothing to undo, the word to replace in a
// command's name for the Redo item and its replacement, nothing to redo.
inline constexpr uint32_t UNDO_STR_CANT_UNDO = 1618;
inline constexpr uint32_t UNDO_STR_UNDO_WORD = 3771;
inline constexpr uint32_t UNDO_STR_CANT_REDO = 3984;
inline constexpr uint32_t UNDO_STR_REDO_WORD = 3985;

class UndoServices {
  public:
    virtual ~UndoServices() = default;

    // ---- texts and menus ----
    // The text of a string id ("" when there is none). Default: the string table.
    virtual std::string GetString(uint32_t id) const;
    virtual void SetMenuItemText(int16_t /*menu*/, int16_t /*item*/, const std::string& /*text*/) {}
    virtual void EnableMenuCommand(int32_t /*command*/, bool /*enable*/) {}

    // ---- document and windows ----
    virtual void MarkDocumentChanged() {}
    // Whether the current document has a file (is not untitled).
    virtual bool DocumentHasFile() const { return false; }
    virtual void RefreshExplorer() {}
    virtual void ActivateCurrentWindow() {}
    // Marks the fonts in use and rebuilds the text-font and dimension-font menus.
    virtual void MarkUsedFonts() {}
    // Refreshes the model's cached extents (forced: every shown entity's screen box).
    virtual void RefreshExtents(bool /*forced*/) {}
    // One command fewer is unsaved (the autosave counter).
    virtual void AutosaveCommandUndone() {}

    // ---- sketch mode and constraints ----
    // Solves the active sketch again (no undo step of its own); nothing outside sketch mode.
    virtual void SolveSketch() {}
    // Tells the constraint driver that a dimension or solid is gone (2) or back (0).
    virtual void ConstraintEntityState(EntData& /*entity*/, int /*state*/) {}
    // The adoptions of a new entity: by the drawing view being edited, and onto
    // the sketch layer of its kind while a sketch is active.
    virtual void AdoptNewEntity(EntData& /*entity*/) {}
    // The scale of the active drawing view (1 when there is none).
    virtual double ActiveDrawingViewScale() const { return 1.0; }

    // ---- views ----
    // The current view and its standard-view kind; false when there is no view.
    virtual bool CurrentView(EntData** /*view*/, int32_t* /*kind*/) const { return false; }
    // Applies a standard-view kind to the current drawing window (palette, View
    // menu marks, stale extents and the rotation panel included).
    virtual void ApplyViewKind(int32_t /*kind*/) {}

    // ---- solids ----
    // A solid's data record object: a copy of one, a copy of the solid's
    // current one, and its destruction. Null when there is no solid module.
    virtual void* CloneSolidRecord(const void* /*record*/) { return nullptr; }
    virtual void* CaptureSolidRecord(EntData& /*solid*/) { return nullptr; }
    virtual void DestroySolidRecord(void* /*record*/) {}

    // ---- meshes ----
    // A copy of a mesh's vertex array; false when the entity has none.
    virtual bool GetMeshVertices(const EntData& /*mesh*/, std::vector<DPt3D>* /*out*/) const { return false; }
    // Replaces a mesh's vertex array; false (nothing changed) when the mesh cannot take it.
    virtual bool SetMeshVertices(EntData& /*mesh*/, const std::vector<DPt3D>& /*vertices*/) { return false; }

    // ---- curves and surfaces ----
    // Resets the kind of each segment of a spline after its points changed.
    virtual void ResetSplineSegments(EntData& /*spline*/) {}
    // The after-change hook of kernel surfaces and dimensions (zero offset).
    virtual void SurfaceAfterChange(EntData& /*entity*/) {}
    // The switch of a clipping surface (type 2, subtype 10) that flag code 15 covers.
    virtual bool GetSurfaceBoolean(const EntData& /*surface*/, int32_t* /*value*/) const { return false; }
    virtual void SetSurfaceBoolean(EntData& /*surface*/, int32_t /*value*/) {}
};

// The installed services (a default instance when none is installed); the
// caller keeps ownership; null restores the default.
UndoServices& undo_Services();
void undo_SetServices(UndoServices* services);
