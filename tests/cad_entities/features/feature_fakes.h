// Test doubles for feature references and chains: a feature solid that keeps a
// kernel body and feature data and logs its updates; link services that answer
// texts by id and record progress; feature services that record message boxes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/features/feature_services.h"
#include "modeling/cad_entities/features/feature_solid.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/refresh_port.h"
#include "modeling/ports/status_port.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/acis_fakes.h"
#include "tests/cad_entities/entity/entity_fakes.h"

namespace torvex::test {

class FakeFeatureSolid : public FakeBodyEntity, public FeatureSolid {
  public:
    explicit FakeFeatureSolid(uint8_t subType = SOLID_PLAIN) : FakeBodyEntity(ENT_SOLID) {
        SetSubType(subType);
    }

    FeatureSolidData& FeatureData() override { return data; }
    bool HasMixedFaceValues() const override { return mixed; }
    bool ShellFaceValue(int32_t faceId, double* value, int16_t* flag) const override {
        const auto it = faceValues.find(faceId);
        if (it == faceValues.end())
            return false;
        *value = it->second;
        *flag = 1;
        return true;
    }
    // A successful update clears the needs-regeneration byte, as a solid's does.
    int Update() override {
        ++updates;
        if (log != nullptr)
            log->push_back(this);
        if (updateResult != 0)
            Flags().SetNeedsRegen(0);
        return updateResult;
    }

    FeatureSolidData data;
    bool mixed = false;
    std::map<int32_t, double> faceValues;
    int updateResult = 1;
    std::vector<EntData*>* log = nullptr;
};

// A new body for an entity, numbered afresh (the old ids are not carried over).
inline void GiveBody(EntData* entity, const tvk::BodyPtr& body) {
    GEI_DropBody(entity);
    ASSERT_EQ(GEI_ReplaceBody(entity, KernelObject::OfBody(body), true), 1);
}

// An axis-aligned block between two corners.
inline tvk::BodyPtr Block(const tvk::Point3& low, const tvk::Point3& high) {
    tvk::Frame centre;
    centre.origin = {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
    return tvk::makeBlock(centre, high.x - low.x, high.y - low.y, high.z - low.z).body;
}

class RecordingLinkServices : public LinkServices, public StatusPort, public RefreshPort {
  public:
    RecordingLinkServices() {
        status_SetPort(this);
        refresh_SetPort(this);
    }
    ~RecordingLinkServices() override {
        status_SetPort(nullptr);
        refresh_SetPort(nullptr);
    }
    std::vector<std::string> progress;
    int progressEnded = 0;
    int redraws = 0;
    std::string GetText(int id) override { return "T" + std::to_string(id); }
    void ui_SpinBusy(const std::string& text, int32_t total, int32_t position) override {
        progress.push_back(text + " " + std::to_string(position) + "/" + std::to_string(total));
    }
    void ui_EndProgress() override { ++progressEnded; }
    void RedrawCurrentView() override { ++redraws; }
};

// The feature services with the message port: the boxes shown are recorded.
class RecordingFeatureServices : public FeatureServices, public MessagePort {
  public:
    RecordingFeatureServices() { message_SetPort(this); }
    ~RecordingFeatureServices() override { message_SetPort(nullptr); }
    RecordingFeatureServices(const RecordingFeatureServices&) = delete;
    RecordingFeatureServices& operator=(const RecordingFeatureServices&) = delete;
    struct Box {
        std::string text, caption;
    };
    std::vector<Box> boxes;
    bool autoRegen = false;
    int waits = 0;
    int MessageBox(int /*kind*/, const std::string& text, const std::string& caption) override {
        boxes.push_back({text, caption});
        return 0;
    }
    bool AutoRegen() const override { return autoRegen; }
    void WaitForUserEvent() override { ++waits; }
};

}  // namespace torvex::test
