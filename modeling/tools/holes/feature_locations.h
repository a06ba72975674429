// Locations added to the feature just made by clicking while Control is held.
//
// A feature that carries locations (a hole, a boss) keeps one definition
// point per location, each anchored at a point or circle linked to it with
// link 124. After a tool made such a feature, holding Control turns every
// click into one more location of it: the point of the source solid under
// the cursor, as the tool's own click finds it (a click beside the solid is
// brought onto it along the feature's direction, or to the closest point,
// as soltool_AddFeatureLocation does), the feature's points are gathered
// again from its anchors, the new
// location is appended with its anchor (found at that place or made there),
// and the feature is rebuilt. Each click is one undo command that records
// the points, links and parameters before they change and the anchor it
// made, so Undo takes the location and its anchor away together; a rebuild
// that fails takes back that command and nothing else.
//
// A tool hooks in by naming the feature it made (soltool_SetPlacedFeature)
// and installing soltool_FeatureControlKey as the Control-key hook for its
// run; a boss tool also sets gBossActive, which keeps the clicks projected
// onto the solid and names the commands and prompts after bosses.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;
class SolidClass;

// The feature made last in the current run of the tool (null when none),
// the solid picked last (its parent) and the face picked last (-1: the
// whole solid was picked).
extern SolidClass* gPlacedFeature;
extern EntData* gPlacedSource;
extern int32_t gPlacedFaceId;
// 1 while the boss tool runs.
extern uint8_t gBossActive;

// Names the placed feature, its source and face.
void soltool_SetPlacedFeature(SolidClass* feature, EntData* source, int32_t faceId);
// Forgets them (the tool's end), the Control stamps and the saved cursor.
void soltool_ClearPlacedFeature();

// The Control-key hook of the hole and boss tools: a new press after a
// feature was made runs the adding until the key is released; the release
// clears the hint. Always 1.
int16_t soltool_FeatureControlKey(int16_t keyState);
// The adding loop: one location per click until Control is released or the
// user leaves the tool.
void soltool_AddFeatureLocations();
// The Control-key hook during the adding: the release stops the loop and
// shows the saved cursor again. Always 0.
int16_t soltool_EndFeatureLocationsKey(int16_t keyState);

// One location added to the placed feature at the clicked point, as one
// undo command; true when the feature was rebuilt with it. Nothing changes
// (and nothing is recorded) when it could not be.
bool soltool_AddFeatureLocation(const Pt3D& clicked);

// The cursor shown while locations are added.
inline constexpr int16_t FEATLOC_CURSOR = 38;
// String ids.
inline constexpr uint32_t FEATLOC_TEXT_BOSS_HINT = 5794;
inline constexpr uint32_t FEATLOC_TEXT_PLAIN_HINT = 1220;
inline constexpr uint32_t FEATLOC_TEXT_COUNTERBORE_HINT = 1228;
inline constexpr uint32_t FEATLOC_TEXT_COUNTERSINK_HINT = 1224;
inline constexpr uint32_t FEATLOC_TEXT_ADD_HOLE = 5917;
inline constexpr uint32_t FEATLOC_TEXT_ADD_BOSS = 5922;
