// A solid as the redraw sees it, for the drawing benchmarks: a face list the
// benchmark fills, drawn shaded from its kept triangle arrays.
#pragma once

#include <memory>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/display/redraw/shaded.h"
#include "modeling/display/render_modes/render_options.h"

namespace bench {

class FacetedSolid : public EntData, public KernelBodyHolder {
  public:
    FacetedSolid() {
        SetType(ENT_SOLID);
        Flags().shown = 1;
        faces_ = std::make_unique<FaceListClass>();
    }
    KernelObject& KernelField() override { return object_; }
    FaceListClass* FacetList(bool) override { return faces_.get(); }
    bool FacetsStale() const override { return false; }
    void RefreshFacets() override {}
    void Draw(int) override { render_DrawShadedEntity(this, render_DrawnMode(gRenderOptions->passMode)); }

  private:
    KernelObject object_;
    std::unique_ptr<FaceListClass> faces_;
};

}  // namespace bench
