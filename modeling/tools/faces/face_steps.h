// What the face tools share: their pick requests, the picked solid and its
// picked face (edge, vertex) ids, the point inputs, the edit bar's set-up
// and the reading of typed numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"
#include "modeling/selection/pick_request.h"
#include "modeling/tools/solids/feature_step.h"

class EntData;
class SolidClass;

namespace facetool {

// Sub-pick kinds.
inline constexpr uint32_t kVertices = 1;
inline constexpr uint32_t kEdges = PICK_SUB_EDGES;
inline constexpr uint32_t kFaces = PICK_SUB_FACES;
inline constexpr int16_t kMostFaces = 1000;

// Solids only, the sub-pick kind, one new item ends the pick, up to `most`
// items (Shift picks more, the hint shown when `finish`), a click on a
// picked solid adding its face.
PickRequest SolidRequest(uint32_t sub, int16_t most, bool finish);
// Shows the prompt and runs the pick: true when something is selected and
// the tool was not left.
bool Pick(PickRequest& request, uint32_t prompt);
void ClearSelection();

// The solid of the first picked item (null when it is not a live solid).
EntData* PickedSolid();
// The ids picked on the entity, in pick order, each once.
std::vector<int32_t> PickedIds(const EntData* entity);
// The first id of the first item; 0 when none.
int32_t FirstPickedId();
// The click point of the first item.
Pt3D FirstPickedPoint();

// Points typed or clicked: one point, or two with a rubber band from the
// first. False when the user left or gave fewer.
bool OnePoint(Pt3D* point);
bool TwoPoints(Pt3D* from, Pt3D* to);

// The edit bar with the fields (their label texts), kinds and values, and
// the handler.
void SetupBar(const std::vector<std::string>& labels, const std::vector<uint8_t>& kinds,
              const std::vector<double>& values, EditBarCallback handler);
void RemoveBar();
// A field's text read as a number; false (value unchanged) when it is none.
bool ReadNumber(const std::string& text, double* value);

// A 1-based popup or a picture-button choice of the data-entry bar.
void ShowPopup(uint32_t label, uint8_t list, int16_t value);
void ShowPictures(int16_t firstPicture, const std::vector<std::string>& labels, int16_t chosen);
int16_t BarChoice(int16_t fallback);
int16_t BarPicture(int16_t fallback);
void CloseEntryBar();

// The feature steps with the parent as history parent and the further inputs
// (state given): the kept feature or null.
SolidClass* Make(SolidClass* feature, EntData* parent, uint8_t linkType, uint32_t undoText, bool attach,
                 const std::vector<std::pair<EntData*, uint8_t>>& inputs = {}, bool updateFirst = false);

// The feature attached to the edit bar when it is one of the subtype (a
// tool's bar changes only its own kind of feature, never another solid the
// bar shows); null otherwise.
SolidClass* AttachedOf(uint8_t subType);
// soltool_ChangeFeature on the attached feature when it is of the subtype;
// false when there is none (the typed values are only remembered).
bool Change(uint8_t subType, int16_t live, uint32_t undoText, const SolFeatureWrite& write);

// The unit normal and origin of the current work plane.
Pt3D PlaneNormal();
Pt3D PlaneOrigin();

}  // namespace facetool
