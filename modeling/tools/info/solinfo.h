// The Information menu (menu 137): point coordinates, angles and distances,
// lengths, areas, volumes, mass properties, the interference check between
// solids, the direction and curvature-plot displays, curvature settings,
// object counts and the validation log. The commands read the selection
// themselves and report in the dialogs of solinfo_services.h; the point move,
// the two display switches and the interference check each record one undo
// command.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;

inline constexpr int16_t SOLINFO_MENU = 137;

// The items of menu 137 (5, 11 and 15 are separators, 19 the display-mode sub-menu).
enum SolInfoItem : int16_t {
    SOLINFO_VERIFY_POINTS = 1,
    SOLINFO_VERIFY_ANGLE = 2,
    SOLINFO_POINT_DISTANCE = 3,
    SOLINFO_OBJECT_DISTANCE = 4,
    SOLINFO_LENGTHS = 6,
    SOLINFO_AREA = 7,
    SOLINFO_VOLUMES = 8,
    SOLINFO_MASS_PROPERTIES = 9,
    SOLINFO_INTERFERENCE = 10,
    SOLINFO_DIRECTION = 12,
    SOLINFO_CURVATURE_PLOT = 13,
    SOLINFO_CURVATURE_SETTINGS = 14,
    SOLINFO_OBJECT_COUNTS = 16,
    SOLINFO_VALIDATION_LOG = 17,
    SOLINFO_DISPLAY_MODE_MENU = 19,
};

// Runs the command of an item; unknown items run nothing. Around every
// command the data-entry bar's cursor option 0 is on; afterwards the option
// is restored and the prompt that was showing comes back, unless the command
// showed a message on the status line.
void solinfo_RunCommand(int16_t item);
// Sets the enabled and checked states of menu 137 (and items 4 and 5 of the
// display-mode sub-menu 204, item 8 of it) from the selection.
void solinfo_UpdateMenu();

// ---- the commands ----
void solinfo_VerifyPoints();
void solinfo_ObjectDistance();
void solinfo_ReportLengths();
void solinfo_ReportArea();
void solinfo_ReportVolumes();
void solinfo_MassProperties();
void solinfo_ToggleDirection();
void solinfo_ToggleCurvaturePlot();

// ---- measures the commands use ----
// The pair of points item 4 measures between two entities, in pick order;
// false when there is no result.
bool solinfo_DistancePoints(EntData* a, EntData* b, Pt3D* first, Pt3D* second);
// The area item 7 reports for one entity (0 when it has none).
double solinfo_EntityArea(EntData* entity);
// The point of a selection record that item 1 shows, and whether the user
// may move it (a definition point the record names within range).
bool solinfo_RecordPoint(const struct PickResult& record, Pt3D* point, bool* editable, int32_t* number);
