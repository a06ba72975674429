// TableWindowRecord: the record of one window the program draws through, as
// the drawing-window table keeps it.
//
// The window layer's WindowRecord is the head that its procedures read (the
// magic, the client rectangle in screen pixels, the window id, the kind, the
// closing flag) and the hooks they call on window events; this record adds
// what the table keeps: the palette shown in a palette window and its roll-up
// state, and, for a drawing window, its whole document.
//
// A drawing window owns its document: the model list, the layer table and
// the file (a DocModel), the view list with the view shown, the calculation
// list, the work plane, the undo history, the page setup, the PDF options and
// the analysis display. Making the window current points the program's
// document globals at these members; nothing is copied, so switching costs the
// same whatever the size of the documents.
//
// Window kinds: 1 drawing window, 2 flyout palette, 3 palette window, 4 the
// shared transient popup, 6 custom-drawn popup, 9 trackball panel, 11 journal
// note, 12 status window, 13 edit-bar window.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/display/render_modes/analysis_display.h"
#include "modeling/display/window/page_setup.h"
#include "modeling/windows/wintable.h"

class CPClass;
class EntListClass;
class PaletteOwner;
class UndoList;
class ViewClass;
class kelList;
struct DocModel;

inline constexpr int16_t WIN_KIND_FLYOUT = 2;
inline constexpr int16_t WIN_KIND_PALETTE = 3;
inline constexpr int16_t WIN_KIND_POPUP = 4;
inline constexpr int16_t WIN_KIND_CUSTOM_POPUP = 6;
inline constexpr int16_t WIN_KIND_TRACKBALL = 9;
inline constexpr int16_t WIN_KIND_JOURNAL_NOTE = 11;

// Collapse edges of a palette, in the record's order.
enum WinCollapseEdge : int { WIN_EDGE_LEFT = 0, WIN_EDGE_RIGHT = 1, WIN_EDGE_TOP = 2, WIN_EDGE_BOTTOM = 3 };

class TableWindowRecord : public WindowRecord {
  public:
    // The defaults: rectangle (100, 100)-(300, 300), no window yet (id -1),
    // the analysis display initialised (its environment map a copy of the
    // render options' one when they exist), the page following the printer.
    TableWindowRecord();
    ~TableWindowRecord() override;
    TableWindowRecord(const TableWindowRecord&) = delete;
    TableWindowRecord& operator=(const TableWindowRecord&) = delete;

    int16_t Id() const { return index; }
    bool IsDrawingWindow() const { return kind == WIN_KIND_DRAWING; }
    bool IsPalette() const;

    // ---- what the window procedures call ----
    void Activate(int16_t refresh) override;
    void Close() override;
    void Command() override;
    void DoubleClick(int16_t flag, int16_t x, int16_t y) override;
    void Hover(int32_t x, int32_t y) override;
    void Moved() override;
    void Repaint() override;
    void Resized() override;

    // The client rectangle in screen pixels (right and bottom exclusive) is the
    // head's left, right, top and bottom.
    uint8_t changed = 0;
    // Entities of the document wait for Edit > Regenerate (the title says so).
    uint8_t outOfDate = 0;

    // ---- the document of a drawing window (null otherwise) ----
    std::unique_ptr<DocModel> document;
    std::unique_ptr<EntListClass> views;
    ViewClass* currentView = nullptr;  // lives in views
    std::unique_ptr<kelList> calculations;
    std::unique_ptr<CPClass> workPlane;
    std::unique_ptr<UndoList> undo;
    AnalysisDisplay analysis;
    PageSetup pageSetup;
    PdfOpts pdf;

    // ---- palettes ----
    PaletteOwner* owner = nullptr;  // not owned
    std::array<int16_t, 4> collapseEdges{0, 0, 0, 0};
    int16_t collapsed = 0;
};

// The calculation list of the current document; null without a document.
extern kelList* CalculationList;
