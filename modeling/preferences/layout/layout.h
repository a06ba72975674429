// The window and palette layout of the General preferences' file: where the
// user left the frame, the first drawing window, the palettes with the track
// ball, the pen-colour and fill-colour palettes and the floating tool
// windows, saved at shut-down (section "PalletPositions", with sections
// "PenColor" and "FillColor" for the colour palettes' grids) and put back at
// the next start.
//
// What the layout does to windows goes through a LayoutHost, so that the
// algorithms run over the program's windows and, in tests, over a fake table
// and screen. Rectangles in the file are left, top, width and height.
//
// A restore trusts nothing it reads: a value that does not read as its
// numbers, a grid count outside 1..64 (or beyond the palette's items), or a
// palette position that would put the palette wholly off the work area
// leaves that window where it is (logged once per key); every other window
// is restored.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr const char* LAYOUT_SECTION = "PalletPositions";
inline constexpr const char* LAYOUT_PEN_SECTION = "PenColor";
inline constexpr const char* LAYOUT_FILL_SECTION = "FillColor";
// The popup ids of the colour palettes.
inline constexpr int16_t LAYOUT_PEN_POPUP = 251;
inline constexpr int16_t LAYOUT_FILL_POPUP = 250;
inline constexpr int16_t LAYOUT_SLOTS = 100;
// The window menu and the rows the reset clears (1 to 13 and 20).
inline constexpr int16_t LAYOUT_WINDOW_MENU = 138;
// The largest row or column count a colour palette's grid may take.
inline constexpr int16_t LAYOUT_MAX_GRID = 64;

// A window's show state.
enum class LayoutShow { Normal, Maximized, Iconic };

// Left, top, width and height, in pixels.
struct LayoutRect {
    int16_t left = 0;
    int16_t top = 0;
    int16_t width = 0;
    int16_t height = 0;
    bool operator==(const LayoutRect&) const = default;
};

// The work area with inclusive right and bottom edges.
struct LayoutArea {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
};

// A palette or the track ball as the window table reports it.
struct LayoutPalette {
    std::string key;    // the internal name ("TrackBall:" for the ball)
    std::string title;  // the displayed title
    int16_t x = -1;
    int16_t y = -1;
    int16_t width = 0;
    int16_t height = 0;
    bool shown = false;
    bool hasPalette = false;  // a palette object (the ball has none)
    bool collapsed = false;
    std::array<int16_t, 4> collapse{0, 0, 0, 0};
};

// A colour palette's grid: the counts as stored (-1 when derived from the items).
struct LayoutColourGrid {
    int16_t x = 0;
    int16_t y = 0;
    bool shown = false;
    int16_t columns = -1;
    int16_t rows = -1;
    int16_t items = 0;
    int16_t buttonWidth = 0;
    int16_t buttonHeight = 0;
    int16_t frameStyle = 0;
    std::array<int16_t, 4> border{0, 0, 0, 0};  // left, top, right, bottom (frame style 2)
};

class LayoutHost {
  public:
    virtual ~LayoutHost() = default;

    // ---- the frame (whole-window rectangle on the screen) ----
    virtual LayoutShow FrameShow() const = 0;
    virtual LayoutRect FrameRect() const = 0;
    virtual void ShowFrame(LayoutShow show) = 0;
    // Shows the frame and gives it the rectangle.
    virtual void PlaceFrame(const LayoutRect& rect) = 0;
    virtual LayoutArea WorkArea() const = 0;

    // ---- the window table's slots 0 to 99 ----
    // The record's kind; 0 for an empty slot.
    virtual int16_t SlotKind(int16_t slot) const = 0;
    // The palette or track ball of a slot (hidden ones too); false for other kinds.
    virtual bool Palette(int16_t slot, LayoutPalette* out) const = 0;
    // Places the palette at the screen point; displayed shows a hidden one.
    virtual void PlacePalette(int16_t slot, int16_t x, int16_t y, bool displayed) = 0;
    // Stores the collapse values and collapses the window.
    virtual void CollapsePalette(int16_t slot, const std::array<int16_t, 4>& values) = 0;
    // Clears the collapse values and expands the window.
    virtual void ExpandPalette(int16_t slot) = 0;
    // Turns the palette horizontal (2) or vertical (3); its new window takes the slot.
    virtual void FlipPalette(int16_t slot, int16_t kind) = 0;

    // ---- drawing windows (client area in the MDI client's coordinates) ----
    // The MDI client's own area (from 0, 0), inclusive edges.
    virtual LayoutArea DrawingArea() const = 0;
    virtual LayoutShow DrawingShow(int16_t slot) const = 0;
    virtual LayoutRect DrawingRect(int16_t slot) const = 0;
    virtual void ShowDrawing(int16_t slot, LayoutShow show) = 0;
    virtual void PlaceDrawing(int16_t slot, const LayoutRect& rect) = 0;

    // ---- the colour palettes (popups 250 and 251) ----
    virtual bool ColourGrid(int16_t popupId, LayoutColourGrid* out) const = 0;
    // New grid of empty items of the counts and cell size, the window sized to it.
    virtual void SetColourGrid(int16_t popupId, int16_t columns, int16_t rows, int16_t width, int16_t height,
                               int16_t windowWidth, int16_t windowHeight) = 0;
    // Shows the palette at the point (and marks it shown), or only draws it there.
    virtual void ShowColourPalette(int16_t popupId, int16_t x, int16_t y, bool shown) = 0;

    // ---- the reset ----
    // Clears the window-menu flags of rows 1 to 13 and 20 and their check marks.
    virtual void ClearWindowMenu() = 0;
    virtual void HideAllPopups() = 0;
};

// The host the layout works through: the installed one, else the program's
// own windows. The caller keeps ownership; null restores the program's.
LayoutHost& layout_Host();
void layout_SetHost(LayoutHost* host);

// The orientation written under a palette's "Flip" key: 2 "Horizontal",
// 3 "Vertical", any other kind an empty text.
const char* PaletteOrientationName(int16_t kind);

// Writes the layout into the file.
void SaveLayout(const std::string& file);
// Puts the layout of the file back; with reset, windows without a collapse
// key are expanded. The first drawing window is placed by the first restore
// that meets one.
void RestoreLayout(const std::string& file, bool reset);
// Places the drawing window of a slot from the file's "DrawWin", fitted into
// the MDI client; nothing for a slot that holds no drawing window, nor while
// the file holds no drawing-window state (the window keeps the place the
// program made it at).
void RestoreDrawingWindow(const std::string& file, int16_t slot);
// Closes the tool windows, saves the layout, forgets the palette positions,
// hides every palette and restores with reset: the frame maximized.
void ResetPalettes(const std::string& file);
// Whether the first drawing window still waits for its placement (tests set it).
bool layout_DrawingWindowPending();
void layout_SetDrawingWindowPending(bool pending);

// The colour palette's size from its grid (counts derived where -1).
void layout_ColourGridSize(const LayoutColourGrid& grid, int16_t* width, int16_t* height);
