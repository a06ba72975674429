// The native control wrappers: the creators that turn the toolkit's 32-bit
// control flags into native window styles, and small operations over the
// native controls' messages with uniform rules.
//
// Every operation takes the control's window first, does nothing and answers
// 0 for a null or dead window, hides the native error values (LB_ERR, CB_ERR,
// -1) behind a 16-bit success flag, and writes its outputs only on success
// unless stated otherwise.
//
// Creators take (dialog window, control id, rectangle, then text, flags and
// extras) and make the window through win_CreateObjectWindow with the
// control's toolkit kind; every style includes WS_CHILD + WS_VISIBLE. Except
// where said, a creator answers null when the parent is not a dialog window.
// Flag 0x10000000 asks for a tab stop and 0x20000000 starts a group.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/ui/rect/kelrect.h"
#include "platform/win/wintypes.h"

// ---- creators ----
// Kind 2, "Static": SS_NOTIFY; 0x2 centred, 0x4 right-aligned, 0x8 centred vertically.
HWND win_CreateStatic(HWND dialog, int32_t id, const kelRect& rect, const char* text, uint32_t flags);
// Kind 3, "Edit": always a tab stop; 0x1 multi-line, else scrolling sideways;
// 0x2 read-only; 0x4 a border instead of the sunken edge; 0x8 masked. With 0x1000000 an
// owner-drawn control window may be the parent too.
HWND win_CreateEdit(HWND parent, int32_t id, const kelRect& rect, const char* text, uint32_t flags);
// Kind 4: an automatic radio button (the parent is not checked).
HWND win_CreateRadioButton(HWND dialog, int32_t id, const kelRect& rect, const char* text, uint32_t flags);
// Kind 5: an automatic check box; 0x1 with three states.
HWND win_CreateCheckBox(HWND dialog, int32_t id, const kelRect& rect, const char* text, uint32_t flags);
// Kind 6: always a tab stop; 0x1 the default button, 0x2 a bitmap button
// (empty text), 0x4 owner-drawn (replacing the default-button bit).
HWND win_CreatePushButton(HWND dialog, int32_t id, const kelRect& rect, const char* text, uint32_t flags);
// Kind 7: a group frame that reports clicks.
HWND win_CreateGroupBox(HWND dialog, int32_t id, const kelRect& rect, const char* text, uint32_t flags);
// Kind 8: 0x2 owner-drawn (itemHeight, when nonzero, set at once), else with
// strings; 0x1 multiple selection; 0x40 a line list (single selection,
// lines added at the end, held in a ring buffer).
HWND win_CreateListBox(HWND dialog, int32_t id, const kelRect& rect, uint32_t flags, int16_t itemHeight);
// Kind 9: 0x2 an etched frame; else with 0x1 a filled rectangle, without a
// frame (0x8 white, else 0x10 grey, else black).
HWND win_CreateBox(HWND dialog, int32_t id, const kelRect& rect, uint32_t flags);
// Kind 10: shows the bitmap resource at once; 0x1 a border.
HWND win_CreateBitmapStatic(HWND dialog, int32_t id, const kelRect& rect, uint32_t flags, int16_t bitmapId);
// Kind 11.
HWND win_CreateTabSet(HWND dialog, int32_t id, const kelRect& rect, uint32_t flags);
// Kind 12: a drop-down list without editing; 0x2 owner-drawn, else with strings.
HWND win_CreateComboBox(HWND dialog, int32_t id, const kelRect& rect, uint32_t flags);
// Kind 15: 0x1 a scroll bar, else a trackbar; 0x2 vertical; a trackbar's
// ticks: 0x4 and 0x8 both sides, 0x4 below, 0x8 above, neither none.
HWND win_CreateSlider(HWND dialog, int32_t id, const kelRect& rect, uint32_t flags);

// ---- edit fields ----
// A negative limit is refused.
int16_t win_EditSetLimit(HWND edit, int16_t limit);
int16_t win_EditGetLimit(HWND edit, int32_t* limit);
int16_t win_EditSetSel(HWND edit, int32_t start, int32_t end);
// Either output may be null, not both.
int16_t win_EditGetSel(HWND edit, int32_t* start, int32_t* end);

// ---- buttons ----
int16_t win_ButtonSetCheck(HWND button, bool on);
int16_t win_ButtonGetCheck(HWND button);
// 0 unchecked, 2 indeterminate, any other value checked.
int16_t win_CheckBoxSet(HWND box, int16_t state);
// 0 unchecked, 1 checked, 2 indeterminate.
int16_t win_CheckBoxGet(HWND box);

// ---- list boxes (indexes 32-bit, text lengths 16-bit) ----
// index -1 appends.
int16_t win_ListInsert(HWND list, int32_t index, const char* text);
// Reads the item's text length into length (-1 when unknown); the text is
// read only when it is shorter than the buffer size.
int16_t win_ListGetText(HWND list, int32_t index, char* buffer, int16_t size, int16_t* length);
int16_t win_ListGetData(HWND list, int32_t index, uint32_t* value);
int16_t win_ListSetData(HWND list, int32_t index, uint32_t value);
int16_t win_ListFind(HWND list, const char* text, int32_t* index);
int16_t win_ListTextLength(HWND list, int32_t index, int16_t* length);
int16_t win_ListDelete(HWND list, int32_t index);
int16_t win_ListCount(HWND list, int32_t* count);
// Fails without a selection; with a buffer of positive size also reads the
// selected text as win_ListGetText does and answers that.
int16_t win_ListGetCurSel(HWND list, int32_t* index, char* buffer, int16_t size, int16_t* length);
// index -1 clears the selection and counts as success.
int16_t win_ListSetCurSel(HWND list, int32_t index);
int16_t win_ListSelectText(HWND list, const char* text);
int16_t win_ListSetSel(HWND list, int32_t index, bool on);
int16_t win_ListSelectTextMulti(HWND list, const char* text, bool on);
int16_t win_ListGetSel(HWND list, int32_t index, int16_t* selected);
int16_t win_ListGetSelText(HWND list, const char* text, int16_t* selected);
int16_t win_ListSetTop(HWND list, int32_t index);
int16_t win_ListGetTop(HWND list, int32_t* index);
// The item under the point (screen coordinates when screen is set, else the
// list's client coordinates), -1 when there is none (outside the client area,
// or beside the items); with a buffer of positive size its text as
// win_ListGetText reads it.
int16_t win_ListHitTest(HWND list, WinPoint point, int32_t* index, bool screen, char* buffer, int16_t size);
// The item's rectangle, the four native edges copied unchanged.
int16_t win_ListItemRect(HWND list, kelRect* rect, int32_t index);
int16_t win_ListSetItemHeight(HWND list, int16_t height, int32_t index);
int16_t win_ListGetItemHeight(HWND list, int16_t* height, int32_t index);
int16_t win_ListReset(HWND list);

// ---- drop-down lists: the list rules over the combo box ----
int16_t win_ComboInsert(HWND combo, int32_t index, const char* text);
// Appends the texts (moved out) with their values in one step; see
// qwin_ComboAppend.
int16_t win_ComboAppend(HWND combo, std::vector<std::string>* texts, const std::vector<uint32_t>& values);
int16_t win_ComboGetText(HWND combo, int32_t index, char* buffer, int16_t size, int16_t* length);
int16_t win_ComboGetData(HWND combo, int32_t index, uint32_t* value);
int16_t win_ComboSetData(HWND combo, int32_t index, uint32_t value);
int16_t win_ComboFind(HWND combo, const char* text, int32_t* index);
int16_t win_ComboTextLength(HWND combo, int32_t index, int16_t* length);
int16_t win_ComboDelete(HWND combo, int32_t index);
int16_t win_ComboCount(HWND combo, int32_t* count);
int16_t win_ComboGetCurSel(HWND combo, int32_t* index, char* buffer, int16_t size, int16_t* length);
int16_t win_ComboGetCurText(HWND combo, char* buffer, int16_t size);
int16_t win_ComboSetCurSel(HWND combo, int32_t index);
int16_t win_ComboReset(HWND combo);
// No text clears the selection.
int16_t win_ComboSelectText(HWND combo, const char* text);
// 1 when the selected text (read into 256 bytes) equals the text exactly.
int16_t win_ComboIsCurText(HWND combo, const char* text);

// ---- static bitmaps ----
// Drops the shown bitmap; an id above 0 shows that bitmap resource. 1 when a
// bitmap was set.
int16_t win_StaticSetBitmap(HWND stat, int16_t bitmapId);
int16_t win_StaticFreeBitmap(HWND stat);

// ---- tab sets (the strip goes to the bottom of its siblings first, so the
// page controls over it stay visible) ----
// position -1 appends; fails without text.
int16_t win_TabInsert(HWND tabs, int32_t position, const char* text);
int16_t win_TabDelete(HWND tabs, int32_t index);
// Needs a buffer and a size above 1.
int16_t win_TabGetText(HWND tabs, int32_t index, char* buffer, int16_t size);
int16_t win_TabGetCurSel(HWND tabs, int32_t* index, char* buffer, int16_t size);
int16_t win_TabGetCurText(HWND tabs, char* buffer, int16_t size);
int16_t win_TabSetCurSel(HWND tabs, int32_t index);
// Compares the texts of tabs 0, 1, 2, ... with the text until one is equal.
int16_t win_TabFind(HWND tabs, const char* text, int32_t* index);
int16_t win_TabSelectText(HWND tabs, const char* text);
int16_t win_TabCount(HWND tabs, int32_t* count);
// The area for the pages in the dialog's client coordinates; the rectangle
// is changed only when the strip's rectangle could be read.
int16_t win_TabDisplayRect(HWND tabs, kelRect* rect);

// ---- sliders: a scroll bar (class name beginning with "S") or a trackbar;
// positions, ranges and steps pass as unsigned 16-bit values ----
bool win_SliderIsScrollBar(HWND slider);
int16_t win_SliderSetRange(HWND slider, uint16_t minimum, uint16_t maximum);
int16_t win_SliderGetRange(HWND slider, uint16_t* minimum, uint16_t* maximum);
// -1 (0xFFFF) keeps that step.
int16_t win_SliderSetSteps(HWND slider, uint16_t line, uint16_t page);
int16_t win_SliderGetSteps(HWND slider, uint16_t* line, uint16_t* page);
int16_t win_SliderSetPos(HWND slider, uint16_t position);
int16_t win_SliderGetPos(HWND slider, uint16_t* position);
