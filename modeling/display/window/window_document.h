// Drawing windows and their documents: new windows with new documents, the
// switch of the current document, titles and the changed mark, and closing
// windows with the save question, one at a time or all for quitting.
//
// One document is current at a time. Its model list, layer table and file
// (DOC_CurrentDocument), view list and shown view, calculation list, work
// plane and undo history are program-wide pointers into the current window's
// record; CurDrawWindow of `globals` names that window (-1 with no document
// open). Making another window current points them at its record; nothing is
// copied.
//
// With no drawing window open the program is in the no-document state: the
// document pointers are null, the second menu bar is active, the bars and the
// Design Explorer are hidden, the popup palettes hidden with their state kept,
// and the current tool and sub-tool are stored negated until the next new
// window makes them positive again.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/display/window/window_record.h"

// Language texts of the table: the status message without a current window,
// the read-only suffix of titles, the base name of new documents.
inline constexpr uint32_t WIN_STR_NO_WINDOW = 598;
inline constexpr uint32_t WIN_STR_READ_ONLY = 604;
inline constexpr uint32_t WIN_STR_UNTITLED = 605;
// The title's mark of a document whose entities wait for Edit > Regenerate,
// and the status line's note when they begin to wait.
inline constexpr uint32_t WIN_STR_OUT_OF_DATE = 870;
inline constexpr uint32_t WIN_STR_OUT_OF_DATE_NOTE = 871;
// The longest window title.
inline constexpr std::size_t WIN_TITLE_MAX = 259;

// A new drawing window with a new, empty document, made current. atStartUp is
// 1 only for the program's first window. The new window's id, -1 when none
// could be made (the previous window then stays current).
int16_t win_CreateDrawingWindow(int16_t atStartUp);
// Builds the document of the window at table position index and makes it
// current. Everything is made before any program-wide pointer changes, so a
// failure (false) leaves the current document as it was.
bool win_NewDocument(int16_t index, int16_t id);
// "<string 605> n" for the smallest n that no window's file name has.
std::string win_UntitledName();
// Makes a drawing window current (only while some drawing window is); full
// also refreshes the interface that follows the current window.
void win_SelectWindow(TableWindowRecord* record, int16_t full);
// Brings the record up to date from the current globals (status message 598
// when no drawing window is current).
void win_StoreDocumentState(TableWindowRecord* record);
// Command 1 selects the window with refresh, 2 stores its document state.
void win_WindowCommand(int16_t id, int16_t command);
// Marks the current document changed or saved: record, `globals`, File item 5,
// the title and the autosave counter.
void win_SetDocumentChanged(uint8_t changed);
// Marks the current document as waiting for Edit > Regenerate (its entities
// built from changed ones are out of date) or not: the record and the title.
// False when the mark was already so (or there is no current window).
bool win_SetDocumentOutOfDate(bool outOfDate);
// "name*--view", string 604 for a document opened read-only, string 870 for
// one that waits for Edit > Regenerate; at most 259 characters.
std::string win_WindowTitle(const TableWindowRecord& record);
void win_UpdateTitle(int16_t id);
void win_FocusDrawingWindow(TableWindowRecord* record);
void win_UnfocusDrawingWindow(TableWindowRecord* record);
// Closes one window without a question; the caller deletes the record.
void win_CloseWindow(TableWindowRecord* record);
void win_CloseWindowById(int16_t id);
// Closes a drawing window after the save question; false when cancelled or missing.
bool win_CloseDrawingWindow(int16_t id);
// Quitting: closes every drawing window; a cancelled question clears the quit
// flag and leaves the remaining windows open.
void win_CloseAllDrawingWindows();
// After a drawing window closed: the first other drawing window becomes
// current (true), or the program enters the no-document state (false).
bool win_AfterDrawingWindowClosed(int16_t closedId);
// The edit-bar window along the bottom of the frame (start-up).
void win_CreateEditBarWindow();
void win_RefreshExplorerTree();
void win_RebuildDocumentMenus();
