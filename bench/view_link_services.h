// The link services the drawing-view benchmarks install, as the program does: new
// curves take over the links of the old curves they match, and the hidden-line pass
// keeps the shading pass's curves.
#pragma once

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/views/auxview.h"

namespace bench {

class ViewLinkServices : public LinkServices {
  public:
    EntData* curve_FindCounterpart(EntData& old, kelList& fresh) override {
        return auxview_FindCounterpart(old, fresh);
    }
    bool AuxViewKeepsUnmatched(const EntData& view) override {
        const AuxViewClass* v = auxview_Of(&view);
        return v != nullptr && v->Settings().hiddenLinePass != 0;
    }
};

}  // namespace bench
