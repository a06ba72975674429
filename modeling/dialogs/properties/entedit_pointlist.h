// The point list of the Edit Object window's point-by-point pages: one
// object's def points in a list box, X, Y and Z fields for the chosen one
// and a diamond marker on it in the current drawing window.
//
// Each row keeps the point as loaded from the object and the point as the
// user edited it. Choosing another row first reads the fields back into the
// previous row, so edits of several rows are kept together until the page
// applies them; when that read changed the row, the list is refilled at the
// same scroll position so that its line shows the new coordinates. Only rows
// moved by 1e-6 or more in some coordinate are written.
//
// The marker is a record of this component: where it was drawn (the
// drawing window, one or two points, and in an OpenGL window the count of
// the redraws of what it was drawn on) is kept, and it is taken away
// explicitly from that same window. It inverts what lies under it and the
// removal inverts it back, unless a frame wiped it since: then drawing it
// again would leave a stale mark.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/dialogs/properties/entedit_page.h"
#include "modeling/math/pt3d.h"
#include "modeling/ui/rect/kelrect.h"

class EntData;
class kelListControl;

// A row: the point as loaded, then the edited point (inches).
struct EntEditPointRow {
    Pt3D loaded;
    Pt3D edited;
};
static_assert(sizeof(EntEditPointRow) == 48, "a row is two points");

// The control ids of one page's point list.
struct EntEditPointListIds {
    int32_t group, x, y, z, xLabel, yLabel, zLabel, list;
};
// Their rectangles, relative to the page's origin.
struct EntEditPointListLayout {
    kelRect group, xLabel, x, yLabel, y, zLabel, z, list;
};

// Two points differ by 1e-6 or more in some coordinate.
bool EntEdit_PointMoved(const Pt3D& a, const Pt3D& b);
// A group frame titled with the text of a string id on the page.
void EntEdit_AddGroupFrame(kelEntEditCtlPage* page, int32_t id, uint32_t textId, const kelRect& rect);

class EntEditPointList {
  public:
    // The group frame, labels, fields and list on the page; titleFormat
    // joins the text of the row word, the row (from 1) and the count.
    void Build(kelEntEditCtlPage* page, const EntEditPointListIds& ids, const EntEditPointListLayout& layout,
               const char* titleFormat);

    // Empties the rows; with an entity that has def points, one row per def
    // point 0 .. count - 1 (both points the def point). titleCount is the
    // count the group title names. True when it loaded (zero rows too).
    bool LoadPoints(const EntData* entity, int32_t count, int32_t titleCount);
    // The list box refilled: one line per row, its edited point in the
    // display unit, "%s, %s, %s".
    void FillPointList();
    // Row 0 selected without a selection event, then ShowCurrentPoint.
    void SelectFirstRow();
    // The list's selection becomes the current row (see the file comment)
    // and shows in the fields and the group title.
    void ShowCurrentPoint();
    // Removes the marker when one is shown; otherwise draws it for the row
    // (not for -1, a row past the end, or without a drawing window and view).
    void ToggleMarker(int32_t row);
    // The fields read back into the current row's edited point: true when a
    // coordinate changed. Coordinates not changed keep their values exactly.
    bool ReadCurrentPoint();
    // Some row's edited point moved from the entity's def point of its index.
    bool PointsChanged(const EntData* entity) const;
    // Writes every moved row into its def point (row 0 also into
    // closingIndex when that is not -1); true when it wrote one.
    bool WritePoints(EntData* entity, int32_t closingIndex = -1) const;
    // Marker removed, no current row, collector cleared; rows kept.
    void Reset();
    // Apply's start: marker removed, the fields read back, no current row.
    void Commit();
    // Shows or hides the group, labels, fields and list.
    void ShowControls(bool show);

    const std::vector<EntEditPointRow>& Rows() const { return rows_; }
    int32_t CurrentRow() const { return current_; }
    bool MarkerShown() const { return marker_.shown; }
    kelListControl* List() const { return list_; }
    const EntEditPointListIds& Ids() const { return ids_; }

  private:
    void DrawMarker(bool add);

    struct Marker {
        bool shown = false;
        bool overlay = false;     // on the window's marks image
        uint64_t generation = 0;  // the marks image's count when drawn
        int16_t window = -1;
        int count = 0;
        Pt3D at[2];
    };

    kelEntEditCtlPage* page_ = nullptr;
    EntEditPointListIds ids_{};
    const char* titleFormat_ = "%s %ld / %ld";
    std::vector<EntEditPointRow> rows_;
    int32_t current_ = -1;
    int32_t titleCount_ = 0;
    MixedValue collector_;
    kelListControl* list_ = nullptr;
    Marker marker_;
};
