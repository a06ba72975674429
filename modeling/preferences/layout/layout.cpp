// The window and palette layout (see layout.h).
#include "modeling/preferences/layout/layout.h"

#include <algorithm>
#include <cctype>

#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/preferences/layout/toolwin.h"

namespace {

// Saves the places and show states of the frame, the first drawing window, the palettes and the
// colour grids to an ini file, and puts them back. Windows are reached through the LayoutHost that
// layout_Host returns, while the floating tool windows are left to the toolwin calls. SaveLayout
// clears the layout section before it writes, so a missing key means that nothing was saved for
// that window. RestoreLayout reads each entry as missing, bad or read, and a bad one is logged and
// skipped. ResetPalettes is a save, a deletion of the section and a restore that finds nothing
// there.
constexpr const char* kSource = "layout.cpp";
constexpr const char* kFrame = "FrameWin";
constexpr const char* kDrawing = "DrawWin";
constexpr const char* kMaximized = "Maximized";
constexpr const char* kIconic = "Iconic";
constexpr const char* kButtonSize = "BtnWdHt";
constexpr const char* kRowsColumns = "BtnRowsCols";
constexpr const char* kDisplayed = "Displayed";
// The longest show texts read (the frame's and the drawing window's).
constexpr std::size_t kFrameText = 63;
constexpr std::size_t kDrawingText = 31;
constexpr std::size_t kFlipText = 63;

// Not owned: an installed host must outlive its use here, or be replaced with null first.
LayoutHost* g_host = nullptr;
// True until RestoreLayout meets the first slot of kind 1, so later restores, a reset among them,
// leave drawing windows alone.
bool g_drawingPending = true;

// How an entry reads: missing, present but not of its form, or read.
enum class Entry { Missing, Bad, Read };

// __LINE__ gives the same line for every caller, so the text itself has to name the key or palette
// concerned.
void Warn(const std::string& what) {
    LOGGER_Warning(what.c_str(), kSource, __LINE__);
}

// Goes by the flag GetText sets and not by the text. The flag starts as true, so a key counts as
// absent unless GetText says otherwise.
bool Present(IniFile& ini, const char* section, const std::string& key) {
    bool missing = true;
    ini.GetText(section, key.c_str(), "", &missing);
    return !missing;
}

// Keeps an absent key, which callers pass over silently, apart from a malformed one, which they
// log.
Entry ReadPoint(IniFile& ini, const char* section, const std::string& key, int16_t* x, int16_t* y) {
    if (!Present(ini, section, key))
        return Entry::Missing;
    return ini.GetPoint(section, key.c_str(), x, y) ? Entry::Read : Entry::Bad;
}

Entry ReadRect(IniFile& ini, const char* section, const std::string& key, std::array<int16_t, 4>* out) {
    if (!Present(ini, section, key))
        return Entry::Missing;
    auto& v = *out;
    return ini.GetRect(section, key.c_str(), &v[0], &v[1], &v[2], &v[3]) ? Entry::Read : Entry::Bad;
}

// The entry as text, cut to its longest form and in lower case.
std::string LowerText(IniFile& ini, const char* section, const std::string& key, std::size_t longest) {
    std::string text = ini.GetText(section, key.c_str(), "");
    if (text.size() > longest)
        text.resize(longest);
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII text.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A maximized or iconic window is stored as the word alone and its rectangle is not kept. ReadShow
// compares with lower-case literals of its own, so a change to either word must be made there too.
void WriteShow(IniFile& ini, const char* key, LayoutShow show, const LayoutRect& rect) {
    if (show == LayoutShow::Maximized)
        ini.WriteString(LAYOUT_SECTION, key, kMaximized);
    else if (show == LayoutShow::Iconic)
        ini.WriteString(LAYOUT_SECTION, key, kIconic);
    else
        ini.WriteRect(LAYOUT_SECTION, key, rect.left, rect.top, rect.width, rect.height);
}

// One axis of the fitting: the start and the extent against the area's
// first and last pixel (inclusive).
void FitAxis(int16_t* start, int16_t* extent, int16_t first, int16_t last) {
    // Both edges are inclusive, hence the + 1: 0 to 1023 gives a room of 1024. An extent of 1200
    // then becomes 1024 from 0. A start of 900 with an extent of 200 would end at 1099, so it
    // moves to 823, and a start of -50 moves to 1.
    const int room = last - first + 1;
    if (room < *extent) {
        *start = first;
        *extent = static_cast<int16_t>(room);
    } else if (*start + *extent - 1 > last) {
        *start = static_cast<int16_t>(last - *extent);
    } else if (*start < first) {
        *start = static_cast<int16_t>(first + 1);
    }
}

void Fit(LayoutRect* rect, const LayoutArea& area) {
    FitAxis(&rect->left, &rect->width, area.left, area.right);
    FitAxis(&rect->top, &rect->height, area.top, area.bottom);
}

// A show text read: "maximized" (and, when emptyMaximizes, a missing or
// empty text) maximizes, "iconic" minimizes, otherwise the rectangle; false
// when nothing is to change or the text does not read as four numbers.
bool ReadShow(IniFile& ini, const char* key, std::size_t longest, bool emptyMaximizes, LayoutShow* show,
              LayoutRect* rect) {
    const std::string text = LowerText(ini, LAYOUT_SECTION, key, longest);
    // Only the drawing window takes this exit; for the frame an empty text falls through to
    // maximized, which is how a first start or a reset maximizes it.
    if (text.empty() && !emptyMaximizes)
        return false;
    if (text.empty() || text == "maximized") {
        *show = LayoutShow::Maximized;
        return true;
    }
    if (text == "iconic") {
        *show = LayoutShow::Iconic;
        return true;
    }
    std::array<int16_t, 4> v{};
    // The numbers are read afresh from the entry, not from the shortened text. On failure show and
    // rect keep the caller's values.
    if (ReadRect(ini, LAYOUT_SECTION, key, &v) != Entry::Read) {
        Warn(std::string("The layout's \"") + key + "\" is not a rectangle; the window stays where it is.");
        return false;
    }
    *show = LayoutShow::Normal;
    *rect = LayoutRect{v[0], v[1], v[2], v[3]};
    return true;
}

// The row and column counts, those stored as -1 derived from the items.
void Counts(const LayoutColourGrid& grid, int16_t* rows, int16_t* columns) {
    // The division rounds up so that every item gets a cell: 10 items in 4 rows give (10 + 3) / 4
    // = 3 columns. With neither count usable the grid is one row of all items, at least one cell
    // wide.
    int r = grid.rows, c = grid.columns;
    if (c == -1 && r > 0)
        c = (grid.items + r - 1) / r;
    else if (r == -1 && c > 0)
        r = (grid.items + c - 1) / c;
    else if (r <= 0 && c <= 0)
        r = 1, c = std::max<int>(grid.items, 1);
    *rows = static_cast<int16_t>(r);
    *columns = static_cast<int16_t>(c);
}

// A grid count read from the file: 1 to 64, and no more than the palette's items.
bool GoodCount(int16_t count, int16_t items) {
    // Each count is held against the items on its own, not the product: for 40 items 8 by 8
    // passes, but 50 columns do not. An item count of 0 or less sets no limit. The warning in
    // RestoreColourPalette spells out the 64, so it must follow LAYOUT_MAX_GRID.
    return count >= 1 && count <= LAYOUT_MAX_GRID && (items <= 0 || count <= items);
}

void SaveColourPalette(IniFile& ini, int16_t popupId, const char* section) {
    // Deleted before the host is asked, so a palette without a grid leaves no stale section
    // behind.
    ini.DeleteSection(section);
    LayoutColourGrid grid;
    if (!layout_Host().ColourGrid(popupId, &grid))
        return;
    int16_t rows = 0, columns = 0;
    Counts(grid, &rows, &columns);
    // The name serves twice: as a key in the layout section for the position, and as a section of
    // its own for the grid.
    ini.WritePoint(LAYOUT_SECTION, section, grid.x, grid.y);
    ini.WritePoint(section, kButtonSize, grid.buttonWidth, grid.buttonHeight);
    ini.WritePoint(section, kRowsColumns, rows, columns);
    ini.WriteBool(section, kDisplayed, grid.shown);
}

void RestoreColourPalette(IniFile& ini, int16_t popupId, const char* section) {
    LayoutHost& host = layout_Host();
    LayoutColourGrid grid;
    if (!host.ColourGrid(popupId, &grid))
        return;
    int16_t x = 0, y = 0, width = 0, height = 0, rows = 0, columns = 0;
    const Entry read[] = {ReadPoint(ini, LAYOUT_SECTION, section, &x, &y),
                          ReadPoint(ini, section, kButtonSize, &width, &height),
                          ReadPoint(ini, section, kRowsColumns, &rows, &columns)};
    // All three entries are needed. One missing entry ends the restore without a warning, even if
    // another is malformed. Since the position lives in the layout section, deleting that section
    // is enough to leave the colour palettes untouched.
    if (std::any_of(std::begin(read), std::end(read), [](Entry e) { return e == Entry::Missing; }))
        return;
    const bool bad = std::any_of(std::begin(read), std::end(read), [](Entry e) { return e == Entry::Bad; });
    if (bad || !GoodCount(rows, grid.items) || !GoodCount(columns, grid.items) || width < 1 || height < 1) {
        Warn(std::string("The layout of the \"") + section +
             "\" palette does not read as a grid of 1 to 64 rows and columns; the palette keeps its own.");
        return;
    }
    // Only counts and cell size come from the file; items, frame style and border stay as the host
    // reported them, so the window size is worked out for the real frame.
    grid.rows = rows;
    grid.columns = columns;
    grid.buttonWidth = width;
    grid.buttonHeight = height;
    int16_t windowWidth = 0, windowHeight = 0;
    layout_ColourGridSize(grid, &windowWidth, &windowHeight);
    // The host takes columns before rows, while the file holds rows first.
    host.SetColourGrid(popupId, columns, rows, width, height, windowWidth, windowHeight);
    host.ShowColourPalette(popupId, x, y, ini.GetBool(section, kDisplayed, true));
}

// Whether a window at the point lies wholly outside the area.
bool OffArea(int16_t x, int16_t y, int16_t width, int16_t height, const LayoutArea& area) {
    // Worked in int so that the sums cannot overflow 16 bits, and a size of 0 counts as one pixel.
    // With an area starting at 0, a palette 200 wide at -199 still shows one pixel and is
    // accepted; at -200 it is off.
    const int right = x + std::max<int>(width, 1) - 1, bottom = y + std::max<int>(height, 1) - 1;
    return x > area.right || y > area.bottom || right < area.left || bottom < area.top;
}

// One palette or track ball slot; true when a flip put a new window in the slot.
bool RestorePalette(IniFile& ini, int16_t slot, int16_t kind, bool reset, bool mayFlip) {
    LayoutHost& host = layout_Host();
    LayoutPalette palette;
    // An x of -1 marks a palette without a place; SaveLayout skips it by the same test.
    if (!host.Palette(slot, &palette) || palette.key.empty() || palette.x == -1)
        return false;
    std::string name = palette.key;
    int16_t x = 0, y = 0;
    Entry position = ReadPoint(ini, LAYOUT_SECTION, name, &x, &y);
    // An entry may stand under the displayed title instead of the key. Once found there, the title
    // also names the Displayed, Collapse and Flip entries read below.
    if (position == Entry::Missing && !palette.title.empty()) {
        const Entry byTitle = ReadPoint(ini, LAYOUT_SECTION, palette.title, &x, &y);
        if (byTitle != Entry::Missing) {
            name = palette.title;
            position = byTitle;
        }
    }
    if (position == Entry::Bad) {
        Warn("The layout's position of \"" + name + "\" is not a point; the palette keeps its place.");
    } else if (position == Entry::Read) {
        if (OffArea(x, y, palette.width, palette.height, host.WorkArea()))
            Warn("The layout's position of \"" + name +
                 "\" lies off the screen; the palette keeps its place.");
        else
            host.PlacePalette(slot, x, y, ini.GetBool(LAYOUT_SECTION, (name + kDisplayed).c_str(), true));
    }
    std::array<int16_t, 4> collapse{};
    switch (ReadRect(ini, LAYOUT_SECTION, name + "Collapse", &collapse)) {
        case Entry::Missing:
            if (reset)
                host.ExpandPalette(slot);
            break;
        case Entry::Bad:
            Warn("The layout's collapse values of \"" + name + "\" are not four numbers.");
            break;
        case Entry::Read:
            // Four zeros count as not collapsed and change nothing, not even in a reset.
            if (std::any_of(collapse.begin(), collapse.end(), [](int16_t v) { return v != 0; }))
                host.CollapsePalette(slot, collapse);
            break;
    }
    const std::string flip = LowerText(ini, LAYOUT_SECTION, name + "Flip", kFlipText);
    if (flip.empty() || !palette.hasPalette || !mayFlip)
        return false;
    // Only the first letter counts: "horizontal" gives 2, any other text 3.
    const int16_t wanted = flip[0] == 'h' ? 2 : 3;
    if (wanted == kind)
        return false;
    // The host puts a new window in the slot, so what was just placed is gone; returning true
    // makes RestoreLayout run the slot again.
    host.FlipPalette(slot, wanted);
    return true;
}

}  // namespace

void layout_SetHost(LayoutHost* host) {
    g_host = host;
}

// The program's own windows (layout_host.cpp).
LayoutHost& layout_ProgramHost();

LayoutHost& layout_Host() {
    return g_host != nullptr ? *g_host : layout_ProgramHost();
}

const char* PaletteOrientationName(int16_t kind) {
    if (kind == 2)
        return "Horizontal";
    if (kind == 3)
        return "Vertical";
    return "";
}

bool layout_DrawingWindowPending() {
    return g_drawingPending;
}

void layout_SetDrawingWindowPending(bool pending) {
    g_drawingPending = pending;
}

void layout_ColourGridSize(const LayoutColourGrid& grid, int16_t* width, int16_t* height) {
    int16_t rows = 0, columns = 0;
    Counts(grid, &rows, &columns);
    int w = columns * grid.buttonWidth, h = rows * grid.buttonHeight;
    // Style 2 adds its own borders, style 1 adds nothing and any other style adds 4 pixels each
    // way. Two rows of 5 cells of 16 by 16 make 80 by 32, or 84 by 36 with style 0.
    if (grid.frameStyle == 2) {
        w += grid.border[0] + grid.border[2];
        h += grid.border[1] + grid.border[3];
    } else if (grid.frameStyle != 1) {
        w += 4;
        h += 4;
    }
    *width = static_cast<int16_t>(w);
    *height = static_cast<int16_t>(h);
}

void SaveLayout(const std::string& file) {
    LayoutHost& host = layout_Host();
    IniFile ini(file, true);
    ini.DeleteSection(LAYOUT_SECTION);
    WriteShow(ini, kFrame, host.FrameShow(), host.FrameRect());
    for (int16_t slot = 0; slot < LAYOUT_SLOTS; ++slot)
        if (host.SlotKind(slot) == 1) {
            WriteShow(ini, kDrawing, host.DrawingShow(slot), host.DrawingRect(slot));
            break;
        }
    for (int16_t slot = 0; slot < LAYOUT_SLOTS; ++slot) {
        const int16_t kind = host.SlotKind(slot);
        LayoutPalette p;
        // Hidden palettes are not written, so the Displayed entry below is always true and a
        // restore leaves a palette that was hidden as the program made it.
        if (kind == 0 || !host.Palette(slot, &p) || p.key.empty() || p.x == -1 || !p.shown)
            continue;
        // A slot of kind 6 gets no position, flip or displayed entry, only its collapse values.
        if (kind != 6) {
            ini.WritePoint(LAYOUT_SECTION, p.key.c_str(), p.x, p.y);
            ini.WriteString(LAYOUT_SECTION, (p.key + "Flip").c_str(), PaletteOrientationName(kind));
            ini.WriteBool(LAYOUT_SECTION, (p.key + kDisplayed).c_str(), true);
        }
        if (p.collapsed)
            ini.WriteRect(LAYOUT_SECTION, (p.key + "Collapse").c_str(), p.collapse[0], p.collapse[1],
                          p.collapse[2], p.collapse[3]);
    }
    toolwin_StoreAll();
    SaveColourPalette(ini, LAYOUT_PEN_POPUP, LAYOUT_PEN_SECTION);
    SaveColourPalette(ini, LAYOUT_FILL_POPUP, LAYOUT_FILL_SECTION);
}

void RestoreLayout(const std::string& file, bool reset) {
    LayoutHost& host = layout_Host();
    IniFile ini(file, false);
    LayoutShow show = LayoutShow::Maximized;
    LayoutRect rect;
    // The frame comes first because the drawing window is later fitted into the MDI client inside
    // it.
    if (ReadShow(ini, kFrame, kFrameText, true, &show, &rect)) {
        if (show == LayoutShow::Normal) {
            Fit(&rect, host.WorkArea());
            host.PlaceFrame(rect);
        } else {
            host.ShowFrame(show);
        }
    }
    RestoreColourPalette(ini, LAYOUT_PEN_POPUP, LAYOUT_PEN_SECTION);
    RestoreColourPalette(ini, LAYOUT_FILL_POPUP, LAYOUT_FILL_SECTION);
    for (int16_t slot = 0; slot < LAYOUT_SLOTS; ++slot) {
        const int16_t kind = host.SlotKind(slot);
        if (kind == 0)
            continue;
        if (kind == 1) {
            if (g_drawingPending) {
                RestoreDrawingWindow(file, slot);
                // Cleared even when the file held no drawing-window state, so the placement is
                // tried once only.
                g_drawingPending = false;
            }
            continue;
        }
        // A flip puts the turned palette's new window in the slot: it is
        // restored once more, and never flipped again.
        if (RestorePalette(ini, slot, kind, reset, true) && host.SlotKind(slot) != 0)
            RestorePalette(ini, slot, host.SlotKind(slot), reset, false);
    }
    toolwin_ShowAtStartup();
}

void RestoreDrawingWindow(const std::string& file, int16_t slot) {
    LayoutHost& host = layout_Host();
    // The range is tested first, so the host is never asked about a slot outside its table.
    if (slot < 0 || slot >= LAYOUT_SLOTS || host.SlotKind(slot) != 1)
        return;
    IniFile ini(file, false);
    LayoutShow show = LayoutShow::Maximized;
    LayoutRect rect;
    // Without a saved state the drawing window keeps the place the program
    // made it at: the palettes' default places are laid out around it.
    if (!ReadShow(ini, kDrawing, kDrawingText, false, &show, &rect))
        return;
    if (show != LayoutShow::Normal) {
        host.ShowDrawing(slot, show);
        return;
    }
    // Fitted into the MDI client as the frame is into the work area, so that
    // a window saved on a larger screen does not come back out of reach.
    Fit(&rect, host.DrawingArea());
    host.PlaceDrawing(slot, rect);
}

void ResetPalettes(const std::string& file) {
    LayoutHost& host = layout_Host();
    toolwin_CloseAll();
    // Saved before the popups are hidden, so the colour palettes' own sections, which outlive the
    // deletion below, record whether they were shown.
    SaveLayout(file);
    IniFile(file, true).DeleteSection(LAYOUT_SECTION);
    host.ClearWindowMenu();
    host.HideAllPopups();
    // With the section gone, the frame is maximized, palettes get no position or flip, and those
    // without collapse values are expanded.
    RestoreLayout(file, true);
}
