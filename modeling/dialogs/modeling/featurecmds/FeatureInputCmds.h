// The Feature Tree's commands that change what a feature is made from: the
// profile of a feature, the sections of a skinned or net surface, the curves
// of surfaces that take curves, the position of a hole and the points that
// place it.
//
// Each command that asks for a pick has a second form that takes what was
// picked; that form does the work as one undo step of its own, and a pick
// that is cancelled or gives nothing usable opens no step at all. A change
// whose regeneration fails takes back only its own step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/math/pt3d.h"

class EntData;

// ---- links ----
// Adds a link of the type and state 1 from the new parent to the dependent,
// placed in the dependent's list just after the record naming `beside`
// (order 0), at the head (1) or just before it (2), with the matching record
// on the parent. False, nothing added, when `beside` is not a parent of that
// type, or for order 2 when its record is the first of the list.
bool FeatureTree_InsertParentLink(EntData* dependent, uint8_t type, EntData* beside, EntData* parent,
                                  int order);
// The 1-based place of the entity among the dependent's parents of the type; 0 when it is not one.
int32_t FeatureTree_ParentIndex(EntData* dependent, EntData* entity, uint8_t type);

// ---- profiles and sections ----
// The picked curve takes the profile's place in the dependent above (every
// dependent at the top level). When the profile's dependents end at a symbol,
// copies of the picked entity join that symbol's definition instead and the
// profile is deleted. 1 when replaced.
int16_t FeatureTree_ReplaceProfile(EntData* profile, EntData* above);
int16_t FeatureTree_ReplaceProfileWith(EntData* profile, EntData* above, EntData* picked);
// A picked curve joins the net or skin the section belongs to, after it or,
// when the user answers yes for the first curve of a direction, before it.
int16_t FeatureTree_InsertSection(EntData* section);
int16_t FeatureTree_InsertSectionWith(EntData* section, EntData* picked);
// The section leaves its skin (which keeps at least two) or its net
// direction (which keeps at least two), or the entity above.
int16_t FeatureTree_RemoveSection(EntData* section, EntData* above);
// Picked curves join the surface's curves; picked curves replace them all.
int16_t FeatureTree_AddCurves(EntData* surface);
int16_t FeatureTree_AddCurvesWith(EntData* surface, const std::vector<EntData*>& picked);
int16_t FeatureTree_ReplaceCurves(EntData* surface);
int16_t FeatureTree_ReplaceCurvesWith(EntData* surface, const std::vector<EntData*>& picked);

// ---- holes ----
// The hole's definition points made again from the points that place it, in
// link order (a placement that is not a point stands at the origin); then its
// references found again. No limit on their number.
void FeatureTree_RebuildHolePoints(EntData* hole);
// Picked points that do not place the hole yet come to place it.
int16_t FeatureTree_AddHolePoints(EntData* hole);
int16_t FeatureTree_AddHolePointsWith(EntData* hole, const std::vector<EntData*>& picked);
// The point stops placing its hole.
int16_t FeatureTree_RemoveHolePoint(EntData* point);
// The picked point places the hole in the point's stead.
int16_t FeatureTree_ReplaceHolePoint(EntData* point);
int16_t FeatureTree_ReplaceHolePointWith(EntData* point, EntData* picked);

// Moves the hole: the user clicks a point on a face of the chain's result (the
// hole goes where the click met the face) or types X, Y and Z into the edit
// bar. 1 when moved.
int16_t FeatureTree_MoveHole(EntData* hole, EntData* owner);
// The hole's first point in the edit bar's three fields, and the bar's callback.
void FeatureTree_FillEditBarFromHole(EntData* hole);
// Reads three typed coordinates (C-locale numbers or expressions of the
// evaluator, in inches as the edit bar hands them over); false, with a
// message, when one is not a number.
bool FeatureTree_ReadHoleValues(const std::vector<std::string>& texts, Pt3D* out);
// The edit bar's callback while a hole is moved: on Enter, good values end the point pick.
int16_t FeatureTree_OnHoleValuesTyped(const std::vector<std::string>& texts, int16_t flag);
// Moves the hole to the point projected onto the body of its previous feature
// (the chain's result when it has none): the points that placed it give way
// to one placement point there. 1 when moved and rebuilt.
int16_t FeatureTree_MoveHoleTo(EntData* hole, const Pt3D& point);
// Updates the hole and regenerates what depends on it; on failure the
// message of the hole is shown. Whether it succeeded.
bool FeatureTree_RegenerateAfterEdit(EntData* hole);
