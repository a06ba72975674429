// IGES files under the program's wiring: a level fixture written by
// OpenCASCADE imports healed into closed solids on the layers of its levels, or
// as loose sheets without healing; a set that does not close comes in unhealed
// after one warning; the entity read fills the caller's list only; the export is
// read back by OpenCASCADE with its unit, solid choice, flavour and header, and
// an export of nothing writes a valid file; files that cannot be read or
// written give one message naming the file and change nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/files/filters/ffltrIGS.h"
#include "modeling/files/filters/foreign_port.h"
#include "modeling/files/xlat/iges.h"
#include "modeling/files/xlat/xlat_import.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/platform/kernel/io/outside_readers.h"

namespace torvex::test {
namespace {

// The results window as the import reaches it, keeping what it was shown.
struct ShownResults : IgesResultsPort {
    std::vector<IgesResults> shown;
    void Show(const IgesResults& results) override { shown.push_back(results); }
};

class ProgramIges : public ProgramDocFixture {
  protected:
    void SetUp() override {
        ProgramDocFixture::SetUp();
        iges_SetResultsPort(&results);
    }
    void TearDown() override {
        iges_SetResultsPort(nullptr);
        ProgramDocFixture::TearDown();
    }
    std::string Fixture(const char* name, bool dropOneFace = false) {
        const std::string path = dir.file(name);
        EXPECT_TRUE(outside::WriteIgesLevelFixture(path, dropOneFace));
        return path;
    }
    int16_t Import(const std::string& path, int16_t heal) {
        kelIGSFilterC filter(nullptr, 0, nullptr);
        filter.AutoHeal = heal;
        return foreign_Port().IGES_Import(SpecOf(path), &filter);
    }
    template <typename T>
    std::vector<T*> All() const {
        std::vector<T*> found;
        for (EntData* e : Entities(ModelList))
            if (auto* t = dynamic_cast<T*>(e))
                found.push_back(t);
        return found;
    }
    // Measured to the kernel's finest accuracy: the cylinder's side comes back
    // as a surface of revolution, which the everyday accuracy integrates only
    // to within 0.1 %.
    static double Volume(EntData* entity) {
        double v = -1;
        const KernelObject body = GEI_GetBody(entity);
        if (body)
            (void)tvk::preciseVolume(*body.body, v);
        return v;
    }
    std::string LayerName(EntData* entity) const {
        const LayerItem* item = document->layers->GetItem(entity->Flags().layer);
        return item != nullptr && item->Name() != nullptr ? item->Name() : std::string();
    }
    std::string Last() const { return messages.empty() ? std::string() : messages.back(); }

    ShownResults results;
};

TEST_F(ProgramIges, TheLevelFixtureHealsIntoSolidsOnItsLevelsLayers) {
    // A level's layer that exists hidden is shown by the import.
    int32_t status = 0;
    entapi_CreateLayer(&status, "IGES_7", 0, 0, 0);
    ASSERT_EQ(document->layers->IsVisible(entapi_FindLayer("IGES_7")), 0);
    ASSERT_EQ(Import(Fixture("levels.igs"), 1), 1) << Last();
    EXPECT_TRUE(messages.empty()) << Last();
    EXPECT_EQ(IGES_LastWasImport, 1);
    const std::vector<SolidClass*> solids = All<SolidClass>();
    ASSERT_EQ(solids.size(), 2u);
    EXPECT_NEAR(Volume(solids[0]), 6, 1e-6);
    EXPECT_NEAR(Volume(solids[1]), 2 * std::numbers::pi, 1e-6);
    for (SolidClass* solid : solids)
        EXPECT_TRUE(tvk::isValid(*GEI_GetBody(solid).body));
    EXPECT_EQ(LayerName(solids[0]), "IGES_7");
    EXPECT_EQ(LayerName(solids[1]), "IGES_12");
    EXPECT_NE(document->layers->IsVisible(solids[0]->Flags().layer), 0);
    EXPECT_EQ(All<PointClass>().size(), 1u);
    EXPECT_EQ(All<ASurfClass>().size(), 0u);
}

// Separate solids of one level, written as solids or as loose faces, in inches
// and in millimetres, come in with their default healing as the solids they
// were: as many, each of its own volume and area (in inches), facing outward;
// the cylindrical faces of a hole in a millimetre part keep their orientation.
TEST_F(ProgramIges, SeparateSolidsOfOneLevelComeInWholeInEitherUnit) {
    const double pi = std::numbers::pi;
    const double plateMm3 = 40.0 * 30 * 5 - pi * 25 * 5;
    const double plateMm2 = 2 * (40.0 * 30 - pi * 25) + 2 * (40 + 30) * 5 + 2 * pi * 5 * 5;
    struct Case {
        const char* name;
        outside::IgesSolids solids;
        const char* unit;
        bool asSolids;
        std::vector<double> volumes;  // in the file's unit, in the order written
        double area;                  // all the solids' faces, in the file's unit
        size_t sheets = 0;            // faces that meet no other, brought in as they are
    } cases[] = {
        {"box and sphere as solids",
         outside::IgesSolids::boxAndSphere,
         "INCH",
         true,
         {6, 4 * pi / 3},
         22 + 4 * pi},
        // The sphere's one face shares no edge with the box's: it stays a sheet.
        {"box and sphere as faces", outside::IgesSolids::boxAndSphere, "INCH", false, {6}, 22, 1},
        {"three cubes as solids", outside::IgesSolids::threeCubes, "MM", true, {1, 1, 1}, 18},
        {"three cubes as faces", outside::IgesSolids::threeCubes, "INCH", false, {1, 1, 1}, 18},
        {"plate with a hole in mm as solids",
         outside::IgesSolids::plateWithHole,
         "MM",
         true,
         {plateMm3},
         plateMm2},
        {"plate with a hole in mm as faces",
         outside::IgesSolids::plateWithHole,
         "MM",
         false,
         {plateMm3},
         plateMm2},
        {"plate with a hole in inches",
         outside::IgesSolids::plateWithHole,
         "INCH",
         false,
         {plateMm3},
         plateMm2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document->model->Clear(1);
        messages.clear();
        const std::string path = dir.file("solids.igs");
        ASSERT_TRUE(outside::WriteIgesSolids(path, c.solids, c.unit, c.asSolids));
        ASSERT_EQ(Import(path, 1), 1) << Last();
        const double scale = std::string(c.unit) == "MM" ? 1 / 25.4 : 1.0;
        const std::vector<SolidClass*> solids = All<SolidClass>();
        ASSERT_EQ(solids.size(), c.volumes.size()) << Last();
        EXPECT_EQ(All<ASurfClass>().size(), c.sheets);
        double area = 0;
        for (size_t i = 0; i < solids.size(); ++i) {
            const tvk::Body& body = *GEI_GetBody(solids[i]).body;
            EXPECT_TRUE(tvk::isValid(body)) << i;
            const double expected = c.volumes[i] * scale * scale * scale;
            EXPECT_NEAR(Volume(solids[i]), expected, 1e-6 * expected) << i;
            double a = 0;
            ASSERT_TRUE(tvk::area(body, a).ok());
            area += a;
        }
        EXPECT_NEAR(area, c.area * scale * scale, 1e-5 * c.area * scale * scale);
        ASSERT_EQ(results.shown.size(), 1u);
        results.shown.clear();
    }
}

TEST_F(ProgramIges, WithoutHealingOrWhenASetStaysOpenTheFacesComeInAsSheets) {
    struct Case {
        const char* name;
        int16_t heal;
        bool dropOneFace;
        size_t solids, sheets;
        bool warned;
    };
    for (const Case& c : {Case{"off", 0, false, 0, 9, false}, Case{"open box", 1, true, 1, 5, true}}) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const size_t solids = All<SolidClass>().size();
        const size_t sheets = All<ASurfClass>().size();
        ASSERT_EQ(Import(Fixture("levels.igs", c.dropOneFace), c.heal), 1) << Last();
        EXPECT_EQ(messages.size(), c.warned ? 1u : 0u) << Last();
        EXPECT_EQ(All<SolidClass>().size() - solids, c.solids);
        const std::vector<ASurfClass*> made = All<ASurfClass>();
        ASSERT_EQ(made.size() - sheets, c.sheets);
        EXPECT_EQ(made[sheets]->IsSubType(), XLAT_SURFACE_SUBTYPE);
        EXPECT_EQ(LayerName(made[sheets]), "IGES_7");
    }
}

TEST_F(ProgramIges, TheResultsCountWhatTheFileHeldAndWhatCameIn) {
    struct Case {
        const char* name;
        int16_t heal;
        bool dropOneFace;
        int32_t faces;
    };
    for (const Case& c :
         {Case{"healed", 1, false, 9}, Case{"sheets", 0, false, 9}, Case{"open box", 1, true, 8}}) {
        SCOPED_TRACE(c.name);
        results.shown.clear();
        ASSERT_EQ(Import(Fixture("levels.igs", c.dropOneFace), c.heal), 1) << Last();
        ASSERT_EQ(results.shown.size(), 1u);
        const IgesResults& r = results.shown.front();
        // Each face, the loose circle and the point is a top-level entity.
        EXPECT_EQ(r.rows[0].read, c.faces + 2);
        EXPECT_EQ(r.rows[0].converted, c.faces + 2);
        const int32_t expected[IgesResults::kRows - 1][2] = {{0, 0}, {c.faces, c.faces}, {1, 1}, {1, 1}};
        for (int row = 1; row < IgesResults::kRows; ++row) {
            EXPECT_EQ(r.rows[row].read, expected[row - 1][0]) << row;
            EXPECT_EQ(r.rows[row].converted, expected[row - 1][1]) << row;
        }
    }
    // A file that cannot be read shows no results.
    results.shown.clear();
    const std::string empty = dir.file("nothing.igs");
    WriteFileBytes(empty, "");
    EXPECT_EQ(Import(empty, 1), 0);
    EXPECT_TRUE(results.shown.empty());
}

TEST_F(ProgramIges, TheDefaultResultsBoxShowsEachRowWithItsShare) {
    iges_SetResultsPort(nullptr);
    IgesResults r;
    r.entities() = {3, 2};
    r.faces() = {3, 3};
    r.curves() = {2, 3};
    iges_ResultsPort().Show(r);
    ASSERT_EQ(messages.size(), 1u);
    const std::string& text = messages.front();
    for (const char* line : {"Entities in the file: 3 read, 2 converted (66%)",
                             "Bodies: 0 read, 0 converted (0%)", "Faces: 3 read, 3 converted (100%)",
                             "Curves: 2 read, 3 converted (150%)", "Points: 0 read, 0 converted (0%)"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
}

TEST_F(ProgramIges, TheEntityReadFillsTheCallersListOnly) {
    const int32_t before = ModelList->Count();
    kelList list;
    ASSERT_EQ(IGES_ReadEntities(SpecOf(Fixture("levels.igs")), &list), 1);
    EXPECT_EQ(IGES_LastWasImport, 1);
    EXPECT_EQ(list.GetCount(), 9 + 1 + 1);
    EXPECT_EQ(ModelList->Count(), before);
    for (int32_t i = 0; i < list.GetCount(); ++i)
        delete static_cast<EntData*>(list.GetAt(i));
}

TEST_F(ProgramIges, TheExportIsReadBackWithItsUnitSolidsAndHeader) {
    ASSERT_EQ(Import(Fixture("levels.igs"), 1), 1) << Last();
    const int32_t before = ModelList->Count();
    struct Case {
        int16_t units;
        int flag;
        const char* name;
    };
    for (const Case& c : {Case{0, 1, "INCH"}, Case{1, 4, "FT"}, Case{2, 2, "MM"}, Case{3, 10, "CM"},
                          Case{4, 6, "M"}, Case{7, 1, "INCH"}}) {
        SCOPED_TRACE(c.name);
        kelIGSFilterC filter(nullptr, 0, nullptr);
        filter.Units = c.units;
        const std::string out = dir.file("out.igs");
        ASSERT_EQ(foreign_Port().IGES_Export(SpecOf(out), 2, &filter), 1) << Last();
        EXPECT_EQ(IGES_LastWasImport, 0);
        const outside::IgesContent read = outside::ReadIges(out);
        ASSERT_TRUE(read.read);
        EXPECT_EQ(read.unitFlag, c.flag);
        EXPECT_EQ(read.unitName, c.name);
    }
    struct Solids {
        int16_t msbo;
        int32_t flavour;
        bool brep;
    };
    for (const Solids& c : {Solids{1, 0, true}, Solids{0, 0, false}, Solids{0, 3, true}}) {
        SCOPED_TRACE(c.flavour);
        kelIGSFilterC filter(nullptr, 0, nullptr);
        filter.WriteMSBO = c.msbo;
        filter.FlavorExport = c.flavour;
        const std::string out = dir.file("solids.igs");
        ASSERT_EQ(foreign_Port().IGES_Export(SpecOf(out), 2, &filter), 1) << Last();
        const outside::IgesContent read = outside::ReadIges(out);
        EXPECT_EQ(read.Count(186) > 0, c.brep);
        EXPECT_GT(read.Count(144) + read.Count(510), 0);
    }
    // Wireframe: curves only.
    kelIGSFilterC wire(nullptr, 0, nullptr);
    wire.FlavorExport = 4;
    const std::string out = dir.file("wire.igs");
    ASSERT_EQ(foreign_Port().IGES_Export(SpecOf(out), 2, &wire), 1) << Last();
    const outside::IgesContent read = outside::ReadIges(out);
    EXPECT_EQ(read.Count(186) + read.Count(144) + read.Count(510) + read.Count(128), 0);
    EXPECT_GT(read.Count(100) + read.Count(110) + read.Count(126), 0);
    EXPECT_EQ(ModelList->Count(), before) << "An export leaves the model as it was";
}

TEST_F(ProgramIges, AGroupOfSolidsIsWrittenInTheFlavourOfItsMembersOwnRule) {
    ASSERT_EQ(Import(Fixture("levels.igs"), 1), 1) << Last();
    int32_t status = 0;
    EntData* group = nullptr;
    entapi_CreateGroup(&status, "G", &group);
    ASSERT_NE(group, nullptr);
    ModelList->Append(group);
    for (SolidClass* solid : All<SolidClass>())
        entapi_AddToGroup(&status, solid, group);
    kelIGSFilterC wire(nullptr, 0, nullptr);
    wire.FlavorExport = 4;
    const std::string out = dir.file("group.igs");
    ASSERT_EQ(foreign_Port().IGES_Export(SpecOf(out), 2, &wire), 1) << Last();
    const outside::IgesContent read = outside::ReadIges(out);
    EXPECT_EQ(read.Count(186) + read.Count(144) + read.Count(510) + read.Count(128), 0);
    EXPECT_GT(read.Count(100) + read.Count(110) + read.Count(126), 0);
}

// An export of nothing makes no file of no entity: one message names the file
// and why, and a file already at the target stays as it was.
TEST_F(ProgramIges, AnExportOfNothingIsRefusedWithAMessageAndMakesNoFile) {
    const std::string out = dir.file("empty.igs");
    messages.clear();
    EXPECT_EQ(foreign_Port().IGES_Export(SpecOf(out), 2, nullptr), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(Last().find(out), std::string::npos) << Last();
    EXPECT_NE(Last().find("nothing to export"), std::string::npos) << Last();
    EXPECT_FALSE(std::filesystem::exists(out));
    const std::string kept = dir.file("kept.igs");
    WriteFileBytes(kept, "the user's file");
    EXPECT_EQ(foreign_Port().IGES_Export(SpecOf(kept), 2, nullptr), 0);
    EXPECT_EQ(ReadFileBytes(kept), "the user's file");
}

TEST_F(ProgramIges, BadFilesAndTargetsGiveOneMessageAndChangeNothing) {
    const std::string good = ReadFileBytes(Fixture("levels.igs"));
    struct Case {
        const char* name;
        std::string bytes;
    };
    for (const Case& c : {Case{"truncated.igs", good.substr(0, good.size() / 3)},
                          Case{"other.igs", "solid x\nendsolid x\n"}, Case{"empty.igs", ""}}) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const std::string path = dir.file(c.name);
        WriteFileBytes(path, c.bytes);
        const int32_t before = ModelList->Count();
        EXPECT_EQ(Import(path, 1), 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(Last().find(path), std::string::npos);
        EXPECT_EQ(ModelList->Count(), before);
    }
    ASSERT_EQ(Import(dir.file("levels.igs"), 0), 1);
    messages.clear();
    // A target inside a plain file cannot be made, whoever runs the test.
    const std::string locked = dir.file("plain");
    WriteFileBytes(locked, "x");
    EXPECT_EQ(foreign_Port().IGES_Export(SpecOf(locked + "/out.igs"), 2, nullptr), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(Last().find(locked + "/out.igs"), std::string::npos);
}

}  // namespace
}  // namespace torvex::test
