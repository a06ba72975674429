// The small drawings of tests/fixtures/dxf (written once by ezdxf, see its
// make_fixtures.py) read by both DXF readers, the import walker of File >
// Import and the part reader: arcs through zero, multi-line text codes, the
// angular dimension's sector, layer colours, empty blocks, coordinates
// beyond the model's range, solids of another writer's SAT text, each
// arriving whole or refused by name; and drawings that bring nothing (all
// entities left out, or cut off), which say so.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/dwg/dwg_port.h"
#include "modeling/files/dxfimport/dxf_import.h"
#include "modeling/files/dxfpart/dxfin_reader.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "platform/dwg/dxf_database.h"
#include "platform/kernel/bodies/query.h"
#include "tests/main/dxf_arc_cases.h"
#include "tests/main/program_doc_fixture.h"

namespace torvex::test {
namespace {

std::vector<std::string> g_boxes;

int16_t RecordBox(const char* text, const char*, uint16_t) {
    g_boxes.emplace_back(text != nullptr ? text : "");
    return 0;
}

std::string Fixture(const std::string& name) {
    return std::string(TORVEX_SOURCE_DIR) + "/tests/fixtures/dxf/" + name;
}

enum class Reader { walker, part };

class DxfFixtures : public ProgramPatternFixture, public ::testing::WithParamInterface<Reader> {
  protected:
    void SetUp() override {
        ProgramPatternFixture::SetUp();
        g_boxes.clear();
        msgbox_SetAnswerHook(RecordBox);
    }
    void TearDown() override {
        msgbox_SetAnswerHook(nullptr);
        ProgramPatternFixture::TearDown();
    }
    // The fixture through the reader of the case; its answer.
    bool Read(const std::string& name) {
        document->model->Clear(1);
        g_boxes.clear();
        messages.clear();
        if (GetParam() == Reader::walker)
            return DxfReader().Import(SpecOf(Fixture(name)), 1, true, true, true, false);
        return DXFIN_ReadFile(SpecOf(Fixture(name)), 1, nullptr) == 1;
    }
    std::vector<EntData*> Live() const {
        std::vector<EntData*> live;
        for (EntData* e : Entities(document->model.get()))
            if (e->Flags().deleteState == ENT_LIVE)
                live.push_back(e);
        return live;
    }
    std::vector<EntData*> OfType(int32_t type) const {
        std::vector<EntData*> found;
        for (EntData* e : Live())
            if (e->Flags().typeCode == type)
                found.push_back(e);
        return found;
    }
    std::string Log() const { return ReadFileBytes(DXFR_LogPath()); }
    std::string Boxes() const {
        std::string all;
        for (const std::string& b : g_boxes)
            all += b + "\n";
        for (const std::string& m : messages)
            all += m + "\n";
        return all;
    }
};

// The fixture's pairs of ends, as make_fixtures.py writes them.
TEST_P(DxfFixtures, ArcsAndEllipsesThroughZeroComeInAsDrawn) {
    const std::vector<DxfArcCase> cases = {{300, 30, 300, 90},  {350, -0.4, 350, 9.6}, {-30, 30, 330, 60},
                                           {330, 390, 330, 60}, {400, 380, 40, 340},   {0, 90, 0, 90}};
    ASSERT_TRUE(Read("arcs_through_zero.dxf")) << Boxes();
    const std::vector<EntData*> model = Live();
    ASSERT_EQ(model.size(), 2 * cases.size()) << Log() << Boxes();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(DxfArcMismatch(model[i], cases[i], 10.0 * i, false), "");
        // The ellipses stand 10 above the arcs.
        EXPECT_EQ(DxfArcMismatch(model[cases.size() + i], cases[i], 10.0 * i, true, 10.0), "");
    }
    EXPECT_EQ(Boxes(), "") << "no kernel message";
}

TEST_P(DxfFixtures, MultiLineTextCodesGoAndSingleLineTextKeepsItsCharacters) {
    ASSERT_TRUE(Read("mtext_codes.dxf")) << Boxes();
    std::vector<std::string> texts;
    for (EntData* e : Live())
        if (const TextClass* t = text_Of(e))
            texts.push_back(t->Text());
    const std::vector<std::string> expected = {"Line one\\PLine two red", "Bold tall 1/2 a\\b{c}",
                                               "D:\\Users\\Lib 50% off"};
    EXPECT_EQ(texts, expected);
}

// The two lines meet at the origin 63.43 degrees apart; the definition's
// arc point lies between them, the text in the sector across from it.
TEST_P(DxfFixtures, ATwoLineAngularDimensionMeasuresTheSectorOfItsArcPoint) {
    ASSERT_TRUE(Read("angular_sector.dxf")) << Boxes();
    const std::vector<EntData*> dims = OfType(ENT_DIMENSION);
    ASSERT_EQ(dims.size(), 1u) << Log();
    auto* d = dynamic_cast<DimenClass*>(dims[0]);
    ASSERT_NE(d, nullptr);
    const double degrees = 180.0 / 3.14159265358979323846;
    EXPECT_NEAR(d->GetMeasuredValue(), std::atan2(4.0, 2.0) * degrees, 1e-6);
    // The arc, and the arc point the export writes, lie in that sector.
    auto inSector = [&](const Pt3D& p) {
        const double a = std::atan2(p.y, p.x) * degrees;
        return a > 0.0 && a < std::atan2(4.0, 2.0) * degrees;
    };
    EXPECT_TRUE(inSector(d->RefPts(4))) << d->RefPts(4).x << ", " << d->RefPts(4).y;
    // The blocks of the dimension's picture (the picture and the arrow head
    // it inserts) are the dimension's own: no symbol of their own comes in.
    EXPECT_TRUE(OfType(ENT_SYMBOL).empty());
    ASSERT_EQ(dwg_Port().StartExport(SpecOf(dir.file("angle.dxf")), 2, true, 1, 3), 1);
    dwg::Database db;
    dwg::Diagnostics diag;
    ASSERT_TRUE(dwg::ReadDxfFile(dir.file("angle.dxf"), db, diag)) << diag.error;
    int angular = 0;
    for (const dwg::Record& r : db.entities)
        if (r.type == "DIMENSION" && (r.Int(70) & 7) == 5) {
            ++angular;
            EXPECT_TRUE(inSector(Pt3D(r.Real(10), r.Real(20), 0))) << r.Real(10) << ", " << r.Real(20);
        }
    EXPECT_EQ(angular, 1);
}

TEST_P(DxfFixtures, EmptyBlocksGoWithTheirInsertsAndAreCounted) {
    ASSERT_TRUE(Read("empty_block.dxf")) << Boxes();
    int definitions = 0, instances = 0;
    for (EntData* e : OfType(ENT_SYMBOL))
        ++(e->Flags().subType == 1 ? definitions : instances);
    EXPECT_EQ(definitions, 1) << "only FULL";
    EXPECT_EQ(instances, 1) << "only FULL's insert";
    // EMPTY, and HOLDER, which holds nothing but an insert of EMPTY.
    if (GetParam() == Reader::walker)
        EXPECT_NE(Log().find("Empty blocks left out with their inserts: 2"), std::string::npos) << Log();
    else
        EXPECT_EQ(DXFIN_LastCounters().emptyBlocks, 2);
}

TEST_P(DxfFixtures, CoordinatesBeyondTheModelsRangeAreRefusedByName) {
    ASSERT_TRUE(Read("beyond_range.dxf")) << Boxes();
    for (EntData* e : Live())
        EXPECT_TRUE(e->ModelValuesInRange()) << e->Flags().typeCode;
    EXPECT_EQ(OfType(ENT_LINE).size(), 2u);
    EXPECT_EQ(OfType(ENT_CIRCLE).size(), 0u);
    const std::string log = Log();
    for (const char* kind : {"LINE", "CIRCLE", "LWPOLYLINE", "POLYLINE"})
        EXPECT_NE(log.find(std::string("Left out: ") + kind), std::string::npos) << kind << "\n" << log;
    EXPECT_NE(log.find("beyond the model's range"), std::string::npos) << log;
}

// Solids whose SAT text another writer encoded ("A" as "^ " among it) come
// in whole from both versions that keep the text in the entity.
TEST_P(DxfFixtures, AnotherWritersSatTextComesInAsItsSolids) {
    constexpr double kPi = 3.14159265358979323846;
    const double volumes[] = {1.0, kPi * 4, 2 * kPi * kPi * 3};  // cube, cylinder, torus
    for (const char* name : {"sat_bodies_r2000.dxf", "sat_bodies_r2007.dxf"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Read(name)) << Boxes() << Log();
        const std::vector<EntData*> solids = OfType(ENT_SOLID);
        ASSERT_EQ(solids.size(), 3u) << Log() << Boxes();
        for (size_t i = 0; i < solids.size(); ++i) {
            auto* holder = dynamic_cast<KernelBodyHolder*>(solids[i]);
            ASSERT_TRUE(holder != nullptr && holder->KernelField().body != nullptr) << i;
            double volume = 0;
            ASSERT_TRUE(tvk::volume(*holder->KernelField().body, volume).ok()) << i;
            EXPECT_NEAR(volume, volumes[i], 1e-6 * volumes[i]) << i;
        }
        EXPECT_EQ(Boxes(), "");
    }
}

// What the import walker of File > Import tells about drawings that bring
// nothing: one whose entities all stay out says so and why; one cut off is
// refused at the line where it ends.
class DxfWalkerFixtures : public DxfFixtures {};

TEST_P(DxfWalkerFixtures, ADrawingThatBringsNothingSaysSoAndWhy) {
    EXPECT_FALSE(Read("nothing_to_bring_in.dxf"));
    EXPECT_TRUE(Live().empty());
    ASSERT_EQ(messages.size(), 1u) << Boxes();
    EXPECT_NE(messages[0].find("Nothing was imported from"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("nothing_to_bring_in.dxf"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("Left out: CIRCLE"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("Left out: ARC"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("radius"), std::string::npos) << messages[0];
}

TEST_P(DxfWalkerFixtures, ADrawingCutOffIsRefusedAtItsLine) {
    EXPECT_FALSE(Read("damaged.dxf"));
    EXPECT_TRUE(Live().empty());
    ASSERT_EQ(messages.size(), 1u) << Boxes();
    EXPECT_NE(messages[0].find("line "), std::string::npos) << messages[0];
    EXPECT_TRUE(g_boxes.empty()) << Boxes();
}

INSTANTIATE_TEST_SUITE_P(Walker, DxfWalkerFixtures, ::testing::Values(Reader::walker),
                         [](const ::testing::TestParamInfo<Reader>&) { return std::string("Walker"); });

INSTANTIATE_TEST_SUITE_P(BothReaders, DxfFixtures, ::testing::Values(Reader::walker, Reader::part),
                         [](const ::testing::TestParamInfo<Reader>& info) {
                             return info.param == Reader::walker ? std::string("Walker")
                                                                 : std::string("Part");
                         });

}  // namespace
}  // namespace torvex::test
