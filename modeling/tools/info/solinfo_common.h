// Steps the Information menu's commands share: the selection read in model
// order or in pick order, the empty-selection message, entity names and kind
// titles, and the green highlight of the entity being reported.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/appstate/pen.h"
#include "modeling/selection/pick_result.h"

class EntData;

// The visible, live, selected entities in model-list order.
std::vector<EntData*> solinfo_SelectedInModelOrder();
// The selection records of visible live entities in pick order.
std::vector<PickResult> solinfo_SelectedInPickOrder();
// The number of visible selected entities.
int32_t solinfo_CountSelected();
// Status message kind 2 with the text of the id.
void solinfo_StatusMessage(uint32_t textId);
// Whether a status message was shown since the last call.
bool solinfo_TakeMessageShown();
// The entity's own name (its kind and id without one), at most limit characters.
std::string solinfo_EntityName(EntData* entity, size_t limit);
// The entity's kind name with its id ("Circle_7").
std::string solinfo_KindTitle(const EntData* entity);

// Shows one entity as the one being reported (green, not selected) and
// brings it back as it was when it goes out of scope.
class SolInfoHighlight {
  public:
    explicit SolInfoHighlight(EntData* entity);
    ~SolInfoHighlight();
    SolInfoHighlight(const SolInfoHighlight&) = delete;
    SolInfoHighlight& operator=(const SolInfoHighlight&) = delete;

  private:
    EntData* entity_;
    Color8 colour_;
    uint8_t selected_;
};
