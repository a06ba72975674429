// The program's kernel services with the "CompactFile" filing preference
// switched by the test; every other question goes to the services it wraps.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/acis/session/services.h"

namespace torvex::test {

class CompactSwitch : public AcisServices {
  public:
    explicit CompactSwitch(AcisServices& next) : next_(next) {}
    bool compact = true;
    bool CompactFile() override { return compact; }
    EntData* Solid_FindFeatureLink(EntData* solid, tvk::Id edgeId) override {
        return next_.Solid_FindFeatureLink(solid, edgeId);
    }
    void DeleteBodyFacets(const tvk::Body& body) override { next_.DeleteBodyFacets(body); }
    int CurveDisplaySetting() override { return next_.CurveDisplaySetting(); }
    bool AcisCheckOnOpen() override { return next_.AcisCheckOnOpen(); }
    bool SaveWithSATFile() override { return next_.SaveWithSATFile(); }
    int16_t DocumentUnitCode() override { return next_.DocumentUnitCode(); }
    void ASurf_SetState(EntData* surface, int16_t state) override { next_.ASurf_SetState(surface, state); }
    std::vector<EntData*> Solid_AttachedEntities(EntData* solid) override {
        return next_.Solid_AttachedEntities(solid);
    }

  private:
    AcisServices& next_;
};

}  // namespace torvex::test
