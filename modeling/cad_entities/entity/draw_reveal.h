// DrawReveal: the temporary reveal of hidden entities that the drawing pass and
// an entity's pen set-up both consult.
#pragma once

#include "modeling/cad_entities/entity/flagdata.h"

class EntData;

// A temporary reveal of entities that are not shown: while one is installed,
// the drawing pass draws the entities it reveals although their display-on
// byte is 0, and the pen set-up gives them the colour it answers. The
// entities themselves are not changed.
class DrawReveal {
  public:
    virtual ~DrawReveal() = default;
    virtual bool Reveals(const EntData& entity) const = 0;
    // The colour the revealed entity is drawn in instead of `color`.
    virtual Color8 RevealColor(const EntData& entity, const Color8& color) const = 0;
};

// The installed reveal, null when none. The caller keeps ownership.
const DrawReveal* entlist_Reveal();
void entlist_SetReveal(const DrawReveal* reveal);
