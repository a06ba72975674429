// Dialog placement geometry and the placement record (see placement.h).
#include "modeling/ui/dialog/placement.h"

#include <cctype>

#include "modeling/base/iniutils.h"
#include "platform/win/wingeometry.h"

namespace {

// Turns dialog placement from settings text and flag codes into pixel rectangles and back. The
// functions share no state: each works on what it is given and hands back a record, corner,
// rectangle or offset for the caller to apply. Sums are done in 32 bits and narrowed to the 16-bit
// coordinates of the kel types at the end. Rectangles from Windows have exclusive right and bottom
// edges and are converted on arrival, so the geometry can count both ends.
constexpr const char* kAllowCollapse = "AllowCollapse";
constexpr const char* kLRMode = "LRCollapseMode";
constexpr const char* kTBMode = "TBCollapseMode";
constexpr const char* kUpperLeft = "UpperLeftPos";
constexpr const char* kWidthHeight = "WidthHeight";

// A collapse mode is its stored text's first letter, upper-cased, when it is
// one of the two edges allowed for the direction; 'N' and anything else is none.
char ReadEdge(IniFile& file, const char* section, const char* key, char first, char second) {
    // A short buffer is enough because only the first letter is examined. The default text begins
    // with N, which matches neither edge.
    char text[16] = {0};
    file.GetString(section, key, "NONE", text, sizeof text);
    // The cast to unsigned char keeps toupper defined for bytes above 127, which are negative
    // where char is signed.
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return c == first || c == second ? c : DLG_EDGE_NONE;
}

// ReadEdge recognises these words by their initials, so a word with a different initial would lose
// the edge at the next read.
const char* EdgeName(char edge) {
    switch (edge) {
        case DLG_EDGE_LEFT:
            return "LEFT";
        case DLG_EDGE_RIGHT:
            return "RIGHT";
        case DLG_EDGE_TOP:
            return "TOP";
        case DLG_EDGE_BOTTOM:
            return "BOTTOM";
        default:
            return "NONE";
    }
}

// Where one side of the dialog goes against the reference along one axis.
enum class Side { Centre, Start, End };

// The new start coordinate of an extent [start, start + size) placed by side
// against the reference extent [refStart, refEnd] (inclusive end).
int32_t PlaceAxis(Side side, bool outside, int32_t refStart, int32_t refEnd, int32_t start, int32_t size) {
    const int32_t refSize = refEnd - refStart + 1;
    switch (side) {
        case Side::Centre:
            // With a reference from 100 to 299, refSize is 200, and a size of 80 starts at 100 +
            // 60 = 160. A size larger than the reference makes the difference negative, so the
            // extent overhangs both ends.
            return refStart + (refSize - size) / 2;
        case Side::Start:
            // Outside placements touch the reference without sharing a pixel. For a reference from
            // 100 to 299 and a size of 50, Start gives 50 to 99 and End begins at 300; inside, End
            // begins at 250 and finishes on 299.
            return outside ? refStart - size : refStart;
        case Side::End:
            return outside ? refEnd + 1 : refEnd - size + 1;
    }
    return start;
}

}  // namespace

void dlg_ReadPlacement(IniFile& file, const char* section, DlgPlacement* p) {
    if (!p || !section)
        return;
    p->allowCollapse = file.GetBool(section, kAllowCollapse, p->allowCollapse);
    p->lrEdge = ReadEdge(file, section, kLRMode, DLG_EDGE_LEFT, DLG_EDGE_RIGHT);
    p->tbEdge = ReadEdge(file, section, kTBMode, DLG_EDGE_TOP, DLG_EDGE_BOTTOM);
    int16_t x = 0;
    int16_t y = 0;
    // When the read fails the record keeps its earlier position, so hasPosition must be tested
    // before position is used. The size below follows the same rule.
    p->hasPosition = file.GetPoint(section, kUpperLeft, &x, &y);
    if (p->hasPosition)
        p->position = kelPoint{x, y};
    int16_t w = 0;
    int16_t h = 0;
    p->hasSize = file.GetPoint(section, kWidthHeight, &w, &h);
    if (p->hasSize)
        p->size = kelSize{w, h};
}

void dlg_WritePlacement(IniFile& file, const char* section, const DlgPlacement& p) {
    if (!section)
        return;
    file.WriteBool(section, kAllowCollapse, p.allowCollapse);
    file.WriteString(section, kLRMode, EdgeName(p.lrEdge));
    file.WriteString(section, kTBMode, EdgeName(p.tbEdge));
    // Without a position nothing is written for the key, so an entry already in the file is not
    // erased here.
    if (p.hasPosition)
        file.WritePoint(section, kUpperLeft, p.position.x, p.position.y);
    if (p.hasSize)
        file.WritePoint(section, kWidthHeight, p.size.width, p.size.height);
}

kelPoint dlg_PlaceAgainst(uint32_t flags, const kelRect& reference, const kelRect& dialog) {
    Side vertical = Side::Centre;
    Side horizontal = Side::Centre;
    // Codes 0x10 to 0x30 run left to right along the top, 0x40 to 0x60 along the bottom, and 0x70
    // and 0x80 are the middle left and right. Each case sets just the axes that leave the centre.
    switch (flags & DLG_PLACE_CODE) {
        case 0x00:
            break;
        case 0x10:
            vertical = Side::Start;
            horizontal = Side::Start;
            break;
        case 0x20:
            vertical = Side::Start;
            break;
        case 0x30:
            vertical = Side::Start;
            horizontal = Side::End;
            break;
        case 0x40:
            vertical = Side::End;
            horizontal = Side::Start;
            break;
        case 0x50:
            vertical = Side::End;
            break;
        case 0x60:
            vertical = Side::End;
            horizontal = Side::End;
            break;
        case 0x70:
            horizontal = Side::Start;
            break;
        case 0x80:
            horizontal = Side::End;
            break;
        default:
            return dialog.TopLeft();  // codes above 0x80 are not placements
    }
    // The outside bits act on each axis separately: code 0x30 with DLG_PLACE_BESIDE alone puts the
    // dialog to the right of the reference with their tops level. A centred axis ignores its bit.
    int32_t x = PlaceAxis(horizontal, (flags & DLG_PLACE_BESIDE) != 0, reference.left, reference.right,
                          dialog.left, dialog.Width());
    int32_t y = PlaceAxis(vertical, (flags & DLG_PLACE_ABOVE_BELOW) != 0, reference.top, reference.bottom,
                          dialog.top, dialog.Height());
    return kelPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

bool dlg_CollapseStrip(const kelRect& full, char lrEdge, char tbEdge, kelRect* strip) {
    // The strip is 30 pixels wide and 20 high; its far edge is inclusive.
    kelRect s = full;
    // For a left edge at 100 the strip ends at 100 + 30 - 1 = 129. The two axes are handled
    // independently, so one edge keeps the full length of the other axis and two edges leave a 30
    // by 20 corner.
    if (lrEdge == DLG_EDGE_LEFT)
        s.right = static_cast<int16_t>(s.left + DLG_COLLAPSED_WIDTH - 1);
    else if (lrEdge == DLG_EDGE_RIGHT)
        s.left = static_cast<int16_t>(s.right - DLG_COLLAPSED_WIDTH + 1);
    if (tbEdge == DLG_EDGE_TOP)
        s.bottom = static_cast<int16_t>(s.top + DLG_COLLAPSED_HEIGHT - 1);
    else if (tbEdge == DLG_EDGE_BOTTOM)
        s.top = static_cast<int16_t>(s.bottom - DLG_COLLAPSED_HEIGHT + 1);
    // A dialog that already has the strip's size also compares equal and is refused. The output is
    // left untouched on failure.
    if (s == full || !s.IsValid())
        return false;
    if (strip)
        *strip = s;
    return true;
}

DlgScreenFit dlg_FitIntoWorkArea(const kelRect& work, const kelRect& window) {
    DlgScreenFit fit;
    if (!window.IsValid())
        return fit;
    int32_t width = window.Width();
    int32_t height = window.Height();
    // An oversized window goes to the work area's edge, not to x = 0: a panel
    // on the left or top would cover a window at the screen's edge.
    if (width > work.Width()) {
        // The offset brings the left edges together, and the width is cut afterwards, so the right
        // edges meet too.
        fit.dx = static_cast<int16_t>(work.left - window.left);
        width = work.Width();
        fit.resized = true;
    } else if (window.right > work.right) {
        // With the work area ending at 1919 and the window at 2000, dx is -82 and the window ends
        // at 1918. A window no wider than the work area cannot stick out on both sides, so one
        // branch per axis is enough.
        fit.dx = static_cast<int16_t>(work.right - window.right - 1);
    } else if (window.left < work.left) {
        fit.dx = static_cast<int16_t>(work.left - window.left + 1);
    }
    if (height > work.Height()) {
        fit.dy = static_cast<int16_t>(work.top - window.top);
        height = work.Height();
        fit.resized = true;
    } else if (window.bottom > work.bottom) {
        fit.dy = static_cast<int16_t>(work.bottom - window.bottom - 1);
    } else if (window.top < work.top) {
        fit.dy = static_cast<int16_t>(work.top - window.top + 1);
    }
    fit.size = kelSize{static_cast<int16_t>(width), static_cast<int16_t>(height)};
    return fit;
}

kelRect dlg_WorkArea() {
    // The right and bottom of a RECT lie one past the last pixel, so a width of 1920 from 0
    // becomes 0 to 1919.
    RECT w = qwin_WorkArea();
    return kelRect(static_cast<int16_t>(w.left), static_cast<int16_t>(w.top),
                   static_cast<int16_t>(w.right - 1), static_cast<int16_t>(w.bottom - 1));
}

bool dlg_WindowScreenRect(HWND hwnd, kelRect* rect) {
    RECT r;
    if (!rect || !GetWindowRect(hwnd, &r))
        return false;
    rect->Set(static_cast<int16_t>(r.left), static_cast<int16_t>(r.top), static_cast<int16_t>(r.right - 1),
              static_cast<int16_t>(r.bottom - 1));
    return true;
}

bool dlg_SnapToWorkArea(const kelRect& work, kelRect* moving) {
    if (!moving)
        return false;
    constexpr int32_t kSnap = 9;
    int32_t dx = 0;
    int32_t dy = 0;
    // The range includes both limits and works from either side: with the work area starting at 0,
    // a left edge from -9 to 9 snaps and one at 10 does not.
    if (moving->left - work.left >= -kSnap && moving->left - work.left <= kSnap)
        dx = work.left - moving->left;
    else if (moving->right - work.right >= -kSnap && moving->right - work.right <= kSnap)
        dx = work.right - moving->right;
    if (moving->top - work.top >= -kSnap && moving->top - work.top <= kSnap)
        dy = work.top - moving->top;
    else if (moving->bottom - work.bottom >= -kSnap && moving->bottom - work.bottom <= kSnap)
        dy = work.bottom - moving->bottom;
    // An edge already in line gives a distance of 0, so the result is false although the edge
    // matched.
    if (dx == 0 && dy == 0)
        return false;
    moving->Offset(static_cast<int16_t>(dx), static_cast<int16_t>(dy));
    return true;
}
