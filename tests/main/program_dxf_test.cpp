// DXF drawings into the model under the program's wiring: the unit factors,
// the walker's line types, layers, blocks and converters, the empty-layer
// rule, and a damaged drawing leaving the model as it was.
#include <QtTest/QTest>
#include <cmath>
#include <string>

#include "modeling/appstate/pen.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/dialogs/logs/dlglog.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/dxfimport/dbdumper.h"
#include "modeling/files/dxfimport/dxf_import.h"
#include "modeling/files/dxfimport/dxf_units.h"
#include "modeling/files/filters/ffltrAutocad.h"
#include "modeling/main/program_logs.h"
#include "modeling/ui/msgbox/progress.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_system.h"
#include "modeling/windows/journal.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winprocs.h"
#include "platform/dwg/dxf_database.h"
#include "platform/win/winapp.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/platform/dwg/dxf_fixture.h"
#include "tests/support/qt_app.h"

namespace torvex::test {
namespace {

// Two code systems are checked apart: the drawing's own unit code first, then the import's choice
// code, which may override it. The same number can mean different things in the two: 3 gives 63360
// inches in the first table and 12 in the second.
TEST(DxfUnits, EveryInsUnitsValueHasItsTrueFactorAndTheFarOnesANote) {
    TempDir dir;
    // Inches in a metre, about 39.37, from which the metric rows are built: code 4 expects m /
    // 1000, about 0.03937 inches.
    const double m = 1.0 / 0.0254;
    const struct {
        int code;
        double inches;
        bool noted;
    } rows[] = {{0, 1.0, false},
                {1, 1.0, false},
                {2, 12.0, false},
                {3, 63360.0, false},
                {4, m / 1000, false},
                {5, m / 100, false},
                {6, m, false},
                {7, m * 1000, true},
                {8, 1e-6, true},
                {9, 0.001, false},
                {10, 36.0, false},
                {11, m * 1e-10, true},
                {12, m * 1e-9, true},
                {13, m * 1e-6, true},
                {14, m / 10, false},
                {15, m * 10, false},
                {16, m * 100, false},
                {17, m * 1e9, true},
                {18, m * 1.495978707e11, true},
                {19, m * 9.4607304725808e15, true},
                {20, m * 3.0856775814913673e16, true},
                {21, 1.0, false},
                {-5, 1.0, false}};
    // A log is started afresh for each row, so a note from one code cannot count for the next. The
    // rows 21 and -5 lie outside the run of codes and expect a factor of 1 without a note.
    for (const auto& row : rows) {
        ASSERT_TRUE(LOGGER_StartLog(dir.file("Import.txt")));
        double factor = 0;
        DXFR_InsUnitsFactor(row.code, &factor);
        // The ratio is compared, not the difference, because the factors run from about 4e-9 to
        // above 1e17: one absolute tolerance would pass anything at the small end and be finer
        // than a double at the large end.
        EXPECT_NEAR(factor / row.inches, 1.0, 1e-12) << row.code;
        // Whether the logger is enabled serves as the sign that something was written: a row
        // without a note expects false although its log was started just above.
        EXPECT_EQ(LOGGER_IsEnabled(), row.noted) << row.code;
        LOGGER_EndLog();
    }

    dwg::Database db;
    // The drawing states code 4 for itself, which choice -1 must follow; the other known choices
    // override it.
    db.insUnits = 4;
    const struct {
        int16_t code;
        double inches;
    } codes[] = {{1, 1.0},     {2, 12.0}, {3, 12.0},      {4, m / 1000},
                 {5, m / 100}, {6, m},    {-1, m / 1000}, {99, 7.0}};
    for (const auto& c : codes) {
        // The factor starts at 7 so that an untouched result can be told from a computed one: the
        // unknown choice 99 must leave it as it was, and its row therefore expects 7.
        double factor = 7.0;
        DXFR_UnitFactor(db, c.code, &factor);
        EXPECT_NEAR(factor, c.inches, 1e-12) << c.code;
    }
}

// Fixture for imports of drawings built from group lists. The converter registry and the pattern
// table outlive a single test, so both are put in order around each one.
class DxfImport : public ProgramDocFixture {
  protected:
    void SetUp() override {
        ProgramDocFixture::SetUp();
        // A pattern table that already exists is used as it stands. Only one made here is freed in
        // TearDown, so a table owned elsewhere is not taken from its owner.
        ownTable_ = !pattern_HasTable();
        if (ownTable_)
            pattern_InitTableFrom(dir.file("none.lin"));
    }
    void TearDown() override {
        // Tests register lambdas that capture their own locals by reference. Clearing the registry
        // before the defaults return keeps a later walk from calling one whose variables are gone.
        dbdump_ClearConverters();
        dbdump_RegisterDefaultConverters();
        if (ownTable_)
            pattern_FreeTable();
        ProgramDocFixture::TearDown();
    }

    static DxfGroups Section(const std::string& name, const DxfGroups& body) {
        return DxfSection(name, body);
    }
    static DxfGroups Table(const std::string& name, const DxfGroups& records) {
        return DxfTable(name, records);
    }

    // Callers pass whole sections without the closing EOF, which is added here to a copy, so one
    // drawing can be imported several times. Each call overwrites the same plan.dxf. With the
    // default units of 1, coordinates come in unscaled.
    bool Import(const DxfGroups& drawing, int16_t units = 1, bool createLayers = true, bool keepEmpty = true,
                bool displayAll = true) {
        DxfGroups all = drawing;
        DxfAppend(all, {{0, "EOF"}});
        WriteFileBytes(dir.file("plan.dxf"), DxfAscii(all));
        return DxfReader().Import(Spec("plan.dxf"), units, createLayers, keepEmpty, displayAll, false);
    }

    std::string Log() const { return ReadFileBytes(DXFR_LogPath()); }

    LineFont LayerPen(const char* name) {
        LineFont pen;
        int32_t status = 0;
        entapi_GetLayerPenByName(&status, name, &pen);
        return pen;
    }

    std::vector<EntData*> Model() const { return Entities(document->model.get()); }

    bool ownTable_ = false;
};

// Expects an entity with at least two points, and measures between points 0 and 1 in all three
// axes.
double Length(const EntData* line) {
    Pt3D a, b;
    line->GetPts(&a, 0);
    line->GetPts(&b, 1);
    return std::hypot(b.x - a.x, b.y - a.y, b.z - a.z);
}

// The drawing says millimetres and its line is 25.4 long. Choice -1 follows the drawing: 25.4 /
// 25.4 = 1 inch. Choice 6 reads metres: 25.4 * 39.37 = 1000 inches. Choice 1 reads inches and
// leaves 25.4.
TEST_F(DxfImport, ALineOfMillimetresIsScaledByTheChosenUnits) {
    DxfGroups drawing = Section("HEADER", {{9, "$INSUNITS"}, {70, "4"}});
    DxfGroups entities = DxfLine("1", "0", 0, 0, 25.4, 0);
    DxfAppend(drawing, Section("ENTITIES", entities));
    const struct {
        int16_t units;
        double length;
    } cases[] = {{-1, 1.0}, {6, 1000.0}, {1, 25.4}};
    for (const auto& c : cases) {
        // The model is emptied before each case, since an import adds to what is there and the
        // count of one would fail from the second case on.
        document->model->Clear(1);
        ASSERT_TRUE(Import(drawing, c.units)) << (messages.empty() ? "" : messages.back());
        ASSERT_EQ(Model().size(), 1u);
        EXPECT_NEAR(Length(Model()[0]), c.length, 1e-4) << c.units;
    }
}

TEST_F(DxfImport, LineTypesBecomeDashPatternsWithinTheTablesLimits) {
    // Builds one LTYPE record whose lengths alternate between a dash of 0.5 and a gap of 0.25,
    // written negative. With text asked for, the second element carries flag 2 and a string, which
    // makes it a line type that a plain dash pattern cannot fully hold.
    auto linetype = [](const std::string& name, int dashes, bool withText) {
        DxfGroups g = {{0, "LTYPE"}, {2, name}, {3, "about " + name}, {73, std::to_string(dashes)}};
        for (int i = 0; i < dashes; ++i) {
            g.push_back({49, i % 2 == 0 ? "0.5" : "-0.25"});
            g.push_back({74, withText && i == 1 ? "2" : "0"});
            if (withText && i == 1)
                g.push_back({9, "GAS"});
        }
        return g;
    };
    const std::string longName = "ABCDEFGHIJKLMNOPQRST";  // 20 characters
    DxfGroups types = linetype("TWELVE", 12, false);
    DxfAppend(types, linetype(longName, 2, false));
    DxfAppend(types, linetype("GASLINE", 4, true));
    DxfAppend(types, linetype("EMPTY", 0, false));
    const int before = pattern_GetCount();
    // Offers more patterns than there is room for. The loop makes PATTERN_TABLE_SIZE - before - 1
    // fillers; with TWELVE and the long name alone that is already one past the table's size. They
    // come last, so the types tested by name get their places first.
    for (int i = before + 3; i < PATTERN_TABLE_SIZE + 2; ++i)
        DxfAppend(types, linetype("FILL" + std::to_string(i), 2, false));
    DxfGroups drawing = Section("TABLES", Table("LTYPE", types));
    DxfAppend(drawing,
              Section("TABLES", Table("LAYER", {{0, "LAYER"}, {2, "Pipes"}, {62, "1"}, {6, longName}})));
    ASSERT_TRUE(Import(drawing));

    const int16_t twelve = pattern_FindExact("twelve");
    ASSERT_GT(twelve, 0) << "found by its whole name in any letter case";
    // Twelve elements were given and nine are kept: a longer line type is cut to fit, not refused.
    EXPECT_EQ(pattern_Entry(twelve)->count, 9.0);
    EXPECT_EQ(pattern_FindExact("TWELV"), -1) << "a prefix is not a name";
    // A name is stored with at most 19 characters. The layer still refers to its line type by all
    // 20, so the layer's lookup has to find the shortened entry, which the pen's pattern below
    // proves.
    const int16_t cut = pattern_FindExact(longName.substr(0, 19).c_str());
    ASSERT_GT(cut, 0);
    EXPECT_EQ(LayerPen("Pipes").GetPattern(), cut) << "the layer finds its cut line type";
    // A line type without any dashes makes no table entry.
    EXPECT_EQ(pattern_FindExact("EMPTY"), -1);
    EXPECT_EQ(pattern_GetCount(), PATTERN_TABLE_SIZE) << "patterns past the table's size are refused";
    const std::string log = Log();
    EXPECT_NE(log.find("GASLINE"), std::string::npos) << log;
    EXPECT_EQ(log.find("GASLINE"), log.rfind("GASLINE")) << "noted once";
}

// In a LAYER record a negative colour (62) means off, bit 1 of group 70 means frozen and bit 4
// locked, and group 370 is the weight in hundredths of a millimetre.
TEST_F(DxfImport, LayersKeepTheirStateWeightAndAnExistingLayerItsLock) {
    int32_t status = 0;
    entapi_CreateLayer(&status, "Kept", 1, 0, 255);
    DxfGroups layers = {{0, "LAYER"}, {2, "Off"},   {62, "-3"},    {0, "LAYER"}, {2, "Frozen"}, {70, "1"},
                        {62, "3"},    {0, "LAYER"}, {2, "Locked"}, {70, "4"},    {62, "5"},     {370, "50"},
                        {0, "LAYER"}, {2, "Kept"},  {70, "4"},     {62, "1"}};
    const DxfGroups drawing = Section("TABLES", Table("LAYER", layers));
    LayerClass& table = *document->layers;
    // Only the layer that is off follows the display-all choice; the frozen one stays hidden in
    // both rounds. "Kept" is there before either round, so its locked flag in the drawing is
    // passed over while its colour is still taken.
    for (bool displayAll : {true, false}) {
        ASSERT_TRUE(Import(drawing, 1, true, true, displayAll));
        const int16_t off = table.FindByName("Off", 1, -1);
        ASSERT_GE(off, 0);
        EXPECT_EQ(table.IsVisible(off) != 0, displayAll);
        EXPECT_EQ(table.IsVisible(table.FindByName("Frozen", 1, -1)), 0);
        EXPECT_NE(table.IsLocked(table.FindByName("Locked", 1, -1)), 0);
        EXPECT_EQ(table.IsLocked(table.FindByName("Kept", 1, -1)), 0) << "an existing layer keeps its lock";
        // Weights are held here as negative inches: 50 hundredths of a millimetre are 0.5 mm, so
        // -0.5 / 25.4, about -0.0197.
        EXPECT_NEAR(LayerPen("Locked").GetWeight(), -0.5 / 25.4, 1e-6);
        EXPECT_NEAR(LayerPen("Off").GetWeight(), -0.01, 1e-6) << "the default weight";
        EXPECT_EQ(LayerPen("Kept").GetColor().red, 255);
        // Layers made by the first round are deleted so the second makes them again.
        for (const char* name : {"Off", "Frozen", "Locked"})
            table.DeleteLayer(table.FindByName(name, 1, -1), 0, 0);
    }
}

// The order in the model is part of what is checked: the symbol, its three members, the circle
// marked as paper space by group 67, then the line from the paper space block, six in all. The
// drawing holds no INSERT, so the block's definition alone brings the symbol in.
TEST_F(DxfImport, ABlockBecomesAHiddenSymbolBeforeItsMembersAndPaperSpaceComesToo) {
    DxfGroups blocks = {{0, "BLOCK"}, {2, "Bolt"}, {10, "1"}, {20, "2"}, {30, "0"}};
    for (int i = 0; i < 3; ++i)
        DxfAppend(blocks, DxfLine("A" + std::to_string(i), "0", i, 0, i, 1));
    DxfAppend(blocks, {{0, "ENDBLK"}, {0, "BLOCK"}, {2, "*Paper_Space0"}});
    DxfAppend(blocks, DxfLine("P1", "0", 0, 0, 9, 9));
    DxfAppend(blocks, {{0, "ENDBLK"}});
    DxfGroups drawing = Section("BLOCKS", blocks);
    DxfGroups entities = {{0, "CIRCLE"}, {8, "0"}, {67, "1"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "2"}};
    DxfAppend(drawing, Section("ENTITIES", entities));
    ASSERT_TRUE(Import(drawing));
    const std::vector<EntData*> model = Model();
    ASSERT_EQ(model.size(), 6u);
    EXPECT_EQ(model[0]->Flags().typeCode, ENT_SYMBOL);
    EXPECT_NE(model[0]->Flags().hiddenState, 0);
    for (int i = 1; i <= 3; ++i) {
        EntData* symbol = nullptr;
        // Each member must link to the very symbol at the front of the model, not merely to some
        // symbol.
        EXPECT_TRUE(link_FindChild(model[i]->LinkHead(), LINK_SYMBOL, 1, &symbol));
        EXPECT_EQ(symbol, model[0]) << "member " << i;
    }
    EXPECT_EQ(model[4]->Flags().typeCode, ENT_CIRCLE) << "paper space in front";
    EXPECT_EQ(model[5]->Flags().typeCode, ENT_LINE) << "a paper space of its own block";
}

TEST_F(DxfImport, AThrowingConverterIsReportedAndTheWalkGoesOnByNearestBase) {
    // The converter throws an int, so the walk has to survive more than exceptions derived from
    // std::exception.
    dbdump_RegisterConverter("BOOM", [](const dwg::Record&, EntListClass&) -> EntData* { throw 1; });
    dbdump_RegisterConverter("AcDbLine", [](const dwg::Record& r, EntListClass&) -> EntData* {
        const Pt3D a(static_cast<float>(r.Real(10)), 0, 0), b(5, 5, 0);
        int32_t status = 0;
        EntData* line = nullptr;
        entapi_CreateLine(&status, &a, &b, &line);
        return line;
    });
    // MYLINE has no converter under its own name and is handled through its subclass marker
    // AcDbLine. The two MESH entities, which bring nothing in, are counted together into one note.
    const DxfGroups drawing = Section("ENTITIES", {{0, "BOOM"},
                                                   {0, "MYLINE"},
                                                   {100, "AcDbEntity"},
                                                   {100, "AcDbLine"},
                                                   {10, "3"},
                                                   {0, "MESH"},
                                                   {0, "MESH"}});
    ASSERT_TRUE(Import(drawing));
    ASSERT_EQ(Model().size(), 1u);
    const std::string log = Log();
    EXPECT_NE(log.find("Bad entity: BOOM"), std::string::npos) << log;
    EXPECT_NE(log.find("Not imported: 2 MESH"), std::string::npos) << log;
}

// "Before" and "Unused" both hold nothing after the import, but only "Unused" came with it, so
// only that one is removed.
TEST_F(DxfImport, LayersLeftEmptyByTheImportGoAndOnesEmptyBeforeStay) {
    int32_t status = 0;
    entapi_CreateLayer(&status, "Before", 1, 0, 255);
    DxfGroups drawing =
        Section("TABLES", Table("LAYER", {{0, "LAYER"}, {2, "Walls"}, {0, "LAYER"}, {2, "Unused"}}));
    DxfAppend(drawing, Section("ENTITIES", DxfLine("1", "Walls", 0, 0, 1, 1)));
    LayerClass& table = *document->layers;
    ASSERT_TRUE(Import(drawing, 1, true, false));
    EXPECT_GE(table.FindByName("Before", 1, -1), 0);
    EXPECT_GE(table.FindByName("Walls", 1, -1), 0);
    EXPECT_LT(table.FindByName("Unused", 1, -1), 0);
    EXPECT_EQ(Model()[0]->Flags().layer, table.FindByName("Walls", 1, -1));

    document->model->Clear(1);
    const int32_t layers = table.Count(2, 1, 0);
    // With layer creation off, a line on the unknown layer "Other" is still accepted, but the
    // layer count must not move.
    ASSERT_TRUE(Import(Section("ENTITIES", DxfLine("2", "Other", 0, 0, 1, 1)), 1, false));
    EXPECT_EQ(table.Count(2, 1, 0), layers) << "create-layers off makes no layer";
}

TEST_F(DxfImport, ADamagedDrawingIsNamedAndLeavesTheModelThenTheNextImportWorks) {
    AddLine(0);
    // The bad value is the eighth line of the file: three pairs of lines come before it, then the
    // group code 10, then "1.x". The message must count lines, not pairs.
    WriteFileBytes(dir.file("bad.dxf"), "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1.x\n");
    messages.clear();
    EXPECT_FALSE(DxfReader().Import(Spec("bad.dxf"), 1, true, false, true, false));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(dir.file("bad.dxf")), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("line 8: bad number"), std::string::npos) << messages[0];
    EXPECT_NE(Log().find("bad number"), std::string::npos);
    EXPECT_EQ(Model().size(), 1u);

    // The name ends in .dxf but the content starts with a DWG signature, so the refusal must come
    // from the bytes and not from the extension.
    WriteFileBytes(dir.file("drawing.dxf"), "AC1015 binary");
    messages.clear();
    EXPECT_FALSE(DxfReader().Import(Spec("drawing.dxf"), 1, true, false, true, false));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("DWG drawings cannot be read; save the drawing as DXF"), std::string::npos);

    EXPECT_TRUE(Import(Section("ENTITIES", DxfLine("1", "0", 0, 0, 1, 1))));
    // One line from AddLine and one from this import: neither failed import left anything behind
    // or blocked the next.
    EXPECT_EQ(Model().size(), 2u);
}

TEST_F(DxfImport, LinesMatchInEitherDirectionWithinTheTolerance) {
    auto line = [](double x0, double y0, double x1, double y1) {
        const Pt3D a(static_cast<float>(x0), static_cast<float>(y0), 0),
            b(static_cast<float>(x1), static_cast<float>(y1), 0);
        int32_t status = 0;
        EntData* made = nullptr;
        entapi_CreateLine(&status, &a, &b, &made);
        // These lines are never appended to a model, so the pointer owns and deletes them.
        return std::unique_ptr<EntData>(made);
    };
    const auto base = line(0, 0, 4, 2);
    // The tolerance is pinned between 5e-7, still the same, and 1e-3, different. A float near 2
    // has steps of about 2.4e-7, so the small offset survives the cast. The last case has the
    // base's length, the root of 20, but another direction, so comparing lengths would not do.
    const struct {
        double x0, y0, x1, y1;
        bool same;
    } cases[] = {{0, 0, 4, 2, true},
                 {4, 2, 0, 0, true},
                 {0, 0, 4, 2.0000005, true},
                 {0, 0, 4, 2.001, false},
                 {0, 0, 2, 4, false}};
    for (const auto& c : cases) {
        const auto other = line(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(dbdump_SameEndPoints(base.get(), other.get()), c.same) << c.x0 << "," << c.y1;
    }
}

// With the program's frame up the walk shows its progress dialog: the
// drawing's kind, then each stage on the second line; Cancel pressed during
// the entities stops the import with the model, its layers and the undo
// history as they were.
class DxfImportProgress : public DxfImport {
  protected:
    void SetUp() override {
        DxfImport::SetUp();
        QtApp();
        qwin_Init();
        ASSERT_TRUE(win_RegisterWindowClasses());
        ASSERT_TRUE(win_RegisterDialogClasses());
        frame_ = win_CreateFrame();
        ASSERT_TRUE(frame_);
    }
    // GoogleTest calls TearDown even when an ASSERT in SetUp failed, so the frame may be null or
    // already gone here. Windows and their pending deletes are dealt with before the base fixture
    // is torn down.
    void TearDown() override {
        if (frame_ != nullptr && IsWindow(frame_))
            DestroyWindow(frame_);
        qwin_FlushDeletes();
        DxfImport::TearDown();
    }
    static std::string Line(kelProgressDlgC* dialog, int32_t id) {
        char text[300] = {};
        dialog->GetItemText(id, text, sizeof text);
        return text;
    }
    HWND frame_ = nullptr;
};

TEST_F(DxfImportProgress, StagesShowAndCancelLeavesModelAndLayers) {
    int32_t status = 0;
    entapi_CreateLayer(&status, "Kept", 1, 0, 255);
    LineFont keptPen = LayerPen("Kept");
    keptPen.SetColor(Color8(10, 20, 30));
    // The pen gets a colour that the drawing does not use for this layer, so a pen put back after
    // the cancel can be told from one the import changed.
    entapi_SetLayerPenByName(&status, "Kept", &keptPen);
    AddLine(0);
    LayerClass& table = *document->layers;
    const int16_t keptId = table.FindByName("Kept", 1, -1);
    const int32_t layersBefore = table.Count(2, 1, 0);

    DxfGroups layers = {{0, "LAYER"}, {2, "Kept"}, {62, "-1"}, {0, "LAYER"}, {2, "New"}, {62, "3"}};
    DxfGroups drawing = Section("TABLES", Table("LAYER", layers));
    DxfGroups entities;
    // The lines alternate between "New", which the drawing's layer table defines, and "Other",
    // which only the entities name. Undoing the import must therefore remove layers made in both
    // ways.
    for (int i = 0; i < 100; ++i)
        DxfAppend(entities, DxfLine(std::to_string(i + 1), i % 2 ? "New" : "Other", i, 0, i, 1));
    DxfAppend(drawing, Section("ENTITIES", entities));

    struct Seen {
        std::string first, second;
        double bar1, bar2;
    };
    std::vector<Seen> seen;
    int pressAt = -1;  // the converter call at which Cancel is clicked
    // The walk is observed from inside: this converter replaces the one for LINE, notes what the
    // dialog shows at each call and can press Cancel. Without a dialog it makes nothing, so the
    // count of 100 below also proves that the dialog was up for every line.
    dbdump_RegisterConverter("LINE", [&](const dwg::Record& entity, EntListClass& made) -> EntData* {
        kelProgressDlgC* dialog = dbdump_ProgressDialog();
        if (dialog == nullptr)
            return nullptr;
        seen.push_back({Line(dialog, PROGRESS_ID_LINE1), Line(dialog, PROGRESS_ID_LINE2), dialog->GetBar1(),
                        dialog->GetBar2()});
        // The count already includes this call, so 20 means the twentieth line, and -1 never
        // matches. The line is still made after the click, which leaves the import with finished
        // entities to throw away.
        if (static_cast<int>(seen.size()) == pressAt)
            QTest::mouseClick(qwin_Widget(dialog->FindControl(KEL_ID_CANCEL)->GetHwnd()), Qt::LeftButton,
                              Qt::NoModifier, QPoint(10, 10));
        Pt3D a(static_cast<float>(entity.Real(10)), 0, 0), b(static_cast<float>(entity.Real(11)), 1, 0);
        EntData* line = nullptr;
        entapi_CreateLine(&status, &a, &b, &line);
        (void)made;
        return line;
    });

    // Walked to the end: every entity converted under the entities stage.
    ASSERT_TRUE(Import(drawing));
    EXPECT_EQ(dbdump_ProgressDialog(), nullptr) << "the dialog goes with the walk";
    ASSERT_EQ(seen.size(), 100u);
    EXPECT_EQ(seen[0].first, "Reading the DXF drawing");
    EXPECT_EQ(seen[0].second, "Entities");
    EXPECT_DOUBLE_EQ(seen[0].bar1, 0.75);
    EXPECT_GT(seen[99].bar2, seen[0].bar2) << "the second bar follows the entities";
    EXPECT_EQ(Model().size(), 101u);

    // Put back to the start, then cancelled at the 20th entity.
    document->model->Clear(1);
    AddLine(0);
    for (const char* name : {"New", "Other"})
        table.DeleteLayer(table.FindByName(name, 1, -1), 0, 0);
    // The first import also applied the drawing's state to "Kept". Visibility and pen are set back
    // by hand, so that the checks after the cancel measure only the second import.
    table.SetVisible(keptId, 1);
    entapi_SetLayerPenByName(&status, "Kept", &keptPen);
    ASSERT_EQ(table.Count(2, 1, 0), layersBefore);
    seen.clear();
    pressAt = 20;
    messages.clear();
    // Merged through the DXF filter, so that the cancel meets the undo history.
    DxfGroups all = drawing;
    DxfAppend(all, {{0, "EOF"}});
    WriteFileBytes(dir.file("merged.dxf"), DxfAscii(all));
    UndoList history;
    undo_SetCurrent(&history);
    kelDXFFilterC filter(nullptr, 0, nullptr, "*.DXF");
    filter.scopeFlag = 1;
    const FileSpec merged = Spec("merged.dxf");
    EXPECT_EQ(filter.Import(&merged), 0);
    EXPECT_EQ(history.CountUndo(), 0) << "a cancelled merge leaves no command";
    // The history is a local object, so it is detached before the test can end. No ASSERT stands
    // between attaching and detaching, as an early return there would leave a dangling pointer.
    undo_SetCurrent(nullptr);
    EXPECT_GE(seen.size(), 20u) << "the walk reached the click";
    // The exact entity at which the walk stops depends on when it next polls, so only a range is
    // required.
    EXPECT_LT(seen.size(), 100u) << "the walk stopped soon after the click";
    EXPECT_TRUE(messages.empty()) << "a cancel is not reported as a failure";
    ASSERT_EQ(Model().size(), 1u) << "nothing of the drawing reaches the model";
    EXPECT_EQ(table.Count(2, 1, 0), layersBefore) << "the layers the walk made are gone";
    EXPECT_EQ(table.FindByName("New", 1, -1), -1);
    EXPECT_NE(table.IsVisible(keptId), 0) << "the layer it hid is shown again";
    EXPECT_EQ(LayerPen("Kept").GetColor().red, 10) << "and has its own pen back";

    // The next import goes through.
    pressAt = -1;
    seen.clear();
    EXPECT_TRUE(Import(drawing));
    EXPECT_EQ(Model().size(), 101u);
}

// The walk's polls serve paint and the dialog alone: a command a journal
// holds next (an Undo) and a message queued for the frame wait until the
// import ended, so neither runs in the middle of it.
TEST_F(DxfImportProgress, PollsLeaveRecordedAndQueuedCommandsForAfterTheImport) {
    DxfGroups entities;
    for (int i = 0; i < 50; ++i)
        DxfAppend(entities, DxfLine(std::to_string(i + 1), "0", i, 0, i, 1));
    const DxfGroups drawing = Section("ENTITIES", entities);
    MemoryJournal journal;
    Journal::SetBackend(&journal);
    JournalEvent undo;
    undo.lParam = JOURNAL_MENU_COMMAND;
    undo.message = 0x0801;
    undo.time = 1;
    journal.StartPlayback({undo});
    constexpr UINT kQueued = WM_USER + 77;
    ASSERT_TRUE(PostMessage(frame_, kQueued, 0, 0));
    const bool imported = Import(drawing);
    // Results are gathered first and checked only after the journal is detached. The backend is a
    // local object, and an ASSERT that returned early would leave the program pointing at it.
    JournalEvent next;
    const bool waiting = Journal::ReadEvent(&next);
    journal.Stop();
    Journal::SetBackend(nullptr);
    ASSERT_TRUE(imported);
    EXPECT_EQ(Model().size(), 50u);
    EXPECT_TRUE(waiting && next == undo) << "the journal's next record was left for the program's loop";
    MSG msg;
    // The filter asks for this one message on this frame, and PM_REMOVE takes it out so that it is
    // not delivered during TearDown.
    EXPECT_TRUE(PeekMessage(&msg, frame_, kQueued, kQueued, PM_REMOVE)) << "the queued message still waits";
}

// Each import keeps a log of its own: the second holds its notes alone. With
// no desktop handler for text files, Yes to "Show the log?" shows it in the
// program's own message log. A drawing whose entities all stay out says that
// nothing was imported, and why.
TEST_F(DxfImportProgress, EachImportsLogHoldsItsNotesAndShowsWithoutAHandler) {
    struct NoHandler : ShellLauncher {
        bool Open(const std::string&, const std::string&) override { return false; }
    } noHandler;
    win_SetLauncher(&noHandler);
    program_StartMessageLog();
    int asked = 0;
    DocServices s = DOC_Services();
    // Answers Yes to every question and counts them. Each of the first two imports has a note to
    // show, so the count must be two afterwards.
    s.askYesNo = [&asked](const std::string&, const std::string&) { return ++asked > 0; };
    DOC_SetServices(s);
    // One ordinary line in each of the first two drawings makes the import succeed, so the unknown
    // entity beside it leads to a note and not to a failure.
    const DxfGroups lines = {{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}};
    DxfGroups first = lines;
    DxfAppend(first, {{0, "WIBBLE"}, {8, "0"}});
    DxfGroups second = lines;
    DxfAppend(second, {{0, "WOBBLE"}, {8, "0"}});
    EXPECT_TRUE(Import(Section("ENTITIES", first)));
    EXPECT_TRUE(Import(Section("ENTITIES", second)));
    const std::string log = Log();
    EXPECT_NE(log.find("WOBBLE"), std::string::npos) << log;
    EXPECT_EQ(log.find("WIBBLE"), std::string::npos) << "the first import's note is not this one's: " << log;
    EXPECT_EQ(asked, 2);
    kelMsgLogDlgC* window = dlglog_MessageLogWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsOpen());
    std::string shown;
    for (int32_t i = 0; i < window->LineCount(); ++i)
        shown += window->LineText(i) + "\n";
    EXPECT_NE(shown.find("Not imported: 1 WOBBLE"), std::string::npos) << shown;

    messages.clear();
    // With the unknown entity alone nothing reaches the model, and the import returns false. The
    // statement and its reason must arrive together in a single message.
    EXPECT_FALSE(Import(Section("ENTITIES", {{0, "WIBBLE"}, {8, "0"}})));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Nothing was imported from"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("Not imported: 1 WIBBLE"), std::string::npos) << messages[0];
    program_StopMessageLog();
    // The launcher is a local object too, so it is taken out of use before the test returns.
    win_SetLauncher(nullptr);
}

}  // namespace
}  // namespace torvex::test
