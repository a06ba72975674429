// The scene from the model and its render: the rules a render applies (crop,
// camera field, clipping, colours, line widths, drivers), the light list,
// the primitives entities keep between renders, and pictures rendered to a
// file whose pixels carry each entity's colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/cad_entities/render/kelrenderdecal.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/text/text_glyphs.h"
#include "modeling/display/light/light.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/photorender/kelshadercolor.h"
#include "modeling/photorender/scene/render_execute.h"
#include "modeling/photorender/scene/render_pipeline.h"
#include "modeling/photorender/scene/render_scene.h"
#include "modeling/photorender/sunsky_record.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/world/envmap_record.h"
#include "modeling/photorender/world/render_system.h"
#include "modeling/photorender/world/render_world.h"
#include "modeling/win2d/win2d_fonts.h"
#include "platform/render/image_files.h"
#include "platform/render/kit_state.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/support/folder_roots.h"
#include "tests/support/log_capture.h"
#include "tests/support/program_texts.h"

namespace torvex::test {
namespace {

// ---- Rules of a render ----

TEST(RenderRules, CropCameraClippingColourAndWidthTables) {
    // A crop {10, 20, 5, 5} of a 640 x 480 render asks for the pixels 10..619 x 5..474.
    const int32_t insets[4] = {10, 20, 5, 5};
    int32_t sub[4];
    ren_SubImageFromCrop(insets, 640, 480, sub);
    EXPECT_EQ(std::vector<int32_t>(sub, sub + 4), (std::vector<int32_t>{10, 619, 5, 474}));

    struct Field {
        bool perspective;
        double field, expected;
    };
    for (const Field& f : {Field{true, 0.0, 65.0}, Field{false, 0.0, 12.0}, Field{true, -3.0, 65.0},
                           Field{true, 40.0, 40.0}, Field{false, 7.5, 7.5}})
        EXPECT_DOUBLE_EQ(ren_CameraField(f.perspective, f.field), f.expected)
            << f.perspective << " " << f.field;

    struct Clip {
        bool automatic, perspective;
        double nearDistance, farDistance;
        bool expected;
    };
    for (const Clip& c : {Clip{false, true, 0.5, 100.0, true}, Clip{false, false, 0.5, 100.0, false},
                          Clip{true, false, 0.5, 100.0, true}, Clip{false, false, 100.0, 100.0, true},
                          Clip{false, true, 2.0, 100.0, false}})
        EXPECT_EQ(ren_UseAutoClipping(c.automatic, c.perspective, c.nearDistance, c.farDistance), c.expected)
            << c.perspective << " " << c.nearDistance;

    // Pure black is no colour of the entity's own: a light neutral grey on
    // surfaces, a dark grey that still shades on curves and texts.
    EXPECT_EQ(ren_RenderColour(Color8(0, 0, 0), true), Color8(191, 191, 191));
    EXPECT_EQ(ren_RenderColour(Color8(0, 0, 0), false), Color8(16, 16, 16));
    EXPECT_EQ(ren_RenderColour(Color8(0, 0, 1), true), Color8(0, 0, 1));
    EXPECT_EQ(ren_RenderColour(Color8(0, 0, 1), false), Color8(0, 0, 1));
    struct Width {
        float weight;
        int32_t pixels;
    };
    for (const Width& w :
         {Width{0.0f, 1}, Width{-0.5f, 1}, Width{1.0f, 1}, Width{3.7f, 3}, Width{9999.0f, 400}})
        EXPECT_EQ(ren_CurveLineWidth(w.weight), w.pixels) << w.weight;

    for (int32_t type : {0, 1, 6, -2})
        EXPECT_EQ(ren_LightFallOffCode(type), 1) << type;
    for (int32_t type : {2, 3, 4, 5})
        EXPECT_EQ(ren_LightFallOffCode(type), type);

    Pt3D centre;
    double size = 0;
    ren_EnvironmentFit(Pt3D(0, 0, 0), Pt3D(2, 2, 2), &centre, &size);
    EXPECT_EQ(centre, Pt3D(1, 1, 1));
    EXPECT_NEAR(size, 1.5 * std::sqrt(3.0) + 1.0, 1e-12);

    EXPECT_TRUE(ren_IsKnownRenderMode(-1));
    for (int32_t mode : {0, 13, -2, 99})
        EXPECT_FALSE(ren_IsKnownRenderMode(mode)) << mode;
}

// Render to File proposes the drawing window's size, or the last size used,
// never below 320 x 200; with the proportions kept the height follows the
// window's proportions.
TEST(RenderRules, TheFileSizeProposedIsTheWindowsOrTheLastOneAndNeverBelow320By200) {
    struct Case {
        const char* name;
        int32_t windowWidth, windowHeight;
        bool hasLast;
        RenderFileSize last;
        RenderFileSize expected;
    };
    const Case cases[] = {
        {"the window's size", 800, 432, false, {}, {800, 432, true}},
        {"a small window grown in proportion", 64, 34, false, {}, {377, 200, true}},
        {"a tall window grown in proportion", 300, 600, false, {}, {320, 640, true}},
        {"no window", 0, 0, false, {}, {320, 200, true}},
        {"the last width in the window's proportions", 800, 400, true, {1024, 768, true}, {1024, 512, true}},
        {"the last size unlocked as it was", 800, 400, true, {1000, 1000, false}, {1000, 1000, false}},
        {"the last size unlocked grown", 800, 400, true, {100, 50, false}, {320, 200, false}},
        {"a last size of nothing", 640, 400, true, {0, 0, false}, {640, 400, true}},
    };
    for (const Case& c : cases) {
        const RenderFileSize got =
            ren_ProposedFileSize(c.windowWidth, c.windowHeight, c.hasLast ? &c.last : nullptr);
        EXPECT_EQ(got.width, c.expected.width) << c.name;
        EXPECT_EQ(got.height, c.expected.height) << c.name;
        EXPECT_EQ(got.keepProportions, c.expected.keepProportions) << c.name;
    }
}

TEST(RenderRules, DriverNamesByImageTypeCopiedIntoASmallBuffer) {
    struct Row {
        uint16_t type;
        const char* driver;
    };
    for (const Row& r : {Row{12, "lidrvps"}, Row{19, "lidrvbmp"}, Row{20, "lidrvtga"}, Row{21, "lidrvtif"},
                         Row{22, "lidrvjpg"}, Row{23, "lidrvlwi"}, Row{28, "lidrvjpg"}, Row{29, "lidrvjpg"},
                         Row{0, "lidrvbmp"}, Row{77, "lidrvbmp"}})
        EXPECT_STREQ(RenderWorld::DriverNameForImageType(r.type, nullptr, 0), r.driver) << r.type;
    char small[4];
    EXPECT_STREQ(RenderWorld::DriverNameForImageType(19, small, sizeof small), "lid");
}

// The first percentage report of a render starts pass 1 and shows at once;
// reports within the same second are not shown again; a report of 100 in a
// two-pass render moves to pass 2, and the next pass's start logs pass 2/2.
TEST(RenderProgress, PassesAndShownReports) {
    std::optional<LogCapture> log;
    RenderPasses& passes = ren_Passes();
    passes.count = 1;
    passes.number = 0;
    auto report = [](double percent) {
        return ren_ProgressCallback(
            li_ProgressCode(LI_MODULE_RENDER, LI_PROCESS_TRACE, LI_PROGRESS_VALUE, true), &percent);
    };
    EXPECT_EQ(report(0.5), 0);
    EXPECT_EQ(passes.number, 1);
    EXPECT_EQ(ren_ProgressState().lastShown, 0.0);  // shown at render time 0
    report(100.0);
    EXPECT_EQ(passes.number, 1);  // one pass: nothing moves

    passes.count = 2;
    passes.number = 0;
    report(0.5);
    report(100.0);
    EXPECT_EQ(passes.number, 2);
    log.emplace();
    report(3.0);
    EXPECT_EQ(passes.number, 2);
    EXPECT_TRUE(log->Contains("2/2")) << log->Text();

    struct Event {
        int32_t kind;
        bool main;
        const char* line;
    };
    for (const Event& e : {Event{LI_PROGRESS_START, true, "Main START: Mod(renderer) Proc(tracing)"},
                           Event{LI_PROGRESS_START, false, "Sub START: Mod(renderer) Proc(tracing)"},
                           Event{LI_PROGRESS_VALUE, true, "Main PROGRESS: Mod(renderer) Proc(tracing) TICK"},
                           Event{6, true, "Main DEFAULT: Mod(renderer) Proc(tracing) Flag[6]"},
                           Event{LI_PROGRESS_END, false, "Sub END: Mod(renderer) Proc(tracing)"}}) {
        log.reset();
        log.emplace();
        ren_ProgressCallback(li_ProgressCode(LI_MODULE_RENDER, LI_PROCESS_TRACE, e.kind, e.main), nullptr);
        EXPECT_TRUE(log->Contains(e.line)) << log->Text();
    }
    passes.count = 1;
    passes.number = 0;
}

// ---- The scene from entities ----

class RenderSceneTest : public ProgramDocFixture {
  protected:
    void SetUp() override {
        ProgramDocFixture::SetUp();
        world = std::make_unique<RenderWorld>();
        ASSERT_TRUE(ren_SystemRunning());
    }
    void TearDown() override {
        world.reset();
        ProgramDocFixture::TearDown();
    }
    template <typename T>
    T* Add(T* entity, const Color8& colour) {
        entity->Flags().layer = document->layers->GetCurrentIndex();
        entity->Flags().shown = 1;
        entity->SetColor(colour);
        EXPECT_TRUE(document->model->Append(entity));
        return entity;
    }
    // A flat square facet of a mesh from (x0, y0) to (x1, y1) at height z.
    MeshClass* Square(double x0, double y0, double x1, double y1, double z, const Color8& colour) {
        const Pt3D nodes[4] = {Pt3D(x0, y0, z), Pt3D(x1, y0, z), Pt3D(x1, y1, z), Pt3D(x0, y1, z)};
        return Add(new MeshClass(nodes, 4, Pt3D(0, 0, 1)), colour);
    }
    // Renders the world from above to a BMP of 240 x 120 pixels covering x
    // -10..50 and y -10..20; answers the file's path ("" when none).
    std::string RenderFromAbove(int32_t mode, bool shadows = false) {
        world->SetView(DPt3D{20, 5, 200}, DPt3D{20, 5, 0}, DPt3D{0, 1, 0});
        world->SetProjection(2);
        world->SetOrthoFieldOfView(60.0);
        world->SetRenderMode(mode);
        world->Options().allowShadows = shadows ? 1 : 0;
        world->SetImageType(19);
        world->SetImageSize(240, 120);
        const std::string path = dir.file("render.bmp");
        world->SetImageFileName(path.c_str());
        return world->RenderToFile() == 1 ? path : "";
    }
    // The pixel of the picture over the model point (x, y).
    static Color8 Probe(LiHandle image, double x, double y) {
        uint8_t rgb[4] = {0, 0, 0, 0};
        LiImageGetPixel(image, 24, static_cast<int32_t>((x + 10.0) * 4.0),
                        static_cast<int32_t>((20.0 - y) * 4.0), rgb);
        return Color8(rgb[0], rgb[1], rgb[2]);
    }
    void AddAll() {
        for (EntListElement* e = document->model->GetHead(); e != nullptr; e = e->Next())
            world->AddObject(e->GetEntity());
    }

    std::unique_ptr<RenderWorld> world;
};

// The dominant channel of a probe: 0 red, 1 green, 2 blue, -1 none clearly.
int Dominant(const Color8& c) {
    const int v[3] = {c.red, c.green, c.blue};
    for (int i = 0; i < 3; ++i)
        if (v[i] > 40 && v[i] > 2 * v[(i + 1) % 3] + 10 && v[i] > 2 * v[(i + 2) % 3] + 10)
            return i;
    return -1;
}

TEST_F(RenderSceneTest, EachKindRendersInItsEntitysColourAndTheShadowDarkensTheFloor) {
    Add(new BlockClass(Pt3D(4, 4, 0), 8, 8, 8), Color8(220, 20, 20));
    Square(12, 0, 20, 8, 0, Color8(20, 200, 20));
    const Pt3D a(24, 4, 1), b(32, 4, 1);
    LineClass* line = Add(new LineClass(&a, &b), Color8(20, 20, 230));
    line->Pen().SetWeight(8.0f);
    auto* picture = Add(new PictClass(230, 230, 20), Color8(0, 0, 0));
    picture->SetPts(0, 36, 8, 0);
    picture->SetPts(1, 44, 0, 0);
    picture->SetPts(2, 36, 0, 0);
    picture->SetPts(3, 44, 8, 0);
    font_SetFamilySource([] { return std::vector<FontFamilyInfo>{{"Liberation Sans", true}}; });
    font_LoadFonts();
    auto* text = Add(new TextClass(Pt3D(0, 12, 0), "HH"), Color8(20, 20, 230));
    text->Font().SetFontId(font_IndexByName("Liberation Sans"));
    text->Font().SetStyle(0);
    text->Font().SetAngle(0.0f);
    text->SetHeight(6.0);
    text->Block().xAxis = Pt3D(1, 0, 0);
    text->Block().yAxis = Pt3D(0, 1, 0);
    text->Block().normal = Pt3D(0, 0, 1);
    text->SetSubType(TEXT_HORIZONTAL);
    text->Pen().SetWeight(6.0f);
    ASSERT_EQ(text->Update(), 1);
    AddAll();
    const std::string path = RenderFromAbove(3);
    ASSERT_FALSE(path.empty());
    const LiHandle image = LiImageRead(path.c_str());
    ASSERT_NE(image, 0u);
    EXPECT_EQ(Dominant(Probe(image, 4, 4)), 0) << "the block";
    EXPECT_EQ(Dominant(Probe(image, 16, 4)), 1) << "the mesh";
    EXPECT_EQ(Dominant(Probe(image, 28, 4)), 2) << "the line";
    const Color8 pict = Probe(image, 40, 4);
    EXPECT_GT(pict.red, 100) << "the picture";
    EXPECT_GT(pict.green, 100);
    EXPECT_LT(pict.blue, 100);
    // The text's strokes somewhere in its box, in its colour.
    int textPixels = 0;
    for (double x = 0; x < 12; x += 0.25)
        for (double y = 12; y < 18; y += 0.25)
            textPixels += Dominant(Probe(image, x, y)) == 2 ? 1 : 0;
    EXPECT_GT(textPixels, 4) << "the text";
    // The background is the plain backdrop wherever nothing is.
    EXPECT_EQ(Dominant(Probe(image, 48, 18)), -1);
    LiImageDestroy(image);
    font_SetFamilySource(nullptr);
}

// A light from the left and above: the block's shadow falls on the floor to
// its right, which is darker there than where the light reaches it.
TEST_F(RenderSceneTest, WithShadowsTheFloorUnderTheBlocksShadowIsDarker) {
    Add(new BlockClass(Pt3D(4, 4, 0), 8, 8, 8), Color8(220, 20, 20));
    Square(-10, -10, 50, 20, -20, Color8(200, 200, 200));
    // The fixed mode of shadowed ray tracing, as the program ships it.
    const std::string fix = FILE_GetFilePath(FOLDERID_ENVIRON, 8);
    std::filesystem::create_directories(std::filesystem::path(fix).parent_path());
    WriteFileBytes(fix, "[RENMODE_RAYTRACE_SH_NOAA]\r\nallow_shadows=TRUE\r\n");
    AddAll();
    world->AddDistantLight(0.9, Pt3D(1, 1, 1), Pt3D(-100, 0, 100), Pt3D(0, 0, 0));
    struct Run {
        bool shadows;
        int32_t mode;
    };
    int difference[2] = {0, 0};
    for (const Run& run : {Run{false, 3}, Run{true, 4}}) {
        const std::string path = RenderFromAbove(run.mode, run.shadows);
        ASSERT_FALSE(path.empty());
        const LiHandle image = LiImageRead(path.c_str());
        ASSERT_NE(image, 0u);
        const Color8 lit = Probe(image, 28, 15), shade = Probe(image, 28, 4);
        difference[run.shadows ? 1 : 0] =
            (lit.red + lit.green + lit.blue) - (shade.red + shade.green + shade.blue);
        LiImageDestroy(image);
    }
    EXPECT_LT(std::abs(difference[0]), 30) << "without shadows the floor is even";
    EXPECT_GT(difference[1], 100) << "with shadows the floor under the shadow is darker";
}

TEST_F(RenderSceneTest, MeshesAndCurvesKeepTheirPrimitiveAndGiveItBackWhenTheyChange) {
    MeshClass* mesh = Square(0, 0, 4, 4, 0, Color8(10, 200, 10));
    const Pt3D a(0, 0, 0), b(5, 5, 0);
    LineClass* line = Add(new LineClass(&a, &b), Color8(10, 10, 200));
    ASSERT_TRUE(world->AddObject(mesh));
    ASSERT_TRUE(world->AddObject(line));
    const auto kept = mesh->RenderPrimitive();
    const auto keptLine = line->RenderPrimitive();
    ASSERT_NE(kept, 0);
    ASSERT_NE(keptLine, 0);
    const int64_t live = LiPrimitiveLiveCount();
    // The next render's scene hands the same primitives to the kit again.
    ASSERT_TRUE(world->Reset());
    EXPECT_EQ(LiPrimitiveLiveCount(), live);
    ASSERT_TRUE(world->AddObject(mesh));
    ASSERT_TRUE(world->AddObject(line));
    EXPECT_EQ(mesh->RenderPrimitive(), kept);
    EXPECT_EQ(line->RenderPrimitive(), keptLine);
    EXPECT_EQ(LiPrimitiveLiveCount(), live);
    // A changed mesh gives its primitive back; the next scene builds a new one.
    world->Reset();
    mesh->DropDisplayData(true);
    EXPECT_EQ(mesh->RenderPrimitive(), 0);
    EXPECT_EQ(LiPrimitiveLiveCount(), live - 1);
    ASSERT_TRUE(world->AddObject(mesh));
    EXPECT_NE(mesh->RenderPrimitive(), 0);
    EXPECT_NE(static_cast<LiHandle>(mesh->RenderPrimitive()), static_cast<LiHandle>(kept));
    LiHandle zero = 0;
    ren_DestroyPrimitive(&zero);  // a zero handle: nothing happens
    EXPECT_EQ(zero, 0u);
}

TEST_F(RenderSceneTest, FaceMaterialsTheLaterWinsAndAGroupWithoutMembersAddsNothing) {
    SolidClass* block = Add(new BlockClass(Pt3D(0, 0, 0), 4, 4, 4), Color8(128, 128, 128));
    ASSERT_TRUE(world->AddObject(block));
    const std::vector<LiHandle>* faces = ren_SolidFacePrimitives(block);
    ASSERT_NE(faces, nullptr);
    // The six faces share the block's material: one kit mesh of all their facets.
    ASSERT_EQ(faces->size(), 1u);
    EXPECT_EQ(kit::FindPrimitive(faces->front())->faceSizes.size(), 12u);
    // A second scene hands the kept mesh to the kit again.
    const LiHandle kept = faces->front();
    world->Reset();
    ASSERT_TRUE(world->AddObject(block));
    ASSERT_EQ(ren_SolidFacePrimitives(block)->size(), 1u);
    EXPECT_EQ(ren_SolidFacePrimitives(block)->front(), kept);

    // Two face materials naming the top face: the later in link order wins;
    // the top face is a mesh of its own, the other five share the block's.
    Pt3D closest;
    double u = 0, v = 0;
    int32_t top = -1;
    ASSERT_NE(Solid_ClosestPoint(block, Pt3D(2, 2, 4), &closest, &u, &v, &top), 0);
    EntData* root = Solid_GetRootSolid(block, true);
    const Color8 colours[2] = {Color8(250, 20, 20), Color8(20, 20, 250)};
    for (const Color8& c : colours) {
        auto* m = new kelRenderMaterial("");
        m->SetWholeEntity(0);
        m->SetEntityColor(c, true);
        m->SetUseEntityColor(0);
        m->Faces().push_back(top);
        auto* props = Add(new kelRenderProps(m), Color8(0, 0, 0));
        link_Add(root, props, LINK_RENDER_PROPS, 0, LINK_STATE_NORMAL);
    }
    world->Reset();
    ASSERT_TRUE(world->AddObject(block));
    faces = ren_SolidFacePrimitives(block);
    ASSERT_NE(faces, nullptr);
    ASSERT_EQ(faces->size(), 2u);
    int later = 0, earlier = 0;
    for (LiHandle h : *faces) {
        const kit::Primitive* p = kit::FindPrimitive(h);
        ASSERT_NE(p, nullptr);
        later +=
            p->faceSizes.size() == 2u && p->finish.colour[2] > 0.9f && p->finish.colour[0] < 0.2f ? 1 : 0;
        earlier += p->finish.colour[0] > 0.9f && p->finish.colour[2] < 0.2f ? 1 : 0;
    }
    EXPECT_EQ(later, 1) << "the top face in the later material";
    EXPECT_EQ(earlier, 0);
    // The solid's face primitives go with its facets.
    ren_ReleaseSolidPrimitives(block);
    EXPECT_EQ(ren_SolidFacePrimitives(block), nullptr);

    // A point is not rendered, and a text in the unrendered font adds nothing but succeeds.
    auto* text = Add(new TextClass(), Color8(1, 2, 3));
    text->SetFontId(32000);
    const size_t before = world->Primitives().size();
    EXPECT_TRUE(world->AddObject(text));
    EXPECT_EQ(world->Primitives().size(), before);
}

// A material applied to a solid already rendered (as a library item is
// dropped on it): the next render shows the solid in the new material's
// colour, and the one after a second change in that one's, whether the
// material goes on the solid itself or on a feature made from it.
TEST_F(RenderSceneTest, AMaterialAppliedToARenderedSolidShowsInTheNextRender) {
    const std::string folder = dir.file("materials");
    std::filesystem::create_directories(folder);
    const std::string red = folder + "/red.tsm", blue = folder + "/blue.tsm";
    WriteFileBytes(red,
                   "[Material]\nCategory=Test\nName=Red\n[Color]\nClass=Color\nType=plain\nUseEntityColor="
                   "FALSE\ncolour=255,0,0\n");
    WriteFileBytes(blue,
                   "[Material]\nCategory=Test\nName=Blue\n[Color]\nClass=Color\nType=plain\nUseEntityColor="
                   "FALSE\ncolour=0,0,255\n");
    SolidClass* block = Add(new BlockClass(Pt3D(4, 4, 0), 8, 8, 8), Color8(20, 200, 20));
    renu_Register();
    const auto render = [&] {
        world->Reset();
        AddAll();
        const std::string path = RenderFromAbove(3);
        const LiHandle image = path.empty() ? 0 : LiImageRead(path.c_str());
        const int dominant = image != 0 ? Dominant(Probe(image, 4, 4)) : -2;
        if (image != 0)
            LiImageDestroy(image);
        return dominant;
    };
    EXPECT_EQ(render(), 1) << "the block in its own colour";
    const LiHandle kept = ren_SolidFacePrimitives(block)->front();
    struct Step {
        const std::string* file;
        int dominant;
    };
    for (const Step& step : {Step{&red, 0}, Step{&blue, 2}}) {
        kelMaterialSpec item(step.file->c_str());
        ASSERT_EQ(item.ApplyToEntity(block), 1) << *step.file;
        EXPECT_EQ(render(), step.dominant) << *step.file;
    }
    // The material's colour did not need a new mesh: the kept one was handed again.
    EXPECT_EQ(ren_SolidFacePrimitives(block)->front(), kept);
    renu_Unregister();
}

TEST_F(RenderSceneTest, LightsByKindTheDefaultLightsAndTheSunAlone) {
    // No lights and no "DefaultLights": three distant lights and one ambient.
    ren_EnsureDefaultLights(*world);
    ASSERT_EQ(world->Lights().size(), 4u);
    EXPECT_EQ(world->AmbientLightIndex(), 3);
    world->Reset();

    std::optional<LogCapture> log;
    auto* spot = Add(new LightClass(LIGHT_SPOT, Pt3D(0, 0, 10), Pt3D(0, 0, -1), 0.5), Color8(255, 255, 255));
    auto* none = Add(new LightClass(3, Pt3D(0, 0, 10), Pt3D(0, 0, -1), 0.5), Color8(255, 255, 255));
    EXPECT_TRUE(world->AddLightEntity(spot, -1.0));
    log.emplace();
    EXPECT_FALSE(world->AddLightEntity(none, -1.0));
    EXPECT_EQ(log->Text(), "") << "a kind-3 light is ignored without a word";
    world->Options().useAmbientLight = 0;
    auto* ambient =
        Add(new LightClass(LIGHT_AMBIENT, Pt3D(0, 0, 10), Pt3D(0, 0, -1), 0.5), Color8(255, 255, 255));
    EXPECT_FALSE(world->AddLightEntity(ambient, -1.0));
    world->Options().useAmbientLight = 1;
    EXPECT_TRUE(world->AddLightEntity(ambient, -1.0));
    ASSERT_EQ(world->Lights().size(), 2u);
    EXPECT_EQ(world->AmbientLightIndex(), 1);

    // The sun on without the scene's lights: the sun and the ambient light only.
    SunSkyRecord* sun = rend_GetModelSunSky(true);
    ASSERT_NE(sun, nullptr);
    sun->isOn = 1;
    sun->useSceneLights = 0;
    LiShaderReference list = world->BuildLightList(false);
    uint32_t count = 0;
    const LiShader* shaders = nullptr;
    ASSERT_NE(list, nullptr);
    LiShaderReferenceEnquire(list, &count, &shaders);
    EXPECT_LE(count, 2u);
    EXPECT_EQ(shaders[count - 1], world->Lights()[1]->GetShPtr());
    LiShaderReferenceDestroy(list, 1);
    sun->useSceneLights = 1;
    list = world->BuildLightList(false);
    LiShaderReferenceEnquire(list, &count, &shaders);
    EXPECT_EQ(count, 3u);
    LiShaderReferenceDestroy(list, 1);
    sun->isOn = 0;
}

TEST_F(RenderSceneTest, AFailedOrRefusedFileRenderLeavesTheTargetAsItWas) {
    Square(0, 0, 8, 8, 0, Color8(20, 200, 20));
    AddAll();
    const std::string target = dir.file("keep.bmp");
    WriteFileBytes(target, "the user's file");
    world->SetImageFileName(target.c_str());
    world->SetImageSize(64, 64);
    world->SetRenderMode(99);  // unknown: refused before anything is written
    EXPECT_EQ(world->RenderToFile(), 0);
    EXPECT_EQ(ReadFileBytes(target), "the user's file");
    world->SetRenderMode(3);
    world->SetImageType(29);  // a QuickTime VR object movie: there is no writer
    EXPECT_EQ(world->RenderToFile(), 0);
    EXPECT_EQ(ReadFileBytes(target), "the user's file");
    world->SetImageType(19);
    const std::string unwritable = dir.file("no/such/folder/out.bmp");
    world->SetImageFileName(unwritable.c_str());
    EXPECT_EQ(world->RenderToFile(), 0);
    EXPECT_FALSE(std::filesystem::exists(unwritable));
    // Nothing is left beside the targets.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().rfind(".render-", 0), std::string::npos) << entry.path();
    // The image type is the same after every output.
    EXPECT_EQ(world->GetImageType(), 19);
    world->SetImageFileName(target.c_str());
    EXPECT_EQ(world->RenderToFile(), 1);
    EXPECT_NE(ReadFileBytes(target), "the user's file");
    EXPECT_EQ(world->GetImageType(), 19);
    // The scene of a rendered world (its kit light list included) goes with
    // the next reset, and the next scene renders again.
    EXPECT_TRUE(world->Reset());
    AddAll();
    EXPECT_EQ(world->RenderToFile(), 1);
}

// A decal on the block's top face paints that face's render material, and
// only that face's: the other faces keep the block's plain colour.
TEST_F(RenderSceneTest, ADecalPaintsTheMaterialOfItsFaceOnly) {
    SolidClass* block = Add(new BlockClass(Pt3D(0, 0, 0), 10, 10, 10), Color8(200, 200, 200));
    Pt3D closest;
    double u = 0, v = 0;
    int32_t face = -1;
    ASSERT_NE(Solid_ClosestPoint(block, Pt3D(0.5, 0.5, 10), &closest, &u, &v, &face), 0);
    auto* decal = Add(new kelRenderDecal(), Color8(0, 0, 0));
    decal->SetWidth(2.0);
    decal->SetHeight(3.0);
    decal->SetFace(face, u, v);
    link_Add(Solid_GetRootSolid(block, true), decal, LINK_RENDER_DECAL, 0, LINK_STATE_NORMAL);
    ASSERT_EQ(decal->Update(), 1);
    ASSERT_TRUE(world->AddObject(block));
    const std::vector<LiHandle>* faces = ren_SolidFacePrimitives(block);
    ASSERT_NE(faces, nullptr);
    // The decal's face apart, in its own painted copy; the other five share one mesh.
    ASSERT_EQ(faces->size(), 2u);
    int painted = 0;
    for (LiHandle h : *faces)
        painted += kit::FindPrimitive(h)->finish.texture != nullptr ? 1 : 0;
    EXPECT_EQ(painted, 1);
}

// A new scene starts from the model's plain materials: the decals an earlier
// scene or preview left on a live subtype-0 render material come off, and
// only from those.
TEST_F(RenderSceneTest, ClearingTheModelsDecalsTouchesOnlyLiveMaterialProperties) {
    struct Case {
        const char* name;
        uint8_t subType;
        uint8_t deleteState;
        bool cleared;
    };
    const Case cases[] = {{"live material", 0, ENT_LIVE, true},
                          {"other subtype", 1, ENT_LIVE, false},
                          {"deleted", 0, ENT_DELETED, false}};
    constexpr int32_t kColourClass = 0x50001;
    std::vector<std::unique_ptr<kelRenderDecal>> decals;
    std::vector<kelRenderProps*> props;
    for (const Case& c : cases) {
        auto* p = Add(new kelRenderProps(new kelRenderMaterial(""), -1), Color8(0, 0, 0));
        p->Flags().subType = c.subType;
        decals.push_back(std::make_unique<kelRenderDecal>());
        ASSERT_EQ(p->GetMaterial()->ApplyDecal(decals.back().get()), 1) << c.name;
        ASSERT_EQ(LiMaterialGetShader(p->GetMaterial()->KitMaterial(), kColourClass),
                  decals.back()->OuterDecal().GetShPtr())
            << c.name;
        p->Flags().SetDeleteState(c.deleteState);
        props.push_back(p);
    }
    ren_ClearModelDecals();
    for (size_t i = 0; i < props.size(); ++i) {
        kelRenderMaterial* m = props[i]->GetMaterial();
        const LiShader bound = LiMaterialGetShader(m->KitMaterial(), kColourClass);
        EXPECT_EQ(bound == m->GetColorShPtr(), cases[i].cleared) << cases[i].name;
        EXPECT_EQ(bound == decals[i]->OuterDecal().GetShPtr(), !cases[i].cleared) << cases[i].name;
        // Each material shows its own colour again before its decal goes.
        m->ApplyDecal(nullptr);
    }
}

// The crop a drag sets renders its rectangle only: inside it the picture is
// the uncropped render's, outside it the kit paints nothing of the model.
TEST_F(RenderSceneTest, ACropRendersOnlyItsRectangleOfThePicture) {
    Square(-20, -20, 60, 30, 0, Color8(20, 200, 20));
    AddAll();
    // A red backdrop: outside the crop the picture shows it.
    kelShaderBackground red("plain");
    red.SetArgColor("colour", Color8(220, 30, 30));
    ASSERT_TRUE(world->SetBackground(red));
    // Insets left, right, top, bottom of the 240 x 120 picture: pixels 60..179 x 30..89 are rendered.
    const int32_t insets[4] = {60, 60, 30, 30};
    struct Spot {
        double x, y;  // model point (pixel x = 4 (x + 10), y = 4 (20 - y))
        bool inside;
    };
    const Spot spots[] = {{20.0, 5.0, true},   {5.25, 12.25, true}, {34.75, -2.25, true},
                          {4.5, 5.0, false},   {35.5, 5.0, false},  {20.0, 13.0, false},
                          {20.0, -3.0, false}, {-8.0, 18.0, false}, {48.0, -8.0, false}};
    for (bool crop : {false, true}) {
        world->SetCropInsets(crop ? insets : nullptr);
        const std::string path = RenderFromAbove(3);
        ASSERT_FALSE(path.empty()) << crop;
        const LiHandle image = LiImageRead(path.c_str());
        ASSERT_NE(image, 0u);
        for (const Spot& s : spots)
            EXPECT_EQ(Dominant(Probe(image, s.x, s.y)), !crop || s.inside ? 1 : 0)
                << (crop ? "cropped " : "whole ") << s.x << "," << s.y;
        LiImageDestroy(image);
    }
    // No insets is no crop again.
    world->SetCropInsets(nullptr);
    const std::string path = RenderFromAbove(3);
    ASSERT_FALSE(path.empty());
    const LiHandle image = LiImageRead(path.c_str());
    ASSERT_NE(image, 0u);
    EXPECT_EQ(Dominant(Probe(image, -8.0, 18.0)), 1);
    LiImageDestroy(image);
    // The kit keeps its backdrop from render to render: the plain one again.
    world->SetBackground(kelShaderBackground("plain"));
}

// Line and area lights light the floor from their shapes: under a line
// light and beside an area light the floor is bright, far off it is dark.
// With their luminous geometry on, the shape shows in the scene, kept
// between renders by the curve or mesh the light was made from; off,
// nothing of the light is in the scene.
TEST_F(RenderSceneTest, LineAndAreaLightsLightTheFloorFromTheirShapes) {
    MeshClass* floor = Square(-10, -10, 50, 20, 0, Color8(200, 200, 200));
    const Pt3D a(0, 5, 2), b(10, 5, 2);
    auto* source = Add(new LineClass(&a, &b), Color8(255, 255, 255));
    auto* line = Add(new LightClass(LIGHT_LINE, 1.0), Color8(255, 255, 255));
    link_Add(source, line, LINK_LIGHT_CURVE, 0, 2);
    ASSERT_NE(line->Update(), 0);
    ASSERT_EQ(line->NumDefPts(), 2);
    MeshClass* panel = Square(24, 2, 28, 6, 3, Color8(255, 255, 255));
    auto* area = Add(new LightClass(LIGHT_AREA, 1.0), Color8(255, 255, 255));
    link_Add(panel, area, LINK_LIGHT_SURFACE, 0, 2);
    ASSERT_NE(area->Update(), 0);
    ASSERT_NE(area->Mesh(), nullptr);
    for (LightClass* light : {line, area}) {
        // Many samples of the shape a pixel, so the floor is smooth.
        light->Data().shadowSoftness = 5;
        light->Data().shadowQuality = 32;
    }
    world->Options().useAmbientLight = 0;
    // The brightness of the floor around a point (the mean of a few pixels).
    auto bright = [](LiHandle image, double x, double y) {
        int sum = 0;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const Color8 c = Probe(image, x + 0.25 * dx, y + 0.25 * dy);
                sum += c.red + c.green + c.blue;
            }
        return sum / 27;
    };
    struct Case {
        const char* name;
        LightClass* light;
        double nearX, nearY;                  // a floor point close under or beside the shape
        std::function<std::intptr_t()> kept;  // the handle of the shape shown, on the light's source
        std::function<void()> release;
    };
    const Case cases[] = {{"line", line, 5.0, 4.0, [&] { return source->RenderPrimitive(); },
                           [&] { source->DestroyRenderPrimitive(); }},
                          {"area", area, 26.0, 8.0, [&] { return panel->RenderPrimitive(); },
                           [&] { panel->DropDisplayData(true); }}};
    for (const Case& c : cases) {
        for (int16_t luminous : {1, 0}) {
            world->Reset();
            c.light->Data().emitterVisible = luminous;
            ASSERT_TRUE(world->AddObject(floor));
            const size_t before = world->Primitives().size();
            ASSERT_TRUE(world->AddLightEntity(c.light, -1.0)) << c.name;
            ASSERT_EQ(world->Lights().size(), 1u);
            EXPECT_NE(world->Lights()[0]->GetShPtr(), nullptr);
            EXPECT_EQ(world->Primitives().size(), before + (luminous ? 1u : 0u)) << c.name;
            const auto kept = c.kept();
            EXPECT_EQ(kept != 0, luminous != 0) << c.name;
            EXPECT_EQ(c.light->Data().renderPrimitive, 0) << c.name;
            const std::string path = RenderFromAbove(3);
            ASSERT_FALSE(path.empty()) << c.name;
            const LiHandle image = LiImageRead(path.c_str());
            ASSERT_NE(image, 0u);
            const int nearLit = bright(image, c.nearX, c.nearY), farLit = bright(image, 45.0, 15.0);
            EXPECT_GT(nearLit, 60) << c.name;
            EXPECT_GT(nearLit, farLit + 40) << c.name;
            LiImageDestroy(image);
            if (luminous) {
                // The next scene hands the kept shape to the kit again.
                const int64_t live = LiPrimitiveLiveCount();
                world->Reset();
                ASSERT_TRUE(world->AddLightEntity(c.light, -1.0));
                EXPECT_EQ(c.kept(), kept) << c.name;
                EXPECT_EQ(world->Primitives().size(), 1u);
                world->Reset();
                EXPECT_LE(LiPrimitiveLiveCount(), live) << "the light's shape goes with the world's lights";
            }
            c.release();
        }
    }
    // A line light of one point has no length: no light, logged.
    auto* stub = Add(new LightClass(LIGHT_LINE, 1.0), Color8(255, 255, 255));
    stub->AssignPts(line->AccessPts(ENT_PTS_START), 1);
    world->Reset();
    std::optional<LogCapture> log;
    log.emplace();
    EXPECT_FALSE(world->AddLightEntity(stub, -1.0));
    EXPECT_NE(log->Text().find("AddLineGoniometricLight() failed"), std::string::npos);
    EXPECT_TRUE(world->Lights().empty());
}

// What shows a line light with its luminous geometry on: its pipe solid in
// the light's colour, once in the scene even when the pipe came in as a
// solid before; a pipe that is not a pipe solid is logged and shows
// nothing of the light; without a pipe, its source curve's own primitive
// at the curve's width in the light's colour (off: the curve leaves the
// scene). An area light's source mesh shows in the light's material with
// the decals of the mesh.
TEST_F(RenderSceneTest, LineAndAreaLightsShowWhatTheyWereMadeFromInTheLightsMaterial) {
    const Color8 red(255, 0, 0);
    auto colourOf = [](LiHandle h) { return kit::FindPrimitive(h)->finish.colour; };
    const std::array<float, 3> lightColour{1.0f, 0.0f, 0.0f};
    auto count = [&](LiHandle h) {
        return std::count(world->Primitives().begin(), world->Primitives().end(), h);
    };
    const Pt3D a(0, 0, 0), b(0, 0, 5);

    // A line light along a path with its pipe, as the line light tool makes it.
    auto* path = Add(new LineClass(&a, &b), Color8(255, 255, 255));
    auto* light = Add(new LightClass(LIGHT_LINE, 1.0), red);
    link_Add(path, light, LINK_LIGHT_CURVE, 0, LINK_STATE_REFERENCE);
    ASSERT_NE(light->Update(), 0);
    auto* pipe = Add(new SolidClass(), Color8(0, 200, 0));
    pipe->SetSubType(217);
    pipe->data.D1 = 0.2;
    pipe->data.D2 = 0;
    link_Add(light, pipe, LINK_SOLID_PIPE, 0, LINK_STATE_NORMAL);
    ASSERT_EQ(pipe->Update(), 1);
    ASSERT_TRUE(world->AddObject(pipe));
    const std::vector<LiHandle> pipeMeshes = *ren_SolidFacePrimitives(pipe);
    ASSERT_FALSE(pipeMeshes.empty());
    const size_t scene = world->Primitives().size();
    ASSERT_TRUE(world->AddLightEntity(light, -1.0));
    EXPECT_EQ(world->Primitives().size(), scene) << "the pipe is in the scene once";
    for (LiHandle h : *ren_SolidFacePrimitives(pipe)) {
        EXPECT_EQ(count(h), 1);
        EXPECT_EQ(colourOf(h), lightColour) << "the pipe shows in the light's colour";
        EXPECT_FALSE(kit::FindPrimitive(h)->castShadow) << "it does not hide its own light";
    }
    EXPECT_EQ(path->RenderPrimitive(), 0) << "the path does not show beside its pipe";

    // A block where the pipe should be: logged, the light lights, nothing of it shows.
    link_RemoveAll(pipe, 0, 0);
    auto* block = Add(new BlockClass(Pt3D(4, 4, 0), 2, 2, 2), Color8(0, 200, 0));
    link_Add(light, block, LINK_SOLID_PIPE, 0, LINK_STATE_NORMAL);
    world->Reset();
    ASSERT_TRUE(world->AddObject(block));
    const std::vector<LiHandle> blockMeshes = *ren_SolidFacePrimitives(block);
    {
        LogCapture log;
        ASSERT_TRUE(world->AddLightEntity(light, -1.0));
        EXPECT_TRUE(log.Contains("Invalid solid type while rendering curve light.")) << log.Text();
    }
    EXPECT_EQ(world->Lights().size(), 1u);
    EXPECT_EQ(world->Primitives(), blockMeshes);
    for (LiHandle h : blockMeshes)
        EXPECT_NE(colourOf(h), lightColour) << "the block keeps its own material";
    link_RemoveAll(block, 0, 0);

    // Without a pipe: the path's own polyline, at the path's width.
    path->Pen().SetWeight(4.0f);
    for (int16_t luminous : {1, 0}) {
        light->Data().emitterVisible = luminous;
        world->Reset();
        ASSERT_TRUE(world->AddObject(path));
        const auto shown = static_cast<LiHandle>(path->RenderPrimitive());
        ASSERT_NE(shown, 0u);
        ASSERT_TRUE(world->AddLightEntity(light, -1.0));
        EXPECT_EQ(static_cast<LiHandle>(path->RenderPrimitive()), shown) << "the path keeps its primitive";
        EXPECT_EQ(count(shown), luminous ? 1 : 0);
        EXPECT_EQ(light->Data().renderPrimitive, 0);
        if (luminous) {
            EXPECT_EQ(colourOf(shown), lightColour);
            EXPECT_EQ(kit::FindPrimitive(shown)->lineWidth, 4);
        }
    }
    // A path the scene has not shown gets the light's shape as its primitive.
    light->Data().emitterVisible = 1;
    path->DestroyRenderPrimitive();
    world->Reset();
    ASSERT_TRUE(world->AddLightEntity(light, -1.0));
    ASSERT_NE(path->RenderPrimitive(), 0);
    EXPECT_EQ(world->Primitives(), std::vector<LiHandle>{static_cast<LiHandle>(path->RenderPrimitive())});
    path->DestroyRenderPrimitive();

    // An area light on a mesh with a decal: the mesh in the light's material, decal on.
    MeshClass* panel = Square(10, 0, 14, 4, 3, Color8(0, 0, 255));
    auto* area = Add(new LightClass(LIGHT_AREA, 1.0), red);
    link_Add(panel, area, LINK_LIGHT_SURFACE, 0, LINK_STATE_REFERENCE);
    ASSERT_NE(area->Update(), 0);
    auto* decal = Add(new kelRenderDecal(), Color8(0, 0, 0));
    for (bool decalled : {false, true}) {
        if (decalled)
            link_Add(panel, decal, LINK_RENDER_DECAL, 0, LINK_STATE_NORMAL);
        world->Reset();
        ASSERT_TRUE(world->AddObject(panel));
        const auto shown = static_cast<LiHandle>(panel->RenderPrimitive());
        ASSERT_NE(shown, 0u);
        ASSERT_TRUE(world->AddLightEntity(area, -1.0));
        EXPECT_EQ(static_cast<LiHandle>(panel->RenderPrimitive()), shown);
        EXPECT_EQ(world->Primitives(), std::vector<LiHandle>{shown});
        EXPECT_EQ(kit::FindPrimitive(shown)->finish.texture != nullptr, decalled);
        if (!decalled)
            EXPECT_EQ(colourOf(shown), lightColour);
    }
    world->Reset();
    link_RemoveAll(decal, 0, 0);
}

// A text of an outline font renders filled: most of the ring of an "O" is in
// the text's colour, its counter (the hole) keeps the backdrop.
TEST_F(RenderSceneTest, ATextRendersAsItsFilledOutlinesWithTheirHoles) {
    font_SetFamilySource([] { return std::vector<FontFamilyInfo>{{"Liberation Sans", true}}; });
    font_LoadFonts();
    auto* text = Add(new TextClass(Pt3D(0, 0, 0), "O"), Color8(20, 20, 230));
    text->Font().SetFontId(font_IndexByName("Liberation Sans"));
    text->Font().SetStyle(0);
    text->Font().SetAngle(0.0f);
    text->SetHeight(16.0);
    text->Block().xAxis = Pt3D(1, 0, 0);
    text->Block().yAxis = Pt3D(0, 1, 0);
    text->Block().normal = Pt3D(0, 0, 1);
    text->SetSubType(TEXT_HORIZONTAL);
    text->Pen().SetWeight(0.0f);
    ASSERT_EQ(text->Update(), 1);
    // The glyph's box in model space.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const GlyphSlot& slot : text->ModelGlyphs())
        for (const GlyphContour& contour : slot.contours)
            for (int i = 0; i < contour.count; ++i) {
                x0 = std::min<double>(x0, contour.points[i].x);
                x1 = std::max<double>(x1, contour.points[i].x);
                y0 = std::min<double>(y0, contour.points[i].y);
                y1 = std::max<double>(y1, contour.points[i].y);
            }
    ASSERT_LT(x0, x1);
    ASSERT_LT(y0, y1);
    ASSERT_TRUE(world->AddObject(text));
    const std::string path = RenderFromAbove(3);
    ASSERT_FALSE(path.empty());
    const LiHandle image = LiImageRead(path.c_str());
    ASSERT_NE(image, 0u);
    int filled = 0, total = 0;
    for (double x = x0; x <= x1; x += 0.25)
        for (double y = y0; y <= y1; y += 0.25) {
            ++total;
            filled += Dominant(Probe(image, x, y)) == 2 ? 1 : 0;
        }
    // An outline one pixel wide covers about a tenth of the box; the filled
    // ring about a third.
    EXPECT_GT(filled * 100, total * 22) << filled << " of " << total;
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    EXPECT_EQ(Dominant(Probe(image, cx, cy)), -1) << "the counter of the O is a hole";
    // Halfway between the box's left edge and the counter: the ring itself.
    EXPECT_EQ(Dominant(Probe(image, x0 + (x1 - x0) * 0.06, cy)), 2);
    EXPECT_EQ(Dominant(Probe(image, cx, y1 - (y1 - y0) * 0.04)), 2);
    LiImageDestroy(image);
    font_SetFamilySource(nullptr);
}

// The environment map of a world: the kit environment of the record's
// picture, placed by its centre and size; rays from the eye still see the
// primary background; no record clears the kit's environment.
TEST_F(RenderSceneTest, TheEnvironmentMapIsTheKitsAndTheEyeSeesThePrimaryBackground) {
    // A 4:3 cross picture, all orange.
    ImgPixels orange;
    orange.width = 8;
    orange.height = 6;
    for (int k = 0; k < 8 * 6; ++k)
        orange.rgba.insert(orange.rgba.end(), {250, 140, 0, 255});
    const std::string file = dir.file("cross.bmp");
    std::string message;
    ASSERT_TRUE(img_Write(file, IMG_BMP, orange, &message)) << message;
    EnvironmentMapRecord map;
    map.use = 1;
    map.mapType = 3;
    map.images[0] = file;
    ren_EnvironmentFit(Pt3D(0, 0, 0), Pt3D(2, 2, 2), &map.centre, &map.size);
    EXPECT_NEAR(map.size, 1.5 * std::sqrt(3.0) + 1.0, 1e-9);
    kelShaderBackground plain("plain");
    plain.SetArgColor("colour", Color8(10, 20, 200));
    ASSERT_TRUE(world->SetEnvironment(&map, &plain));
    ASSERT_NE(world->Environment(), 0u);
    ASSERT_NE(kit::S().environment, nullptr);
    EXPECT_TRUE(kit::S().environment->fixed);
    EXPECT_NEAR(kit::S().environment->centre[0], 1.0f, 1e-6);
    EXPECT_NEAR(kit::S().environment->size, map.size, 1e-5);
    const std::string path = RenderFromAbove(3);
    ASSERT_FALSE(path.empty());
    const LiHandle image = LiImageRead(path.c_str());
    ASSERT_NE(image, 0u);
    EXPECT_EQ(Dominant(Probe(image, 20, 5)), 2) << "the primary background straight on";
    LiImageDestroy(image);
    // A picture that cannot be read makes no environment; no record clears it.
    EnvironmentMapRecord missing = map;
    missing.images[0] = dir.file("no such picture.bmp");
    world->SetEnvironment(&missing, &plain);
    EXPECT_EQ(world->Environment(), 0u);
    ASSERT_TRUE(world->SetEnvironment(&map, &plain));
    EXPECT_TRUE(world->SetEnvironment(nullptr, nullptr));
    EXPECT_EQ(world->Environment(), 0u);
    EXPECT_EQ(kit::S().environment, nullptr);
}

// The kit draws no foreground but "none": the world takes that one (the
// default every render sets) and refuses any other kind.
TEST_F(RenderSceneTest, TheWorldTakesTheNoneForegroundAndRefusesOtherKinds) {
    EXPECT_TRUE(world->SetForeground(kelShaderForeground("none")));
    kelShaderBackground notForeground("plain");
    ASSERT_NE(notForeground.GetShPtr(), nullptr);
    std::optional<LogCapture> log;
    log.emplace();
    EXPECT_FALSE(world->SetForeground(notForeground));
}

// The Render to File dialog's modes: eight of them in their order, a cursor
// that stops at the eighth, names found again whatever their case.
TEST_F(RenderSceneTest, TheRenderModeListOffersEightModesInOrder) {
    WriteProgramTexts(dir.file("roots/share"), TORVEX_SOURCE_DIR "/data");
    FolderRoots roots(dir.file("roots"));
    ASSERT_EQ(IString_Init(), 1);
    ASSERT_TRUE(ren2_Init(true));
    int32_t cursor = -1, mode = 0;
    std::vector<int32_t> modes;
    char buffer[64];
    for (const char* name = ren_FirstRenderMode(&cursor, &mode, buffer, sizeof buffer); name != nullptr;
         name = ren_NextRenderMode(&cursor, &mode, buffer, sizeof buffer))
        modes.push_back(mode);
    EXPECT_EQ(modes, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 11, 12}));
    EXPECT_EQ(cursor, 8);
    EXPECT_EQ(ren_NextRenderMode(&cursor, &mode, buffer, sizeof buffer), nullptr);
    EXPECT_EQ(cursor, 8);
    const std::string name = ren_RenderModeName(4, buffer, sizeof buffer);
    ASSERT_FALSE(name.empty());
    std::string upper = name;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(ren_RenderModeFromName(upper.c_str()), 4);
    EXPECT_EQ(ren_RenderModeFromName("no such mode"), 0);
    EXPECT_EQ(ren_RenderModeName(7, buffer, sizeof buffer), nullptr);
    char small[4];
    EXPECT_EQ(std::string(ren_RenderModeName(4, small, sizeof small)), name.substr(0, 3));
    ren2_Init(false);
}

}  // namespace
}  // namespace torvex::test
