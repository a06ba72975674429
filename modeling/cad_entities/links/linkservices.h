// What the link graph, regeneration, history edits and copying need of the
// subsystems built above the entity model: the Edit menu's Regenerate item and
// the edit bar, status texts, message boxes and progress, the drawing window
// and view, sketch mode, the selection, the undo history, and the solid, kernel
// and curve services that walk feature chains, rebuild them and copy solids.
//
// The link code calls these through one installable interface, LinkServices.
// Every method has a harmless default: no menu, no window, no sketch, no
// kernel. The solid walks (top solid, feature owner, root solid) have defaults
// that follow the history links themselves, since they are defined by the
// graph. The application installs an implementation that forwards to the real
// subsystems; tests install recording fakes.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/undo/hook/undo_types.h"

class EntData;
class kelList;
class Matrix3D;

// The undo actions the link code asks an entity to record (the names of undo_types.h).
inline constexpr int LINK_UNDO_REMOVE = UNDO_REMOVE;  // a created entity: removed on undo
inline constexpr int LINK_UNDO_FLAG = UNDO_FLAG;      // a state flag change, by code:
inline constexpr int LINK_UNDO_FLAG_DELETE = UNDO_FLAG_DELETE;
inline constexpr int LINK_UNDO_FLAG_HIDE = UNDO_FLAG_HIDE;
inline constexpr int LINK_UNDO_FLAG_SHOW = UNDO_FLAG_SHOW;

// Solid subtypes the link code tests.
inline constexpr uint8_t SOLID_PLAIN = 16;
inline constexpr uint8_t SOLID_HISTORY_HOLDER = 53;
inline constexpr uint8_t SOLID_SPLIT_PIECE = 204;
inline constexpr uint8_t SOLID_SPLIT = 205;
inline constexpr uint8_t SOLID_INSTANCE = 220;
inline constexpr uint8_t SOLID_SKETCH = 237;
// Kernel surface subtypes.
inline constexpr uint8_t ASURF_SKETCH_REGION = 36;
inline constexpr uint8_t ASURF_PLAIN = 225;

// Text ids the link code shows.
inline constexpr int LINK_TEXT_SELECT_FIRST = 696;
inline constexpr int LINK_TEXT_REGEN_FAILED = 868;
inline constexpr int LINK_TEXT_REGEN_FAILED_TITLE = 869;
inline constexpr int LINK_TEXT_REPLACED_HAS_LINKS = 921;
inline constexpr int LINK_TEXT_BAD_ROLE = 926;
inline constexpr int LINK_TEXT_INDEPENDENT_Q1 = 928;
inline constexpr int LINK_TEXT_INDEPENDENT_Q2 = 929;
inline constexpr int LINK_TEXT_INDEPENDENT_TITLE = 930;
inline constexpr int LINK_TEXT_REGENERATING = 931;

class LinkServices {
  public:
    virtual ~LinkServices() = default;

    // ---- menu, edit bar, messages, progress ----
    // kelMenuBar::EnableItem(130, 21, on): the Edit menu's Regenerate item.
    virtual void EnableRegenerate(bool /*on*/) {}
    // EditBar::Layout(bar, 0).
    virtual void EditBarLayout() {}
    // The localized text of an id (IString_GetString); "" when unknown.
    virtual std::string GetText(int textId);

    // ---- drawing window and view ----
    // win_ActivateWindow(CurDrawWindow, 0).
    virtual void ActivateDrawWindow() {}
    // auxview_IsInActiveSheetView.
    virtual bool IsInActiveSheetView(const EntData& /*entity*/) { return false; }

    // ---- sketch mode ----
    virtual bool SketchIsActive();
    // sketch_SolveActive(0): re-solves the active sketch, which regenerates
    // through link_RegenerateSketchMarked. The default runs that directly.
    virtual bool SketchSolveActive();

    // ---- selection and history ----
    // UndoList::SaveLinks of the current history: records the entity's link
    // list in the open command before it changes (undo_SaveLinks).
    virtual void SaveLinks(EntData& entity);
    // UndoList::Clear of the current history (undo_ClearHistory).
    virtual void ClearUndo();

    // ---- solids, kernel bodies, curves ----
    // Whether a solid or kernel surface or curve has a kernel body (the one
    // question of it in the program; the document reader asks it too).
    virtual bool HasKernelBody(const EntData& /*entity*/) { return false; }
    // feat_RegenerateChain (progress off): rebuilds a solid's feature chain;
    // false when the rebuild failed. Feature chains are not rebuilt yet: true.
    virtual bool feat_RegenerateChain(EntData& /*solid*/) { return true; }
    // feat_EnsureBody: gives a solid a kernel body when it has none.
    virtual void feat_EnsureBody(EntData& /*solid*/) {}
    // Solid_FindTopSolid: the first solid of the entity's feature chain.
    virtual EntData* Solid_FindTopSolid(EntData* entity);
    // Solid_FindFeatureOwner: the last solid reached along feature children.
    virtual EntData* Solid_FindFeatureOwner(EntData* solid, bool allowDeleted, bool allowHidden);
    // Solid_GetRootSolid: the history holder of the solid's chain; with create
    // set and none found, one is made (Solid_MakeHistoryHolder), appended to
    // the model list, recorded in the open undo command (as a new entity, and
    // the two link lists before the link) and linked as the parent of the
    // chain's first solid; *created tells whether that happened.
    virtual EntData* Solid_GetRootSolid(EntData* solid, bool create, bool* created);
    // Solid_Copy: a copy of a solid with its data and body; the default clones it.
    virtual EntData* Solid_Copy(const EntData& solid);
    // Whether an entity is a curve (CurveClass), points included.
    virtual bool IsCurve(const EntData& entity);
    // curve_FindCounterpart: the new curve (of newList, entity pointers) that
    // stands for an old one, or null.
    virtual EntData* curve_FindCounterpart(EntData& /*oldCurve*/, kelList& /*newList*/) { return nullptr; }
    // Whether a drawing view keeps the old curves that found no counterpart.
    virtual bool AuxViewKeepsUnmatched(const EntData& /*view*/) { return false; }
    // The transform the transform tools are applying while the dependents of
    // what they move regenerate: true with the matrix then, false (the matrix
    // untouched) at any other time.
    virtual bool RegenerationTransform(Matrix3D* /*matrix*/) const { return false; }
};

// ui_ShowStatus (1, 0, the text of the id) on the status line: the link
// code's prompts.
void link_ShowStatus(int textId);

// The link code's message boxes, through the message port with the texts of
// the ids: a message with OK (kind 1), and a yes-or-no question (kind 2) whose
// two texts are joined by a line break; true only when the user answers yes.
void link_ShowMessage(int textId, int titleId);
bool link_AskYesNo(int textId1, int textId2, int titleId);

// Records a change of the entity through its own undo operation (EntData::Undo
// with an action type of undo_types.h and a value); when the class records
// nothing itself, through the history's usual mapping (undo_RecordEntity).
// Gives 1 when something was recorded.
int16_t link_RecordUndo(EntData* entity, int32_t type, int32_t value);

// The installed services (a default instance when none is installed). The
// caller keeps ownership; null restores the default.
LinkServices& link_Services();
void link_SetServices(LinkServices* services);

// Installs services for the life of a scope and restores the previous ones.
class LinkServicesScope {
  public:
    explicit LinkServicesScope(LinkServices* services);
    ~LinkServicesScope();
    LinkServicesScope(const LinkServicesScope&) = delete;
    LinkServicesScope& operator=(const LinkServicesScope&) = delete;

  private:
    LinkServices* previous_;
};
