// Entering and leaving sketch mode, finding the sketch of an entity, the
// badge in the sketch window's lower right corner, the palettes and menus
// switched around sketch mode, and the sketch's own undo list.
//
// While sketch mode runs, its edits go to an undo list of their own; the
// document's list keeps one command open for the whole session, holding the
// members as they were at entry (and, for a new sketch, its creation). On
// leaving, the entities made during the session are added to that command,
// so one document Undo takes the whole session back, an emptied sketch's
// deletion included, and no older command restores stale points over
// solved geometry.
#pragma once

#include <cstdint>

class EntData;
class kelList;
class UndoList;

// String ids of sketch mode's texts.
inline constexpr uint32_t SKETCH_STR_EDIT = 6138;
inline constexpr uint32_t SKETCH_STR_UNSOLVED = 6143;
inline constexpr uint32_t SKETCH_STR_TITLE = 6139;

// The badge: its size and the palette-table slots sketch mode closes.
inline constexpr int16_t SKETCH_BADGE_SIZE = 89;
inline constexpr int SKETCH_PALETTE_SLOTS[6] = {2, 3, 4, 6, 8, 9};
inline constexpr int16_t SKETCH_PALETTE_MENU = 138;
inline constexpr int16_t SKETCH_TOOLS_MENU = 133;

// The first sketch solid of the list, or the sketch one of them belongs to; 1 when found.
int16_t sketch_FindInList(const kelList& list, EntData** out);
// The live sketch among the entity's parents (one level further through a
// profile surface), or null.
EntData* sketch_FindParentSketch(EntData* entity);
// The live sketch related to the entity (the feature of a solid's face or
// edge, its parents, the sketch it belongs to); 1 when found.
int16_t sketch_FindForEntity(EntData* entity, int32_t elementId, EntData** out);
// Enters sketch mode for the sketch the entity is or belongs to; 1 on
// success, 0 (nothing changed) when there is none or sketch mode is on.
int16_t sketch_EditEntity(EntData* entity);
// Turns sketch mode on for a prepared sketch (sketch_PrepareEdit has run).
void sketch_Enter(EntData* sketch);
// Turns sketch mode off.
void sketch_Leave();
// Leaves sketch mode when it is on; always 1.
int16_t sketch_LeaveBeforeCommand();
// 1 when no entity of the list is live (also for an empty list).
int16_t sketch_AllDeleted(const kelList& list);

// Whether a press at client (x, y) of a window of width w and height h hits
// the badge outside the L-shaped band along its upper and left edges.
bool sketch_BadgeHit(int16_t x, int16_t y, int16_t w, int16_t h);
// After a drawing window's redraw: the drafting corner overlay, then the
// badge while sketch mode is on and the current window is the sketch window.
void sketch_DrawBadge();
// A press at client (x, y) of the current window: 1 when it hit the badge of
// the sketch window and sketch mode was left, else 0.
int16_t sketch_BadgeClick(int16_t x, int16_t y);

// The constraint palette's items for sketch mode, and outside it.
void sketch_FillPaletteActive();
void sketch_FillPaletteIdle();
// Closes (and later reopens) palettes 2, 3, 4, 6, 8 and 9 that were open,
// switching their items of menu 138 and items 1-9, 11-14 of menu 133.
void sketch_HidePalettes();
void sketch_RestorePalettes();
void sketch_EnableMenuItems(bool sketchOn);

// The sketch's own undo list: the document's history kept aside with one
// command open (named by `nameId`, or the command already open) holding the
// session's entities as they are now, and a new empty list made current.
// 0 when no document history exists (sketch mode then runs without undo).
int16_t sketch_BeginUndoList(EntData* sketch, uint32_t nameId);
// The entities made during the session recorded as new in the document's
// open command; the document's history current again (the sketch's list
// still exists, and the command stays open for the leaving steps).
void sketch_ReturnToDocumentUndo(EntData* sketch);
// Deletes the sketch's list, closes the document's command and makes the
// kept list current; nothing without a kept list.
void sketch_EndUndoList();
// An entity that joins the open sketch after its session began (a curve it
// adopts): its state before joining goes into the document's open command,
// so that undoing the session gives it back rather than taking it away.
void sketch_NoteJoining(EntData* entity);
// The sketch's own history while sketch mode runs (null otherwise).
UndoList* sketch_UndoList();
// The list a document's edits go to: the sketch's own while a session runs
// on that document (whose list the session keeps aside), else the document's.
UndoList* sketch_SessionUndoFor(UndoList* documentList);
