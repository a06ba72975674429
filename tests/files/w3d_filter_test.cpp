// The W3D export's scene: models with their materials, the lights it takes and
// leaves out, the default lights, aimed transforms, quads split in two, and
// the writer's answers.
#include "modeling/files/filters/ffltrW3D.h"

#include <filesystem>

#include "modeling/acis/mesh/facets.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/display/light/light.h"
#include "modeling/files/w3d/sg_port.h"
#include "modeling/ports/status_port.h"
#include "tests/files/doc_test_support.h"

namespace torvex::test {
namespace {

// Facet source for MeshClass entities. It returns false for another entity type or a mesh without
// facets and leaves *out as it was. The view points into the mesh's own arrays and copies no
// elements, so it holds only as long as the mesh keeps them unchanged.
bool MeshFacets(EntData* entity, FacetMeshView* out) {
    const auto* mesh = dynamic_cast<const MeshClass*>(entity);
    if (mesh == nullptr || mesh->FacetCount() == 0)
        return false;
    *out = {mesh->VertexCount(),     mesh->NormalCount(),    mesh->FacetCount(),
            mesh->Vertices().data(), mesh->Normals().data(), mesh->Facets().data()};
    return true;
}

// Takes the place of the scene writer and keeps what the last WriteFile was given, so tests can
// look at the scene after the export is over. It creates no file and answers 1 for success; a new
// export overwrites the record, and writes counts the calls.
class RecordingScene : public SgScenePort {
  public:
    bool Initialize() override { return initializes; }
    int16_t WriteFile(const std::string& target, float encoderQuality, const SgScene& written) override {
        ++writes;
        path = target;
        quality = encoderQuality;
        scene = written;
        return 1;
    }
    bool initializes = true;
    int writes = 0;
    std::string path;
    float quality = -1;
    SgScene scene;
};

class W3dFilterTest : public DocFixture {
  protected:
    void SetUp() override {
        DocFixture::SetUp();
        previousSource_ = Ent_SetFacetMeshSource(ENT_MESH, MeshFacets);
        sg_SetScenePort(&scene_);
    }
    void TearDown() override {
        // The port is detached while scene_ still exists, because it was installed by address.
        sg_SetScenePort(nullptr);
        Ent_SetFacetMeshSource(ENT_MESH, previousSource_);
        DocFixture::TearDown();
    }
    MeshClass* AddMesh(const char* name, const Color8& colour) {
        auto* mesh = new MeshClass();
        MeshFacet quad;
        quad.point0 = 0, quad.point1 = 1, quad.point2 = 2, quad.point3 = 3;
        quad.normal0 = quad.normal1 = quad.normal2 = quad.normal3 = 0;
        MeshFacet triangle;
        // point3 and the normals keep their defaults: the export then gives one triangle with
        // normal index 0, where the quad gives two.
        triangle.point0 = 0, triangle.point1 = 2, triangle.point2 = 4;
        mesh->TakeArrays({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 2, 0}}, {DPt3D(0, 0, 1)},
                         {quad, triangle});
        mesh->SetName(name);
        mesh->SetColor(colour);
        Add(mesh);
        return mesh;
    }
    LightClass* AddLight(uint8_t kind, bool on, bool shown) {
        auto* light = new LightClass(kind, Pt3D(0, 0, 10), Pt3D(0, 0, -1), 0.5);
        light->Data().on = on ? 1 : 0;
        light->Flags().shown = shown ? 1 : 0;
        Add(light);
        return light;
    }
    // Leaves the shown flag as the caller set it, so AddLight can set it first. The model gets the
    // bare pointer, and nothing in this fixture deletes it.
    void Add(EntData* entity) {
        entity->Flags().layer = document->layers->GetCurrentIndex();
        document->model->Append(entity);
    }
    int16_t Export(kelW3DFilterC& filter, const char* name = "part.w3d") { return filter.Export(Spec(name)); }

    RecordingScene scene_;
    FacetMeshSource previousSource_ = nullptr;
};

TEST_F(W3dFilterTest, OneRedMeshGivesOneModelWithItsMaterialAndTheDefaultLights) {
    AddMesh("Plate", Color8(255, 0, 0));
    kelW3DFilterC filter(nullptr, 0, nullptr);
    ASSERT_EQ(Export(filter), 1);
    ASSERT_EQ(scene_.scene.models.size(), 1u);
    const SgModel& model = scene_.scene.models[0];
    EXPECT_EQ(model.node.name, "Plate");
    EXPECT_EQ(model.node.parent, "<NULL>");
    EXPECT_EQ(model.material.shaderName, "PlateShader");
    EXPECT_EQ(model.material.materialName, "Platematerial");
    const std::array<float, 4> red = {1, 0, 0, 0};
    EXPECT_EQ(model.material.ambient, red);
    EXPECT_EQ(model.material.diffuse, red);
    EXPECT_EQ(model.material.specular, red);
    EXPECT_EQ(model.material.reflectivity, 0);
    // The quad's first half in record order, the triangle, then the quad's second half.
    const std::vector<SgTriangle> triangles = {{0, 1, 2, 0, 0, 0}, {0, 2, 4, 0, 0, 0}, {2, 3, 0, 0, 0, 0}};
    // The quad 0, 1, 2, 3 splits along the diagonal from 0 to 2 into 0, 1, 2 and 2, 3, 0. The
    // second half comes after both records, so the first triangles still line up with the facets:
    // triangle 1 is facet 1.
    EXPECT_EQ(model.triangles, triangles);
    EXPECT_EQ(model.positions.size(), 15u);
    EXPECT_EQ(model.normals.size(), 3u);
    ASSERT_EQ(scene_.scene.lights.size(), 2u);
    EXPECT_EQ(scene_.scene.lights[0].type, SgLightType::Directional);
    EXPECT_EQ(scene_.scene.lights[1].type, SgLightType::Ambient);
    EXPECT_FLOAT_EQ(scene_.scene.lights[1].colour[3], 0);
    EXPECT_EQ(scene_.scene.lights[0].resourceName, scene_.scene.lights[0].node.name + "light");
}

TEST_F(W3dFilterTest, LightsAreTakenByKindOnFlagAndVisibility) {
    struct Case {
        const char* what;
        uint8_t kind;
        bool on;
        bool shown;
        bool exported;
    };
    const Case cases[] = {
        {"lit spot", 2, true, true, true},
        {"spot switched off", 2, false, true, false},
        {"hidden ambient", 4, true, false, true},
        {"hidden point", 1, true, false, false},
        {"unsupported kind 3", 3, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each row, so that one light alone decides whether the defaults are added.
        document->model->Clear(1);
        AddLight(c.kind, c.on, c.shown);
        kelW3DFilterC filter(nullptr, 0, nullptr);
        ASSERT_EQ(Export(filter), 1);
        const auto& lights = scene_.scene.lights;
        // Repeats the rule under test: a light counts when it is on and either shown or ambient.
        // The hidden point gives 0 + 2 lights, the hidden ambient 1 + 0, and kind 3 gives 0 + 0,
        // since it suppresses the defaults though it is not exported itself.
        const bool lit = c.on && (c.shown || c.kind == 4);
        // Defaults come only when the model holds no lit light, supported or not.
        EXPECT_EQ(lights.size(), (c.exported ? 1u : 0u) + (lit ? 0u : 2u));
    }
}

TEST_F(W3dFilterTest, SelectionScopeTakesOnlySelectedEntitiesButDefaultsFollowTheWholeModel) {
    AddMesh("Plate", Color8(0, 0, 255));
    kelW3DFilterC filter(nullptr, 0, nullptr);
    // With 1 the export takes selected entities, and nothing is selected here, so the plate is
    // left out.
    filter.scopeFlag = 1;
    ASSERT_EQ(Export(filter), 1);
    EXPECT_TRUE(scene_.scene.models.empty());
    EXPECT_EQ(scene_.scene.lights.size(), 2u) << "only the default lights";
    // Lit but not selected: it is not exported, yet it keeps the default lights away, so the scene
    // ends up with no lights at all.
    AddLight(1, true, true);
    ASSERT_EQ(Export(filter), 1);
    EXPECT_TRUE(scene_.scene.lights.empty()) << "a lit light outside the selection still counts";
}

TEST_F(W3dFilterTest, LightColourSpotAngleAndAttenuation) {
    LightClass* spot = AddLight(2, true, true);
    spot->SetColorRGB(255, 0, 51);
    spot->Data().coneAngle = 40;
    spot->Data().falloff = 3;
    kelW3DFilterC filter(nullptr, 0, nullptr);
    ASSERT_EQ(Export(filter), 1);
    ASSERT_EQ(scene_.scene.lights.size(), 1u);
    const SgLight& light = scene_.scene.lights[0];
    // Colours are halved on the way: 255 / 255 / 2 is 0.5 and 51 / 255 / 2 is 0.1. The spot angle
    // is half the cone, 40 giving 20.
    EXPECT_FLOAT_EQ(light.colour[0], 0.5f);
    EXPECT_FLOAT_EQ(light.colour[1], 0);
    EXPECT_FLOAT_EQ(light.colour[2], 0.1f);
    EXPECT_FLOAT_EQ(light.spotAngle, 20);
    EXPECT_EQ(light.attenuation, (std::array<float, 3>{0, 0, 1}));

    // Falloff 1, 2 and 3 put a 1 into the first, second and third slot; 4 and 5 repeat 2 and 3,
    // and the values 0 and 6 on either side of that range give zeros.
    const std::pair<int16_t, std::array<float, 3>> rows[] = {{1, {1, 0, 0}}, {2, {0, 1, 0}}, {3, {0, 0, 1}},
                                                             {4, {0, 1, 0}}, {5, {0, 0, 1}}, {0, {0, 0, 0}},
                                                             {6, {0, 0, 0}}};
    for (const auto& [falloff, expected] : rows)
        EXPECT_EQ(W3D_Attenuation(falloff), expected) << falloff;
}

TEST_F(W3dFilterTest, AimedTransformsTurnMinusZOntoTheAim) {
    // The second argument is the point aimed at, not a direction. From (0, 0, 10) to the origin
    // the aim is already -z, so the rotation is the identity and the position lands in elements 12
    // to 14.
    const auto down = W3D_AimedTransform(Pt3D(0, 0, 10), Pt3D(0, 0, 0));
    const std::array<float, 16> identityAt10 = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1};
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(down[i], identityAt10[i], 1e-6) << i;
    // Row vectors: (0, 0, -1) x R is minus the third row.
    const auto alongX = W3D_AimedTransform(Pt3D(0, 0, 0), Pt3D(5, 0, 0));
    // Elements 8 to 10 are the third row. Negated they give (1, 0, 0): the aim has unit length
    // although the target is 5 away.
    EXPECT_NEAR(-alongX[8], 1, 1e-6);
    EXPECT_NEAR(-alongX[9], 0, 1e-6);
    EXPECT_NEAR(-alongX[10], 0, 1e-6);
}

class StatusLines : public StatusPort {
  public:
    void ui_ShowStatus(int16_t kind, int16_t, const char* text) override {
        shown.push_back(std::to_string(kind) + ":" + (text != nullptr ? text : ""));
    }
    std::vector<std::string> shown;
};

TEST_F(W3dFilterTest, WriterAnswersAndTheListing) {
    AddMesh("Plate", Color8(0, 255, 0));
    kelW3DFilterC filter(nullptr, 0, nullptr);
    filter.SetQuality(0.5f);
    // Same scale as SGUtils::QualityFactor, 100 + 900 * 0.5; the writer itself gets the plain 0.5,
    // as checked below.
    EXPECT_EQ(filter.EncoderQuality(), 550);

    // The listing beside the file only when asked for; the status line says
    // what the export does.
    StatusLines status;
    status_SetPort(&status);
    ASSERT_EQ(Export(filter), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("part.w3d.DebugInfo.txt")));
    EXPECT_FLOAT_EQ(scene_.quality, 0.5f);
    EXPECT_EQ(status.shown, std::vector<std::string>{"4:Building the W3D scene"});
    filter.SetLogFlag(true);
    status.shown.clear();
    ASSERT_EQ(Export(filter), 1);
    EXPECT_TRUE(std::filesystem::exists(dir.file("part.w3d.DebugInfo.txt")));
    EXPECT_EQ(status.shown,
              (std::vector<std::string>{"4:Building the W3D scene", "4:Writing the listing of the W3D scene",
                                        "4:The listing of the W3D scene is written"}));
    status_SetPort(nullptr);

    // A scene that cannot be set up: 0 and nothing written.
    scene_.initializes = false;
    // The log flag is still on from above, so the absent listing shows that a failed setup ends
    // the export before the listing too.
    const int writes = scene_.writes;
    EXPECT_EQ(Export(filter, "none.w3d"), 0);
    EXPECT_EQ(scene_.writes, writes);
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.w3d.DebugInfo.txt")));

    // The default writer refuses with a message and leaves its listing.
    sg_SetScenePort(nullptr);
    messages.clear();
    EXPECT_EQ(Export(filter, "refused.w3d"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("refused.w3d")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("refused.w3d.DebugInfo.txt")));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "W3D files cannot be written");
}

// The scene graph's writer, as the program installs it: the export of a mesh
// with its log option refuses the W3D file with the message and leaves the
// dump of the graph it built, the mesh's model, shader and material in it.
TEST_F(W3dFilterTest, TheSceneGraphWriterDumpsTheExportAndRefusesTheFile) {
    AddMesh("Plate", Color8(0, 0, 255));
    SgGraphScenePort graph;
    // Replaces the recording scene that SetUp installed, so the export runs through the real
    // graph.
    sg_SetScenePort(&graph);
    kelW3DFilterC filter(nullptr, 0, nullptr);
    filter.SetLogFlag(true);
    messages.clear();
    EXPECT_EQ(Export(filter, "graph.w3d"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("graph.w3d")));
    EXPECT_EQ(messages, std::vector<std::string>{"W3D files cannot be written"});
    const std::string dump = ReadFileBytes(dir.file("graph.w3d.DebugInfo.txt"));
    // Blue (0, 0, 255) appears as 0 0 1, and the 3 faces are the quad's two halves plus the
    // triangle, over 5 points. The lights listed are the defaults, as the model holds none. The
    // texts include the dump's spacing, so a change of its layout shows up here.
    for (const char* expected : {"Debug Info for ", "Name:Plate    NodeType:  Model", "Name:PlateShader\n",
                                 "Name:Platematerial\n", "Ambient:  0.000000 0.000000 1.000000",
                                 "-- Directional light", "-- Ambient", "Faces:  3  Verts: 5"})
        EXPECT_NE(dump.find(expected), std::string::npos) << expected << " is not in\n" << dump;
}

}  // namespace
}  // namespace torvex::test
