// Choosing the window's view (by standard-view code, named-view number or
// name), deleting named views, the View Properties of the current view,
// switching between the model view and the active drawing view's own view, and
// the views section of the native document.
//
// The views section: a short count (named views + 1), the entity records of
// the named views in list order, then the record of the view the window
// showed. On reading, a named view whose name the list already has is dropped;
// of the window-view record only the name and the view window are used.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class ViewClass;

// Answers of view_ReadViews.
inline constexpr int16_t VIEW_READ_OK = 1;
inline constexpr int16_t VIEW_READ_FAILED = 0;     // a bad count or a damaged record
inline constexpr int16_t VIEW_READ_REFUSED = 100;  // stream mode 4

// Operations of view_DrawingViewContext.
enum ViewContextOp : int16_t {
    VIEW_CONTEXT_ENTER = 1,
    VIEW_CONTEXT_MODEL = 2,
    VIEW_CONTEXT_SUSPEND = 3,
    VIEW_CONTEXT_RESUME = 4,
    VIEW_CONTEXT_DEACTIVATE = 5,
};

// Code -n shows the n-th named view, 3..15 the standard view of subtype code -
// 2; other codes show nothing. The window is redrawn in every case.
void view_SelectViewByCode(int16_t code);
// Makes the first live view whose name equals name ignoring case (first 200
// characters) current; with redraw, redraws and refreshes what shows the view.
// 1 when found.
int16_t view_SelectViewByName(const char* name, int16_t redraw);
// Deletes the n-th named view; the view the window shows is refused with a message.
void view_DeleteNamedView(int16_t n);
void view_PropertiesOfCurrentView();
// 1 when performed, 0 when refused.
int16_t view_DrawingViewContext(int16_t operation);
void view_ClearSavedDrawingView();
// The id of the drawing view that operation 3 suspended; 0 when none.
int32_t view_SavedDrawingViewId();

int16_t view_CountNamedViews();
// 1 when no view of the list (hidden ones included, deleted ones not) has exactly that name.
int16_t view_NameIsFree(const char* name);

// Writes the section; false when the stream failed. The window's view record
// carries the render mode the window shows (ViewHost::StaticMode, 1 to 8).
bool view_WriteViews(FILE* stream, signed char mode, int generation);

// What the section held, read but not yet taken into the document.
struct ViewSectionRead {
    std::vector<std::unique_ptr<ViewClass>> named;
    std::unique_ptr<ViewClass> window;  // null when the section held no record
    std::string error;
    ViewSectionRead();
    ~ViewSectionRead();
    ViewSectionRead(ViewSectionRead&&) noexcept;
    ViewSectionRead& operator=(ViewSectionRead&&) noexcept;
};
// Reads the section into `out` without touching the document: 1, 0 (bad count
// or damaged record, out->error says which) or 100 (stream mode 4). Records
// refused by their version or an over-long name are stepped over and dropped.
int16_t view_ParseViews(FILE* stream, signed char mode, ViewSectionRead* out);
// Takes what was read into the document: named views with free names join
// ViewList; with apply, the window shows the listed view of the window-view
// record's name and the record's view window, in the render mode the record
// carries (ViewHost::SetStaticMode; a record without one keeps the mode).
void view_CommitViews(ViewSectionRead& read, int16_t apply);
// view_ParseViews and view_CommitViews in one; a failed read rebuilds the
// named-view menus and takes nothing.
int16_t view_ReadViews(FILE* stream, signed char mode, int16_t apply);
