// The entity model's ports for tests: the entity base's link port, the
// application state's clipboard list and the pens' style look-up, installed as
// the program installs them (program_entities.cpp). Suites whose entities link,
// reach the clipboard or copy pen styles run with them: a program registered
// with ENTITY_PORTS has them installed for its whole run
// (entity_ports_main.cpp); a single test can use EntityPortsScope.
#pragma once

#include <gtest/gtest.h>

namespace torvex::test {

void InstallEntityPorts();
void RemoveEntityPorts();

// Installs the ports for the life of a scope and puts the stand-ins back.
class EntityPortsScope {
  public:
    EntityPortsScope() { InstallEntityPorts(); }
    ~EntityPortsScope() { RemoveEntityPorts(); }
    EntityPortsScope(const EntityPortsScope&) = delete;
    EntityPortsScope& operator=(const EntityPortsScope&) = delete;
};

// The ports for a whole test program, installed before its first test.
class EntityPortsEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { InstallEntityPorts(); }
    void TearDown() override { RemoveEntityPorts(); }
};

}  // namespace torvex::test
