// The small steps the split, trim, stitch and skin tools share: the pick with
// its prompt, the picked entities in pick order, clearing the selection,
// hiding an input inside the open command, and a feature that never reached
// the model taken apart.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"

class EntData;
class SolidClass;

namespace splittool {

// A copy of the selection mask (the default pick request).
PickRequest DefaultRequest();
// Shows the prompt (0: leaves the status line) and runs the pick; true when
// something is selected and the tool was not left.
bool Pick(PickRequest& request, uint32_t prompt);
// The live picked entities in pick order, each once.
std::vector<EntData*> Picked();
// The selection record of the entity; null when it is not selected.
const PickResult* RecordOf(const EntData* entity);
void ClearSelection();
// Erases the entity and hides it, recorded in the open command.
void HideWithUndo(EntData* entity);
// A feature outside the model (or to be taken out of it): its links removed,
// out of the selection and the model list, deleted.
void Destroy(SolidClass* feature);
// Whether the solid was built and has faces.
bool Built(SolidClass* feature);

}  // namespace splittool
