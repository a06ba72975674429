// What the utility tools share inside this library: the pick of one kind of
// entity with a prompt, the live entities of the selection, the Control-key
// hook held for a scope, and the typed change of the attached feature of a
// subtype.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/selection/pick_request.h"
#include "modeling/tools/solids/feature_step.h"

class EntData;
class SolidClass;

namespace utiltool {

// The selection mask narrowed to one entity type (1: every curve), picking
// from `least` to `most` items.
PickRequest Request(int type, int16_t least, int16_t most);
// Shows the prompt and runs the pick: true when something is selected and
// the tool was not left.
bool Pick(PickRequest& request, uint32_t prompt);
void ClearSelection();

// The feature attached to the edit bar when it is one of the subtype.
SolidClass* Attached(uint8_t subType);
// The typed change of the attached feature of the subtype (see
// soltool_ChangeFeature); false when there is none.
bool Change(uint8_t subType, int16_t live, uint32_t undoText, const SolFeatureWrite& write);

// The Control-key hook installed on demand and removed with the scope.
class ControlHook {
  public:
    ControlHook() = default;
    ~ControlHook();
    ControlHook(const ControlHook&) = delete;
    ControlHook& operator=(const ControlHook&) = delete;
    void Install(int16_t (*hook)(int16_t));

  private:
    bool installed_ = false;
};

}  // namespace utiltool
