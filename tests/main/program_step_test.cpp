// STEP files under the program's wiring: a coloured model written by
// OpenCASCADE imports as solids, a sheet, a curve and a point in inches from a
// file in inches or millimetres, as one undo step; repair closes a gapped box
// and leaves a valid body as it was read;
// a body that makes nothing and a point far out are left out with one summary;
// the export is read back by OpenCASCADE with its volumes, units and header,
// takes a polygon's closed outline and changes nothing in the model; files that
// cannot be read or written give one message naming the file and change
// nothing; CATIA v4 files are refused.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <numbers>
#include <regex>
#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_layout.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/filters/stepfilter.h"
#include "modeling/files/xlat/catia.h"
#include "modeling/files/xlat/stepread.h"
#include "modeling/files/xlat/stepwrite.h"
#include "modeling/files/xlat/xlat_import.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/bodies/query.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/platform/kernel/io/outside_readers.h"

namespace torvex::test {
namespace {

using outside::StepFixture;

class ProgramStep : public ProgramDocFixture {
  protected:
    void SetUp() override {
        ProgramDocFixture::SetUp();
        undo_SetCurrent(&history);
    }
    void TearDown() override {
        undo_SetCurrent(nullptr);
        ProgramDocFixture::TearDown();
    }

    std::string Fixture(const char* name, StepFixture fixture, const char* unit = "INCH") {
        const std::string path = dir.file(name);
        EXPECT_TRUE(outside::WriteStepFixture(path, fixture, unit));
        return path;
    }
    int16_t Import(const std::string& path, int16_t repair) {
        kelSTEPFilterC filter(nullptr, 0, nullptr, "STEP");
        filter.AutoRepair = repair;
        return STEP_Import(SpecOf(path), &filter);
    }
    template <typename T>
    std::vector<T*> All() const {
        std::vector<T*> found;
        for (EntData* e : Entities(ModelList))
            if (auto* t = dynamic_cast<T*>(e))
                found.push_back(t);
        return found;
    }
    static double Volume(EntData* entity) {
        double v = -1;
        const KernelObject body = GEI_GetBody(entity);
        if (body)
            (void)tvk::volume(*body.body, v);
        return v;
    }
    static Color8 ColourOf(EntData* entity) {
        Color8 c;
        entity->GetColor(&c);
        return c;
    }
    template <typename T>
    T* Add(T* entity) {
        entity->Flags().layer = document->layers->GetCurrentIndex();
        entity->Flags().shown = 1;
        entity->Update();
        document->model->Append(entity);
        return entity;
    }
    std::string Last() const { return messages.empty() ? std::string() : messages.back(); }

    UndoList history;
};

TEST_F(ProgramStep, AColouredModelImportsInInchesAsOneUndoStep) {
    struct Case {
        const char* unit;
        double scale;
    };
    for (const Case& c : {Case{"INCH", 1.0}, Case{"MM", 1 / 25.4}}) {
        SCOPED_TRACE(c.unit);
        const std::string path = Fixture("model.stp", StepFixture::colouredModel, c.unit);
        ASSERT_EQ(FILE_Import(SpecOf(path), STEP_FILTER_TYPE, DOC_READ_MERGE), 1) << Last();
        EXPECT_TRUE(messages.empty()) << Last();
        // The translator's log is this process's own, not a file every run shares.
        EXPECT_NE(STEP_ImportLogPath().find("-" + std::to_string(getpid()) + "/"), std::string::npos);
        EXPECT_NE(ReadFileBytes(STEP_ImportLogPath()).find("STEP read of " + path), std::string::npos);
        const std::vector<SolidClass*> solids = All<SolidClass>();
        ASSERT_EQ(solids.size(), 2u);
        const double cube = c.scale * c.scale * c.scale;
        EXPECT_EQ(solids[0]->IsSubType(), XLAT_SOLID_SUBTYPE);
        EXPECT_NEAR(Volume(solids[0]), 6 * cube, 1e-9);
        EXPECT_NEAR(Volume(solids[1]), 2 * std::numbers::pi * cube, 1e-9);
        EXPECT_TRUE(tvk::isValid(*GEI_GetBody(solids[0]).body));
        EXPECT_TRUE(ColourOf(solids[0]).Equal(Color8(255, 0, 0)));
        EXPECT_TRUE(ColourOf(solids[1]).Equal(Color8(0, 0, 255)));
        EXPECT_EQ(solids[0]->data.Silhouette, 0);
        const std::vector<ASurfClass*> surfaces = All<ASurfClass>();
        ASSERT_EQ(surfaces.size(), 1u);
        EXPECT_EQ(surfaces[0]->IsSubType(), XLAT_SURFACE_SUBTYPE);
        const std::vector<ACurveClass*> curves = All<ACurveClass>();
        ASSERT_EQ(curves.size(), 1u);
        EXPECT_EQ(curves[0]->IsSubType(), ACURVE_NURBS);
        EXPECT_NE(curves[0]->NurbRecord(), nullptr);
        const std::vector<PointClass*> points = All<PointClass>();
        ASSERT_EQ(points.size(), 1u);
        EXPECT_NEAR(points[0]->RefPts(0).z, 3 * c.scale, 1e-12);

        EXPECT_EQ(history.CountUndo(), 1);
        undo_Undo(0);
        int live = 0;
        for (EntData* e : Entities(ModelList))
            live += e->Flags().deleteState == ENT_LIVE ? 1 : 0;
        EXPECT_EQ(live, 0) << "Undo takes the whole import away";
        document->model->Clear(1);
        history.ClearUndo();
    }
}

TEST_F(ProgramStep, RepairClosesAGappedBoxAndABodyThatMakesNothingIsLeftOut) {
    const std::string gapped = Fixture("gapped.stp", StepFixture::gappedBox);
    ASSERT_EQ(Import(gapped, 0), 1) << Last();
    EXPECT_EQ(All<SolidClass>().size(), 0u);
    EXPECT_EQ(All<ASurfClass>().size(), 1u) << "without repair the open box is a sheet";
    document->model->Clear(1);

    ASSERT_EQ(Import(gapped, 1), 1) << Last();
    const std::vector<SolidClass*> solids = All<SolidClass>();
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_TRUE(tvk::isValid(*GEI_GetBody(solids[0]).body));
    EXPECT_NEAR(Volume(solids[0]), 1.0, 1e-3);
    EXPECT_EQ(All<ASurfClass>().size(), 0u);
    document->model->Clear(1);

    // A body of points only makes no entity: skipped, counted, no solid made.
    tvk::StepReadResult read;
    ASSERT_TRUE(tvk::readStep(Fixture("model.stp", StepFixture::colouredModel), {}, read).ok());
    tvk::BodyPtr pointBody;
    for (const tvk::StepItem& item : read.items)
        if (item.kind == tvk::StepItemKind::point)
            pointBody = item.body;
    ASSERT_TRUE(pointBody);
    XlatImportCounts counts;
    EXPECT_EQ(STEP_ImportBody(pointBody, 1, &counts), 0);
    EXPECT_EQ(counts.skippedBodies, 1);
    EXPECT_TRUE(Entities(ModelList).empty());
}

// The repair on reading leaves a valid body as it was read, the very body, with
// faces of few loops and of many. Any other goes to the healing: the gapped box,
// read as an open shell, comes back a closed valid solid; the solid whose loops
// nest, which no healing mends, comes back as it was read.
TEST_F(ProgramStep, RepairLeavesValidBodiesAsReadAndHealsWhatItCan) {
    struct Case {
        const char* name;
        StepFixture fixture;
        bool validSolid;  // as read
        bool healed;      // another body, a valid solid, comes back
    };
    const Case cases[] = {
        {"sphere.stp", StepFixture::sphere, true, false},
        {"pipe.stp", StepFixture::pipe, true, false},
        {"drilled.stp", StepFixture::drilledPlate, true, false},
        {"gapped.stp", StepFixture::gappedBox, false, true},
        {"nested.stp", StepFixture::nestedHoles, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tvk::StepReadResult read;
        ASSERT_TRUE(tvk::readStep(Fixture(c.name, c.fixture), {}, read).ok());
        ASSERT_EQ(read.items.size(), 1u);
        const tvk::BodyPtr body = read.items[0].body;
        EXPECT_EQ(body->kind() == tvk::BodyKind::solid && tvk::isValid(*body), c.validSolid);
        const tvk::BodyPtr repaired = STEP_RepairBody(body);
        ASSERT_TRUE(repaired);
        if (c.healed) {
            EXPECT_NE(repaired.get(), body.get());
            EXPECT_EQ(repaired->kind(), tvk::BodyKind::solid);
            EXPECT_TRUE(tvk::isValid(*repaired));
        } else {
            EXPECT_EQ(repaired.get(), body.get());
        }
    }
}

TEST_F(ProgramStep, AFarPointIsLeftOutWithOneSummaryAndTheRestImported) {
    ASSERT_EQ(Import(Fixture("far.stp", StepFixture::farPoint), 1), 1);
    EXPECT_EQ(All<SolidClass>().size(), 1u);
    EXPECT_EQ(All<PointClass>().size(), 0u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("1 points too far from the origin"), std::string::npos) << messages[0];
}

TEST_F(ProgramStep, TheExportReadsBackInOpenCascadeAndLeavesTheModelAsItWas) {
    ASSERT_NE(gPrefsMgr, nullptr);
    gPrefsMgr->userName = "Ada Smith";
    gPrefsMgr->companyName = "Smith Works";
    Add(new BlockClass(Pt3D(0, 0, 0), 1, 1, 1));
    Add(new BlockClass(Pt3D(5, 0, 0), 1, 2, 3));
    auto* polygon = new PolyClass();
    polygon->SetSubType(POLY_FREE);
    polygon->SetPtsArray({Pt3D(0, 10, 0), Pt3D(4, 10, 0), Pt3D(4, 12, 0), Pt3D(0, 12, 0)});
    Add(polygon);
    const size_t count = Entities(ModelList).size();
    const int undo = history.CountUndo();

    const std::string path = dir.file("out.stp");
    ASSERT_EQ(DOC_Save(SpecOf(path), STEP_FILTER_TYPE, DOC_SAVE), 1) << Last();
    EXPECT_TRUE(messages.empty()) << Last();
    EXPECT_EQ(Entities(ModelList).size(), count);
    EXPECT_EQ(history.CountUndo(), undo);
    const outside::StepContent mm = outside::ReadStep(path, "MM");
    ASSERT_TRUE(mm.read);
    ASSERT_EQ(mm.volumes.size(), 2u);
    EXPECT_NEAR(std::cbrt(mm.volumes[0]), 25.4, 1e-6) << "a 1-inch cube is 25.4 mm";
    EXPECT_NEAR(mm.volumes[1], 6 * std::pow(25.4, 3), 1e-3);
    EXPECT_EQ(mm.edges, 4) << "a polygon of four vertices gives its four sides";
    for (const char* text : {"Ada Smith", "Smith Works", "AP203", "ACIS Interop", "Quilmark, Incorporated",
                             "Build 841", "out.stp"})
        EXPECT_NE(mm.header.find(text), std::string::npos) << text << "\n" << mm.header;

    kelPrefsMgr* manager = gPrefsMgr;
    gPrefsMgr = nullptr;
    const tvk::StepHeader unknown = STEP_MakeHeader("x.stp");
    gPrefsMgr = manager;
    EXPECT_EQ(unknown.author, "unknown author");
    EXPECT_EQ(unknown.organization, "unknown organization");

    // The selection only, with nothing selected: refused with a message naming
    // the file, and no file is made (an empty data section would pass for an
    // export of the model).
    const std::string none = dir.file("none.stp");
    messages.clear();
    EXPECT_EQ(STEP_Export(SpecOf(none), 3, nullptr), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(Last().find(none), std::string::npos) << Last();
    EXPECT_NE(Last().find("nothing to export"), std::string::npos) << Last();
    EXPECT_FALSE(std::filesystem::exists(none));
}

TEST_F(ProgramStep, AVisibleGroupExportsItsLiveMembersAndCurvesAndPointsGoAlong) {
    struct Grouped {
        bool groupShown;
        int solids;
    };
    for (const Grouped& c : {Grouped{true, 1}, Grouped{false, 0}}) {
        SCOPED_TRACE(c.groupShown ? "shown group" : "hidden group");
        auto* member = Add(new BlockClass(Pt3D(0, 0, 0), 1, 1, 1));
        member->Flags().shown = 0;  // a hidden member goes with its group
        auto* group = Add(new GroupClass());
        group->Flags().shown = c.groupShown ? 1 : 0;
        link_Add(member, group, LINK_GROUP, 0, LINK_STATE_NORMAL);
        int32_t status = 0;
        const Pt3D a(0, 5, 0), b(2, 5, 0), p(1, 2, 3);
        EntData* line = nullptr;
        EntData* point = nullptr;
        entapi_CreateLine(&status, &a, &b, &line);
        entapi_CreatePoint(&status, &p, &point);
        ASSERT_TRUE(line != nullptr && point != nullptr);
        Add(line);
        Add(point);

        const std::string path = dir.file("grouped.stp");
        ASSERT_EQ(STEP_Export(SpecOf(path), 2, nullptr), 1) << Last();
        const outside::StepContent read = outside::ReadStep(path, "INCH");
        ASSERT_TRUE(read.read);
        EXPECT_EQ(static_cast<int>(read.volumes.size()), c.solids);
        EXPECT_EQ(read.edges, 1);
        EXPECT_EQ(read.vertices, 1);
        document->model->Clear(1);
    }
}

// The text with the first point of a vertex given the coordinate `x`, and
// the text with every solid's shell replaced by a reference to nothing.
std::string WithVertexAt(const std::string& text, const char* x) {
    std::smatch vertex;
    if (!std::regex_search(text, vertex, std::regex(R"(VERTEX_POINT\('[^']*',#(\d+)\))")))
        return text;
    std::smatch point;
    if (!std::regex_search(text, point,
                           std::regex("#" + vertex[1].str() + R"( = CARTESIAN_POINT\('[^']*',\(([^,]+))")))
        return text;
    std::string changed = text;
    changed.replace(static_cast<size_t>(point.position(1)), static_cast<size_t>(point.length(1)), x);
    return changed;
}
std::string WithSolidsOfNoShell(const std::string& text) {
    return std::regex_replace(text, std::regex(R"(MANIFOLD_SOLID_BREP\('([^']*)',#\d+\))"),
                              "MANIFOLD_SOLID_BREP('$1',#999999)");
}

// A body with a coordinate out of range is left out and named, the rest of
// the file comes in: 1.E20 is finite but beyond the model (the body is named
// with the coordinate), 1.E400 is no number the translator takes (the shape
// it is part of is named as not translated); a file whose solids the translator gives nothing for says what
// was not translated and that nothing was imported. The drawing and its history are otherwise unchanged.
TEST_F(ProgramStep, SolidsOutOfRangeOrNotTranslatedAreNamedAndLeftOut) {
    AddLine(1);
    const int undo = history.CountUndo();
    const std::string box = ReadFileBytes(Fixture("box.stp", StepFixture::gappedBox));
    const std::string model = ReadFileBytes(Fixture("model.stp", StepFixture::colouredModel));
    ASSERT_TRUE(WithVertexAt(box, "1.E400") != box);
    ASSERT_TRUE(WithVertexAt(model, "1.E400") != model);
    ASSERT_TRUE(WithSolidsOfNoShell(model) != model);
    struct Case {
        const char* name;
        std::string content;
        int16_t answer;
        size_t added;
        std::vector<const char*> said;
    };
    const Case cases[] = {
        {"infinite.stp",
         WithVertexAt(box, "1.E400"),
         0,
         0,
         {"Nothing could be imported", "could not be translated"}},
        {"far.stp",
         WithVertexAt(box, "1.E20"),
         0,
         0,
         {"Nothing could be imported", "not finite or beyond the model's range", "1e+20"}},
        {"one infinite of several.stp",
         WithVertexAt(model, "1.E400"),
         1,
         4,
         {"Part of the file could not be imported", "could not be translated"}},
        {"no shell.stp",
         WithSolidsOfNoShell(model),
         1,
         3,
         {"Part of the file could not be imported", "2 of the file's shapes could not be translated"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const std::string path = dir.file(c.name);
        WriteFileBytes(path, c.content);
        const size_t before = Entities(ModelList).size();
        EXPECT_EQ(Import(path, 1), c.answer) << Last();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(path), std::string::npos) << messages[0];
        for (const char* text : c.said)
            EXPECT_NE(messages[0].find(text), std::string::npos) << text << "\n" << messages[0];
        EXPECT_EQ(Entities(ModelList).size() - before, c.added);
        for (SolidClass* solid : All<SolidClass>())
            EXPECT_GT(Volume(solid), 0);
        if (c.added == 0)
            EXPECT_EQ(history.CountUndo(), undo);
    }
}

TEST_F(ProgramStep, WhatCannotBeReadOrWrittenGivesOneMessageAndChangesNothing) {
    AddLine(1);
    const int undo = history.CountUndo();
    const std::string whole = ReadFileBytes(Fixture("whole.stp", StepFixture::colouredModel));
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"truncated.stp", whole.substr(0, whole.size() / 3)},
        {"notes.stp", "These are notes about a part, not a model.\n"},
        {"empty.stp", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const std::string path = dir.file(c.name);
        WriteFileBytes(path, c.content);
        EXPECT_EQ(FILE_Import(SpecOf(path), STEP_FILTER_TYPE, DOC_READ_MERGE), 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(path), std::string::npos) << messages[0];
        EXPECT_EQ(Entities(ModelList).size(), 1u);
        EXPECT_EQ(history.CountUndo(), undo);
    }

    // An unwritable folder: the old target stays as it was.
    messages.clear();
    const std::string locked = dir.file("locked");
    mkdir(locked.c_str(), 0700);
    const std::string target = locked + "/old.stp";
    WriteFileBytes(target, "the user's file");
    chmod(locked.c_str(), 0500);
    const bool root = access(locked.c_str(), W_OK) == 0;
    if (!root) {
        EXPECT_EQ(STEP_Export(SpecOf(target), 2, nullptr), 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(target), std::string::npos) << messages[0];
        EXPECT_EQ(ReadFileBytes(target), "the user's file");
    }
    chmod(locked.c_str(), 0700);
    // A target that is a folder cannot be replaced, even for a privileged user.
    messages.clear();
    EXPECT_EQ(STEP_Export(SpecOf(locked), 2, nullptr), 0);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(ReadFileBytes(target), "the user's file");
    EXPECT_EQ(Entities(ModelList).size(), 1u);
    EXPECT_EQ(history.CountUndo(), undo);
}

TEST_F(ProgramStep, CatiaFilesAreRefusedWithTheirMessage) {
    const std::string path = dir.file("part.model");
    WriteFileBytes(path, "CATIA");
    EXPECT_EQ(FILE_Import(SpecOf(path), CATIA_FILE_TYPE, DOC_READ_MERGE), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "CATIA v4 files cannot be read or written by this program");
    EXPECT_TRUE(Entities(ModelList).empty());
    EXPECT_EQ(CATIA_Export(SpecOf(path), 2), 0);
}

}  // namespace
}  // namespace torvex::test
