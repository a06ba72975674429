// The W3D scene graph as the export builds it: names of every object after
// its entity, the world root as the parent of nodes without one, the
// encoder's quality factor, the compile's progress relay, the refusal to
// write a W3D file on this platform, and the scene dump as golden text.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "modeling/files/doc_services.h"
#include "modeling/files/w3d/s3d_debuginfo.h"
#include "modeling/files/w3d/sg_port.h"
#include "modeling/files/w3d/sg_utils.h"
#include "tests/support/temp_dir.h"

namespace {

using torvex::test::ReadFileBytes;
using torvex::test::TempDir;

std::time_t FixedClock() {
    return 1800000000;
}

// Message boxes of the document services collected while the object lives.
class Messages {
  public:
    Messages() {
        // Everything but messageBox keeps its default while the object lives, so the program's
        // other services are not available then. The lambda holds this, so the object must stay
        // where it is until the destructor puts the earlier services back.
        DocServices services;
        services.messageBox = [this](const std::string& text, const std::string&) { texts.push_back(text); };
        previous_ = DOC_SetServices(services);
    }
    ~Messages() { DOC_SetServices(previous_); }
    std::vector<std::string> texts;

  private:
    DocServices previous_;
};

SgModel Model(const std::string& name, float red) {
    SgModel model;
    model.node.name = name;
    model.material.shaderName = name + "Shader";
    model.material.materialName = name + "material";
    model.material.ambient = model.material.diffuse = model.material.specular = {red, 0.5f, 0.25f, 0};
    // Flat x, y, z triples: the four corners of a square of side 2. A triangle record below holds
    // three point indices and then three normal indices, and the two triangles share the diagonal
    // from 0 to 2.
    model.positions = {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0};
    model.normals = {0, 0, 1};
    model.triangles = {{0, 1, 2, 0, 0, 0}, {2, 3, 0, 0, 0, 0}};
    model.node.transform[12] = 5;
    return model;
}

SgScene BoxAndLamp() {
    SgScene scene;
    scene.models.push_back(Model("Box", 1.0f));
    // The percent signs check that a name is not taken as a format string: this one must come out
    // letter for letter in the palettes and the dump.
    scene.models.push_back(Model("50%off %s", 0.0f));
    SgLight lamp;
    lamp.node.name = "Lamp";
    lamp.resourceName = "Lamplight";
    lamp.type = SgLightType::Spot;
    lamp.colour = {0.5f, 0.5f, 0.25f, 0};
    lamp.spotAngle = 22.5f;
    lamp.attenuation = {0, 1, 0};
    scene.lights.push_back(lamp);
    SgLight ambient;
    ambient.node.name = "Ambient";
    ambient.type = SgLightType::Ambient;
    ambient.colour = {0.2f, 0.2f, 0.2f, 0};
    scene.lights.push_back(ambient);
    return scene;
}

std::vector<std::string> Names(const SgPalette& palette) {
    std::vector<std::string> names;
    for (const SgPaletteEntry& e : palette.Entries())
        names.push_back(e.name);
    return names;
}

TEST(SgUtilsTest, EveryObjectIsNamedAfterItsEntity) {
    SGUtils graph;
    ASSERT_EQ(graph.Initialize(), SG_OK);
    ASSERT_EQ(W3D_BuildGraph(graph, BoxAndLamp()), SG_OK);
    const SgSceneGraph& g = *graph.Graph();
    using Names_ = std::vector<std::string>;
    EXPECT_EQ(Names(g.models), (Names_{"Box", "50%off %s"}));
    // The root takes index 0, the models follow in scene order, then the lights. A light's node
    // carries the "light" suffix while its entry in the lights palette does not.
    EXPECT_EQ(Names(g.nodes), (Names_{"World", "Box", "50%off %s", "Lamplight", "Ambientlight"}));
    EXPECT_EQ(Names(g.shaders), (Names_{"BoxShader", "50%off %sShader"}));
    EXPECT_EQ(Names(g.materials), (Names_{"Boxmaterial", "50%off %smaterial"}));
    EXPECT_EQ(Names(g.lights), (Names_{"Lamp", "Ambient"}));
    // The model's own style palette holds a style of its name, pointing at its shader.
    const auto box = std::dynamic_pointer_cast<SgModelResource>(g.models.Entry(0)->resource);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Names(*box->styles), Names_{"Box"});
    const auto shader = std::dynamic_pointer_cast<SgShaderResource>(g.shaders.Entry(1)->resource);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->channels, SG_CHANNEL_MATERIAL);
    EXPECT_EQ(shader->materialIndex, 1);
    // With the root at 0, model n sits at node n + 1, so entry 2 is the second model and its
    // resourceIndex is 1. Its styleIndex is 0 because styles are numbered within the model's own
    // palette, not across the graph.
    const auto node = std::dynamic_pointer_cast<SgGraphNode>(g.nodes.Entry(2)->resource);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->parent, 0) << "no parent attaches to the world root";
    EXPECT_EQ(node->resourceIndex, 1);
    EXPECT_EQ(node->styleIndex, 0);
}

TEST(SgUtilsTest, AnUnknownParentFailsTheNodeAndAddsNothing) {
    SGUtils graph;
    EXPECT_LT(graph.CreateModelNode(SGNodeDesc("Early"), 0), 0) << "before Initialize";
    ASSERT_EQ(graph.Initialize(), SG_OK);
    std::shared_ptr<SgLightResource> light;
    EXPECT_EQ(graph.CreateLightNode(SGNodeDesc("Lamp", "Nowhere"), &light), SG_NOT_FOUND);
    EXPECT_EQ(graph.CreateLightNode(SGNodeDesc("Lamp", "World"), &light), SG_OK);
    // The parent is looked up by node name, so a light is found as "Lamplight", not under the
    // "Lamp" it was created with.
    EXPECT_EQ(graph.CreateLightNode(SGNodeDesc("Child", "Lamplight"), &light), SG_OK);
    EXPECT_EQ(Names(graph.Graph()->nodes), (std::vector<std::string>{"World", "Lamplight", "Childlight"}));
    std::shared_ptr<SgGraphNode> found;
    int32_t index = -1;
    EXPECT_EQ(graph.FindNode("<NULL>", &found, &index), SG_OK);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(graph.CreateModelNode(SGNodeDesc("Box"), 7), SG_NOT_FOUND) << "no model 7";
}

// The expected values follow 100 + 900 * quality, with quality held between 0 and 1: 0.5 gives
// 550. The float 0.9f lies just under 0.9, so the sum falls short of 910 and loses its fraction,
// giving 909. NaN counts as 0.
TEST(SgUtilsTest, TheQualityFactorRunsFromOneHundredToAThousand) {
    const struct {
        float quality;
        int32_t factor;
    } cases[] = {
        {0.9f, 909},  {0.5f, 550},  {0.0f, 100}, {-0.3f, 100}, {std::numeric_limits<float>::quiet_NaN(), 100},
        {1.0f, 1000}, {7.0f, 1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SGUtils::QualityFactor(c.quality), c.factor) << c.quality;
}

class RecordingProgress : public SGUtils {
  public:
    void Progress(float percent) override { reported.push_back(percent); }
    std::vector<float> reported;
};

TEST(SgUtilsTest, TheProgressRelayReportsEachGainOfMoreThanOnePoint) {
    RecordingProgress target;
    SG_SetProgressTarget(&target);
    // A count of -1 resets the relay, and the first count after it becomes the total. Of 200, one
    // step is 0.5 percent: the first report is 0.5, then 1.0 and 1.5 are held back because the
    // gain must exceed 1, and 2.0 is reported.
    SG_ProgressRelay(-1);
    for (int32_t remaining = 200; remaining >= 0; --remaining)
        SG_ProgressRelay(remaining);
    // The relay was given the address of a local object, so it is cleared before an assertion can
    // end the test.
    SG_SetProgressTarget(nullptr);
    ASSERT_FALSE(target.reported.empty());
    EXPECT_NEAR(target.reported.front(), 0.5f, 1e-4f) << "first report as soon as percent is above 0";
    for (size_t i = 1; i < target.reported.size(); ++i) {
        const float gain = target.reported[i] - target.reported[i - 1];
        EXPECT_GT(gain, 1.0f) << "report " << i;
        EXPECT_LE(gain, 1.5001f) << "report " << i << " came late";
    }
    EXPECT_GE(target.reported.back(), 98.5f);

    // Without a target nothing is reported; a reset starts a new total.
    SG_ProgressRelay(-1);
    SG_ProgressRelay(10);
    SG_ProgressRelay(5);
    // After the reset, 5 left of 10 would be 50 percent; the last report is still the old one, so
    // nothing reached the detached target.
    EXPECT_GE(target.reported.back(), 98.5f);
}

TEST(SgUtilsTest, NoW3DFileIsWrittenAndTheUserIsTold) {
    TempDir dir;
    const std::string path = dir.file("part.w3d");
    Messages messages;
    SGUtils graph;
    ASSERT_EQ(graph.Initialize(), SG_OK);
    EXPECT_EQ(graph.WriteFile(path, 0.9f), SG_NOT_WRITABLE);
    EXPECT_EQ(graph.LastQualityFactor(), 909);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(messages.texts, std::vector<std::string>{"W3D files cannot be written"});

    SgGraphScenePort port;
    // The port reports failure as 0, whereas the graph's own WriteFile returns the code
    // SG_NOT_WRITABLE.
    EXPECT_EQ(port.WriteFile(path, 0.9f, BoxAndLamp()), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(port.DumpDebugInfo(path, BoxAndLamp()));
    EXPECT_TRUE(std::filesystem::exists(path + ".DebugInfo.txt"));
    EXPECT_FALSE(port.DumpDebugInfo(dir.file("missing/part.w3d"), BoxAndLamp()))
        << "a dump that cannot be made";
}

// The golden dump, with "@PATH@" for the exported path and "@TIME@" for the
// header's time.
TEST(SgUtilsTest, TheSceneDumpMatchesItsGoldenText) {
    TempDir dir;
    const std::string path = dir.file("part.w3d");
    S3DDebugInfo::SetClock(FixedClock);
    SGUtils graph;
    ASSERT_EQ(graph.Initialize(), SG_OK);
    ASSERT_EQ(W3D_BuildGraph(graph, BoxAndLamp()), SG_OK);
    EXPECT_EQ(graph.DumpDebugInfo(path), 0);
    S3DDebugInfo::SetClock(nullptr);

    std::string golden =
        ReadFileBytes(std::string(TORVEX_SOURCE_DIR) + "/tests/fixtures/w3d/part.w3d.DebugInfo.txt");
    // An empty text has no markers, and replace would throw on a position of npos.
    ASSERT_FALSE(golden.empty());
    // The stamp is made in the machine's local zone, as the dump's header is, so the golden text
    // holds in any time zone. asctime_r ends its text with a newline, which is why the newline is
    // replaced together with @TIME@.
    const std::time_t when = FixedClock();
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[64] = {};
    asctime_r(&local, stamp);
    golden.replace(golden.find("@PATH@"), 6, path);
    golden.replace(golden.find("@TIME@\n"), 7, stamp);
    const std::string dumped = ReadFileBytes(path + ".DebugInfo.txt");
    EXPECT_EQ(dumped, golden);
    const std::string tail = "\tEmpty Palette";
    ASSERT_GE(dumped.size(), tail.size());
    EXPECT_EQ(dumped.substr(dumped.size() - tail.size()), tail) << "the last palette's line has no end";
}

TEST(SgUtilsTest, ADumpThatCannotBeCreatedWritesNothing) {
    TempDir dir;
    S3DDebugInfo dump;
    EXPECT_EQ(dump.Open(dir.file("missing/part.w3d")), 0);
    SgPalette empty;
    // Open has failed, so these calls must do nothing, with an empty palette and with a null one
    // alike.
    dump.DumpNodePalette(&empty);
    dump.DumpMotionPalette(nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
