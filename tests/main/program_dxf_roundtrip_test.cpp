// The program's own DXF read back by the program: bodies of every kind the SAT
// writer takes through both versions that carry them, texts with backslashes
// and percent signs, arcs on tilted and downward normals, layer colours and
// the default layer through a save and reopen, a document exported as soon as
// it was opened, and round trips through every version that settle: the
// second changes nothing, and every file passes ezdxf's audit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "modeling/acis/curves/curves.h"
#include "modeling/acis/documents/restored.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/dimensions/dim_kinds.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/dwg/dwg_port.h"
#include "modeling/files/dxfimport/dxf_import.h"
#include "platform/dwg/dxf_database.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom_surface.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/support/ezdxf_check.h"

namespace torvex::test {
namespace {

constexpr double kPi = 3.14159265358979323846;
// The export's version choices: R12, R13, R14, R2000, R2004, R2007.
constexpr int16_t kVersions[] = {0, 1, 2, 3, 4, 5};
constexpr int16_t kR12 = 0, kR2000 = 3, kR2007 = 5;

class DxfRoundTrip : public ProgramPatternFixture {
  protected:
    template <typename T>
    T* Add(T* entity) {
        entity->Flags().layer = document->layers->GetCurrentIndex();
        document->model->Append(entity);
        return entity;
    }
    int16_t Export(const std::string& name, int16_t version) {
        return dwg_Port().StartExport(Spec(name), 2, true, 1, version);
    }
    bool Import(const std::string& name) {
        return DxfReader().Import(Spec(name), 1, true, true, true, false);
    }
    // Exports the model and brings the drawing back into an emptied model.
    bool Again(const std::string& name, int16_t version) {
        messages.clear();
        if (Export(name, version) != 1)
            return false;
        document->model->Clear(1);
        return Import(name);
    }
    std::vector<EntData*> Live() const {
        std::vector<EntData*> live;
        for (EntData* e : Entities(document->model.get()))
            if (e->Flags().deleteState == ENT_LIVE)
                live.push_back(e);
        return live;
    }
    std::map<int32_t, int> Kinds() const {
        std::map<int32_t, int> kinds;
        for (EntData* e : Live())
            ++kinds[e->Flags().typeCode];
        return kinds;
    }
    EntData* Body(const tvk::OpResult& made) {
        EXPECT_TRUE(made.ok()) << made.outcome.message;
        AcisEntityKind kind = AcisEntityKind::solid;
        EntData* e = GEI_EntityOfWholeBody(made.body, &kind);
        EXPECT_NE(e, nullptr);
        return e != nullptr ? Add(e) : nullptr;
    }
};

const tvk::Body* BodyOf(EntData* e) {
    auto* holder = dynamic_cast<KernelBodyHolder*>(e);
    return holder == nullptr ? nullptr : holder->KernelField().body.get();
}

std::string ReadText(const std::string& path) {
    return ReadFileBytes(path);
}

// The drawing's entities as "TYPE layer", in the order written (the parts of
// polylines left out), model space first, then each named block's (the
// pictures of dimensions, which the dimensions draw afresh, left out).
std::vector<std::string> DrawingEntities(const std::string& path) {
    dwg::Database db;
    dwg::Diagnostics diag;
    std::vector<std::string> out;
    if (!dwg::ReadDxfFile(path, db, diag))
        return {diag.error};
    auto list = [&out](const std::vector<dwg::Record>& records) {
        for (const dwg::Record& r : records)
            if (r.type != "VERTEX" && r.type != "SEQEND")
                out.push_back(r.type + " " + r.Layer());
    };
    list(db.entities);
    for (const dwg::Block& block : db.blocks)
        if (!block.IsLayout() && block.Name().rfind("*", 0) != 0)
            list(block.entities);
    return out;
}

// A drawing with the numbers of its anonymous blocks' names taken out: they
// follow the program's entity ids, which a new import gives afresh.
std::string Normalized(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '*' && i + 1 < text.size() && text[i + 1] == 'D') {
            out += 'D';
            for (i += 2; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
            }
            --i;
        }
    }
    return out;
}

// Every body kind the SAT writer takes (planes, cones, spheres, tori, exact
// B-spline faces; closed solids and open sheets) comes back from the
// versions that carry SAT text as a body of the same kind and size.
TEST_F(DxfRoundTrip, BodiesOfEveryKindComeBackFromTheVersionsThatCarryThem) {
    tvk::geom::SurfaceSplineRecord net;
    net.degreeU = net.degreeV = 2;
    net.countU = net.countV = 3;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            net.poles.push_back({double(i), double(j), (i == 1 && j == 1) ? 1.0 : 0.0});
    net.weights.assign(9, 1.0);
    net.knotsU = net.knotsV = {0, 0, 0, 1, 1, 1};
    const std::vector<tvk::OpResult> made = {
        tvk::makeBlock(tvk::Frame{{0.5, 1, 1.5}}, 1, 2, 3),
        tvk::makeCylinderCone({10, 0, 0}, {10, 0, 2}, 1, 1, 1, {1, 0, 0}),
        tvk::makeSphere({20, 0, 0}, 1.5),
        tvk::makeTorus(tvk::Frame{{30, 0, 0}}, 2, 0.5),
        tvk::geom::makeSplineSheet(net),
    };
    struct Measure {
        int32_t type;
        double size;  // volume of a solid, area of a sheet
    };
    std::vector<Measure> want;
    for (const tvk::OpResult& m : made) {
        const EntData* e = Body(m);
        ASSERT_NE(e, nullptr);
        double size = 0;
        const bool solid = e->Flags().typeCode == ENT_SOLID;
        ASSERT_TRUE((solid ? tvk::volume(*m.body, size) : tvk::area(*m.body, size)).ok());
        want.push_back({e->Flags().typeCode, size});
    }
    const std::vector<EntData*> originals = Live();
    for (const int16_t version : {kR2000, kR2007}) {
        SCOPED_TRACE(version);
        const std::string name = "bodies" + std::to_string(version) + ".dxf";
        ASSERT_EQ(Export(name, version), 1) << (messages.empty() ? "" : messages.back());
        EntListClass kept;
        for (EntData* e : originals)
            document->model->RemoveEntity(e);
        ASSERT_TRUE(Import(name)) << ReadText(DXFR_LogPath());
        const std::vector<EntData*> back = Live();
        ASSERT_EQ(back.size(), want.size()) << ReadText(DXFR_LogPath());
        for (size_t i = 0; i < back.size(); ++i) {
            EXPECT_EQ(back[i]->Flags().typeCode, want[i].type) << i;
            const tvk::Body* body = BodyOf(back[i]);
            ASSERT_NE(body, nullptr) << i;
            double size = 0;
            ASSERT_TRUE((want[i].type == ENT_SOLID ? tvk::volume(*body, size) : tvk::area(*body, size)).ok());
            EXPECT_NEAR(size, want[i].size, 1e-6 * std::max(1.0, want[i].size)) << i;
        }
        document->model->Clear(1);
        for (EntData* e : originals)
            document->model->Append(e);
    }
}

// A text keeps its backslashes and percent signs through the program's own
// DXF in every version: the writer codes what the readers decode.
TEST_F(DxfRoundTrip, TextsKeepBackslashesAndPercentSigns) {
    const std::vector<std::string> texts = {"D:\\Users\\Lib", "50%% off", "%%d is no degree",
                                            "100%",           "{\\C1;x}", "a\\Pb"};
    for (size_t i = 0; i < texts.size(); ++i)
        Add(new TextClass(Pt3D(0, 2.0 * i, 0), texts[i].c_str()));
    for (const int16_t version : kVersions) {
        SCOPED_TRACE(version);
        ASSERT_TRUE(Again("texts.dxf", version));
        std::vector<std::string> back;
        for (EntData* e : Live())
            if (const TextClass* t = text_Of(e)) {
                back.push_back(t->Text());
                EXPECT_NE(t->Font().GetStyle(), 4) << t->Text() << ": not underlined";
            }
        EXPECT_EQ(back, texts);
    }
}

// Arcs about tilted normals, the downward one and one a hair from it among
// them, come back where they were: the writer takes every normal by the
// arbitrary-axis rule.
TEST_F(DxfRoundTrip, ArcsOnTiltedAndDownwardNormalsComeBackWhereTheyWere) {
    const std::vector<Pt3D> normals = {
        {0, 0, 1},       {0, 0, -1}, {0.01, 0, -0.99995}, {0, 0.01, -0.99995}, {0.3, 0.4, 0.866},
        {-0.6, 0, -0.8}, {1, 0, 0}};
    struct Ends {
        Pt3D start, end, middle;
    };
    auto ends = [](const EntData* e) {
        const DPt3D* p = e->DPoints();
        const int n = e->NumDPoints();
        return Ends{Pt3D(p[0].x, p[0].y, p[0].z), Pt3D(p[n - 1].x, p[n - 1].y, p[n - 1].z),
                    Pt3D(p[n / 2].x, p[n / 2].y, p[n / 2].z)};
    };
    std::vector<Ends> want;
    for (size_t i = 0; i < normals.size(); ++i) {
        Pt3D n = normals[i];
        n.Normalize();
        const Pt3D centre(5.0 * i, 1, 2);
        const double nn[3] = {n.x, n.y, n.z};
        EntData* arc = nullptr;
        ASSERT_EQ(GEI_MakeArcCurve(&arc, &centre, nn, 2.0, 0.3, 2.0), 1);
        Add(arc)->Update();
        want.push_back(ends(arc));
    }
    for (const int16_t version : kVersions) {
        SCOPED_TRACE(version);
        ASSERT_TRUE(Again("arcs.dxf", version));
        const std::vector<EntData*> back = Live();
        ASSERT_EQ(back.size(), want.size());
        for (size_t i = 0; i < back.size(); ++i) {
            const Ends got = ends(back[i]);
            SCOPED_TRACE("normal " + std::to_string(i));
            // The arc about the downward axis comes back about the upward one,
            // the same arc run the other way.
            const bool turned = (got.start - want[i].end).Length() < 1e-6;
            EXPECT_LT((got.start - (turned ? want[i].end : want[i].start)).Length(), 1e-6);
            EXPECT_LT((got.end - (turned ? want[i].start : want[i].end)).Length(), 1e-6);
            EXPECT_LT((got.middle - want[i].middle).Length(), 1e-3);
        }
    }
}

// A drawing's layer colours come in, survive the document's save and reopen,
// and go out again; the default layer "0" keeps its name.
TEST_F(DxfRoundTrip, LayerColoursAndTheDefaultLayerSurviveImportSaveReopenAndExport) {
    const std::string fixture = std::string(TORVEX_SOURCE_DIR) + "/tests/fixtures/dxf/layer_colours.dxf";
    ASSERT_TRUE(DxfReader().Import(SpecOf(fixture), 1, true, true, true, false));
    ASSERT_EQ(DOC_SaveNative(SpecOf(dir.file("layers.tx")), FILETYPE_NATIVE, DOC_SAVE_AS), 1)
        << (messages.empty() ? "" : messages[0]);
    DOC_BindDocument(nullptr);
    document = std::make_unique<DocModel>();
    DOC_BindDocument(document.get());
    ASSERT_EQ(DOC_ImportNative(SpecOf(dir.file("layers.tx")), FILETYPE_NATIVE, DOC_READ_OPEN), 1)
        << (messages.empty() ? "" : messages[0]);
    ASSERT_EQ(Export("layers.dxf", kR2000), 1);
    dwg::Database db;
    dwg::Diagnostics diag;
    ASSERT_TRUE(dwg::ReadDxfFile(dir.file("layers.dxf"), db, diag)) << diag.error;
    std::map<std::string, int64_t> colours;
    for (const dwg::Record& layer : db.Records("LAYER"))
        colours[layer.Text(2)] = layer.Int(62);
    const std::map<std::string, int64_t> expected = {{"0", 1}, {"Walls", 3}, {"Shade", 42}};
    EXPECT_EQ(colours, expected);
    for (const dwg::Record& line : db.entities)
        EXPECT_NE(line.Layer(), "0_");
}

// A model of every kind the export writes. Each version's file passes ezdxf's
// audit; what comes back of it goes out and comes back again the same: the
// second round trip changes neither the kinds nor a byte of the drawing.
TEST_F(DxfRoundTrip, RoundTripsThroughEveryVersionSettleAndPassTheAudit) {
    int32_t status = 0;
    const Pt3D a(0, 0, 0), b(4, 0, 0), c(4, 3, 0), origin(10, 0, 0);
    EntData* e = nullptr;
    entapi_CreateLine(&status, &a, &b, &e);
    Add(e);
    entapi_CreateLine(&status, &b, &c, &e);
    Add(e);
    entapi_CreateCircle(&status, &origin, 2.0, &e);
    // The circle on a layer of its own colour and dash pattern.
    const int16_t walls = document->layers->AddLayer("Walls", 0, 0);
    ASSERT_GE(walls, 0);
    {
        LineFont pen;
        document->layers->GetPen(walls, &pen);
        pen.SetColor(Color8(0, 255, 0));
        pen.SetPattern(static_cast<uint8_t>(std::max<int16_t>(0, pattern_FindExact("DASH2"))));
        document->layers->SetPen(walls, pen);
    }
    Add(e)->Flags().layer = walls;
    entapi_CreateArcAngles(&status, &origin, 3.0, 0.5, 2.5, &e);
    Add(e);
    const Pt3D spot(12, 5, 0), centre(20, 8, 0), axisEnd(23, 8, 0);
    entapi_CreatePoint(&status, &spot, &e);
    Add(e);
    const double ellipse[3] = {0.5, 0.0, 0.0};
    ASSERT_EQ(entapi_CreateEllipseAxes(&status, &centre, &axisEnd, ellipse, &e), 0);
    Add(e)->Update();
    const Pt3D controls[5] = {{20, 0, 0}, {21, 2, 0}, {23, 2, 0}, {24, 0, 0}, {26, 1, 0}};
    ASSERT_EQ(entapi_CreateBSpline(&status, 0, controls, 5, &e), 0);
    Add(e);
    const Pt3D corners[5] = {{30, 0, 0}, {32, 0, 0}, {32, 2, 0}, {30, 2, 0}, {30, 0, 0}};
    ASSERT_EQ(entapi_CreatePolygon(&status, corners, 5, &e), 0);
    Add(e)->Update();
    Add(new TextClass(Pt3D(0, 10, 0), "D:\\Lib 50%% off"));
    std::vector<DPt3D> vertices = {{40, 0, 0}, {42, 0, 0}, {42, 2, 0}, {40, 2, 1}};
    MeshFacet facets[2];
    facets[0].point0 = 0, facets[0].point1 = 1, facets[0].point2 = 2, facets[0].point3 = -1;
    facets[1].point0 = 0, facets[1].point1 = 2, facets[1].point2 = 3, facets[1].point3 = -1;
    for (MeshFacet& f : facets)
        f.normal0 = f.normal1 = f.normal2 = 0;
    const DPt3D up{0, 0, 1};
    Add(new MeshClass(facets, 2, vertices.data(), 4, &up, 1))->SetSubType(MESH_PLAIN);
    auto* dim = new DimenClass(DefaultDimStyle, DIM_KIND_HORIZONTAL);
    const Pt3D dimPts[3] = {{0, -1, 0}, {4, -1, 0}, {2, -3, 0}};
    dim->Style.FontHeight = 0.4;
    dim->AssignPts(dimPts, 3);
    Add(dim)->Update();
    const Pt3D base(0, 0, 0);
    EntData* symbol = nullptr;
    ASSERT_EQ(entapi_CreateSymbolDef(&status, &base, "Bolt", &symbol), 0);
    Add(symbol);
    const Pt3D s0(0, 0, 0), s1(1, 1, 0);
    entapi_CreateLine(&status, &s0, &s1, &e);
    Add(e);
    entapi_AddToSymbol(&status, symbol, e);
    symbol->Update();
    const Pt3D at(50, 0, 0), one(1, 1, 1);
    kelList* list = nullptr;
    entapi_NewEntityList(&status, &list);
    entapi_AddToEntityList(&status, list, symbol);
    ASSERT_EQ(entapi_InsertSymbol(&status, "Bolt", &at, &one, 0.0, &e, list), 0);
    Add(e);
    delete list;
    Body(tvk::makeBlock(tvk::Frame{{60, 0, 0}}, 1, 2, 3));

    const std::string keep = dir.file("model.tx");
    ASSERT_EQ(DOC_SaveNative(SpecOf(keep), FILETYPE_NATIVE, DOC_SAVE_AS), 1);
    for (const int16_t version : kVersions) {
        SCOPED_TRACE(version);
        DOC_BindDocument(nullptr);
        document = std::make_unique<DocModel>();
        DOC_BindDocument(document.get());
        ASSERT_EQ(DOC_ImportNative(SpecOf(keep), FILETYPE_NATIVE, DOC_READ_OPEN), 1);
        const std::map<int32_t, int> model = Kinds();
        const std::string v = std::to_string(version);
        ASSERT_TRUE(Again("first" + v + ".dxf", version)) << ReadText(DXFR_LogPath());
        EXPECT_TRUE(messages.empty()) << messages.front();
        const std::map<int32_t, int> once = Kinds();
        // What was written reads back as the model's entities, one for one:
        // of the kinds a drawing has not, the polygon comes back as the
        // polyline it was written as, the handle spline and the ellipse as
        // the exact curves of their data; R12, which holds neither ellipses
        // nor SAT text, brings the ellipse back as its polyline and the
        // solid as its facet mesh. The circle keeps its layer, with the
        // layer's colour and dash pattern.
        std::map<int32_t, int> expected = model;
        auto becomes = [&expected](int32_t from, int32_t to) {
            expected[to] += expected[from];
            expected.erase(from);
        };
        becomes(ENT_POLY, ENT_LINE);
        becomes(ENT_BSPL, ENT_ACURVE);
        becomes(ENT_ELLIPSE, version == kR12 ? ENT_LINE : ENT_ACURVE);
        if (version == kR12)
            becomes(ENT_SOLID, ENT_MESH);
        EXPECT_EQ(once, expected);
        const int16_t wallsBack = document->layers->FindByName("Walls", 1, -1);
        ASSERT_GE(wallsBack, 0);
        LineFont pen;
        document->layers->GetPen(wallsBack, &pen);
        EXPECT_TRUE(pen.GetColor() == Color8(0, 255, 0));
        EXPECT_EQ(pen.GetPattern(), std::max<int16_t>(0, pattern_FindExact("DASH2")));
        int onWalls = 0;
        for (EntData* entity : Live())
            onWalls += entity->Flags().layer == wallsBack ? 1 : 0;
        EXPECT_EQ(onWalls, 1);
        ASSERT_TRUE(Again("second" + v + ".dxf", version)) << ReadText(DXFR_LogPath());
        EXPECT_EQ(Kinds(), once);
        ASSERT_EQ(Export("third" + v + ".dxf", version), 1);
        // What the first export wrote, the second writes again: the same
        // drawing entities, kind by kind and layer by layer.
        EXPECT_EQ(DrawingEntities(dir.file("second" + v + ".dxf")),
                  DrawingEntities(dir.file("first" + v + ".dxf")));
        const std::string second = Normalized(ReadText(dir.file("second" + v + ".dxf")));
        const std::string third = Normalized(ReadText(dir.file("third" + v + ".dxf")));
        const size_t at =
            std::mismatch(second.begin(), second.end(), third.begin(), third.end()).first - second.begin();
        EXPECT_EQ(second.size(), third.size());
        EXPECT_EQ(at, second.size()) << "the second round trip changes nothing; first change at\n"
                                     << second.substr(at > 200 ? at - 200 : 0, 400) << "\n---\n"
                                     << third.substr(at > 200 ? at - 200 : 0, 400);
        if (!EzdxfAvailable())
            continue;
        for (const std::string& name : {"first" + v + ".dxf", "second" + v + ".dxf"}) {
            const EzdxfListing listing = EzdxfRead(dir.file(name));
            ASSERT_TRUE(listing.ran) << listing.output;
            EXPECT_EQ(listing.auditErrors, 0) << name << "\n" << listing.output;
        }
    }
}

// A document exported as soon as it was opened, before anything drew it,
// writes its polygons and kernel-curve splines, made from the entities.
TEST_F(DxfRoundTrip, ADocumentJustOpenedExportsItsPolygonsAndSplines) {
    int32_t status = 0;
    EntData* e = nullptr;
    const Pt3D corners[6] = {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 2, 0}, {-1, 1, 0}, {0, 0, 0}};
    ASSERT_EQ(entapi_CreatePolygon(&status, corners, 6, &e), 0);
    Add(e)->Update();
    const Pt3D controls[4] = {{10, 0, 0}, {11, 2, 0}, {13, 2, 0}, {14, 0, 0}};
    ASSERT_EQ(entapi_CreateBSpline(&status, 0, controls, 4, &e), 0);
    Add(e);
    ASSERT_EQ(DOC_SaveNative(SpecOf(dir.file("shapes.tx")), FILETYPE_NATIVE, DOC_SAVE_AS), 1);
    for (const int16_t version : {kR12, kR2000}) {
        SCOPED_TRACE(version);
        DOC_BindDocument(nullptr);
        document = std::make_unique<DocModel>();
        DOC_BindDocument(document.get());
        ASSERT_EQ(DOC_ImportNative(SpecOf(dir.file("shapes.tx")), FILETYPE_NATIVE, DOC_READ_OPEN), 1);
        messages.clear();
        ASSERT_EQ(Export("shapes.dxf", version), 1);
        EXPECT_TRUE(messages.empty()) << messages.front();
        dwg::Database db;
        dwg::Diagnostics diag;
        ASSERT_TRUE(dwg::ReadDxfFile(dir.file("shapes.dxf"), db, diag)) << diag.error;
        size_t drawn = 0;
        for (const dwg::Record& r : db.entities)
            drawn += r.type == "POLYLINE" || r.type == "SPLINE" ? 1 : 0;
        EXPECT_EQ(drawn, 2u);
    }
}

// An R12 spline keeps its control points as the polyline's frame and reads
// back as the same curve.
TEST_F(DxfRoundTrip, AnR12SplineReadsBackAsTheCurveOfItsControlPoints) {
    int32_t status = 0;
    EntData* e = nullptr;
    const Pt3D controls[6] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}, {6, 1, 0}, {7, 3, 0}};
    ASSERT_EQ(entapi_CreateBSpline(&status, 0, controls, 6, &e), 0);
    Add(e)->Update();
    auto sample = [](EntData* curve) {
        curve->Update();
        std::vector<Pt3D> points;
        for (int i = 0; i < curve->NumDPoints(); i += std::max(1, curve->NumDPoints() / 8))
            points.emplace_back(curve->DPoints()[i].x, curve->DPoints()[i].y, curve->DPoints()[i].z);
        return points;
    };
    const std::vector<Pt3D> want = sample(e);
    auto nearest = [](const std::vector<Pt3D>& on, EntData* curve) {
        double worst = 0;
        for (const Pt3D& p : on) {
            double best = 1e300;
            for (int i = 0; i < curve->NumDPoints(); ++i)
                best = std::min(
                    best,
                    (Pt3D(curve->DPoints()[i].x, curve->DPoints()[i].y, curve->DPoints()[i].z) - p).Length());
            worst = std::max(worst, best);
        }
        return worst;
    };
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(Again("spline12.dxf", kR12));
        const std::vector<EntData*> back = Live();
        ASSERT_EQ(back.size(), 1u);
        back[0]->Update();
        EXPECT_NE(back[0]->Flags().typeCode, ENT_LINE) << "a curve, not a polyline";
        EXPECT_LT(nearest(want, back[0]), 0.02) << "round " << round;
    }
}
}  // namespace
}  // namespace torvex::test
