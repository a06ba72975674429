// The DXF part reader under the program's wiring: the colour palette and the
// layer colours, the statistics message, blocks and inserts, curves and
// planar entities, polylines and 3D faces, a failed or cancelled reading
// leaving the model as it was, refused input, and the conversions lent to
// File > Import's walker.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/dxfimport/dbdumper.h"
#include "modeling/files/dxfimport/dxf_import.h"
#include "modeling/files/dxfpart/dxfin_context.h"
#include "modeling/files/dxfpart/dxfin_reader.h"
#include "modeling/files/filters/ffltrAutocad.h"
#include "modeling/preferences/prefs_colors.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/shell/shell_services.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/undo/undolist.h"
#include "tests/main/dxf_arc_cases.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/platform/dwg/dxf_fixture.h"

namespace torvex::test {
namespace {

// Builds small DXF drawings as lists of (group code, value) pairs, writes them to the fixture's
// directory, reads them into the bound document and inspects the entities, layers and counters
// that result. Group builders make the drawing, Read adds the end marker and starts the reader,
// and OfType picks out the live entities to check. Message boxes go through a hook into this list,
// so a test can count them or require that there were none. Readings into the same document add
// up, so a test either clears the model or compares counts before and after. The two merge tests
// go through the import filter with an undo list bound, then save the document and read it into a
// new one.
std::vector<std::string> g_boxes;

// Answers 0, which is not a yes: a reading that asks whether to go on after an error is told to
// stop. A null text is still recorded, as an empty string, so the number of boxes stays right.
int16_t RecordBox(const char* text, const char*, uint16_t) {
    g_boxes.emplace_back(text != nullptr ? text : "");
    return 0;
}

// Has no fixture and sets up no colour table itself, so what it expects of indices 0 to 7 must
// hold without one. The shades, which do need a table, have a test of their own further down.
TEST(DxfPartColours, ThePaletteAndTheLayerColourTable) {
    // Indices 1 and 10 are both pure red, and 7 and 255 both white, so a colour does not lead back
    // to a single index.
    const struct {
        int index;
        Color8 color;
    } rows[] = {{1, {255, 0, 0}},       {2, {255, 255, 0}},     {3, {0, 255, 0}},
                {4, {0, 255, 255}},     {5, {0, 0, 255}},       {6, {255, 0, 255}},
                {7, {255, 255, 255}},   {8, {128, 128, 128}},   {9, {192, 192, 192}},
                {10, {255, 0, 0}},      {11, {255, 128, 128}},  {16, {76, 0, 0}},
                {21, {255, 159, 128}},  {42, {166, 124, 0}},    {241, {255, 128, 159}},
                {250, {84, 84, 84}},    {251, {118, 118, 118}}, {252, {152, 152, 152}},
                {253, {187, 187, 187}}, {254, {221, 221, 221}}, {255, {255, 255, 255}}};
    for (const auto& row : rows) {
        const Color8 c = AciPalette()[static_cast<size_t>(row.index)];
        // The channels are bytes and would be streamed as characters, hence the int conversions in
        // the failure text.
        EXPECT_TRUE(c == row.color) << row.index << ": " << int(c.red) << "," << int(c.green) << ","
                                    << int(c.blue);
    }
    // The position is the drawing's colour index and the value is the entry expected in the
    // program's table: index 1 gives entry 2, index 3 gives entry 4. The check of -3 below
    // therefore expects 4 as well.
    const uint8_t named[8] = {0, 2, 8, 4, 5, 3, 7, 1};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(DXFIN_MapLayerColor(i), named[i]) << i;
    EXPECT_EQ(DXFIN_MapLayerColor(-3), 4) << "a hidden layer's colour by its magnitude";
}

// The counters hold what a reading did not convert, by kind. The text built from them is what the
// user sees in the message box, so its line feeds and tabs are part of the expectation.
TEST(DxfPartStatistics, OneLinePerCountInItsOrderAndNothingWhenAllConverted) {
    DxfReadCounters shapes;
    shapes[DXFK_SHAPE] = 1;
    const std::string one = DXFIN_StatisticsText(shapes);
    ASSERT_FALSE(one.empty());
    EXPECT_NE(one[0], '\n') << "no leading line feed";
    // The last seven characters are the colon, two tabs and the count right-aligned in four
    // places: 1 takes three blanks before it and 12 takes two. The check also shows that no line
    // feed follows the last count.
    EXPECT_EQ(one.substr(one.size() - 7), ":\t\t   1") << one;

    DxfReadCounters hatches;
    hatches[DXFK_HATCH] = 12;
    // A count of lines gives no line of text, so the 40 must not follow the 12 at the end. The
    // third case below confirms it with lines and inserts alone, which give an empty text.
    hatches[DXFK_LINE] = 40;
    const std::string two = DXFIN_StatisticsText(hatches);
    EXPECT_EQ(two.front(), '\n');
    EXPECT_EQ(two.substr(two.size() - 7), ":\t\t  12") << two;

    DxfReadCounters converted;
    converted[DXFK_LINE] = 3;
    converted[DXFK_INSERT] = 2;
    EXPECT_TRUE(DXFIN_StatisticsText(converted).empty());
}

// Gives each test a document of its own and turns message boxes into entries of g_boxes. The
// recorder is set after the base fixture is up and is taken away before the base goes down.
class DxfPart : public ProgramDocFixture {
  protected:
    void SetUp() override {
        ProgramDocFixture::SetUp();
        g_boxes.clear();
        msgbox_SetAnswerHook(RecordBox);
    }
    // Both hooks are global and outlive the test. Clearing the cancel check here covers a test
    // that left early through an ASSERT; otherwise the next test's reading could be cancelled by
    // it.
    void TearDown() override {
        DXFIN_SetCancelCheck(nullptr);
        msgbox_SetAnswerHook(nullptr);
        ProgramDocFixture::TearDown();
    }

    static DxfGroups Section(const std::string& name, const DxfGroups& body) {
        return DxfSection(name, body);
    }
    static DxfGroups Layers(const DxfGroups& records) {
        return DxfSection("TABLES", DxfTable("LAYER", records));
    }
    // The base point is the origin, so an insert's own point is the whole offset of its instance.
    // The same name may be passed twice on purpose, to see how the reader keeps two blocks apart.
    static DxfGroups Block(const std::string& name, const DxfGroups& entities) {
        DxfGroups g = {{0, "BLOCK"}, {2, name}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}};
        DxfAppend(g, entities);
        DxfAppend(g, {{0, "ENDBLK"}});
        return g;
    }
    // Groups 41 to 43 are the axis scales and 50 the rotation in degrees. Numbers pass through
    // std::to_string, which keeps six decimals, so a finer fraction would be rounded on its way
    // into the file.
    static DxfGroups Insert(const std::string& block, double x, double sx = 1, double sy = 1, double sz = 1,
                            double degrees = 0) {
        return {{0, "INSERT"},
                {8, "0"},
                {2, block},
                {10, std::to_string(x)},
                {20, "0"},
                {30, "0"},
                {41, std::to_string(sx)},
                {42, std::to_string(sy)},
                {43, std::to_string(sz)},
                {50, std::to_string(degrees)}};
    }

    // Adds the EOF group itself, so callers must not. Every call overwrites the same part.dxf, but
    // the document is not emptied: entities of an earlier reading stay in the model. The result is
    // 1 for a completed reading and 0 for a failed or cancelled one.
    int16_t Read(const DxfGroups& drawing, kelDXFFilterC* filter = nullptr) {
        DxfGroups all = drawing;
        DxfAppend(all, {{0, "EOF"}});
        WriteFileBytes(dir.file("part.dxf"), DxfAscii(all));
        return DXFIN_ReadFile(Spec("part.dxf"), 1, filter);
    }
    int16_t ReadEntities(const DxfGroups& entities) { return Read(Section("ENTITIES", entities)); }

    // Merges the drawing through the DXF filter as one command, takes it
    // back and brings it again; then saves the document. Answers the kinds
    // after the merge.
    std::map<int32_t, size_t> MergeUndoRedoAndSave(const std::string& file,
                                                   const std::map<int32_t, size_t>& before);
    // The saved document read into a new one.
    void ReadSavedBack();

    std::vector<EntData*> Model() const { return Entities(document->model.get()); }
    // Skips entities marked deleted, which can stay in the model's list. Members of symbol
    // definitions do count: a line inside a block is found here although it is hidden and drawn
    // only through its symbol.
    std::vector<EntData*> OfType(int32_t type) const {
        std::vector<EntData*> found;
        for (EntData* e : Model())
            if (e->Flags().typeCode == type && e->Flags().deleteState == 0)
                found.push_back(e);
        return found;
    }
    // Evaluates at a parameter from 0 at the start to 1 at the end. The entity must be a curve,
    // because the result of the cast is used without a check.
    static Pt3D At(EntData* curve, double t) {
        Pt3D p, tangent;
        dynamic_cast<CurveClass*>(curve)->Evaluate(1, t, &p, &tangent);
        return p;
    }
};

// A tolerance of 0 asks for exact equality, which the doubled spline points below do.
void ExpectNear(const Pt3D& p, double x, double y, double z, double tolerance, const char* what) {
    EXPECT_NEAR(p.x, x, tolerance) << what;
    EXPECT_NEAR(p.y, y, tolerance) << what;
    EXPECT_NEAR(p.z, z, tolerance) << what;
}

TEST_F(DxfPart, LayersGetTheirColoursAndVisibilityAndEntitiesTheirColours) {
    ASSERT_NE(gPrefsMgr, nullptr);
    ASSERT_NE(gPrefsMgr->colors, nullptr);
    gPrefsMgr->colors->SetBackgroundColor({255, 255, 255});
    gPrefsMgr->colors->SetForegroundColor({10, 20, 30});
    // Four cases in one table: a negative colour switches a layer off, bit 1 of group 70 freezes
    // it, a plain layer is used by entities, and the last has no entity on it.
    const DxfGroups layers = {
        {0, "LAYER"}, {2, "Off"}, {62, "-3"}, {70, "0"}, {0, "LAYER"}, {2, "Frozen"}, {62, "3"}, {70, "1"},
        {0, "LAYER"}, {2, "Red"}, {62, "1"},  {70, "0"}, {0, "LAYER"}, {2, "Unused"}, {62, "5"}, {70, "0"}};
    DxfGroups drawing = Layers(layers);
    DxfGroups entities;
    for (const auto& [layer, color] :
         {std::pair{"Red", "256"}, {"Off", "7"}, {"Red", "0"}, {"Frozen", "5"}}) {
        // Colour 256 means the colour of the layer and 0 the colour of the block, while 7 and 5
        // are the entity's own. The four results are the layer's red, the foreground in place of
        // white, black, and blue, in the order the lines are written.
        DxfGroups line = DxfLine("", layer, 0, 0, 1, 0);
        line.push_back({62, color});
        DxfAppend(entities, line);
    }
    DxfAppend(drawing, Section("ENTITIES", entities));
    ASSERT_EQ(Read(drawing), 1);
    LayerClass& table = *document->layers;
    // A negative index means that no layer has the name. It is checked before the index goes into
    // IsVisible; the check on the unused layer below relies on the same rule.
    const int16_t off = table.FindByName("Off", 1, -1);
    ASSERT_GE(off, 0);
    EXPECT_NE(table.IsVisible(off), 0) << "shown again: all layers are displayed";
    EXPECT_EQ(table.IsVisible(table.FindByName("Frozen", 1, -1)), 0);
    EXPECT_LT(table.FindByName("Unused", 1, -1), 0) << "a layer the reading made and left empty goes";

    const std::vector<EntData*> lines = OfType(ENT_LINE);
    ASSERT_EQ(lines.size(), 4u);
    // White on the white background shows in the foreground colour.
    const Color8 expected[] = {{255, 0, 0}, {10, 20, 30}, {0, 0, 0}, {0, 0, 255}};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(lines[i]->Pen().GetColor() == expected[i]) << i;
    EXPECT_TRUE(g_boxes.empty()) << "everything converted: no statistics";
}

TEST_F(DxfPart, ALayerColourOfTheShadesTakesTheFirstNamedColourWithinFourOrNone) {
    // The colour table is global and may already exist. The test creates one only if there is none
    // and then deletes its own again. The checks in the loop are EXPECTs, so a failing row still
    // lets control reach the deletion.
    const bool ownTable = gColorTable == nullptr;
    if (ownTable)
        shell_Services().ColourTableCreate();
    ASSERT_NE(gColorTable, nullptr);
    const Color8 c = AciPalette()[14];
    // Moves only the red channel, down from the upper half of its range and up from the lower, and
    // leaves green and blue alone. The distance between a table entry and the colour thus lies in
    // one channel.
    auto shifted = [&c](int by) {
        return Color8(static_cast<uint8_t>(c.red >= 128 ? c.red - by : c.red + by), c.green, c.blue);
    };
    // The first row shows that order beats closeness: entry 9 at distance 3 wins over an exact
    // match in entry 10. Distance 4 still counts and 5 does not, so (5, 0) falls through to entry
    // 10. With both entries too far off, as in (5, 60), the answer is 0.
    const struct {
        int first, second;  // how far entries 9 and 10 lie from the colour
        uint8_t expected;
    } cases[] = {{3, 0, 9}, {4, 0, 9}, {5, 0, 10}, {5, 4, 10}, {5, 60, 0}, {200, 60, 0}};
    for (const auto& row : cases) {
        gColorTable->SetEntryRGB(9, shifted(row.first), "First");
        gColorTable->SetEntryRGB(10, shifted(row.second), "Second");
        EXPECT_EQ(DXFIN_MapLayerColor(14), row.expected) << row.first << ", " << row.second;
        EXPECT_EQ(DXFIN_MapLayerColor(-14), row.expected) << "a hidden layer by its magnitude";
    }
    if (ownTable)
        shell_Services().ColourTableDelete();
}

TEST_F(DxfPart, BlocksBecomeSymbolsAndInsertsTheirInstances) {
    // Group 39 is a thickness, and only the first of the three blocks gets one. The single mesh
    // expected at the end must therefore come from that block.
    DxfGroups thick = DxfLine("", "0", 0, 0, 1, 0);
    thick.push_back({39, "2"});
    DxfGroups blocks = Block("A", thick);
    DxfAppend(blocks, Block("A", DxfLine("", "0", 0, 0, 0, 1)));
    DxfAppend(blocks, Block("A", DxfLine("", "0", 0, 0, 2, 2)));
    DxfGroups drawing = Section("BLOCKS", blocks);
    // Read with the expectations below: a scale of 0 counts as 1, a scale of -2 becomes 2 with a
    // mirror, and -90 degrees becomes 270. In the second insert both x and y are negative, which
    // equals a half turn, so it has scales of 1, rotation 180 and no mirror.
    DxfGroups inserts = Insert("A", 0, 0, -2, 1, -90);
    DxfAppend(inserts, Insert("A", 5, -1, -1, 1, 0));
    DxfAppend(drawing, Section("ENTITIES", inserts));
    ASSERT_EQ(Read(drawing), 1);

    std::vector<std::string> names;
    std::vector<SymbolClass*> instances;
    // Definitions and instances share one entity type, so they are told apart one by one here.
    for (EntData* e : OfType(ENT_SYMBOL)) {
        auto* symbol = dynamic_cast<SymbolClass*>(e);
        if (symbol->IsDefinition())
            names.push_back(symbol->Name());
        else
            instances.push_back(symbol);
    }
    // The number is added to the name as it already stands: the second A becomes A1 and the third
    // becomes A12, not A2. The renaming must not disturb the inserts, which still have to find the
    // first A.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "A1", "A12"}));
    ASSERT_EQ(instances.size(), 2u);
    const struct {
        Pt3D scale;
        double rotation;
        int mirror;
    } expected[] = {{{1, 2, 1}, 270.0, 2}, {{1, 1, 1}, 180.0, 0}};
    for (size_t i = 0; i < 2; ++i) {
        SymbolClass* definition = nullptr;
        ASSERT_TRUE(symbol_GetDefinition(instances[i], &definition));
        EXPECT_STREQ(definition->Name(), "A") << "the block inserted";
        const SymbolData& d = instances[i]->Data();
        ExpectNear(d.scale, expected[i].scale.x, expected[i].scale.y, expected[i].scale.z, 1e-9, "scale");
        EXPECT_NEAR(d.rotation.z, expected[i].rotation, 1e-6) << i;
        EXPECT_EQ(d.flipMode, expected[i].mirror) << "two flipped axes are a half turn, not a mirror";
    }
    // The thick line and its extruded mesh are both members of the first definition.
    const std::vector<EntData*> meshes = OfType(ENT_MESH);
    ASSERT_EQ(meshes.size(), 1u);
    // Takes the first line in model order, which is the one of the first block, as the blocks were
    // written in that order.
    for (EntData* member : {OfType(ENT_LINE)[0], meshes[0]}) {
        EntData* owner = nullptr;
        EXPECT_TRUE(link_FindChild(member->LinkHead(), LINK_SYMBOL, 1, &owner));
        EXPECT_STREQ(owner != nullptr ? owner->Name() : "", "A");
        EXPECT_NE(member->Flags().hiddenState, 0) << "drawn only through its symbol";
    }
}

TEST_F(DxfPart, CurvesAndPlanarEntities) {
    char h[32];
    // Seventeen significant digits bring a double back unchanged. With the six decimals of
    // std::to_string the weight would be off by more than the 1e-9 allowed on the circle below.
    std::snprintf(h, sizeof h, "%.17g", std::sqrt(0.5));
    const DxfGroups entities = {
        // An arc in the plane seen from below: its centre (1, 2) lies at (-1, 2) in the world.
        {0, "ARC"}, {8, "0"},   {10, "1"},     {20, "2"},   {30, "0"},    {40, "1"},    {50, "0"},
        {51, "90"}, {210, "0"}, {220, "0"},    {230, "-1"}, {0, "POINT"}, {8, "0"},     {10, "1e9"},
        {20, "0"},  {30, "0"},  {0, "SPLINE"}, {8, "0"},    {70, "8"},    {71, "3"},    {73, "3"},
        {10, "0"},  {20, "0"},  {30, "0"},     {10, "1"},   {20, "1"},    {30, "0"},    {10, "2"},
        {20, "0"},  {30, "0"},  {0, "SPLINE"}, {8, "0"},    {70, "12"},   {71, "2"},    {72, "6"},
        {73, "3"},  {40, "0"},  {40, "0"},     {40, "0"},   {40, "1"},    {40, "1"},    {40, "1"},
        {10, "1"},  {20, "0"},  {30, "0"},     {41, "1"},   {10, "1"},    {20, "1"},    {30, "0"},
        {41, h},    {10, "0"},  {20, "1"},     {30, "0"},   {41, "1"},    {0, "SOLID"}, {8, "0"},
        {62, "3"},  {10, "0"},  {20, "0"},     {30, "0"},   {11, "1"},    {21, "0"},    {31, "0"},
        {12, "0"},  {22, "1"},  {32, "0"},     {13, "1"},   {23, "1"},    {33, "0"},    {0, "XLINE"},
        {8, "0"},   {10, "0"},  {20, "0"},     {30, "0"},   {11, "1"},    {21, "0"},    {31, "0"}};
    ASSERT_EQ(ReadEntities(entities), 1);

    const std::vector<EntData*> arcs = OfType(ENT_CIRCLE);
    ASSERT_EQ(arcs.size(), 1u);
    // With the normal pointing down, x changes its sign and y keeps it. The start at 0 degrees is
    // (1 + 1, 2) = (2, 2) in the arc's own plane and so (-2, 2) in the world; the end at 90
    // degrees is (1, 3) and becomes (-1, 3).
    ExpectNear(At(arcs[0], 0), -2, 2, 0, 1e-9, "arc start");
    ExpectNear(At(arcs[0], 1), -1, 3, 0, 1e-9, "arc end");
    EXPECT_TRUE(OfType(ENT_POINT).empty()) << "a point at 1e9 is refused";

    const std::vector<EntData*> splines = OfType(ENT_BSPL);
    ASSERT_EQ(splines.size(), 2u);
    // A curve of degree 3 needs at least four control points and the drawing gives three.
    // Repeating the middle one fills the gap and keeps both ends where they are.
    ASSERT_EQ(splines[0]->NumDefPts(), 4) << "three control points without knots: the middle one doubled";
    ExpectNear(splines[0]->RefPts(1), 1, 1, 0, 0, "doubled");
    ExpectNear(splines[0]->RefPts(2), 1, 1, 0, 0, "doubled");
    // The weights 1, sqrt(0.5), 1 make this quadratic an exact quarter circle. If the reader
    // dropped them, the point at 0.5 would be (0.75, 0.75), about 1.06 from the origin, and the
    // check would fail.
    for (double t : {0.0, 0.25, 0.5, 0.9, 1.0}) {
        const Pt3D p = At(splines[1], t);
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-9) << "the rational quarter lies on its circle at " << t;
    }

    const std::vector<EntData*> polygons = OfType(ENT_POLY);
    ASSERT_EQ(polygons.size(), 1u);
    // A SOLID lists its corners in zigzag order: the drawing has (0, 1) third and (1, 1) fourth.
    // The polygon runs round its edge, so these two must change places, or its outline would cross
    // itself.
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
        ExpectNear(polygons[0]->RefPts(i), corners[i][0], corners[i][1], 0, 1e-12, "solid corner");
    EXPECT_TRUE(dynamic_cast<PolyClass*>(polygons[0])->Block().fillColor == Color8(0, 255, 0));

    const std::vector<EntData*> lines = OfType(ENT_LINE);
    ASSERT_EQ(lines.size(), 1u);
    // An XLINE has no ends, so the reader gives it some. From base (0, 0) and direction (1, 0) the
    // line starts 10000 before the base and ends 10000 past the point one direction vector on, at
    // 10001.
    ExpectNear(lines[0]->RefPts(0), -10000, 0, 0, 1e-9, "xline start");
    ExpectNear(lines[0]->RefPts(1), 10001, 0, 0, 1e-9, "xline end");
    EXPECT_EQ(lines[0]->IsSubType(), 3) << "a construction line";
}

// A bulge is the tangent of a quarter of the arc's angle and belongs to the segment that starts at
// this vertex: 1 is a half circle to the left of travel's start direction reversed, that is
// counter-clockwise, -1 a clockwise one and 0 a straight segment. The flags are 32 for a point of
// a 3D polyline and 192 for a corner of a polyface.
DxfGroups Vertex(double x, double y, int flags = 0, double bulge = 0) {
    return {{0, "VERTEX"},
            {8, "0"},
            {10, std::to_string(x)},
            {20, std::to_string(y)},
            {30, "0"},
            {42, std::to_string(bulge)},
            {70, std::to_string(flags)}};
}

// Group 66 announces that vertices follow and SEQEND closes their list. The flags used are 1 for
// closed, 8 for a 3D polyline and 64 for a polyface mesh.
DxfGroups Polyline(int flags, const std::vector<DxfGroups>& vertices) {
    DxfGroups g = {{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, std::to_string(flags)}};
    for (const DxfGroups& v : vertices)
        DxfAppend(g, v);
    DxfAppend(g, {{0, "SEQEND"}, {8, "0"}});
    return g;
}

// A negative claimed count writes the true number of points into group 90; any other value lets
// the drawing claim vertices it does not have. The bulge goes on every point, and on an open
// polyline the last one has no segment to bend.
DxfGroups LwPolyline(int closed, const std::vector<std::pair<double, double>>& points, double bulge = 0,
                     int claimed = -1) {
    DxfGroups g = {{0, "LWPOLYLINE"},
                   {8, "0"},
                   {90, std::to_string(claimed >= 0 ? claimed : static_cast<int>(points.size()))},
                   {70, std::to_string(closed)}};
    for (const auto& [x, y] : points) {
        DxfAppend(g, {{10, std::to_string(x)}, {20, std::to_string(y)}});
        if (bulge != 0)
            g.push_back({42, std::to_string(bulge)});
    }
    return g;
}

// A unit square from x to x + 1, so calls with x one apart give faces that share an edge and form
// a strip.
DxfGroups Face(double x, int color) {
    const std::string a = std::to_string(x), b = std::to_string(x + 1);
    return {{0, "3DFACE"}, {8, "0"},  {62, std::to_string(color)},
            {10, a},       {20, "0"}, {30, "0"},
            {11, b},       {21, "0"}, {31, "0"},
            {12, b},       {22, "1"}, {32, "0"},
            {13, a},       {23, "1"}, {33, "0"}};
}

// The part reader makes every arc and elliptical arc as the drawing shows it,
// from the same table of ends as the import walker.
TEST_F(DxfPart, ArcsAndEllipsesRunCounterClockwiseFromStartToEndModuloATurn) {
    ASSERT_EQ(ReadEntities(DxfArcCaseEntities()), 1);
    // An ASSERT that fails inside the helper leaves only the helper. The macro turns that into an
    // exit from this test too.
    ASSERT_NO_FATAL_FAILURE(ExpectDxfArcCasesMade(Model()));
    // The streamed front() is evaluated only if the check fails, and then the list has an entry.
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

TEST_F(DxfPart, PolylinesAndFaces) {
    // The numbers are live entities in the whole model. They show that an old-style polyline
    // leaves its segments loose, while a light one puts them in a group as soon as there is more
    // than one: two points give one line and no group, three give two lines and a group.
    const struct {
        const char* what;
        DxfGroups entities;
        size_t lines, arcs, groups, meshes;
    } cases[] = {
        {"closed 2D polyline of three", Polyline(1, {Vertex(0, 0), Vertex(1, 0), Vertex(0, 1)}), 3, 0, 0, 0},
        {"bulges 1 and -1", Polyline(0, {Vertex(0, 0, 0, 1), Vertex(2, 0, 0, -1), Vertex(4, 0)}), 0, 2, 0, 0},
        {"3D polyline of five",
         Polyline(8,
                  {Vertex(0, 0, 32), Vertex(1, 0, 32), Vertex(2, 1, 32), Vertex(3, 1, 32), Vertex(4, 0, 32)}),
         1, 0, 0, 0},
        {"polyface with an index past the list",
         [] {
             // Face records index the four corners from 1. The second points at corner 9, which is
             // not there, and must not cost the mesh. In the third, -4 means corner 4 with a
             // hidden edge, so the magnitude counts.
             DxfGroups faces = {{0, "VERTEX"}, {8, "0"}, {70, "128"}, {71, "1"}, {72, "2"}, {73, "3"}};
             DxfGroups far = {{0, "VERTEX"}, {8, "0"}, {70, "128"}, {71, "1"}, {72, "9"}, {73, "3"}};
             DxfGroups again = {{0, "VERTEX"}, {8, "0"}, {70, "128"}, {71, "1"}, {72, "3"}, {73, "-4"}};
             return Polyline(64, {Vertex(0, 0, 192), Vertex(1, 0, 192), Vertex(1, 1, 192), Vertex(0, 1, 192),
                                  faces, far, again});
         }(),
         0, 0, 0, 1},
        {"light polyline of two", LwPolyline(0, {{0, 0}, {1, 0}}), 1, 0, 0, 0},
        {"light polyline of three", LwPolyline(0, {{0, 0}, {1, 0}, {1, 1}}), 2, 0, 1, 0},
        {"closed light polyline of three", LwPolyline(1, {{0, 0}, {1, 0}, {1, 1}}), 3, 0, 1, 0},
        {"ten faces of one colour",
         [] {
             DxfGroups g;
             for (int i = 0; i < 10; ++i)
                 DxfAppend(g, Face(i, 1));
             return g;
         }(),
         0, 0, 0, 1},
        {"a face of another colour between",
         [] {
             DxfGroups g;
             // Faces of one colour that follow each other share a mesh. Here the colour changes
             // once, after the fifth face, so ten faces give two meshes; with one colour
             // throughout they give one.
             for (int i = 0; i < 10; ++i)
                 DxfAppend(g, Face(i, i < 5 ? 1 : 2));
             return g;
         }(),
         0, 0, 0, 2},
    };
    for (const auto& c : cases) {
        // The counts cover the whole model, so what the row before has left must go first.
        document->model->Clear(1);
        ASSERT_EQ(ReadEntities(c.entities), 1) << c.what;
        EXPECT_EQ(OfType(ENT_LINE).size(), c.lines) << c.what;
        EXPECT_EQ(OfType(ENT_CIRCLE).size(), c.arcs) << c.what;
        EXPECT_EQ(OfType(ENT_GROUP).size(), c.groups) << c.what;
        EXPECT_EQ(OfType(ENT_MESH).size(), c.meshes) << c.what;
    }

    document->model->Clear(1);
    ASSERT_EQ(ReadEntities(Polyline(8, {Vertex(0, 0, 32), Vertex(1, 0, 32), Vertex(2, 1, 32),
                                        Vertex(3, 1, 32), Vertex(4, 0, 32)})),
              1);
    // The five points become one line entity with five defining points, not four separate
    // segments. The count of 1 in the table could not show that alone.
    EXPECT_EQ(OfType(ENT_LINE).at(0)->NumDefPts(), 5);

    document->model->Clear(1);
    ASSERT_EQ(ReadEntities(Polyline(0, {Vertex(0, 0, 0, 1), Vertex(2, 0)})), 1);
    // Bulge 1 from (0, 0) to (2, 0): counter-clockwise, through (1, -1).
    EntData* half = OfType(ENT_CIRCLE).at(0);
    ExpectNear(At(half, 0.5), 1, -1, 0, 1e-9, "half circle middle");
}

TEST_F(DxfPart, BadInputIsRefusedOrCutWithOneStatisticsLineEach) {
    // Loop inserts itself, while Outer and Inner insert each other, so both a direct and an
    // indirect cycle are covered. A reader that followed them would not come to an end.
    DxfGroups blocks = Block("Loop", Insert("Loop", 0));
    DxfAppend(blocks, Block("Outer", Insert("Inner", 0)));
    DxfAppend(blocks, Block("Inner", Insert("Outer", 0)));
    DxfGroups drawing = Section("BLOCKS", blocks);
    // Claims ten million vertices and supplies three. The reader has to take the number present
    // and count the cut once, giving two lines in one group.
    DxfGroups entities = LwPolyline(0, {{0, 0}, {1, 0}, {1, 1}}, 0, 10000000);
    DxfAppend(entities, LwPolyline(0, {{0, 0}, {1, 0}}, 1e300));
    DxfAppend(entities, {{0, "SHAPE"}, {8, "0"}});
    DxfAppend(drawing, Section("ENTITIES", entities));
    ASSERT_EQ(Read(drawing), 1);
    EXPECT_EQ(OfType(ENT_GROUP).size(), 1u) << "the vertices present";
    // Two lines come from the first polyline and one from the second, whose bulge of 1e300 cannot
    // describe an arc. With a single segment the second makes no group.
    EXPECT_EQ(OfType(ENT_LINE).size(), 3u) << "the huge bulge made straight";
    EXPECT_EQ(DXFIN_LastCounters().verticesCut, 1);
    EXPECT_EQ(DXFIN_LastCounters().badBulges, 1);
    EXPECT_EQ(DXFIN_LastCounters().selfInserts, 3) << "every insert on a loop";
    EXPECT_EQ(DXFIN_LastCounters().emptyBlocks, 3) << "the blocks of the loops hold nothing else";
    ASSERT_EQ(g_boxes.size(), 1u);
    const std::string& text = g_boxes[0];
    // Five counts are reported: the cut vertices, the bad bulge, the self inserts, the empty
    // blocks and the shape. The line for shapes has no leading line feed, which leaves four.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;
}

// The line placed first stands for the user's own work. After two failed readings and a cancelled
// one it must be the only entity left, and the last reading shows that nothing of them gets in the
// way of a good one.
TEST_F(DxfPart, AFailedOrCancelledReadingLeavesTheModelAndTheNextReadingWorks) {
    int32_t status = 0;
    EntData* kept = nullptr;
    const Pt3D a(0, 0, 0), b(1, 1, 0);
    entapi_CreateLine(&status, &a, &b, &kept);
    document->model->Append(kept);
    const DxfGroups good = [] {
        DxfGroups g = Layers({{0, "LAYER"}, {2, "New"}, {62, "1"}, {70, "0"}});
        DxfAppend(g, Section("ENTITIES", DxfLine("", "New", 0, 0, 25.4, 0)));
        return g;
    }();
    // The coordinate is not a number and the file breaks off without an end marker. The reading of
    // a file that does not exist follows; each of the two must tell the user once.
    WriteFileBytes(dir.file("damaged.dxf"), "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number\n");
    EXPECT_EQ(DXFIN_ReadFile(Spec("damaged.dxf"), 1, nullptr), 0);
    EXPECT_EQ(DXFIN_ReadFile(Spec("missing.dxf"), 1, nullptr), 0);
    EXPECT_EQ(g_boxes.size(), 2u) << "one message each";
    // The check receives a stage number and cancels by answering true. The same drawing is read
    // successfully further down, so the 0 here comes from the cancelling and not from the drawing.
    DXFIN_SetCancelCheck([](int stage) { return stage == 13; });
    EXPECT_EQ(Read(good), 0);
    DXFIN_SetCancelCheck(nullptr);
    EXPECT_EQ(Model(), std::vector<EntData*>{kept});
    EXPECT_LT(document->layers->FindByName("New", 1, -1), 0) << "the cancelled reading's layer is gone";

    kelDXFFilterC millimetres;
    // With this unit setting the drawing's 25.4 must come out as 1.0. The layer New, gone after
    // the cancelled reading, has to be made again here.
    millimetres.Units = 2;
    ASSERT_EQ(Read(good, &millimetres), 1);
    ASSERT_EQ(Model().size(), 2u);
    EntData* line = Model()[1];
    EXPECT_NEAR(line->RefPts(1).x - line->RefPts(0).x, 1.0, 1e-9) << "millimetres to inches";
    EXPECT_GE(document->layers->FindByName("New", 1, -1), 0);
}

TEST_F(DxfPart, ReaderErrorsShowOneBoxAndOnlyAYesToClassThreeGoesOn) {
    // The hook is a plain function pointer, so the lambda cannot capture anything. The answer is
    // static for that reason and is changed before each row.
    static int16_t answer = 1;
    msgbox_SetAnswerHook([](const char* text, const char*, uint16_t) {
        g_boxes.emplace_back(text != nullptr ? text : "");
        return answer;
    });
    // Class 3 is tried with both answers: 1 goes on and 0 stops. For the other classes a 1 makes
    // no difference, and 9 stands for a class outside the run from 1 to 6.
    const struct {
        int16_t errorClass;
        int16_t answer;
        bool goesOn;
    } cases[] = {{1, 1, false}, {2, 1, false}, {3, 1, true},  {3, 0, false},
                 {4, 1, false}, {5, 1, false}, {6, 1, false}, {9, 1, false}};
    for (const auto& c : cases) {
        g_boxes.clear();
        answer = c.answer;
        EXPECT_EQ(DXFIN_ToolkitError(c.errorClass, 7, "bad group"), c.goesOn) << c.errorClass;
        ASSERT_EQ(g_boxes.size(), 1u) << c.errorClass;
        EXPECT_FALSE(g_boxes[0].empty()) << c.errorClass;
    }
    EXPECT_NE(g_boxes.size(), 0u);
    g_boxes.clear();
    // The box names the error class after the number sign, then the error number with its detail
    // in brackets: class 2 and error 7 here.
    DXFIN_ToolkitError(2, 7, "bad group");
    EXPECT_NE(g_boxes.at(0).find("# 2\n"), std::string::npos) << g_boxes[0];
    EXPECT_NE(g_boxes.at(0).find(" 7 (bad group)"), std::string::npos) << g_boxes[0];
}

TEST_F(DxfPart, FileImportConvertsInsertsLightPolylinesAndFacesThroughTheWalker) {
    // The converters are registered globally and may be left over from another test, so they are
    // cleared first. Clearing after either registration would take those converters away again,
    // and the import needs both sets.
    dbdump_ClearConverters();
    dbdump_RegisterDefaultConverters();
    DXFIN_RegisterWalkerConverters();
    DxfGroups drawing = Section("BLOCKS", Block("Bolt", DxfLine("", "0", 0, 0, 1, 0)));
    DxfGroups entities = Insert("Bolt", 0);
    // Mirrored in x, so the instance runs from its insertion point to the other side. Its width
    // must still be 1, like that of the plain insert.
    DxfAppend(entities, Insert("Bolt", 5, -1, 1, 1));
    DxfAppend(entities, LwPolyline(0, {{0, 0}, {2, 0}, {2, 2}}, 1));
    DxfAppend(entities, Face(0, 3));
    DxfAppend(drawing, Section("ENTITIES", entities));
    DxfAppend(drawing, {{0, "EOF"}});
    WriteFileBytes(dir.file("plan.dxf"), DxfAscii(drawing));
    ASSERT_TRUE(DxfReader().Import(Spec("plan.dxf"), 1, true, false, true, false));
    size_t instances = 0;
    for (EntData* e : OfType(ENT_SYMBOL)) {
        if (!dynamic_cast<SymbolClass*>(e)->IsInstance())
            continue;
        ++instances;
        SymbolClass* definition = nullptr;
        EXPECT_TRUE(symbol_GetDefinition(e, &definition)) << "an instance of its block";
        // The box starts inside out, with low far above high, so that the first point given to it
        // sets both. If the instance had no extents, the width would come out hugely negative and
        // not 1.
        Pt3D low(1e30, 1e30, 1e30), high(-1e30, -1e30, -1e30);
        e->GetExtents(0, &low, &high);
        EXPECT_NEAR(high.x - low.x, 1.0, 1e-9) << "the instance spans its member";
    }
    EXPECT_EQ(instances, 2u);
    EXPECT_EQ(OfType(ENT_GROUP).size(), 1u);
    EXPECT_EQ(OfType(ENT_CIRCLE).size(), 2u) << "the bulged segments";
    ASSERT_EQ(OfType(ENT_MESH).size(), 1u);
    EXPECT_TRUE(OfType(ENT_MESH)[0]->Pen().GetColor() == Color8(0, 255, 0));
}

// The live entities of the model by kind.
std::map<int32_t, size_t> KindCounts(EntListClass* model) {
    // A kind whose entities are all deleted gets no entry rather than a zero. Maps taken before a
    // merge and after its undo can therefore be compared directly, even if deleted entities remain
    // in the list.
    std::map<int32_t, size_t> kinds;
    for (EntData* e : Entities(model))
        if (e->Flags().deleteState == 0)
            ++kinds[e->Flags().typeCode];
    return kinds;
}

std::map<int32_t, size_t> DxfPart::MergeUndoRedoAndSave(const std::string& file,
                                                        const std::map<int32_t, size_t>& before) {
    // The undo list is local and is bound only while this method needs it. It has to be unbound
    // before the method returns, or the program would keep a pointer to a list that is gone.
    UndoList history;
    undo_SetCurrent(&history);
    kelDXFFilterC filter(nullptr, 0, nullptr, "*.DXF");
    filter.scopeFlag = 1;
    const FileSpec spec = Spec(file);
    // The checks in this method are EXPECTs because it returns a value, and an ASSERT works only
    // in a function returning void. A failed import therefore still runs through the undo and the
    // saving.
    EXPECT_EQ(filter.Import(&spec), 1) << (messages.empty() ? "" : messages[0]);
    const std::map<int32_t, size_t> merged = KindCounts(document->model.get());
    EXPECT_EQ(history.CountUndo(), 1) << "the whole merge is one command";
    history.PerformUndo(0);
    EXPECT_EQ(KindCounts(document->model.get()), before) << "one Undo takes the whole drawing away";
    // The redo also matters for what follows: the document is saved in this state, so the file
    // holds the merged drawing and the returned counts describe it.
    history.PerformRedo();
    EXPECT_EQ(KindCounts(document->model.get()), merged);
    undo_SetCurrent(nullptr);
    EXPECT_EQ(DOC_SaveNative(SpecOf(dir.file("merged.tx")), FILETYPE_NATIVE, DOC_SAVE_AS), 1)
        << (messages.empty() ? "" : messages[0]);
    return merged;
}

void DxfPart::ReadSavedBack() {
    // The old document is unbound before the assignment destroys it, so the program is not left
    // bound to a deleted one. Entity pointers taken from the old model are invalid afterwards. The
    // file read is the one MergeUndoRedoAndSave wrote, so that must run first.
    DOC_BindDocument(nullptr);
    document = std::make_unique<DocModel>();
    DOC_BindDocument(document.get());
    ASSERT_EQ(DOC_ImportNative(SpecOf(dir.file("merged.tx")), FILETYPE_NATIVE, DOC_READ_OPEN), 1)
        << (messages.empty() ? "" : messages[0]);
}

TEST_F(DxfPart, AMergeImportOfEveryKindIsOneUndoAndTheSavedDocumentReadsBack) {
    dbdump_ClearConverters();
    dbdump_RegisterDefaultConverters();
    DXFIN_RegisterWalkerConverters();
    int32_t status = 0;
    EntData* kept = nullptr;
    const Pt3D a(0, 0, 0), b(1, 1, 0);
    entapi_CreateLine(&status, &a, &b, &kept);
    document->model->Append(kept);
    // Counted after the line of the user's own is in place. The undo must lead back to exactly
    // this state and not to an empty model.
    const std::map<int32_t, size_t> before = KindCounts(document->model.get());

    DxfGroups thick = DxfLine("", "0", 0, 0, 1, 0);
    thick.push_back({39, "2"});
    DxfGroups drawing = Section("BLOCKS", Block("Bolt", thick));
    DxfGroups entities = Insert("Bolt", 0);
    DxfAppend(entities, Insert("Bolt", 5, -1, 1, 1));
    DxfAppend(entities, DxfLine("", "0", 0, 3, 2, 3));
    DxfAppend(entities, {{0, "POINT"}, {8, "0"}, {10, "1"}, {20, "1"}, {30, "0"}});
    DxfAppend(entities, {{0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "2"}});
    DxfAppend(entities,
              {{0, "ARC"}, {8, "0"}, {10, "4"}, {20, "0"}, {30, "0"}, {40, "1"}, {50, "0"}, {51, "90"}});
    // The end parameter is a full turn in radians, so this is a whole ellipse and not an arc of
    // one.
    DxfAppend(entities, {{0, "ELLIPSE"},
                         {8, "0"},
                         {10, "0"},
                         {20, "0"},
                         {30, "0"},
                         {11, "3"},
                         {21, "0"},
                         {31, "0"},
                         {40, "0.5"},
                         {41, "0"},
                         {42, "6.283185307179586"}});
    DxfAppend(entities, {{0, "SPLINE"},
                         {8, "0"},
                         {70, "8"},
                         {71, "3"},
                         {73, "3"},
                         {10, "0"},
                         {20, "0"},
                         {30, "0"},
                         {10, "1"},
                         {20, "1"},
                         {30, "0"},
                         {10, "2"},
                         {20, "0"},
                         {30, "0"}});
    DxfAppend(entities, {{0, "SOLID"},
                         {8, "0"},
                         {10, "0"},
                         {20, "0"},
                         {30, "0"},
                         {11, "1"},
                         {21, "0"},
                         {31, "0"},
                         {12, "0"},
                         {22, "1"},
                         {32, "0"},
                         {13, "1"},
                         {23, "1"},
                         {33, "0"}});
    DxfAppend(entities, Polyline(0, {Vertex(0, 0, 0, 1), Vertex(2, 0), Vertex(2, 2)}));
    DxfAppend(entities, LwPolyline(1, {{0, 0}, {1, 0}, {1, 1}}));
    DxfAppend(entities, Face(0, 1));
    DxfAppend(entities, Face(1, 1));
    DxfAppend(drawing, Section("ENTITIES", entities));
    DxfAppend(drawing, {{0, "EOF"}});
    WriteFileBytes(dir.file("kinds.dxf"), DxfAscii(drawing));

    const std::map<int32_t, size_t> merged = MergeUndoRedoAndSave("kinds.dxf", before);
    // Each kind must have grown, not merely be present, since a line was there before. A kind with
    // no entity has no entry in the map, and at() would throw, so count() is asked first.
    for (int32_t kind :
         {ENT_SYMBOL, ENT_LINE, ENT_MESH, ENT_POINT, ENT_CIRCLE, ENT_BSPL, ENT_POLY, ENT_GROUP})
        EXPECT_GT(merged.count(kind) != 0 ? merged.at(kind) : 0,
                  before.count(kind) != 0 ? before.at(kind) : 0)
            << "kind " << kind << " came in";
    ReadSavedBack();
    EXPECT_EQ(KindCounts(document->model.get()), merged) << "every kind reads back";
}

// ---- texts, dimensions and bodies ----

TEST(DxfPartTextCodes, ControlAndFormattingCodesBecomeTheirCharactersOrGo) {
    // The strings are split after a hex escape because the escape would otherwise swallow the
    // digits that follow: \xD8 and 25 would be read as one number too large for a character. A
    // style of 4 stands for underlined, even though the second code switches it off again at the
    // end.
    const struct {
        const char* drawing;
        const char* text;
        uint8_t style;
    } cases[] = {{"%%c25",
                  "\xD8"
                  "25",
                  0},
                 {"45%%d", "45\xB0", 0},
                 {"%%p0.1",
                  "\xB1"
                  "0.1",
                  0},
                 {"%%%", "%", 0},
                 {"%%065", "A", 0},
                 {"%%uword%%u", "word", 4},
                 {"{\\fArial|b0;Hello}", "Hello", 0},
                 {"a\\C1;b", "ab", 0},
                 {"\\H2.5;x", "x", 0},
                 {"one\\Ptwo", "one\\Ptwo", 0},  // the line break the text entity breaks at
                 {"\\S1/2;in", "1/2in", 0},
                 {"a\\\\b\\{c\\}", "a\\b{c}", 0},
                 // Refused or damaged input: kept as far as it reads.
                 {"{a{b}", "ab", 0},
                 {"%%300x", "%%300x", 0},
                 {"%%000x", "%%000x", 0},
                 {"\\Hx", "", 0},
                 {"%%", "%%", 0}};
    for (const auto& row : cases) {
        // The text is rewritten in place and the style is the return value. In the refused rows,
        // code 300 fits no byte and 000 would end the string, so both stay as typed; \H without
        // its semicolon takes the rest of the text with it.
        std::string text = row.drawing;
        EXPECT_EQ(DXFIN_TranslateTextCodes(text), row.style) << row.drawing;
        EXPECT_EQ(text, row.text) << row.drawing;
    }
}

// Adds builders for texts and dimensions to the reading helpers of its base, and finds the one
// dimension a reading has made.
class DxfPartAnnotations : public DxfPart {
  protected:
    static DxfGroups Text(const std::string& kind, const std::string& value, double x, DxfGroups more = {}) {
        DxfGroups g = {{0, kind}, {8, "0"}, {10, std::to_string(x)}, {20, "1"}, {30, "0"}, {40, "0.5"}};
        // An MTEXT given no value gets no group 1 here. Its text then comes through the extra
        // groups, where pieces under code 3 must stand before the closing piece under code 1. For
        // the other kinds an empty value is written out, as it is a case of its own.
        if (!value.empty() || kind != "MTEXT")
            g.push_back({1, value});
        DxfAppend(g, more);
        return g;
    }
    static std::string TextOf(EntData* text) {
        char buffer[300] = {};
        int32_t status = 0;
        entapi_GetText(&status, buffer, sizeof buffer, text);
        return buffer;
    }
    // A dimension style table of one record.
    static DxfGroups Styles(const DxfGroups& values) {
        // A dimension style keeps its handle under 105, not under the usual 5. The values passed
        // in follow the fixed groups and belong to this record.
        DxfGroups style = {{0, "DIMSTYLE"}, {105, "27"}, {2, "Standard"}, {70, "0"}};
        DxfAppend(style, values);
        return DxfSection("TABLES", DxfTable("DIMSTYLE", style));
    }
    // The three coordinates lie ten codes apart: point 13 is written as 13, 23 and 33.
    static void Point(DxfGroups& g, int code, const Pt3D& p) {
        DxfAppend(g, {{code, DxfNumber(p.x)}, {code + 10, DxfNumber(p.y)}, {code + 20, DxfNumber(p.z)}});
    }
    // The points are keyed by their group code, so they reach the file in ascending order however
    // a test lists them. The type is the value of group 70, where 64 added to an ordinate's 6
    // makes it measure x.
    struct Dim {
        int type = 0;
        std::map<int, Pt3D> points;
        double rotation = 0.0;
        std::string text;
        DxfGroups xdata;
        std::string style = "Standard";
    };
    static DxfGroups Dimension(const Dim& d) {
        // Names a block *D1 that these drawings do not contain. The dimension must therefore be
        // built from its points, style and overrides and not from a ready-made picture. An empty
        // text is left out below, which means the measured value is shown.
        DxfGroups g = {{0, "DIMENSION"}, {8, "0"}, {2, "*D1"}, {3, d.style}, {70, std::to_string(d.type)}};
        for (const auto& [code, p] : d.points)
            Point(g, code, p);
        g.push_back({50, DxfNumber(d.rotation)});
        if (!d.text.empty())
            g.push_back({1, d.text});
        DxfAppend(g, d.xdata);
        return g;
    }
    // The DSTYLE overrides of (code, value item code, value) triples.
    static DxfGroups Overrides(const std::vector<std::tuple<int, int, std::string>>& items,
                               bool closed = true) {
        // Each override is a 1070 group with the number of the style value, followed by the new
        // value under a code for its type: 1040 for a real, 1000 for a string. Leaving out the
        // closing brace gives a list that runs past the end of its entity.
        DxfGroups g = {{1001, "ACAD"}, {1000, "DSTYLE"}, {1002, "{"}};
        for (const auto& [code, kind, value] : items)
            DxfAppend(g, {{1070, std::to_string(code)}, {kind, value}});
        if (closed)
            g.push_back({1002, "}"});
        return g;
    }
    // Compares counts because earlier dimensions stay in the model, and takes the last one as the
    // newest. A null result with the reading itself successful means that the dimension was
    // refused, which the test of the unknown style relies on.
    DimenClass* ReadOneDimension(const DxfGroups& styles, const Dim& d) {
        const size_t before = OfType(ENT_DIMENSION).size();
        DxfGroups drawing = styles;
        DxfAppend(drawing, Section("ENTITIES", Dimension(d)));
        EXPECT_EQ(Read(drawing), 1);
        const std::vector<EntData*> made = OfType(ENT_DIMENSION);
        return made.size() == before + 1 ? dim_Of(made.back()) : nullptr;
    }
    static std::string SlotText(DimenClass* d, int slot) {
        const TextClass* text = d->GetPiece(slot);
        return text != nullptr ? text->Block().text.data() : "";
    }
};

TEST_F(DxfPartAnnotations, TextsAttributesAndMultiLineTexts) {
    DxfGroups blocks = Block("Tag", Text("TEXT", "inside", 0));
    DxfGroups drawing = Section("BLOCKS", blocks);
    // Each text has an x of its own, by which it is found again afterwards. The x values are whole
    // numbers, so they survive the file exactly and can serve as map keys.
    DxfGroups entities = Text("TEXT", "%%c25", 1, {{50, "90"}});
    DxfAppend(entities, Text("TEXT", "", 2));
    DxfAppend(entities, Text("TEXT", std::string(300, 'x'), 3));
    DxfAppend(entities, Text("ATTDEF", "", 4, {{2, "EMPTY"}, {3, ""}, {70, "0"}}));
    DxfAppend(entities, Text("ATTDEF", "", 5, {{2, "PART"}, {3, "Part number?"}, {70, "0"}}));
    DxfAppend(entities, Text("ATTRIB", "hidden", 6, {{2, "H"}, {70, "1"}}));
    DxfAppend(entities, Text("ATTRIB", "%%uA1%%u", 7, {{2, "NO"}, {70, "0"}}));
    DxfAppend(entities, Text("MTEXT", "", 8, {{3, "\\A1;Ti"}, {1, "tle"}}));
    // The opening brace and its font code are in the first piece and the closing brace in the
    // second. The pieces must be joined before the codes are translated.
    DxfAppend(entities, Text("MTEXT", "", 9, {{3, "{\\fArial|b0;Hel"}, {1, "lo}"}}));
    DxfAppend(entities, Text("MTEXT", "", 10, {{1, "{un{balanced"}}));
    DxfAppend(entities, Insert("Tag", 0));
    DxfAppend(drawing, Section("ENTITIES", entities));
    ASSERT_EQ(Read(drawing), 1);

    std::map<double, EntData*> byX;
    for (EntData* text : OfType(ENT_TEXT)) {
        Pt3D at;
        int32_t status = 0;
        entapi_GetTextPos(&status, &at, text);
        byX[at.x] = text;
    }
    // An attribute definition shows its prompt and carries its tag as the entity's name, and it is
    // kept even when the prompt is empty. An MTEXT hangs from its top at y = 1, so with a height
    // of 0.5 its baseline is at 0.5.
    const struct {
        double x;
        const char* text;
        uint8_t style;
        const char* name;
        double y;
    } expected[] = {{0, "inside", 0, "", 1},
                    {1,
                     "\xD8"
                     "25",
                     0, "", 1},
                    {4, "", 0, "EMPTY", 1},
                    {5, "Part number?", 0, "PART", 1},
                    {7, "A1", 4, "NO", 1},
                    {8, "Title", 0, "", 0.5},
                    {9, "Hello", 0, "", 0.5},
                    {10, "unbalanced", 0, "", 0.5}};
    // The one text beyond the table is the 300-character one at x = 3, which is checked by its
    // length below.
    ASSERT_EQ(byX.size(), std::size(expected) + 1) << "no entity for the empty TEXT or the invisible ATTRIB";
    for (const auto& row : expected) {
        ASSERT_EQ(byX.count(row.x), 1u) << row.x;
        TextClass* text = text_Of(byX[row.x]);
        EXPECT_EQ(TextOf(text), row.text) << row.x;
        EXPECT_EQ(text->GetStyle(), row.style) << row.x;
        EXPECT_STREQ(text->Name() != nullptr ? text->Name() : "", row.name) << row.x;
        EXPECT_EQ(text->Font().GetFontId(), TEXT_STROKE_FONT) << row.x;
        EXPECT_EQ(text->IsSubType(), 2) << row.x;
        Pt3D at;
        int32_t status = 0;
        entapi_GetTextPos(&status, &at, text);
        EXPECT_NEAR(at.y, row.y, 1e-9) << "an MTEXT stands on its baseline, its height below its top";
    }
    EXPECT_NEAR(text_Of(byX[1])->GetAngle(), 90.0, 1e-6);
    EXPECT_EQ(TextOf(byX[3]).size(), 254u) << "kept to the text field";
    EntData* owner = nullptr;
    EXPECT_TRUE(link_FindChild(byX[0]->LinkHead(), LINK_SYMBOL, 1, &owner)) << "a member of its symbol";
    EXPECT_STREQ(owner != nullptr ? owner->Name() : "", "Tag");
    EXPECT_TRUE(g_boxes.empty()) << "every MTEXT converted: no statistics";
}

TEST_F(DxfPartAnnotations, EachDimensionKindMeasuresWhatTheDrawingMeasured) {
    const double c30 = std::sqrt(3.0) / 2, s30 = 0.5;
    // The same two points, (0, 0) and (10, 5), give 10 along x, 5 along y, and 10 cos 30 + 5 sin
    // 30, about 11.16, along a line at 30 degrees. The aligned one measures the 3-4-5 triangle's
    // long side. The angular one takes two lines that would meet at the origin, and the
    // three-point one has its vertex in point 15. Ordinates are offsets from the origin in point
    // 10: 4 in x, 7 in y.
    const struct {
        const char* what;
        Dim dim;
        uint8_t kind;
        double value;
    } cases[] = {
        {"horizontal",
         {0, {{10, {10, 8, 0}}, {11, {5, 8, 0}}, {13, {0, 0, 0}}, {14, {10, 5, 0}}}, 0},
         'M',
         10},
        {"vertical",
         {0, {{10, {12, 0, 0}}, {11, {12, 2, 0}}, {13, {0, 0, 0}}, {14, {10, 5, 0}}}, 90},
         'N',
         5},
        {"rotated",
         {0, {{10, {0, 3, 0}}, {11, {4, 4, 0}}, {13, {0, 0, 0}}, {14, {10, 5, 0}}}, 30},
         'O',
         10 * c30 + 5 * s30},
        {"aligned", {1, {{10, {3, 4, 0}}, {11, {1, 3, 0}}, {13, {0, 0, 0}}, {14, {3, 4, 0}}}}, 'O', 5},
        {"angular",
         {2,
          {{10, {0, 10, 0}},
           {11, {3, 3, 0}},
           {13, {1, 0, 0}},
           {14, {10, 0, 0}},
           {15, {0, 1, 0}},
           {16, {3, 3, 0}}}},
         'S',
         90},
        {"diameter", {3, {{10, {-5, 0, 0}}, {11, {8, 0, 0}}, {15, {5, 0, 0}}}}, '^', 10},
        {"radius", {4, {{10, {0, 0, 0}}, {11, {6, 8, 0}}, {15, {3, 4, 0}}}}, '\\', 5},
        {"three points",
         {5, {{10, {5, 2, 0}}, {11, {5, 2, 0}}, {13, {10, 0, 0}}, {14, {10, 10, 0}}, {15, {0, 0, 0}}}},
         'S',
         45},
        {"ordinate X",
         {6 | 64, {{10, {0, 0, 0}}, {11, {4, 12, 0}}, {13, {4, 7, 0}}, {14, {4, 12, 0}}}},
         '`',
         4},
        {"ordinate Y", {6, {{10, {0, 0, 0}}, {11, {9, 7, 0}}, {13, {4, 7, 0}}, {14, {9, 7, 0}}}}, 'a', 7}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        DimenClass* d = ReadOneDimension(Styles({}), row.dim);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->IsSubType(), row.kind);
        EXPECT_NEAR(d->GetMeasuredValue(), row.value, 1e-9);
        EXPECT_EQ(d->GetUnits(false), -1) << "the document's unit after the reading";
    }
}

TEST_F(DxfPartAnnotations, DimensionTextPointStylesOverridesAndTexts) {
    const Dim linear{0, {{10, {10, 8, 0}}, {11, {0, 0, 0}}, {13, {0, 0, 0}}, {14, {10, 5, 0}}}, 0};
    // The text point of an empty text at the origin: half-way to the first extension line.
    DimenClass* d = ReadOneDimension(Styles({}), linear);
    ASSERT_NE(d, nullptr);
    // The dimension line lies at y = 8 and the extension lines at x = 0 and x = 10, so the middle
    // is (5, 8). Taking the stored (0, 0) literally would put the text at the origin.
    ExpectNear(d->RefPts(2), 5, 8, 0, 1e-9, "text point");

    // The arrow height is value 41 times the overall scale 40, and the length is twice the height:
    // 0.25 * 2 = 0.5 and 1.0. Rows without a usable height show the default of 0.18 and 0.36. An
    // unclosed list is dropped as a whole, so its arrow name is lost too and the type stays 2.
    const struct {
        const char* what;
        DxfGroups style;
        DxfGroups xdata;
        double arrowHeight, arrowLength;
        uint16_t arrowType;
    } styles[] = {
        {"scaled arrows", {}, Overrides({{41, 1040, "0.25"}, {40, 1040, "2"}}), 0.5, 1.0, 2},
        {"a scale of 0 scales nothing", {}, Overrides({{41, 1040, "0.25"}, {40, 1040, "0"}}), 0.25, 0.5, 2},
        {"the last arrow name", {}, Overrides({{6, 1000, "_OBLIQUE"}, {7, 1000, "_DOT"}}), 0.18, 0.36, 7},
        {"one arrow name", {}, Overrides({{6, 1000, "_OBLIQUE"}}), 0.18, 0.36, 6},
        {"the style record", {{41, "0.3"}}, {}, 0.3, 0.6, 2},
        {"only the last DSTYLE group",
         {},
         [] {
             // The 9 in the first list must have no effect, not even as a base for the second
             // list, which leaves the height alone. Merging the lists would give an arrow height
             // of 9.
             DxfGroups g = Overrides({{41, 1040, "9"}});
             DxfAppend(g, Overrides({{6, 1000, "_NONE"}}));
             return g;
         }(),
         0.18,
         0.36,
         4},
        {"a list longer than its entity",
         {},
         Overrides({{41, 1040, "0.25"}, {6, 1000, "_DOT"}}, false),
         0.18,
         0.36,
         2},
        {"a value past its bounds", {}, Overrides({{41, 1040, "1e300"}}), 0.18, 0.36, 2}};
    for (const auto& row : styles) {
        SCOPED_TRACE(row.what);
        Dim withOverrides = linear;
        withOverrides.xdata = row.xdata;
        d = ReadOneDimension(Styles(row.style), withOverrides);
        ASSERT_NE(d, nullptr);
        EXPECT_NEAR(d->GetArrowHeight(1), row.arrowHeight, 1e-12);
        EXPECT_NEAR(d->GetArrowLength(1), row.arrowLength, 1e-12);
        EXPECT_EQ(d->GetArrowType(), row.arrowType);
    }

    // The <> marks the place of the measured value: what stands before it becomes the prefix and
    // what follows the suffix. A text without the mark goes into the prefix as a whole, and the
    // measurement is still taken from the points.
    const struct {
        const char* text;
        std::string prefix, suffix;
    } texts[] = {{"%%c<> H7", "\xD8", " H7"}, {"<>", "", ""}, {"12.5", "12.5", ""}};
    for (const auto& row : texts) {
        SCOPED_TRACE(row.text);
        Dim withText = linear;
        withText.text = row.text;
        d = ReadOneDimension(Styles({}), withText);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(SlotText(d, DIM_PIECE_PREFIX), row.prefix);
        EXPECT_EQ(SlotText(d, DIM_PIECE_SUFFIX), row.suffix);
        EXPECT_NEAR(d->GetMeasuredValue(), 10, 1e-9) << "the measured value stays";
    }

    // The distance is 2 and value 144 multiplies what is shown, so the text is 2 * 25.4 = 50.8.
    // The one decimal comes from 271 in the style record, so record and override have to work
    // together.
    Dim rescaled{1, {{10, {2, 0, 0}}, {11, {1, 1, 0}}, {13, {0, 0, 0}}, {14, {2, 0, 0}}}};
    rescaled.xdata = Overrides({{144, 1040, "25.4"}});
    d = ReadOneDimension(Styles({{271, "1"}}), rescaled);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetText(), "50.8");

    // The two lines lie at y = 0 and y = 1 and do not meet, so there is no angle to measure. In
    // the dimension after it the vertex coincides with one of the end points, which leaves one
    // side without a direction.
    const Dim parallel{2,
                       {{10, {0, 1, 0}},
                        {11, {3, 3, 0}},
                        {13, {0, 0, 0}},
                        {14, {10, 0, 0}},
                        {15, {10, 1, 0}},
                        {16, {3, 3, 0}}}};
    const Dim noCentre{5, {{11, {1, 1, 0}}, {13, {10, 0, 0}}, {14, {10, 10, 0}}, {15, {10, 0, 0}}}};
    // Of two styles the one named; an unknown name converts nothing.
    const DxfGroups twoStyles = DxfSection("TABLES", DxfTable("DIMSTYLE", {{0, "DIMSTYLE"},
                                                                           {105, "27"},
                                                                           {2, "Standard"},
                                                                           {41, "0.1"},
                                                                           {0, "DIMSTYLE"},
                                                                           {105, "28"},
                                                                           {2, "Large"},
                                                                           {41, "0.4"}}));
    Dim named = linear;
    named.style = "Large";
    d = ReadOneDimension(twoStyles, named);
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(d->GetArrowHeight(1), 0.4, 1e-12);
    named.style = "Missing";
    EXPECT_EQ(ReadOneDimension(twoStyles, named), nullptr);
    // The counters describe the last reading alone. The next one expects 2 and not 3.
    EXPECT_EQ(DXFIN_LastCounters()[DXFK_DIMENSION], 1) << "counted as not converted";

    const size_t dimensionsBefore = OfType(ENT_DIMENSION).size();
    g_boxes.clear();
    DxfGroups drawing = Styles({});
    DxfGroups entities = Dimension(parallel);
    DxfAppend(entities, Dimension(noCentre));
    DxfAppend(entities, DxfLine("", "0", 0, 0, 1, 0));
    DxfAppend(drawing, Section("ENTITIES", entities));
    ASSERT_EQ(Read(drawing), 1);
    EXPECT_EQ(OfType(ENT_DIMENSION).size(), dimensionsBefore);
    EXPECT_EQ(OfType(ENT_LINE).size(), 1u) << "the rest imported";
    EXPECT_EQ(DXFIN_LastCounters()[DXFK_DIMENSION], 2) << "both counted as not converted";
    ASSERT_EQ(g_boxes.size(), 1u);
}

TEST_F(DxfPartAnnotations, DimensionsOfAMillimetreDrawingShowTheDocumentsUnitAndOldOnesStay) {
    DimenClass* old = ReadOneDimension(
        Styles({}), {1, {{10, {3, 4, 0}}, {11, {1, 3, 0}}, {13, {0, 0, 0}}, {14, {3, 4, 0}}}});
    ASSERT_NE(old, nullptr);
    // Gives the existing dimension a unit of its own, different from the -1 that new ones end up
    // with. A reading that reset the units of every dimension in the model would show up here.
    old->SetUnits(2);
    const DimStyleRecord before = old->Style;
    kelDXFFilterC millimetres(nullptr, 0, nullptr, "*.DXF");
    millimetres.Units = 2;
    DxfGroups drawing = Styles({});
    DxfAppend(
        drawing,
        Section("ENTITIES",
                Dimension({1, {{10, {25.4, 0, 0}}, {11, {1, 3, 0}}, {13, {0, 0, 0}}, {14, {25.4, 0, 0}}}})));
    ASSERT_EQ(Read(drawing, &millimetres), 1);
    const std::vector<EntData*> made = OfType(ENT_DIMENSION);
    ASSERT_EQ(made.size(), 2u);
    // Compares all bytes of the style record with the copy taken before the reading. The older
    // dimension comes first in the model because new entities are added after it.
    EXPECT_EQ(std::memcmp(&dim_Of(made[0])->Style, &before, sizeof before), 0) << "record for record";
    EXPECT_EQ(dim_Of(made[1])->GetUnits(false), -1);
    EXPECT_NEAR(dim_Of(made[1])->GetMeasuredValue(), 1.0, 1e-9) << "25.4 mm in inches";
}

TEST_F(DxfPartAnnotations, BodiesBecomeSolidsAndSurfacesAndRefusedOnesAreCounted) {
    const std::string fixtures = std::string(TORVEX_SOURCE_DIR) + "/tests/fixtures/sat/";
    // The drawing's encoding of SAT lines: every character but the blank as 159 minus its code.
    auto body = [](const std::string& type, const std::string& sat) {
        DxfGroups g = {{0, type}, {8, "0"}, {70, "1"}};
        size_t from = 0;
        while (from < sat.size()) {
            size_t end = sat.find('\n', from);
            if (end == std::string::npos)
                end = sat.size();
            std::string line = sat.substr(from, end - from);
            // The mapping is its own inverse: A, code 65, becomes 94, and 159 - 94 is 65 again.
            // Blanks stay as they are, and the line feeds are not encoded since each line goes
            // into a group of its own.
            for (char& c : line)
                if (c != ' ')
                    c = static_cast<char>(159 - static_cast<unsigned char>(c));
            if (!line.empty())
                g.push_back({1, line});
            // For a last line without a line feed this steps past the end of the text, which ends
            // the loop.
            from = end + 1;
        }
        return g;
    };
    const std::string cube = ReadFileBytes(fixtures + "cube.sat");
    std::string procedural = cube;
    // Both names have 13 characters, so the text keeps its length and only the kind of one surface
    // changes. The cube is otherwise intact, which makes that surface the reason for the refusal.
    procedural.replace(procedural.find("plane-surface"), 13, "blend-surface");
    // Good and refused bodies alternate, with a line between them, so that a refusal which stopped
    // the reading would cost entities counted below.
    DxfGroups entities = body("3DSOLID", cube);
    DxfAppend(entities, body("REGION", ReadFileBytes(fixtures + "bspline_sheet.sat")));
    DxfAppend(entities, DxfLine("", "0", 0, 0, 1, 0));
    DxfAppend(entities, body("3DSOLID", procedural));
    DxfAppend(entities, body("BODY", cube.substr(0, cube.size() / 2)));
    ASSERT_EQ(ReadEntities(entities), 1);
    // One line in the import log for each body not converted, with the SAT reader's reason.
    const std::string log = ReadFileBytes(DXFR_LogPath());
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // log begins with the word. The entries follow the order of the drawing, the solid before the
    // body.
    EXPECT_EQ(log.rfind("3DSOLID", 0), 0u) << log;
    EXPECT_NE(log.find("a blend surface"), std::string::npos) << log;
    EXPECT_NE(log.find("\nBODY"), std::string::npos) << log;
    const std::vector<EntData*> solids = OfType(ENT_SOLID);
    ASSERT_EQ(solids.size(), 1u);
    double volume = 0;
    ASSERT_TRUE(Solid_GetVolume(solids[0], &volume));
    EXPECT_NEAR(volume, 1.0, 1e-9);
    EXPECT_EQ(OfType(ENT_ASURF).size(), 1u) << "an open body a surface";
    EXPECT_EQ(OfType(ENT_LINE).size(), 1u);
    EXPECT_EQ(DXFIN_LastCounters()[DXFK_3DSOLID], 1);
    EXPECT_EQ(DXFIN_LastCounters()[DXFK_REGION], 0);
    EXPECT_EQ(DXFIN_LastCounters()[DXFK_BODY], 1) << "the cut text counted";
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(std::count(g_boxes[0].begin(), g_boxes[0].end(), '\n'), 2) << "a line each: " << g_boxes[0];
}

TEST_F(DxfPartAnnotations, AMergeImportOfTextsAndDimensionsIsOneUndoAndReadsBackWithValuesAndStyles) {
    dbdump_ClearConverters();
    dbdump_RegisterDefaultConverters();
    DXFIN_RegisterWalkerConverters();
    const std::map<int32_t, size_t> before = KindCounts(document->model.get());
    DxfGroups entities = Text("TEXT", "45%%d", 1);
    DxfAppend(entities, Text("MTEXT", "", 2, {{1, "{\\fArial|b0;Note}"}}));
    // The overrides differ from the defaults seen in the tests above: a height of 0.25 against
    // 0.18 and arrow type 7 against 2. A style lost in saving would come back with the defaults
    // and fail the checks at the end.
    Dim aligned{1, {{10, {3, 4, 0}}, {11, {1, 3, 0}}, {13, {0, 0, 0}}, {14, {3, 4, 0}}}};
    aligned.text = "<> H7";
    aligned.xdata = Overrides({{41, 1040, "0.25"}, {6, 1000, "_DOT"}});
    DxfAppend(entities, Dimension(aligned));
    DxfGroups drawing = Section("ENTITIES", entities);
    DxfAppend(drawing, {{0, "EOF"}});
    WriteFileBytes(dir.file("notes.dxf"), DxfAscii(drawing));

    const std::map<int32_t, size_t> merged = MergeUndoRedoAndSave("notes.dxf", before);
    ASSERT_EQ(merged.count(ENT_TEXT) != 0 ? merged.at(ENT_TEXT) : 0, 2u);
    ASSERT_EQ(merged.count(ENT_DIMENSION) != 0 ? merged.at(ENT_DIMENSION) : 0, 1u);
    ReadSavedBack();
    std::vector<std::string> texts;
    for (EntData* text : OfType(ENT_TEXT))
        texts.push_back(TextOf(text));
    // Sorted so that the check does not depend on the order in which the saved document lists its
    // texts.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"45\xB0", "Note"}));
    const std::vector<EntData*> dimensions = OfType(ENT_DIMENSION);
    ASSERT_EQ(dimensions.size(), 1u);
    DimenClass* d = dim_Of(dimensions[0]);
    EXPECT_NEAR(d->GetMeasuredValue(), 5, 1e-9);
    EXPECT_EQ(SlotText(d, DIM_PIECE_SUFFIX), " H7");
    EXPECT_NEAR(d->GetArrowHeight(1), 0.25, 1e-12);
    EXPECT_EQ(d->GetArrowType(), 7);
}

}  // namespace
}  // namespace torvex::test
