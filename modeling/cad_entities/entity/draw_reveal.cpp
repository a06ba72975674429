// The installed reveal of hidden entities (see draw_reveal.h).
#include "modeling/cad_entities/entity/draw_reveal.h"

namespace {
const DrawReveal* g_reveal = nullptr;
}  // namespace

const DrawReveal* entlist_Reveal() {
    return g_reveal;
}
void entlist_SetReveal(const DrawReveal* reveal) {
    g_reveal = reveal;
}
