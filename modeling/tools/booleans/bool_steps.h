// The steps the three Boolean tools share: their pick requests, the picked
// entities in pick order, the related-history test, and the result feature
// made, linked, built and either kept or destroyed.
//
// A result is built before anything reaches the model: it is appended and
// recorded only once its body exists, so a result that fails (or that the
// user turns down) is destroyed with its links and leaves neither a deleted
// entity in the model list nor an undo command behind.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/selection/pick_request.h"

class EntData;
class SolidClass;

namespace booltool {

// The target pick: solids and groups, one entity, the first click emptying
// the selection, no Shift hint.
PickRequest TargetRequest();
// The tool pick after it: kernel surfaces too, up to 1000 entities added to
// the target (which stays item 0), Shift picks more.
PickRequest ToolRequest();
// The Intersect tool's pick: two solids.
PickRequest IntersectRequest();
// Shows the prompt and runs the pick; true when something is selected and
// the tool was not left.
bool Pick(PickRequest& request, uint32_t prompt);
// The live picked entities in pick order, each once.
std::vector<EntData*> Picked();
void ClearSelection();

bool IsGroup(const EntData* entity);
// The solids and surfaces a picked entity stands for: a group's bodies, or
// the entity itself.
std::vector<EntData*> BodiesOf(EntData* entity);
// Whether any of the tools belongs to the same feature history as the target.
bool AnyRelated(EntData* target, const std::vector<EntData*>& tools);
// Whether two solids are known to be apart (neither touching nor one inside
// the other); false when that cannot be told, so the kernel decides.
bool Apart(EntData* a, EntData* b);
// The tools (a group for its bodies) that may take something from one of the
// targets: a surface always may (it cuts a half-space), a solid when it is not
// apart from the target. In pick order.
std::vector<EntData*> ToolsMeeting(const std::vector<EntData*>& targets, const std::vector<EntData*>& tools);

// A new Boolean feature of the subtype linked to the target (in targetState)
// and then to each tool (state 1) with the link type, and built. Null when
// the build failed or left no solid (reported): the feature is then destroyed.
SolidClass* MakeResult(uint8_t subType, uint8_t linkType, EntData* target, uint8_t targetState,
                       const std::vector<EntData*>& tools);
// A built union or subtraction whose build combined nothing (mode 0) is kept
// only when the user answers yes to question 1146 under the title.
bool AcceptResult(SolidClass* result, uint32_t title);
// A result that never reached the model: its links removed, then deleted.
void Destroy(SolidClass* result);
void DestroyAll(std::vector<SolidClass*>* results);

// Erases the entity from the views and hides it, recorded in the open command.
void HideWithUndo(EntData* entity);
// The render properties of the source's history passed to the target's.
void CopyRenderProps(EntData* source, EntData* target);

}  // namespace booltool
