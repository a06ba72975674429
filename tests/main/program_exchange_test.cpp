// Claris CAD drawings and 3D Studio meshes into the model under the program's
// wiring: File > Import's path by file type 98 and the 3DS filter's port,
// layers, kinds, colours, order and justification as converted, one undo step
// per import, and a damaged file refused with the model and history as they were.
#include <cmath>
#include <string>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/claris/claris_import.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_layout.h"
#include "modeling/files/filters/foreign_port.h"
#include "modeling/files/filters/tdsfilter.h"
#include "modeling/undo/undolist.h"
#include "tests/files/claris_bytes.h"
#include "tests/files/threeds_bytes.h"
#include "tests/main/program_doc_fixture.h"

namespace torvex::test {
namespace {

using namespace claris;

// Imports run through the installed document services, but their begin and end undo calls open and
// close a command on this fixture's own UndoList. The tests can therefore count what one import
// adds to the history, and undo it, without a document window's history.
class ExchangeImport : public ProgramDocFixture {
  protected:
    void SetUp() override {
        ProgramDocFixture::SetUp();
        undo_SetCurrent(&history);
        // The services are copied, changed in two members and set again, so the base fixture's
        // other hooks, such as the one filling messages, stay in force.
        DocServices s = DOC_Services();
        s.beginUndoCommand = [this](const std::string& name) { history.InitList(name.c_str(), 1); };
        s.endUndoCommand = [this] { history.CloseList(); };
        DOC_SetServices(s);
    }
    void TearDown() override {
        // The history is a member of the fixture, so the current pointer is cleared before the
        // base teardown and never outlives the list it points to.
        undo_SetCurrent(nullptr);
        ProgramDocFixture::TearDown();
    }

    // Writes the drawing's bytes to the temporary folder and reads them as a merge, so entities
    // already in the model stay. The answer is 1 for a drawing read and 0 for one refused.
    short ImportClaris(const Drawing& d, const char* name = "plan.ccad") {
        WriteFileBytes(dir.file(name), d.Bytes());
        return FILE_Import(Spec(name), CLARIS_FILE_TYPE, DOC_READ_MERGE);
    }
    // Undone entities can stay in ModelList with another deleteState, so the tests count and index
    // this filtered copy, which keeps the list's order.
    std::vector<EntData*> Live() const {
        std::vector<EntData*> live;
        for (EntData* e : Entities(ModelList))
            if (e->Flags().deleteState == ENT_LIVE)
                live.push_back(e);
        return live;
    }
    static std::string Layer(EntData* e) {
        // The zeroed buffer makes the name read as empty if the call fills in nothing; a layer
        // comparison then fails instead of reading stray bytes.
        char name[64] = {};
        int32_t status = 0;
        entapi_GetLayerName(&status, e, name, sizeof name);
        return name;
    }
    static Color8 Colour(EntData* e) {
        Color8 c;
        e->GetColor(&c);
        return c;
    }

    UndoList history;
};

// The corners come in the order top, left, bottom, right, at 72 drawing units to one model unit: a
// box 144 wide is 2 long in the model. In these tests flags picks the kind: 1 text, 2 line, 3
// rectangle, 5 ellipse, 6 arc, 26 and 27 a group's start and end.
Object Box(double t, double l, double b, double r, int flags, int colour = -1) {
    Object o;
    o.top = t, o.left = l, o.bottom = b, o.right = r, o.flags = flags, o.colour = colour;
    return o;
}

TEST_F(ExchangeImport, AClarisDrawingLandsOnItsLayersInReverseOrderAsOneUndoStep) {
    Object arc = Box(0, 0, 100, 100, 6);
    arc.hasData = true;
    arc.data.content = ArcContent(0, 90, 0, 0, 100, 100);
    Drawing d;
    // Layer record 0 (layer "2"): a red line and the start of a group that
    // the next layer record closes; record 1: an ellipse in the group, then
    // the group's end and a circle; record 2: a rectangle and an arc.
    d.layers = {{Box(0, 0, 72, 144, 2, 3), Box(0, 0, 0, 0, 26)},
                {Box(0, 0, 144.0288, 144, 5), Box(0, 0, 0, 0, 27), Box(0, 0, 144.0072, 144, 5, 5)},
                {Box(0, 0, 72, 72, 3, 4), arc}};
    // This line is in the model before the import and is not part of the history, so it must stay
    // at index 0 and survive the undo at the end.
    AddLine(0);
    ASSERT_EQ(ImportClaris(d), 1);
    for (const char* name : {"0", "1", "2"})
        EXPECT_GE(entapi_FindLayer(name), 0) << name;

    const std::vector<EntData*> model = Live();
    // The line kept before, then the arc, the rectangle's four lines and its
    // group, the circle, the group's ellipse and the group, the red line.
    ASSERT_EQ(model.size(), 11u);
    auto* arc90 = dynamic_cast<CircleClass*>(model[1]);
    ASSERT_NE(arc90, nullptr) << "start 360, end 90: a quarter arc";
    EXPECT_NEAR(arc90->GetRadius(), 50.0 / 72, 1e-6);
    // Adding 720 before the remainder makes the sweep independent of how the start is stored: 90 -
    // 360 + 720 = 450 and 90 - 0 + 720 = 810 both leave 90. An arc running the wrong way round
    // would leave 270.
    EXPECT_NEAR(std::fmod(arc90->GetEndAngle() - arc90->GetStartAngle() + 720.0, 360.0), 90.0, 1e-6);
    EXPECT_EQ(Layer(model[1]), "0");
    for (int i = 2; i < 6; ++i)
        EXPECT_NE(dynamic_cast<LineClass*>(model[static_cast<std::size_t>(i)]), nullptr);
    // A group follows its members in the list, so the rectangle's lines are at 2 to 5 and their
    // group at 6.
    ASSERT_NE(dynamic_cast<GroupClass*>(model[6]), nullptr);
    EXPECT_EQ(Colour(model[6]), Color8(0, 255, 0));
    EXPECT_EQ(Colour(model[2]), Color8(0, 255, 0)) << "the group's colour reaches its lines";
    auto* circle = dynamic_cast<CircleClass*>(model[7]);
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->GetRadius(), 1.0, 1e-6);
    EXPECT_EQ(Colour(model[7]), Color8(0, 0, 255));
    // Nearly equal axes decide the class. This box is 0.0288 drawing units out of square, 0.0004
    // in the model, and stays an ellipse; the one at index 7 is 0.0072 out, 0.0001 in the model,
    // and became a circle.
    auto* ellipse = dynamic_cast<EllipseClass*>(model[8]);
    ASSERT_NE(ellipse, nullptr);
    EXPECT_EQ(Layer(model[8]), "1");
    EXPECT_NE(dynamic_cast<GroupClass*>(model[9]), nullptr);
    // The group lies on the layer of the record that holds its start, although its ellipse and its
    // end come from the next record, layer "1".
    EXPECT_EQ(Layer(model[9]), "2");
    auto* line = dynamic_cast<LineClass*>(model[10]);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Layer(model[10]), "2");
    EXPECT_EQ(Colour(model[10]), Color8(255, 0, 0));

    ASSERT_EQ(history.CountUndo(), 1);
    history.PerformUndo(0);
    EXPECT_EQ(Live().size(), 1u);
}

TEST_F(ExchangeImport, ClarisColoursAndJustificationsFollowTheirTables) {
    Drawing d;
    d.styles = {{0, 0, 18}};
    std::vector<Object> objects;
    // Six lines with colours 3 to 8 go in first, then five texts. The import reverses them, so the
    // texts are at 0 to 4 and the lines at 5 to 10, colour 8 first.
    for (int colour = 3; colour <= 8; ++colour)
        objects.push_back(Box(0, 0, 10, 10, 2, colour));
    for (int justify : {-1, 0, 1, 2, 5}) {
        Object text = Box(0, 0, 10, 10, 1 | 0x4000);
        text.hasData = true;
        text.data.kindLong = 4;
        text.data.content = TextContent(justify, 0, 0);
        objects.push_back(text);
    }
    d.strings = {""};
    d.layers = {objects};
    ASSERT_EQ(ImportClaris(d), 1);
    const std::vector<EntData*> model = Live();
    ASSERT_EQ(model.size(), 11u);
    // Justification 1 gives code 1 and -1 gives code 2; 0, 2 and the out-of-table 5 all give 0.
    const uint8_t justified[] = {0, 0, 1, 0, 2};  // reversed: 5, 2, 1, 0, -1
    for (int i = 0; i < 5; ++i) {
        // The start value 9 is no expected code, so a call that leaves it untouched fails the
        // comparison.
        uint8_t code = 9;
        int32_t status = 0;
        entapi_GetTextJustify(&status, &code, model[static_cast<std::size_t>(i)]);
        EXPECT_EQ(code, justified[i]) << i;
        float height = 0;
        entapi_GetTextHeight(&status, &height, model[static_cast<std::size_t>(i)]);
        // The style's 18 over 72 units gives 0.25.
        EXPECT_FLOAT_EQ(height, 0.25f);
    }
    const Color8 colours[] = {Color8(255, 0, 255), Color8(0, 255, 255), Color8(255, 255, 0),
                              Color8(0, 0, 255),   Color8(0, 255, 0),   Color8(255, 0, 0)};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Colour(model[static_cast<std::size_t>(5 + i)]), colours[i]) << i;
}

TEST_F(ExchangeImport, ADamagedClarisDrawingIsRefusedByNameLeavingModelLayersAndHistory) {
    Drawing d;
    d.layers = {{Box(0, 0, 72, 144, 2, 3)}, {Box(0, 0, 72, 144, 2, 3)}};
    // The rest of the drawing is well formed; this one wrong block size is what gets it refused.
    d.blockSizeExtra[5] = 100000;
    AddLine(0);
    messages.clear();
    // Counted before the import because two layer records would add layers; the equal count
    // afterwards shows that a refusal leaves none behind.
    const int32_t layers = document->layers->Count(2, 1, 0);
    EXPECT_EQ(ImportClaris(d, "broken.ccad"), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(dir.file("broken.ccad")), std::string::npos) << messages[0];
    EXPECT_EQ(Live().size(), 1u);
    EXPECT_EQ(document->layers->Count(2, 1, 0), layers);
    EXPECT_EQ(history.CountUndo(), 0);
}

TEST_F(ExchangeImport, TheThreeDSFilterReadsMeshesAndAnswersTheRealResult) {
    using namespace tds;
    const std::vector<std::array<float, 3>> square = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    WriteFileBytes(
        dir.file("part.3ds"),
        File(Material("A", 255, 0, 0) + Material("B", 0, 0, 255) +
             MeshObject("o", PointArray(square) + Faces({{0, 1, 2}, {0, 2, 3}}, MaterialGroup("A", {0, 1}))) +
             MeshObject("p", PointArray(square) + Faces({{0, 1, 2}}, MaterialGroup("B", {0})))));
    kel3DSFilterC filter(nullptr, nullptr, "*.3DS");
    filter.scopeFlag = 1;
    FileSpec spec = Spec("part.3ds");
    ASSERT_EQ(filter.Import(&spec), 1);
    const std::vector<EntData*> model = Live();
    ASSERT_EQ(model.size(), 2u);
    auto* quad = dynamic_cast<MeshClass*>(model[0]);
    ASSERT_NE(quad, nullptr);
    // The two triangles share the edge from corner 0 to corner 2 and come in as one facet of four
    // corners.
    EXPECT_EQ(mesh_CornerCount(quad->Facets()[0]), 4);
    // A full 255 in the material arrives as 254, and the test holds that exact value.
    EXPECT_EQ(Colour(model[0]), Color8(254, 0, 0));
    EXPECT_EQ(Colour(model[1]), Color8(0, 0, 254));
    ASSERT_EQ(history.CountUndo(), 1);
    history.PerformUndo(0);
    EXPECT_EQ(Live().size(), 0u);

    // A file of no 3DS answers 0 with its message, also through the port.
    WriteFileBytes(dir.file("not.3ds"), "not a 3ds file");
    messages.clear();
    FileSpec bad = Spec("not.3ds");
    EXPECT_EQ(foreign_Port().tds_ReadFile(&bad, &filter), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("is not a valid 3DS file"), std::string::npos) << messages[0];
}

}  // namespace
}  // namespace torvex::test
