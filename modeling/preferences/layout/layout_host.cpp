// The layout's host over the program's own windows: the frame through the
// window layer, the table's records, the palettes and the colour popups.
//
// Under Wayland a program cannot place its own windows: the layout is still
// read and written, but nothing is moved or sized.
#include <QGuiApplication>
#include <QString>

#include "modeling/appstate/appsettings.h"
#include "modeling/appstate/appstate.h"
#include "modeling/display/window/window_geometry.h"
#include "modeling/display/window/window_record.h"
#include "modeling/display/window/window_system.h"
#include "modeling/display/window/window_table.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/preferences/layout/layout.h"
#include "modeling/windows/wintablewin.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winwindow.h"

namespace {

// The window-menu rows the reset clears.
constexpr int16_t kLastClearedRow = 13;
// This row is also the upper bound of the loop in ClearWindowMenu, so a new row above 20 is not
// reached unless that bound changes too.
constexpr int16_t kTrackballRow = 20;

// Qt names more than one Wayland platform plugin, such as "wayland" and "wayland-egl", so the test
// is on the prefix and not on the whole name.
bool CanPlaceWindows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// The range is checked before the cast, because a negative slot would turn into a huge index. Null
// means either a slot out of range or an entry that holds no record, so each caller has to test
// the result.
TableWindowRecord* Record(int16_t slot) {
    if (slot < 0 || slot >= WIN_MAX_WINDOWS)
        return nullptr;
    return gWindows.records[static_cast<std::size_t>(slot)];
}

// Takes a window index, not a table slot; callers that hold a slot pass the record's Id(). Zoomed
// is asked first, so a window that reported both states would count as maximized.
LayoutShow ShowOf(int16_t index) {
    if (win_IsZoomed(index))
        return LayoutShow::Maximized;
    if (win_IsIconic(index))
        return LayoutShow::Iconic;
    return LayoutShow::Normal;
}

// Turns the lookup's found flag and out parameter into one pointer. The flag decides: when it is
// false the result is null, whatever the lookup left in the variable.
PopUpClass* Popup(int16_t id) {
    PopUpClass* palette = nullptr;
    return popup_FindById(id, &palette) ? palette : nullptr;
}

class ProgramLayoutHost : public LayoutHost {
  public:
    LayoutShow FrameShow() const override { return ShowOf(WIN_FRAME_INDEX); }
    // The window layer gives edges, while LayoutRect holds a position and a size: left 100 and
    // right 900 become left 100 and width 800. Without a valid frame the four zeros stay and the
    // result is an empty rectangle at the origin.
    LayoutRect FrameRect() const override {
        int16_t left = 0, top = 0, right = 0, bottom = 0;
        if (win_IsValidWindow(WIN_FRAME_INDEX))
            win_GetWindowRect(WIN_FRAME_INDEX, &left, &top, &right, &bottom);
        return LayoutRect{left, top, static_cast<int16_t>(right - left), static_cast<int16_t>(bottom - top)};
    }
    void ShowFrame(LayoutShow show) override {
        HWND frame = win_FrameWindow();
        if (frame == nullptr || !CanPlaceWindows())
            return;
        // Only Iconic minimizes; every other value maximizes. A frame in its normal state is
        // therefore restored through PlaceFrame, which also carries the rectangle.
        ShowWindow(frame, show == LayoutShow::Iconic ? SW_MINIMIZE : SW_MAXIMIZE);
    }
    void PlaceFrame(const LayoutRect& rect) override {
        HWND frame = win_FrameWindow();
        if (frame == nullptr || !CanPlaceWindows())
            return;
        // The frame is brought to its normal state before the move, so that the rectangle is
        // applied to a window that is neither maximized nor minimized.
        ShowWindow(frame, SW_SHOWNORMAL);
        MoveWindow(frame, rect.left, rect.top, rect.width, rect.height, true);
    }
    // A LayoutArea holds four edges, unlike a LayoutRect, so the right and bottom values pass
    // through without a subtraction.
    LayoutArea WorkArea() const override {
        const WinScreenRect work = win_System().DesktopRect(true);
        return LayoutArea{work.left, work.top, work.right, work.bottom};
    }

    // Kind 0 is the answer for a slot without a record, so a caller can walk the slots without
    // testing them first.
    int16_t SlotKind(int16_t slot) const override {
        const TableWindowRecord* record = Record(slot);
        return record != nullptr ? record->kind : 0;
    }
    // The key lookup gets addresses inside *out before its success is known, so the caller may use
    // *out only when the result is true.
    bool Palette(int16_t slot, LayoutPalette* out) const override {
        const TableWindowRecord* record = Record(slot);
        int16_t shown = 0;
        if (record == nullptr || !win_GetPaletteKey(slot, &out->x, &out->y, &out->key, 1, &shown))
            return false;
        // The title lookup reports a position as well. It goes into these locals so that the x and
        // y from the key lookup stay in *out.
        int16_t x = 0, y = 0;
        win_GetPaletteTitle(slot, &x, &y, &out->title, 1, nullptr);
        out->shown = shown != 0;
        // Tells whether the record has an owner object, which is also what FlipPalette needs
        // before it can change the kind.
        out->hasPalette = record->owner != nullptr;
        out->width = static_cast<int16_t>(record->right - record->left);
        out->height = static_cast<int16_t>(record->bottom - record->top);
        out->collapsed = record->collapsed != 0;
        out->collapse = record->collapseEdges;
        return true;
    }
    void PlacePalette(int16_t slot, int16_t x, int16_t y, bool displayed) override {
        if (CanPlaceWindows())
            win_PlacePalette(slot, x, y, displayed ? 1 : 0, 0);
    }
    void CollapsePalette(int16_t slot, const std::array<int16_t, 4>& values) override {
        TableWindowRecord* record = Record(slot);
        if (record == nullptr)
            return;
        WinScreenRect now;
        // The rectangle is stored while the palette still has its full size; after the collapse
        // the size read here would be the collapsed one. When the rectangle cannot be read, the
        // record keeps the one it had.
        if (win_System().GetClientRect(record->Id(), &now))
            win_StoreWindowRect(record, now.left, now.top, now.right, now.bottom);
        // Set before the collapse, which receives nothing but the record. The edges are kept even
        // where windows cannot be placed, so Palette still reports them to the next save.
        record->collapseEdges = values;
        if (CanPlaceWindows())
            win_CollapsePalette(record);
    }
    void ExpandPalette(int16_t slot) override {
        TableWindowRecord* record = Record(slot);
        if (record == nullptr)
            return;
        // Expanded while the edges are known, so that a palette rolled up
        // against its right or bottom edge goes back to its place.
        win_ExpandPalette(record);
        // Cleared only after the expansion; from here on Palette reports four zeros as the
        // collapse values.
        record->collapseEdges = {0, 0, 0, 0};
    }
    // A slot without a record, or a record without an owner, is left alone silently.
    void FlipPalette(int16_t slot, int16_t kind) override {
        if (TableWindowRecord* record = Record(slot); record != nullptr && record->owner != nullptr)
            record->owner->SetWindowKind(kind);
    }

    LayoutArea DrawingArea() const override {
        int16_t width = 0, height = 0;
        win_GetWindowSize(WIN_MDICLIENT_INDEX, &width, &height);
        // The area is in the MDI client's own coordinates, so it starts at 0, and its right and
        // bottom are the last pixels inside: a width of 800 gives a right edge of 799.
        return LayoutArea{0, 0, static_cast<int16_t>(width - 1), static_cast<int16_t>(height - 1)};
    }
    LayoutShow DrawingShow(int16_t slot) const override {
        const TableWindowRecord* record = Record(slot);
        return record != nullptr ? ShowOf(record->Id()) : LayoutShow::Normal;
    }
    LayoutRect DrawingRect(int16_t slot) const override {
        const TableWindowRecord* record = Record(slot);
        WinScreenRect client;
        if (record == nullptr || !win_System().GetClientRect(record->Id(), &client))
            return LayoutRect{};
        // The client rectangle comes in screen coordinates and only its corner is converted to the
        // MDI client's. Width and height are differences of edges, so they are the same in both
        // systems.
        int16_t x = client.left, y = client.top;
        win_ScreenToClient(WIN_MDICLIENT_INDEX, &x, &y);
        return LayoutRect{x, y, static_cast<int16_t>(client.right - client.left),
                          static_cast<int16_t>(client.bottom - client.top)};
    }
    void ShowDrawing(int16_t slot, LayoutShow show) override {
        const TableWindowRecord* record = Record(slot);
        if (record == nullptr || !CanPlaceWindows())
            return;
        // The state is passed in place of a size: -1 by -1 for Iconic and 0 by 0 for every other
        // state.
        const int16_t size = show == LayoutShow::Iconic ? -1 : 0;
        win_SizeWindow(record->Id(), size, size);
    }
    // The rectangle is the client area's; the window is placed by its outer
    // rectangle (with its title bar), so the two differ by the window's own
    // caption and borders: a save and a restore put it back where it was.
    void PlaceDrawing(int16_t slot, const LayoutRect& rect) override {
        TableWindowRecord* record = Record(slot);
        WinScreenRect client;
        if (record == nullptr || !CanPlaceWindows() || !win_System().GetClientRect(record->Id(), &client))
            return;
        // Already there (the saved place is where the program made it, as
        // after any start whose window the user left alone): nothing moves,
        // and the drawing is not drawn a second time.
        if (DrawingRect(slot) == rect)
            return;
        // Both rectangles are measured before anything moves. Only differences between them are
        // used below, so it does not matter that they are in screen coordinates while rect is
        // relative to the MDI client.
        WinScreenRect outer;
        win_GetScreenRect(record->Id(), &outer);
        const int16_t id = record->Id();
        // With the outer left at 100 and the client left at 108 the border is 8 wide, so a wanted
        // client left of 50 puts the outer left at 42. The top works the same way, with the
        // caption included.
        win_MoveWindow(id, static_cast<int16_t>(rect.left - (client.left - outer.left)),
                       static_cast<int16_t>(rect.top - (client.top - outer.top)), true);
        // The size grows by what the frame takes up: an outer width of 416 around a client width
        // of 400 adds 16, so a wanted 500 becomes 516.
        win_SizeWindow(
            id, static_cast<int16_t>(rect.width + (outer.right - outer.left) - (client.right - client.left)),
            static_cast<int16_t>(rect.height + (outer.bottom - outer.top) - (client.bottom - client.top)));
        // Called last, once both the position and the size are final.
        win_WindowSized(record);
    }

    bool ColourGrid(int16_t popupId, LayoutColourGrid* out) const override {
        const PopUpClass* palette = Popup(popupId);
        if (palette == nullptr)
            return false;
        out->x = palette->GetX();
        out->y = palette->GetY();
        out->shown = palette->IsShown();
        out->columns = palette->StoredColumns();
        out->rows = palette->StoredRows();
        out->items = palette->GetNumItems();
        out->buttonWidth = palette->GetButtonWidth();
        out->buttonHeight = palette->GetButtonHeight();
        // Custom popups give 2, string popups 1 and all other kinds 0.
        out->frameStyle = palette->GetKind() == POPUP_CUSTOM ? 2 : palette->GetKind() == POPUP_STRS ? 1 : 0;
        // The order is left, top, right, bottom.
        out->border = {palette->leftMargin, palette->topMargin, palette->rightMargin, palette->bottomMargin};
        return true;
    }
    void SetColourGrid(int16_t popupId, int16_t columns, int16_t rows, int16_t width, int16_t height,
                       int16_t windowWidth, int16_t windowHeight) override {
        PopUpClass* palette = Popup(popupId);
        if (palette == nullptr)
            return;
        palette->SetGrid(columns, rows, width, height);
        // The new grid is filled with one blank item per cell, so 4 columns by 3 rows add 12. This
        // happens under Wayland too; only the window's size is left alone there.
        for (int i = 0; i < columns * rows; ++i)
            palette->AddBlankItem();
        if (CanPlaceWindows())
            win_SizeWindow(palette->GetWindowId(), windowWidth, windowHeight);
    }
    // A popup that is not to be shown is still passed on with its position, under the draw
    // operation and not the hide operation that HideAllPopups uses.
    void ShowColourPalette(int16_t popupId, int16_t x, int16_t y, bool shown) override {
        if (CanPlaceWindows())
            popup_ManageWindows(popupId, x, y, shown ? POPUP_OP_SHOW : POPUP_OP_DRAW);
    }

    void ClearWindowMenu() override {
        for (int16_t row = 1; row <= kTrackballRow; ++row) {
            // Lets rows 1 to 13 and row 20 through and skips 14 to 19.
            if (row > kLastClearedRow && row != kTrackballRow)
                continue;
            // Only the stored flag depends on the globals; the menu's check mark is removed either
            // way.
            if (globals != nullptr)
                globals->ClearPaletteShown(row);
            app_Services().CheckMenuItem(LAYOUT_WINDOW_MENU, row, false);
        }
    }
    void HideAllPopups() override { popup_ManageWindows(-1, 0, 0, POPUP_OP_HIDE); }
};

}  // namespace

// The host has no fields of its own and reads the program's tables on each call, so one instance
// serves all callers. It is built on the first call and the reference stays valid until the
// program exits.
LayoutHost& layout_ProgramHost() {
    static ProgramLayoutHost host;
    return host;
}
