// The application state, kernel services that record message boxes and answer
// the "CompactFile" preference, and a fresh id counter for each solid test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/session/services.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_regen.h"
#include "modeling/ports/message_port.h"
#include "platform/kernel/features/primitives.h"

namespace torvex::test {

class SolidAcisServices : public AcisServices, public MessagePort {
  public:
    SolidAcisServices() : previousMessages_(message_PortInstalled() ? &message_Port() : nullptr) {
        message_SetPort(this);
    }
    ~SolidAcisServices() override { message_SetPort(previousMessages_); }
    MessagePort* previousMessages_;
    std::vector<std::string> boxes;
    bool compact = true;
    int MessageBox(int, const std::string& text, const std::string&) override {
        boxes.push_back(text);
        return 1;
    }
    bool CompactFile() override { return compact; }
};

// A body of the box between two corners.
inline tvk::BodyPtr BoxBetween(const tvk::Point3& a, const tvk::Point3& b) {
    tvk::Frame centre;
    centre.origin = {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
    return tvk::makeBlock(centre, b.x - a.x, b.y - a.y, b.z - a.z).body;
}

class SolidFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(app_.Ok());
        GEI_ResetIdCounter();
        solid_Stages() = solid_DefaultStages();
    }
    void TearDown() override { solid_Stages() = solid_DefaultStages(); }

    AppSettingsScope app_;
    SolidAcisServices acis_;
    AcisServicesScope acisScope_{&acis_};
};

}  // namespace torvex::test
