// Wires the hit tests (see program_hittest.h).
#include "modeling/main/program_hittest.h"

#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/selection/hittest/hittest_provider.h"
#include "modeling/selection/pick_request.h"

namespace {

// The hit tests read what a pick asks for from the selection set's pick request.
class SelectionRequestReader : public PickRequestReader {
  public:
    bool KeepAndCollect(const PickRequest* r) const override {
        return r != nullptr && r->keepAndCollect != 0;
    }
    bool PickVertices(const PickRequest* r) const override { return r != nullptr && r->pickVertices != 0; }
    bool PickOutline(const PickRequest* r) const override { return r == nullptr || r->pickOutline != 0; }
    uint32_t SubElementFlags(const PickRequest* r) const override {
        return r != nullptr ? r->subElements : 32;
    }
};

SelectionRequestReader g_requests;
HitTestProvider g_hitTests;

}  // namespace

void program_InstallHitTests() {
    g_hitTests.SetRequestReader(&g_requests);
    hittest_SetPort(&g_hitTests);
}

void program_RemoveHitTests() {
    hittest_SetPort(nullptr);
}
