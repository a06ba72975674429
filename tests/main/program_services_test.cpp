// The program's wiring: after program_InstallServices the link code's kernel
// question is answered by the real entity-body link, and the stand-in is back
// after program_RemoveServices.
#include "modeling/main/program_services.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "modeling/acis/session/link.h"
#include "modeling/acis/session/services.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/main/selftest.h"
#include "modeling/moviecapture/movie_writer.h"
#include "modeling/photorender/world/envmap_record.h"
#include "modeling/photorender/world/render_system.h"
#include "modeling/photorender/world/render_world.h"
#include "modeling/shell/shell_services.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/io/io_step.h"
#include "platform/movie/movie_file.h"
#include "tests/acis/acis_fakes.h"
#include "tests/support/folder_roots.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Whether a file whose path holds the text is mapped into this process.
bool Mapped(const std::string& text) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// A process that installs the wiring and ends without taking it down (as a
// test program may) ends cleanly: no object the wiring made unregisters at
// exit from a registry that static destruction took down before it. Freed
// memory is filled in the child, so a use of it fails there.
TEST(ProgramServicesDeathTest, AProcessEndingWithTheWiringInPlaceEndsCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            mallopt(M_PERTURB, 0xA5);
            program_InstallServices();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The movie libraries and the STEP and IGES translators (with the colour
// layer's visualisation and image libraries) bring some two hundred libraries
// with them: the wiring installs the movie writer having only looked for its
// libraries, and the first codec question or STEP read loads them. First in
// the file: no earlier case may have loaded them.
TEST(ProgramServices, TheWiringLoadsNeitherTheMovieLibrariesNorTheFileTranslators) {
    program_InstallServices();
    EXPECT_TRUE(movie_IsAvailable());
    for (const char* library : {"/libavformat.so", "/libavcodec.so", "/libtorvex_kernel_exchange.so",
                                "/libTKXCAF.so", "/libTKSTEP.so", "/libfreeimage.so"})
        EXPECT_FALSE(Mapped(library)) << library;

    EXPECT_TRUE(MovieFile::CodecAvailable(MOVIE_CODEC_MJPEG_A));
    EXPECT_TRUE(Mapped("/libavformat.so"));
    TempDir dir;
    tvk::StepReadResult read;
    EXPECT_FALSE(tvk::readStep(dir.file("none.stp"), tvk::StepReadOptions{}, read).ok());
    EXPECT_TRUE(Mapped("/libtorvex_kernel_exchange.so"));
    EXPECT_TRUE(Mapped("/libTKXCAF.so"));
    program_RemoveServices();
}

// The self-check and CppUnit under it are loaded by "-unittest" alone: the
// wiring maps neither, the check loads both and passes as it always did.
TEST(ProgramServices, TheSelfCheckLoadsCppUnitWhenItRunsAndPasses) {
    program_InstallServices();
    EXPECT_FALSE(Mapped("/libcppunit"));
    EXPECT_FALSE(Mapped("/libtorvex_selftest.so"));
    EXPECT_EQ(selftest_Run(), 0);
    EXPECT_TRUE(Mapped("/libcppunit"));
    EXPECT_TRUE(Mapped("/libtorvex_selftest.so"));
    program_RemoveServices();
}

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

// The kernel interface sets a surface's silhouette setting through the
// surfaces, the lock kept; other entities are left alone.
TEST(ProgramServices, TheKernelSetsASurfacesState) {
    ASurfClass surface, locked;
    locked.SetLocked(true);
    FakeBodyEntity solid(ENT_SOLID);
    program_InstallServices();
    acis_Services().ASurf_SetState(&surface, 0);
    acis_Services().ASurf_SetState(&locked, 1);
    acis_Services().ASurf_SetState(&solid, 1);
    acis_Services().ASurf_SetState(nullptr, 1);
    program_RemoveServices();
    EXPECT_EQ(surface.GetState(), 0);
    EXPECT_FALSE(surface.IsLocked());
    EXPECT_EQ(locked.GetState(), 1);
    EXPECT_TRUE(locked.IsLocked());
}

// Starting photorendering makes the main render world, which starts the
// kit, holds the default material and takes the preset the render options
// choose; stopping it ends both. Documents keep the model's environment map
// in its own form.
TEST(ProgramServices, PhotorenderingKeepsTheMainRenderWorld) {
    TempDir dir;
    FolderRoots roots{dir.file("roots")};
    program_InstallServices();
    EXPECT_NE(dynamic_cast<EnvironmentMapRecordPort*>(&rendprops_RecordPort()), nullptr);
    shell_Services().PhotorenderStart(true);
    ASSERT_NE(REN2_pRenderWorld, nullptr);
    EXPECT_TRUE(ren_SystemRunning());
    EXPECT_NE(REN2_pRenderWorld->DefaultMaterial(), nullptr);
    render_Services().ApplyPreset("Studio");
    EXPECT_EQ(REN2_pRenderWorld->PresetName(), "Studio");
    shell_Services().PhotorenderStart(false);
    EXPECT_EQ(REN2_pRenderWorld, nullptr);
    EXPECT_FALSE(ren_SystemRunning());
    program_RemoveServices();
}

}  // namespace
}  // namespace torvex::test
