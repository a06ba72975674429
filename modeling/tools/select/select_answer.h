// SelectToolAnswer: the selection set answering the selection port together
// with the select tool's commands: Select Connected, and the drag pick that
// the input layer runs while a button is held (the body under the pointer,
// shown selected while it stays under it).
#pragma once

#include "modeling/selection/selection_answer.h"

class SelectToolAnswer : public SelectionAnswer {
  public:
    // The Edit menu's Select Connected on gSelect; false without it.
    bool SelectConnected() override;
    // The first body under the square of the aperture about the pixel.
    EntData* DragPickAt(int16_t h, int16_t v, int16_t aperture) override;
    // The entity put in the selection (highlighted) or taken out again, and
    // redrawn in its new state.
    void ShowPicked(EntData* entity, bool highlighted) override;
};
