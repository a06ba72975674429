// Test entry point of the suites registered with ENTITY_PORTS: the entity
// model's ports are installed before the first test (see entity_ports.h).
#include <gtest/gtest.h>

#include "tests/support/entity_ports.h"
#include "tests/support/test_entry.h"

int main(int argc, char** argv) {
    ::testing::AddGlobalTestEnvironment(new torvex::test::EntityPortsEnvironment);
    return torvex::test::RunTests(argc, argv);
}
