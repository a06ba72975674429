// The Grid preferences (see prefs_grid.h).
#include "modeling/preferences/prefs_grid.h"

#include <utility>

#include "modeling/appstate/appstate.h"
#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/preferences/prefs_manager.h"

namespace {

// Moves the grid and snap settings between the INI file and two copies in memory, the current
// values and those the file last held. A load picks its defaults by unit, repairs unusable
// spacings and makes both copies equal; the deferred load then applies the start-up flags to the
// view. A save writes the changed keys and asks for a redraw when one that shows in the drawing
// was written. Calls to the view go through one shared driver whose functions may be empty, so
// each is tested before use.
constexpr const char* kGridDX = "GridDX";
constexpr const char* kGridDY = "GridDY";
constexpr const char* kSnapDX = "SnapDX";
constexpr const char* kSnapDY = "SnapDY";
constexpr const char* kSizeX = "SizeX";
constexpr const char* kSizeY = "SizeY";
constexpr const char* kDisplayAsDots = "DisplayAsDots";
constexpr const char* kGridCount = "GridCount";
constexpr const char* kGridOnAtStart = "GridOnAtStart";
constexpr const char* kSnapOnAtStart = "SnapOnAtStart";
constexpr const char* kGridColor = "GridColor";
constexpr double kSmallest = 1e-6;

GridPrefsDriver& Driver() {
    static GridPrefsDriver driver;
    return driver;
}

int16_t Flag(bool on) {
    return on ? 1 : 0;
}

}  // namespace

// Replaces the whole driver, so a function left empty in the new one is lost even if the old one
// had it. The group's own shown state is not carried over.
void PREFS_SetGridDriver(GridPrefsDriver driver) {
    Driver() = std::move(driver);
}

kelGridPrefsGroup::kelGridPrefsGroup()
    : kelPrefsGroup(1, PREFS_GRID_GROUP_ID, IString_Text(PREFS_GRID_TITLE_TEXT, "Grid").c_str(),
                    PREFS_VENDOR) {}

bool kelGridPrefsGroup::MetricUnit() {
    // The Units group itself while the manager loads: the formatting takes
    // the group's unit only once every group is loaded.
    if (gPrefsMgr != nullptr && gPrefsMgr->units != nullptr)
        return gPrefsMgr->units->IsMetric();
    return UNIT_IsMetric(UNIT_GetDocumentUnit());
}

void kelGridPrefsGroup::FixUp(Settings* s, const Settings& grids, double divisor) {
    // The negated test also catches NaN, which a plain <= would let through.
    if (!(s->GridDX > kSmallest))
        s->GridDX = 1.0;
    if (!(s->GridDY > kSmallest))
        s->GridDY = 1.0;
    // The fallback divides the spacing in grids, not the one in s: with grids.GridDX 2.0 and
    // divisor 4, a zero snap becomes 0.5.
    if (!(s->SnapDX > kSmallest))
        s->SnapDX = grids.GridDX / divisor;
    if (!(s->SnapDY > kSmallest))
        s->SnapDY = grids.GridDY / divisor;
}

void kelGridPrefsGroup::Load() {
    gridMin = gridMax = Pt3D();
    const bool metric = MetricUnit();
    const double grid = GridDefault(metric);
    const double divisor = SnapDivisor(metric);
    const uint16_t size = SizeDefault(metric);
    PrefsKeyReader keys(*this, PREFS_GRID_SECTION);
    Settings s;
    s.GridDX = keys.Double(kGridDX, grid);
    s.GridDY = keys.Double(kGridDY, grid);
    // The default snap comes from the default grid, not from the spacing just read: in inches,
    // GridDX=2 with no SnapDX entry gives 0.25, not 0.5.
    s.SnapDX = keys.Double(kSnapDX, grid / divisor);
    s.SnapDY = keys.Double(kSnapDY, grid / divisor);
    // The snaps fall back on the grid spacings as fixed up.
    Settings grids = s;
    // Both arguments are the same object, so the snap step already sees the repaired spacings.
    FixUp(&grids, grids, divisor);
    FixUp(&s, grids, divisor);
    s.SizeX = keys.UShort(kSizeX, size);
    s.SizeY = keys.UShort(kSizeY, size);
    s.DisplayAsDots = Flag(keys.Bool(kDisplayAsDots, false));
    s.GridCount = keys.UShort(kGridCount, 40);
    s.GridOnAtStart = Flag(keys.Bool(kGridOnAtStart, false));
    s.SnapOnAtStart = Flag(keys.Bool(kSnapOnAtStart, false));
    // The user's colour wins whole; the factory's only when the user has none.
    s.GridColor = keys.Color(kGridColor, current.GridColor);
    // Equal copies mean that the next save finds nothing changed; a repaired spacing counts as
    // stored too.
    current = stored = s;
}

void kelGridPrefsGroup::LoadDeferred() {
    Load();
    SetGridShown(current.GridOnAtStart != 0);
    if (Driver().setSnapFilter)
        Driver().setSnapFilter(PREFS_GRID_SNAP_FILTER, current.SnapOnAtStart != 0);
}

void kelGridPrefsGroup::Save() {
    bool redraw = false;
    {
        PrefsKeyWriter keys(*this, PREFS_GRID_SECTION);
        // The same unit-dependent divisor as the load's.
        FixUp(&current, stored, SnapDivisor(MetricUnit()));
        // The |= operator does not short-circuit, so every key is still written after redraw has
        // become true.
        redraw |= keys.Double(kGridDX, current.GridDX, &stored.GridDX);
        redraw |= keys.Double(kGridDY, current.GridDY, &stored.GridDY);
        keys.Double(kSnapDX, current.SnapDX, &stored.SnapDX);
        keys.Double(kSnapDY, current.SnapDY, &stored.SnapDY);
        keys.UShort(kSizeX, current.SizeX, &stored.SizeX);
        keys.UShort(kSizeY, current.SizeY, &stored.SizeY);
        redraw |= keys.Bool(kDisplayAsDots, current.DisplayAsDots, &stored.DisplayAsDots);
        redraw |= keys.UShort(kGridCount, current.GridCount, &stored.GridCount);
        keys.Bool(kGridOnAtStart, current.GridOnAtStart, &stored.GridOnAtStart);
        keys.Bool(kSnapOnAtStart, current.SnapOnAtStart, &stored.SnapOnAtStart);
        redraw |= keys.Color(kGridColor, current.GridColor, &stored.GridColor);
    }
    // The inner block has ended, so the writer has released the file and cleared the section
    // before the view is called.
    if (redraw && Driver().redrawView)
        Driver().redrawView();
}

bool kelGridPrefsGroup::IsGridShown() const {
    return Driver().gridShown ? Driver().gridShown() : ownShown_;
}

bool kelGridPrefsGroup::SetGridShown(bool shown) {
    // Read before the change, since the driver or ownShown_ holds only the new state afterwards.
    const bool previous = IsGridShown();
    if (Driver().setGridShown)
        Driver().setGridShown(shown);
    else
        ownShown_ = shown;
    app_Services().CheckMenuItem(PREFS_GRID_MENU, PREFS_GRID_ITEM, shown);
    return previous;
}

bool kelGridPrefsGroup::ToggleGridShown() {
    const bool shown = !IsGridShown();
    SetGridShown(shown);
    return shown;
}
