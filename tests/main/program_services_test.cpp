// The program's wiring: after program_InstallServices the link code's kernel
// question is answered by the real entity-body link, and the stand-in is back
// after program_RemoveServices.
#include "modeling/main/program_services.h"

#include <gtest/gtest.h>

#include "modeling/acis/acisgei_link.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "platform/kernel/primitives.h"
#include "tests/acis/acis_fakes.h"

namespace torvex::test {
namespace {

TEST(ProgramServices, TheBodyLinkAnswersWhetherAnEntityHasAKernelBody) {
    FakeBodyEntity solid(ENT_SOLID), empty(ENT_SOLID), line(ENT_LINE);
    GEI_SetBody(&solid, KernelObject::OfBody(tvk::makeBlock(tvk::Frame{}, 1, 1, 1).body));
    GEI_SetBody(&line, KernelObject::OfBody(tvk::makeSphere({0, 0, 0}, 1).body));

    program_InstallServices();
    EXPECT_TRUE(link_Services().HasKernelBody(solid));
    EXPECT_TRUE(link_Services().HasKernelBody(line));
    EXPECT_FALSE(link_Services().HasKernelBody(empty));
    program_RemoveServices();

    EXPECT_FALSE(link_Services().HasKernelBody(solid));
}

}  // namespace
}  // namespace torvex::test
