// The legacy export: files written from a small model and read back through
// the legacy reader (kinds, layers and geometry), the level's count against
// the records that follow, the fixed sheet bytes, the sheet views of the
// model's drawing views, the Bezier form of splines, solids with their faces'
// trim blocks, dimensions written as their pieces, and failed writes that leave
// the target alone.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/curves/edge_curves.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/nurbdata.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/doc_generic.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/legacy/legacy_export.h"
#include "modeling/files/legacy/legacy_export_state.h"
#include "modeling/files/legacy/legacy_import.h"
#include "modeling/files/legacy/legacy_reader.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/face_trims.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/geometry/geom_surface.h"
#include "platform/kernel/mesh/faceting.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

constexpr double kTol = 1e-9;

// The document fields after the owner records up to the level's count; the
// sheet before its views' count, the whole-page view after its name (as every
// file held it before the export wrote the model's own views), and the sheet's
// fields after its views (up to the end marker).
const std::string kDocumentFields =
    "052d428041e000000001084d6f64656c2031000100021106576f726c640400000100000000000100";
const std::string kSheetBeforeView = "01085368656574203101052d428041e001";
const std::string kSheetView =
    "999b78125aaaaaaaaad07819baaaaaaaaad0f8126555555555300001000000000000000000011c900100000000188000"
    "000000010001000000000100000000019880000000010100000000010000000001188000000001010000000001000000"
    "0001000000000101000000000100000000010000000001";
const std::string kSheetTail =
    "99ab7812faaaaaaaaad0000000001d800000288404009d8000287c7800001d8000000000017785555555555615000099"
    "ab00f785555555555615007812faaaaaaaaaab000077855555555556150000000001991019601910996001010100ffff";

bool Near(const Pt3D& a, const Pt3D& b, double tol = kTol) {
    return (a - b).Length() <= tol;
}

std::vector<uint8_t> Bytes(const std::string& path) {
    const std::string s = ReadFileBytes(path);
    return std::vector<uint8_t>(s.begin(), s.end());
}

FileSpec SpecOf(const std::string& path) {
    FileSpec spec;
    const std::filesystem::path p(path);
    spec.folder = p.parent_path().string() + "/";
    spec.name = p.filename().string();
    return spec;
}

class LegacyExport : public ::testing::Test {
  protected:
    LegacyExport() {
        keptModel_ = ModelList;
        keptLayers_ = CurrentLayerTable;
        ModelList = &model_;
        CurrentLayerTable = &layers_;
        outline_ = layers_.AddItem(LAYER_KIND_LAYER, "Outline", 0, 0, 0, nullptr, 0);
        notes_ = layers_.AddItem(LAYER_KIND_LAYER, "Notes", 0, 0, 0, nullptr, 0);
        // The curves' kernel edges, as the program has them.
        acis_RegisterAnalyticCurves();
        acis_RegisterFreeformCurves();
        curve_SetKernel(&acis_CurveKernel());
        keptServices_ = DOC_Services();
        DocServices s = keptServices_;
        s.messageBox = [this](const std::string& text, const std::string&) { messages_.push_back(text); };
        DOC_SetServices(s);
    }
    ~LegacyExport() override {
        DOC_SetServices(keptServices_);
        model_.Clear(1);
        curve_SetKernel(nullptr);
        acis_UnregisterFreeformCurves();
        acis_UnregisterAnalyticCurves();
        ModelList = keptModel_;
        CurrentLayerTable = keptLayers_;
    }

    template <typename T>
    T* Add(T* e, int16_t layer = -1) {
        e->Flags().shown = 1;
        e->Flags().layer = layer >= 0 ? layer : outline_;
        model_.Append(e);
        return e;
    }
    LineClass* AddLine(const Pt3D& a, const Pt3D& b, int16_t layer = -1) {
        return Add(new LineClass(&a, &b), layer);
    }
    EntData* AddArc(uint8_t subtype, const Pt3D& c, const Pt3D& s, const Pt3D& e, const Pt3D& n) {
        EntData* arc = nullptr;
        int32_t status = 0;
        entapi_CreateArc(&status, subtype, &c, &s, &e, &n, 0.0, &arc);
        EXPECT_NE(arc, nullptr);
        return arc != nullptr ? Add(arc) : nullptr;
    }

    int16_t Export(const std::string& path, int16_t mode = LEGACY_EXPORT_ALL, int16_t drafting = 0) {
        log_.clear();
        return Legacy_Export(SpecOf(path), mode, drafting, &log_);
    }
    // The import finished with solids made into the emptied model: the solids it made.
    std::vector<SolidClass*> FinishWithSolids(const LegacyImport& in) {
        model_.Clear(1);
        LegacyImportOptions options;
        options.makeSolids = 1;
        Legacy_Finish(in, options);
        std::vector<SolidClass*> solids;
        for (EntListElement* e = model_.GetHead(); e != nullptr; e = e->Next())
            if (auto* solid = dynamic_cast<SolidClass*>(e->GetEntity()))
                solids.push_back(solid);
        return solids;
    }
    LegacyImport Read(const std::vector<uint8_t>& bytes) {
        LegacyImport out;
        std::vector<std::string> diagnostics;
        EXPECT_EQ(Legacy_ReadBuffer(bytes.data(), bytes.size(), LegacyImportOptions(), &out, &diagnostics),
                  1);
        return out;
    }
    std::string LayerOf(const LegacyImport& in, const LegacyEntity& e) {
        return e.layer >= 0 ? in.layers[static_cast<size_t>(e.layer)].name : std::string();
    }

    TempDir dir_;
    EntListClass model_{EntListOwnership::Owning};
    LayerClass layers_{0, 0};
    int16_t outline_ = -1;
    int16_t notes_ = -1;
    std::vector<std::string> messages_;
    std::vector<std::string> log_;

  private:
    AppSettingsScope app_;
    EntListClass* keptModel_ = nullptr;
    LayerClass* keptLayers_ = nullptr;
    DocServices keptServices_;
};

// The document body walked as the reader walks it, up to the sheets: the
// count the level gives and the records that stand before the sheet count.
struct BodyWalk {
    std::vector<std::string> owners;  // each owner record's texts and time, joined
    size_t afterOwners = 0;           // where the fields after the owner records start
    size_t levelCount = 0;            // where the level's count starts
    int32_t count = -1;
    int32_t read = 0;
    int32_t sheets = -1;
    std::string sheetName;
    size_t sheetStart = 0;  // where the sheet count starts
};

// objects, when given, is handed every other record the walk reads.
BodyWalk Walk(const std::vector<uint8_t>& bytes, const LegacyDispatch& objects = {}) {
    BodyWalk w;
    std::unique_ptr<LegacyStream> s;
    if (LegacyStream_OpenBuffer(&s, bytes.data(), bytes.size(), LEGACY_MODE_READ) != 1)
        return w;
    s->dispatch = [&w, &objects](LegacyStream& r, int16_t classNumber) {
        if (classNumber != LEGACY_CLASS_OWNER) {
            if (objects)
                objects(r, classNumber);
            return;
        }
        std::string t[4];
        int32_t time = 0;
        LegacyStream_Fields(
            r, "SSSiS", {LegacyField(t[0]), LegacyField(t[1]), LegacyField(t[2]), time, LegacyField(t[3])});
        w.owners.push_back(t[0] + "|" + t[1] + "|" + t[2] + "|" + t[3] + "|" + std::to_string(time));
    };
    std::string name;
    int32_t status = 0;
    Legacy_ReadName(&name, *s);
    LegacyStream_ReadRecord(*s, &status);
    LegacyStream_ReadRecord(*s, &status);
    w.afterOwners = s->in.pos;
    int32_t v[4];
    LegacyStream_Fields(*s, "llll", {v[0], v[1], v[2], v[3]});
    int32_t blob = 0, entries = 0, flags = 0, levels = 0, endFlag = 0, planes = 0, value = 0;
    LegacyStream_Fields(*s, "iili", {blob, entries, flags, levels});
    Legacy_ReadName(&name, *s);
    LegacyStream_Fields(*s, "iii", {endFlag, planes, value});
    for (int32_t i = 0; i < planes; ++i)
        LegacyStream_ReadRecord(*s, &status);
    w.levelCount = s->in.pos;
    LegacyStream_Fields(*s, "l", {w.count});
    for (int32_t i = 0; i < w.count && status == 0; ++i)
        if (LegacyStream_ReadRecord(*s, &status) != 0 || status == 0)
            ++w.read;
    w.sheetStart = s->in.pos;
    LegacyStream_Fields(*s, "i", {w.sheets});
    Legacy_ReadName(&w.sheetName, *s);
    return w;
}

// Reads past a volume record: its header, counts and the records of its
// faces and edges.
void SkipVolume(LegacyStream& r) {
    LegacyHeaderRec header;
    int32_t status = 0;
    LegacyRec_HeaderFields(r, header);
    int32_t u = 0, v = 0, count = 0;
    LegacyStream_Fields(r, "iii", {u, v, count});
    for (int32_t i = 0; i < count; ++i) {
        uint8_t flag = 0;
        LegacyStream_Fields(r, "b", {flag});
        LegacyStream_ReadRecord(r, &status);
    }
}

// Reads a surface record up to its trim block: the header, the net of
// control points and the two knot vectors. True when a trim block follows.
bool SkipSurfaceToTrims(LegacyStream& r) {
    LegacyHeaderRec header;
    LegacyRec_HeaderFields(r, header);
    int32_t n[6];
    uint8_t flags = 0;
    LegacyStream_Fields(r, "iiiiiib", {n[0], n[1], n[2], n[3], n[4], n[5], flags});
    for (int32_t i = 0; i < n[2] * n[3]; ++i) {
        uint8_t mark = 0;
        Pt3D p;
        double weight = 1.0;
        LegacyStream_Fields(r, "b3d", {mark, p});
        if ((flags & 1) != 0)
            LegacyStream_Fields(r, "d", {weight});
    }
    std::vector<double> knots(static_cast<size_t>(std::max(n[0] + n[2], n[1] + n[3])));
    for (int32_t k : {n[0] + n[2], n[1] + n[3]})
        LegacyStream_Fields(r, "*d", {LegacyField::Count(k), LegacyField(knots.data(), k)});
    return (flags & 2) != 0;
}

TEST_F(LegacyExport, CurvesTextsGroupsHatchesAndDimensionsComeBack) {
    LineClass* arrowed = AddLine(Pt3D(0, 0, 0), Pt3D(4, 1, 0));
    arrowed->Pen().SetArrowStartStyle(2);
    arrowed->Pen().SetArrowStartShow(true);
    arrowed->Pen().SetArrowEndShow(true);
    arrowed->Pen().SetArrowLength(0.25f);
    AddLine(Pt3D(1, 2, 3), Pt3D(-1, 5, 2), notes_);
    const Pt3D c(1, 1, 0), z(0, 0, 1);
    AddArc(CIRCLE_ARC_CENTER_ENDS, c, Pt3D(3, 1, 0), Pt3D(1, 3, 0), z);
    AddArc(CIRCLE_ARC_THREE_POINTS, c, Pt3D(3, 1, 0), Pt3D(1, -1, 0), z);
    AddArc(CIRCLE_CENTER_RADIUS, c, Pt3D(3, 1, 0), Pt3D(3, 1, 0), z);
    Add(new EllipseClass(Pt3D(5, 5, 0), Pt3D(3, 0, 0), z, 0.0, 360.0, 2.0 / 3.0, 2));
    const Pt3D at(2, 6, 0);
    auto* text = Add(new TextClass(at), notes_);
    ASSERT_TRUE(text->SetText("Torvex"));
    text->SetHeight(0.5);
    text->Update();
    // A group of two lines: its members hidden as members are, written inside it.
    auto* group = Add(new GroupClass());
    for (double y : {10.0, 11.0})
        group->AddMember(AddLine(Pt3D(0, y, 0), Pt3D(2, y, 0)));
    auto* hatch = Add(new HatchClass());
    hatch->SetSubType(HATCH_FIXED);
    const Pt3D hatchPts[4] = {Pt3D(0, 20, 0), Pt3D(3, 20, 0), Pt3D(0, 21, 0), Pt3D(3, 21, 0)};
    hatch->AssignPts(hatchPts, 4);
    struct DimCase {
        uint8_t kind;
        char family;
    };
    for (DimCase d : {DimCase{77, 'L'}, DimCase{78, 'L'}, DimCase{79, 'L'}, DimCase{92, 'R'}}) {
        DimenClass* dim = d.family == 'L' ? static_cast<DimenClass*>(new HVPDim(DefaultDimStyle, d.kind))
                                          : new RadialDimen(DefaultDimStyle, d.kind);
        const Pt3D pts[3] = {Pt3D(0, 30, 0), Pt3D(4, 33, 0), Pt3D(2, 36, 0)};
        dim->AssignPts(pts, 3);
        dim->SetKind(d.kind);
        dim->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        dim->Update();
        Add(dim);
    }

    const std::string path = dir_.file("drawing.trk");
    ASSERT_EQ(Export(path), 1);
    const std::vector<uint8_t> bytes = Bytes(path);
    const LegacyImport in = Read(bytes);

    std::vector<const LegacyEntity*> top;
    for (const LegacyEntity& e : in.entities)
        if (e.owner < 0 && e.shape != LegacyShape::SheetView)
            top.push_back(&e);
    ASSERT_EQ(top.size(), 13u);
    // Lines: the arrowheads and the layers.
    EXPECT_EQ(top[0]->shape, LegacyShape::Line);
    EXPECT_TRUE(Near(top[0]->points[0], Pt3D(0, 0, 0)) && Near(top[0]->points[1], Pt3D(4, 1, 0)));
    EXPECT_TRUE(top[0]->arrowStart);
    EXPECT_TRUE(top[0]->arrowEnd);
    EXPECT_EQ(top[0]->arrowKind, 2);
    EXPECT_NEAR(top[0]->arrowLength, 0.25, 1e-7);
    EXPECT_EQ(LayerOf(in, *top[0]), "Outline");
    EXPECT_EQ(LayerOf(in, *top[1]), "Notes");
    EXPECT_TRUE(Near(top[1]->points[0], Pt3D(1, 2, 3)) && Near(top[1]->points[1], Pt3D(-1, 5, 2)));
    // Arcs of each form: centre, ends and the normal they turn about.
    const uint8_t kinds[3] = {9, 8, 9};
    const Pt3D ends[3] = {Pt3D(1, 3, 0), Pt3D(1, -1, 0), Pt3D(3, 1, 0)};
    for (int i = 0; i < 3; ++i) {
        const LegacyEntity& a = *top[2 + i];
        ASSERT_EQ(a.shape, LegacyShape::Arc) << i;
        EXPECT_EQ(a.arcKind, kinds[i]) << i;
        EXPECT_TRUE(Near(a.points[0], c)) << i;
        EXPECT_TRUE(Near(a.points[1], Pt3D(3, 1, 0))) << i;
        EXPECT_TRUE(Near(a.points[2], ends[i])) << i;
        EXPECT_TRUE(Near(a.points[3], z)) << i;
    }
    // The ellipse: centre and corner, its axes.
    EXPECT_EQ(top[5]->shape, LegacyShape::Ellipse);
    EXPECT_EQ(top[5]->subtype, ELLIPSE_CENTER_CORNER);
    EXPECT_TRUE(Near(top[5]->points[0], Pt3D(5, 5, 0)));
    EXPECT_TRUE(Near(top[5]->points[1], Pt3D(8, 7, 0)));
    // The text with its style: string, height and position.
    EXPECT_EQ(top[6]->shape, LegacyShape::Text);
    EXPECT_EQ(top[6]->name, "Torvex");
    EXPECT_NEAR(top[6]->height, 0.5, kTol);
    EXPECT_TRUE(Near(top[6]->points[0], at));
    EXPECT_EQ(LayerOf(in, *top[6]), "Notes");
    // The group with its two members; the hatch as a group of its lines.
    EXPECT_EQ(top[7]->shape, LegacyShape::Group);
    EXPECT_EQ(top[8]->shape, LegacyShape::Group);
    std::vector<const LegacyEntity*> members[2];
    for (const LegacyEntity& e : in.entities)
        for (int g = 0; g < 2; ++g)
            if (e.owner >= 0 && &in.entities[static_cast<size_t>(e.owner)] == top[7 + g])
                members[g].push_back(&e);
    ASSERT_EQ(members[0].size(), 2u);
    EXPECT_TRUE(Near(members[0][1]->points[1], Pt3D(2, 11, 0)));
    ASSERT_EQ(members[1].size(), 2u);
    EXPECT_TRUE(Near(members[1][1]->points[0], Pt3D(0, 21, 0)));
    // Dimensions of kinds M, N, O and radial.
    const uint8_t dimKinds[4] = {77, 78, 79, 92};
    for (int i = 0; i < 4; ++i) {
        const LegacyEntity& d = *top[9 + i];
        ASSERT_EQ(d.shape, LegacyShape::Dimension) << i;
        EXPECT_EQ(d.subtype, dimKinds[i]) << i;
        ASSERT_EQ(d.controlPoints.size(), 3u);
        EXPECT_TRUE(Near(d.controlPoints[1], Pt3D(4, 33, 0))) << i;
        EXPECT_TRUE(Near(d.points[0], Pt3D(1, 0, 0))) << i;
        EXPECT_TRUE(Near(d.points[1], Pt3D(0, 1, 0))) << i;
    }
    EXPECT_TRUE(messages_.empty());
}

// A spline of NURBS data whose Bezier form the reader does not convert, a
// circle of a construction kind the format has no class for, and a group of
// members left out by the selection test: the count still names exactly the
// records that follow, and the sheet follows them.
TEST_F(LegacyExport, CountEqualsTheRecordsWritten) {
    AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    NurbDataClass record;
    record.degree = 3;
    record.controlPoints = {Pt3D(0, 0, 0), Pt3D(1, 2, 0), Pt3D(2, -1, 0), Pt3D(3, 1, 0), Pt3D(4, 0, 0)};
    record.weights.assign(5, 1.0);
    record.knots = {0, 0, 0, 0.5, 1, 1, 1};
    record.paramStart = 0;
    record.paramEnd = 1;
    Add(new ACurveClass(record));
    EntData* odd = AddArc(CIRCLE_ARC_CENTER_ENDS, Pt3D(), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1));
    ASSERT_NE(odd, nullptr);
    odd->SetSubType(12);
    auto* group = Add(new GroupClass());
    LineClass* member = AddLine(Pt3D(0, 5, 0), Pt3D(1, 5, 0));
    group->AddMember(member);
    member->Flags().shown = 0;
    member->Flags().deleteState = ENT_DELETED;

    const std::string path = dir_.file("counted.trk");
    ASSERT_EQ(Export(path), 1);
    const BodyWalk w = Walk(Bytes(path));
    EXPECT_EQ(w.count, 3);  // the line, the spline and the group; not the circle
    EXPECT_EQ(w.read, w.count);
    EXPECT_EQ(w.sheets, 1);
    EXPECT_EQ(w.sheetName, "Sheet 1");
    bool circleLogged = false;
    for (const std::string& line : log_)
        circleLogged = circleLogged || line.find("construction kind 12") != std::string::npos;
    EXPECT_TRUE(circleLogged);
    // The group was written with no members.
    const LegacyImport in = Read(Bytes(path));
    int groups = 0;
    for (const LegacyEntity& e : in.entities) {
        EXPECT_LT(e.owner, 0);
        groups += e.shape == LegacyShape::Group ? 1 : 0;
    }
    EXPECT_EQ(groups, 1);
}

// A drawing view of the model as the program's reader of sheet views sees it:
// an entity that writes no object record and stands for the sheet view given.
struct FakeSheetViews {
    FakeSheetViews() {
        Legacy_SetSheetViewReader([this](const EntData& e, LegacySheetView* out) {
            const auto it = views.find(&e);
            if (it == views.end())
                return false;
            *out = it->second;
            return true;
        });
    }
    ~FakeSheetViews() { Legacy_SetSheetViewReader({}); }
    std::map<const EntData*, LegacySheetView> views;
};

// The sheet view the export wrote in every file before it wrote the model's
// own: the whole page at scale 1, seen from (0, 0, 3).
LegacySheetView FormerFixedView(const std::string& name) {
    LegacySheetView v;
    v.name = name;
    v.eye = Pt3D(0, 0, 3);
    v.target = Pt3D(0, 0, 0);
    v.up = Pt3D(0, 1, 0);
    const double rect[4] = {-6.421875, 4.5885416666667, 6.4322916666667, -4.5989583333333};
    std::copy(rect, rect + 4, v.rect);
    return v;
}

// The sheet holds one sheet view for each drawing view of the model that the
// reader answers for (in model order, by the selection test as any entity), with
// its name, rectangle, level 0, scale and pan; a model without one writes a
// sheet without views, which the import reads as no drawing view.
TEST_F(LegacyExport, TheSheetHoldsASheetViewForEachDrawingViewOfCopies) {
    const std::string path = dir_.file("sheet.trk");
    const auto viewsOf = [this](const std::vector<uint8_t>& bytes) {
        std::vector<LegacyEntity> views;
        for (const LegacyEntity& e : Read(bytes).entities)
            if (e.shape == LegacyShape::SheetView)
                views.push_back(e);
        return views;
    };
    ASSERT_EQ(Export(path), 1);
    const BodyWalk empty = Walk(Bytes(path));
    EXPECT_EQ(empty.count, 0);
    EXPECT_EQ(empty.sheets, 1);
    EXPECT_EQ(empty.sheetName, "Sheet 1");
    EXPECT_TRUE(viewsOf(Bytes(path)).empty()) << "a model without drawing views has a sheet without views";

    FakeSheetViews fake;
    AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LegacySheetView front = FormerFixedView("Front");
    front.rect[0] = 1;
    front.rect[1] = 2;
    front.rect[2] = 11;
    front.rect[3] = 12;
    front.scale = 0.5;
    front.pan[0] = 3;
    front.pan[1] = 4;
    fake.views[Add(new GenericClass())] = front;
    fake.views[Add(new GenericClass())] = FormerFixedView("");
    EntData* hidden = Add(new GenericClass());
    hidden->Flags().hiddenState = 1;
    fake.views[hidden] = FormerFixedView("Hidden");
    ASSERT_EQ(Export(path), 1);
    EXPECT_EQ(Walk(Bytes(path)).count, 1) << "a drawing view writes no object of the level";
    const std::vector<LegacyEntity> views = viewsOf(Bytes(path));
    ASSERT_EQ(views.size(), 2u) << "a hidden view is not taken";
    EXPECT_EQ(views[0].name, "Front");
    EXPECT_EQ(views[0].tag, 1) << "level 0";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(views[0].matrix[i], front.rect[i]) << i;
    EXPECT_EQ(views[0].matrix[4], 0.5) << "the scale";
    EXPECT_EQ(views[0].matrix[5], 3.0);
    EXPECT_EQ(views[0].matrix[6], 4.0);
    EXPECT_TRUE(Near(views[0].points[0], Pt3D(0, 0, 3)));
    EXPECT_EQ(views[1].name, "") << "a view without a name gets none";
}

std::string Hex(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
    std::string out;
    char two[3];
    for (size_t i = from; i < to && i < bytes.size(); ++i) {
        std::snprintf(two, sizeof two, "%02x", bytes[i]);
        out += two;
    }
    return out;
}

// The fixed blocks byte for byte: the fields after the owner records up to
// the level's count (the plane block included), and the sheet: without views,
// its head and its fixed tail; with the drawing view of the whole page that the
// export wrote in every file before, that view's bytes as they were. The
// owner records by their fields, their time within a minute of now.
TEST_F(LegacyExport, FixedBlocksAreByteExact) {
    const std::string path = dir_.file("fixed.trk");
    const auto now = static_cast<int64_t>(std::time(nullptr));
    ASSERT_EQ(Export(path), 1);
    const std::vector<uint8_t> bytes = Bytes(path);
    const BodyWalk w = Walk(bytes);
    ASSERT_EQ(w.owners.size(), 2u);
    EXPECT_EQ(w.owners[0], w.owners[1]);
    const std::string owner = w.owners[0];
    EXPECT_NE(owner.find("|Unknown Owner|Unknown Company|"), std::string::npos) << owner;
    const int64_t written = std::stoll(owner.substr(owner.rfind('|') + 1));
    EXPECT_LE(std::llabs(written - now), 60);
    EXPECT_EQ(Hex(bytes, w.afterOwners, w.levelCount), kDocumentFields);
    const std::string bare = Hex(bytes, w.sheetStart, bytes.size());
    const std::string head = kSheetBeforeView.substr(0, kSheetBeforeView.size() - 2);
    EXPECT_EQ(bare.substr(0, head.size() + 2 + kSheetTail.size()), head + "00" + kSheetTail)
        << "no view, then the sheet's fields";

    FakeSheetViews fake;
    const std::string name = "View 1";
    fake.views[Add(new GenericClass())] = FormerFixedView(name);
    ASSERT_EQ(Export(path), 1);
    const std::vector<uint8_t> withView = Bytes(path);
    const std::string sheet = Hex(withView, Walk(withView).sheetStart, withView.size());
    std::string nameHex = Hex({static_cast<uint8_t>(name.size() + 1)}, 0, 1) +
                          Hex(std::vector<uint8_t>(name.begin(), name.end()), 0, name.size());
    const size_t at = sheet.find(nameHex);
    ASSERT_NE(at, std::string::npos) << sheet;
    EXPECT_EQ(sheet.substr(0, at), kSheetBeforeView);
    EXPECT_EQ(sheet.substr(at + nameHex.size(), kSheetView.size() + kSheetTail.size()),
              kSheetView + kSheetTail);
}

// The drafting form over the plan view: a line seen end-on and a circle
// seen edge-on are left out with a log line each; a text facing the view
// within 1e-9 is written, one turned away is not.
TEST_F(LegacyExport, DraftingFormSkipsEdgeOnCurvesAndTakesFacingTexts) {
    AddLine(Pt3D(1, 1, 0), Pt3D(1, 1, 5));
    AddLine(Pt3D(0, 0, 2), Pt3D(3, 4, 7));
    AddArc(CIRCLE_CENTER_RADIUS, Pt3D(0, 0, 0), Pt3D(0, 2, 0), Pt3D(0, 2, 0), Pt3D(1, 0, 0));
    struct TextCase {
        Pt3D normal;
        bool written;
    };
    for (TextCase c : {TextCase{Pt3D(1e-5, 0, 1), true}, TextCase{Pt3D(0, 0.2, 1), false}}) {
        auto* text = Add(new TextClass(Pt3D(2, 3, 4), c.written ? "Faces" : "Turned"));
        Pt3D n = c.normal;
        n.Normalize();
        text->Block().normal = n;
    }
    const std::string path = dir_.file("drafted.trk");
    ASSERT_EQ(Export(path, LEGACY_EXPORT_ALL, 1), 1);
    const LegacyImport in = Read(Bytes(path));
    std::vector<const LegacyEntity*> top;
    for (const LegacyEntity& e : in.entities)
        if (e.shape != LegacyShape::SheetView)
            top.push_back(&e);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0]->shape, LegacyShape::Line);
    EXPECT_TRUE(Near(top[0]->points[0], Pt3D(0, 0, 0)));
    EXPECT_TRUE(Near(top[0]->points[1], Pt3D(3, 4, 0)));
    EXPECT_EQ(top[1]->shape, LegacyShape::Text);
    EXPECT_EQ(top[1]->name, "Faces");
    int edgeOn = 0;
    for (const std::string& line : log_)
        edgeOn += line.find("edge-on") != std::string::npos ? 1 : 0;
    EXPECT_EQ(edgeOn, 2);
}

// Ellipses: a full one and a partial one in the XY plane stay ellipse
// records; a partial one in another plane becomes a spline record, which the
// reader takes back as a spline through the same ends.
TEST_F(LegacyExport, TiltedPartialEllipsesBecomeSplines) {
    const Pt3D z(0, 0, 1), y(0, -1, 0);
    Add(new EllipseClass(Pt3D(0, 0, 0), Pt3D(3, 0, 0), z, 0.0, 360.0, 0.5, 2));
    Add(new EllipseClass(Pt3D(0, 0, 0), Pt3D(3, 0, 0), z, 30.0, 120.0, 0.5, 2));
    auto* tilted = Add(new EllipseClass(Pt3D(1, 2, 3), Pt3D(3, 0, 0), y, 0.0, 90.0, 0.5, 2));
    const std::string path = dir_.file("ellipses.trk");
    ASSERT_EQ(Export(path), 1);
    const LegacyImport in = Read(Bytes(path));
    std::vector<const LegacyEntity*> top;
    for (const LegacyEntity& e : in.entities)
        if (e.shape != LegacyShape::SheetView)
            top.push_back(&e);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0]->shape, LegacyShape::Ellipse);
    EXPECT_NEAR(top[0]->angles[1] - top[0]->angles[0], 360.0, 1e-9);
    EXPECT_EQ(top[1]->shape, LegacyShape::Ellipse);
    EXPECT_NEAR(top[1]->angles[0], 30.0, 1e-9);
    EXPECT_NEAR(top[1]->angles[1], 120.0, 1e-9);
    ASSERT_EQ(top[2]->shape, LegacyShape::Spline);
    ASSERT_FALSE(top[2]->controlPoints.empty());
    // From 0 to 90 degrees: the ends of the X and then the Y semi-axis.
    Pt3D x, yAxis;
    Pt3D_WithLength(&x, tilted->GetXAxis(), tilted->GetXRadius());
    Pt3D_WithLength(&yAxis, tilted->GetYAxis(), tilted->GetYRadius());
    const Pt3D start = tilted->GetCenter() + x;
    const Pt3D end = tilted->GetCenter() + yAxis;
    EXPECT_TRUE(Near(top[2]->controlPoints.front(), start, 1e-7));
    EXPECT_TRUE(Near(top[2]->controlPoints.back(), end, 1e-7));
}

// A block solid as a volume record: its isoline counts, then each face as a
// NURBS surface record whose control points span the block's box.
TEST_F(LegacyExport, ABlockIsAVolumeOfItsFaces) {
    auto* block = new BlockClass(Pt3D(0, 0, -2), 10, 10, 4);
    ASSERT_EQ(block->Update(), 1);
    ASSERT_TRUE(block->Body());
    Add(block);
    const std::string path = dir_.file("block.trk");
    ASSERT_EQ(Export(path), 1);
    const std::vector<uint8_t> bytes = Bytes(path);
    std::unique_ptr<LegacyStream> s;
    ASSERT_EQ(LegacyStream_OpenBuffer(&s, bytes.data(), bytes.size(), LEGACY_MODE_READ), 1);
    int volumes = 0;
    int faces = 0;
    Pt3D lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
    std::function<void(LegacyStream&, int16_t)> dispatch = [&](LegacyStream& r, int16_t classNumber) {
        LegacyHeaderRec header;
        if (classNumber == 74) {
            ++volumes;
            LegacyRec_HeaderFields(r, header);
            int32_t u = 0, v = 0, count = 0;
            LegacyStream_Fields(r, "iii", {u, v, count});
            EXPECT_GE(u, 4);
            for (int32_t i = 0; i < count; ++i) {
                uint8_t flag = 0;
                int32_t status = 0;
                LegacyStream_Fields(r, "b", {flag});
                EXPECT_EQ(LegacyStream_ReadRecord(r, &status), flag == 0 ? 72 : LEGACY_CLASS_LINE);
            }
        } else if (classNumber == 72) {
            ++faces;
            LegacyRec_HeaderFields(r, header);
            int32_t n[6];
            uint8_t flags = 0;
            LegacyStream_Fields(r, "iiiiiib", {n[0], n[1], n[2], n[3], n[4], n[5], flags});
            for (int32_t i = 0; i < n[2] * n[3]; ++i) {
                uint8_t mark = 0;
                Pt3D p;
                LegacyStream_Fields(r, "b3d", {mark, p});
                lo = Pt3D(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
                hi = Pt3D(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
            }
        }
    };
    s->dispatch = dispatch;
    std::string name;
    int32_t status = 0;
    Legacy_ReadName(&name, *s);
    for (int i = 0; i < 2; ++i)
        LegacyStream_ReadRecord(*s, &status);
    int32_t skip[10];
    LegacyStream_Fields(*s, "lllliili",
                        {skip[0], skip[1], skip[2], skip[3], skip[4], skip[5], skip[6], skip[7]});
    Legacy_ReadName(&name, *s);
    LegacyStream_Fields(*s, "iii", {skip[0], skip[1], skip[2]});
    LegacyStream_ReadRecord(*s, &status);
    int32_t count = 0;
    LegacyStream_Fields(*s, "l", {count});
    ASSERT_EQ(count, 1);
    LegacyStream_ReadRecord(*s, &status);
    EXPECT_EQ(volumes, 1);
    EXPECT_EQ(faces, 6);
    // The control points of the faces span the block's own box.
    Pt3D min, max;
    block->GetExtents(EXT_WORLD, &min, &max);
    EXPECT_TRUE(Near(lo, min, 1e-6)) << lo.x << " " << lo.y << " " << lo.z;
    EXPECT_TRUE(Near(hi, max, 1e-6)) << hi.x << " " << hi.y << " " << hi.z;
}

// The block read back through the import with solids on: its faces stitch
// into one closed solid of the block's volume.
TEST_F(LegacyExport, ABlockReadsBackAsASolidOfItsVolume) {
    auto* block = new BlockClass(Pt3D(0, 0, -2), 10, 10, 4);
    ASSERT_EQ(block->Update(), 1);
    Add(block);
    const std::string path = dir_.file("block.trk");
    ASSERT_EQ(Export(path), 1);
    const LegacyImport in = Read(Bytes(path));
    const std::vector<SolidClass*> solids = FinishWithSolids(in);
    ASSERT_EQ(solids.size(), 1u);
    double volume = 0.0;
    ASSERT_EQ(GEI_IsClosedEntity(solids[0], &volume), 1);
    EXPECT_NEAR(std::fabs(volume), 400.0, 1e-6);
}

// Solids as volume records whose faces carry their trim blocks: the
// parameter square with the outer loop (a construction loop), then the
// face's own loops, in fractions of the surface's knots (a cylinder's side
// clamped at its seam first). Read back with solids made, each is one closed
// solid of the source's volume: the cylinder's side, which closes on itself
// at its seam, and its caps, whose circles come back from the file as
// splines, are sewn within the solid's tolerances.
TEST_F(LegacyExport, SolidsComeBackTrimmedToTheirVolume) {
    struct Case {
        const char* name;
        std::function<SolidClass*()> make;
        int faces;
        double volume;
    };
    const Case cases[] = {
        {"block", [] { return new BlockClass(Pt3D(1, -2, 0.5), 10, 6, 4); }, 6, 240.0},
        {"tall block", [] { return new BlockClass(Pt3D(-3, 4, -7), 0.5, 2, 9); }, 6, 9.0},
        {"cylinder", [] { return new CylinderClass(Pt3D(1, 2, 0), 2.0, 2.0, 5.0); }, 3, 20.0 * M_PI},
        {"cone", [] { return new CylinderClass(Pt3D(-2, 0, 1), 3.0, 1.0, 6.0); }, 3, 26.0 * M_PI},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model_.Clear(1);
        SolidClass* solid = c.make();
        ASSERT_EQ(solid->Update(), 1);
        Add(solid);
        const std::string path = dir_.file(std::string(c.name) + ".trk");
        ASSERT_EQ(Export(path), 1);
        const std::vector<uint8_t> bytes = Bytes(path);

        struct Face {
            int32_t blocks = 0;
            std::vector<int16_t> flags;
            std::vector<int32_t> groups;
            std::vector<Pt3D> square;
        };
        std::vector<Face> faces;
        bool inSquare = false;
        LegacyDispatch objects = [&](LegacyStream& r, int16_t classNumber) {
            int32_t status = 0;
            if (classNumber == LEGACY_CLASS_LINE && inSquare) {
                LegacyLineRec line;
                LegacyRec_LineFields(r, line);
                faces.back().square.push_back(line.start);
            } else if (classNumber == LEGACY_CLASS_VOLUME) {
                SkipVolume(r);
            } else if (classNumber == LEGACY_CLASS_NURBSURF) {
                faces.emplace_back();
                if (!SkipSurfaceToTrims(r))
                    return;
                Face& face = faces.back();
                LegacyStream_Fields(r, "i", {face.blocks});
                for (int32_t b = 0; b < face.blocks && b < 3; ++b) {
                    int16_t flag = 0;
                    int32_t groups = 0;
                    LegacyStream_Fields(r, "si", {flag, groups});
                    face.flags.push_back(flag);
                    face.groups.push_back(groups);
                    for (int32_t g = 0; g < groups; ++g) {
                        int32_t records = 0;
                        LegacyStream_Fields(r, "i", {records});
                        inSquare = b == 0 && g == 0;
                        for (int32_t i = 0; i < records; ++i)
                            LegacyStream_ReadRecord(r, &status);
                        inSquare = false;
                    }
                }
            }
        };
        const BodyWalk w = Walk(bytes, objects);
        EXPECT_EQ(w.count, 1);
        EXPECT_EQ(w.read, 1);
        ASSERT_EQ(static_cast<int>(faces.size()), c.faces);
        for (const Face& face : faces) {
            // Every face here has one loop.
            EXPECT_EQ(face.blocks, 2);
            EXPECT_EQ(face.flags, (std::vector<int16_t>{1, 0}));
            EXPECT_EQ(face.groups, (std::vector<int32_t>{2, 1}));
            ASSERT_EQ(face.square.size(), 4u);
            EXPECT_TRUE(Near(face.square[0], Pt3D(1, 0, 0)) && Near(face.square[2], Pt3D(0, 1, 0)));
        }
        // The loops the import keeps lie in the parameter square (their ends
        // here: a spline's inner control points may stand outside it).
        const LegacyImport in = Read(bytes);
        size_t trimmed = 0;
        for (size_t i = 0; i < in.entities.size(); ++i) {
            if (in.entities[i].shape != LegacyShape::Surface)
                continue;
            bool owns = false;
            for (const LegacyEntity& e : in.entities) {
                if (e.owner != static_cast<int32_t>(i))
                    continue;
                owns = true;
                std::vector<Pt3D> points = {e.points[0], e.points[1]};
                if (e.shape != LegacyShape::Line) {
                    ASSERT_FALSE(e.controlPoints.empty());
                    points = {e.controlPoints.front(), e.controlPoints.back()};
                }
                for (const Pt3D& p : points) {
                    EXPECT_TRUE(p.x >= -kTol && p.x <= 1 + kTol && p.y >= -kTol && p.y <= 1 + kTol)
                        << p.x << " " << p.y;
                    EXPECT_EQ(p.z, 0.0);
                }
            }
            trimmed += owns ? 1 : 0;
        }
        EXPECT_EQ(static_cast<int>(trimmed), c.faces);
        const std::vector<SolidClass*> solids = FinishWithSolids(in);
        ASSERT_EQ(solids.size(), 1u);
        EXPECT_EQ(GEI_IsClosedEntity(solids[0], nullptr), 1);
        double volume = 0.0;
        ASSERT_TRUE(solids[0]->Body() && tvk::preciseVolume(*solids[0]->Body(), volume).ok());
        EXPECT_NEAR(volume, c.volume, 1e-6);
    }
}

// A face with a hole writes the third part of the trim block, its inner
// loop alone (a construction loop), after the loops of the face; the import
// keeps the face's own loops, the outer one and the hole's, and with solids
// made the drilled block comes back as one solid of its volume.
TEST_F(LegacyExport, AFaceWithAHoleWritesItsInnerLoops) {
    auto* block = new BlockClass(Pt3D(0, 0, 0), 10, 6, 4);
    ASSERT_EQ(block->Update(), 1);
    Pt3D low, high;
    block->GetExtents(EXT_WORLD, &low, &high);
    const Pt3D mid = (low + high) * 0.5;
    const tvk::OpResult drill = tvk::makeCylinderCone({mid.x, mid.y, low.z - 1}, {mid.x, mid.y, high.z + 1},
                                                      1.0, 1.0, 1.0, {1, 0, 0});
    ASSERT_TRUE(drill.ok());
    const tvk::OpResult holed =
        tvk::booleanOp(tvk::BooleanKind::subtract, *block->Body(), {drill.body.get()});
    ASSERT_TRUE(holed.ok());
    ASSERT_EQ(holed.body->faceCount(), 7);
    block->data.Body = KernelObject::OfBody(holed.body);
    Add(block);
    const std::string path = dir_.file("holed.trk");
    ASSERT_EQ(Export(path), 1);
    const std::vector<uint8_t> bytes = Bytes(path);
    // Per face: the trim block's parts, their flags and curve-group counts.
    std::vector<std::vector<std::pair<int16_t, int32_t>>> faces;
    LegacyDispatch objects = [&](LegacyStream& r, int16_t classNumber) {
        int32_t status = 0;
        if (classNumber == LEGACY_CLASS_VOLUME) {
            SkipVolume(r);
            return;
        }
        if (classNumber != LEGACY_CLASS_NURBSURF)
            return;
        faces.emplace_back();
        if (!SkipSurfaceToTrims(r))
            return;
        int32_t parts = 0;
        LegacyStream_Fields(r, "i", {parts});
        for (int32_t b = 0; b < parts && b < 3; ++b) {
            int16_t flag = 0;
            int32_t groups = 0;
            LegacyStream_Fields(r, "si", {flag, groups});
            faces.back().emplace_back(flag, groups);
            for (int32_t g = 0; g < groups; ++g) {
                int32_t records = 0;
                LegacyStream_Fields(r, "i", {records});
                EXPECT_GT(records, 0);
                for (int32_t i = 0; i < records; ++i)
                    LegacyStream_ReadRecord(r, &status);
            }
        }
    };
    const BodyWalk w = Walk(bytes, objects);
    EXPECT_EQ(w.count, 1);
    EXPECT_EQ(w.read, 1);
    ASSERT_EQ(static_cast<int>(faces.size()), holed.body->faceCount());
    const std::vector<std::pair<int16_t, int32_t>> oneLoop = {{1, 2}, {0, 1}};
    const std::vector<std::pair<int16_t, int32_t>> twoLoops = {{1, 2}, {0, 2}, {1, 1}};
    int holedFaces = 0;
    for (const auto& face : faces) {
        if (face.size() == 3) {
            ++holedFaces;
            EXPECT_EQ(face, twoLoops);
        } else {
            EXPECT_EQ(face, oneLoop);
        }
    }
    EXPECT_EQ(holedFaces, 2);  // the top and the bottom
    const LegacyImport in = Read(bytes);
    int surfaces = 0;
    for (const LegacyEntity& e : in.entities)
        surfaces += e.shape == LegacyShape::Surface ? 1 : 0;
    EXPECT_EQ(surfaces, holed.body->faceCount());
    const std::vector<SolidClass*> solids = FinishWithSolids(in);
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_EQ(GEI_IsClosedEntity(solids[0], nullptr), 1);
    double volume = 0.0;
    ASSERT_TRUE(solids[0]->Body() && tvk::preciseVolume(*solids[0]->Body(), volume).ok());
    EXPECT_NEAR(volume, 240.0 - 4.0 * M_PI, 1e-6);
}

// Arcs of the tangent form come back with their centre, ends and normal; a
// text's style record gives back its font and style byte.
TEST_F(LegacyExport, TangentArcsAndTextStylesComeBack) {
    auto* arc = dynamic_cast<CircleClass*>(
        AddArc(CIRCLE_ARC_TANGENT, Pt3D(2, 1, 0), Pt3D(4, 1, 0), Pt3D(2, 3, 0), Pt3D(0, 0, 1)));
    ASSERT_NE(arc, nullptr);
    const Pt3D c = arc->GetCenter(), z = arc->GetNormal();
    Pt3D start, end;
    arc->GetEndPoints(&start, &end);
    auto* text = Add(new TextClass(Pt3D(1, 5, 0), "Styled"), notes_);
    text->SetHeight(0.25);
    text->SetFontId(0);
    text->SetStyle(3);
    text->Update();
    const std::string path = dir_.file("styled.trk");
    ASSERT_EQ(Export(path), 1);
    const LegacyImport in = Read(Bytes(path));
    std::vector<const LegacyEntity*> top;
    for (const LegacyEntity& e : in.entities)
        if (e.shape != LegacyShape::SheetView)
            top.push_back(&e);
    ASSERT_EQ(top.size(), 2u);
    ASSERT_EQ(top[0]->shape, LegacyShape::Arc);
    EXPECT_EQ(top[0]->arcKind, CIRCLE_ARC_TANGENT);
    EXPECT_TRUE(Near(top[0]->points[0], c));
    EXPECT_TRUE(Near(top[0]->points[1], start));
    EXPECT_TRUE(Near(top[0]->points[2], end));
    EXPECT_TRUE(Near(top[0]->points[3], z));
    ASSERT_EQ(top[1]->shape, LegacyShape::Text);
    EXPECT_EQ(top[1]->name, "Styled");
    EXPECT_NEAR(top[1]->height, 0.25, kTol);
    EXPECT_EQ(top[1]->font, 0);
    EXPECT_EQ(top[1]->textStyle, 3);
    EXPECT_EQ(LayerOf(in, *top[1]), "Notes");
}

// Dimensions of a kind the format has no record for are written as their
// display pieces and give no record of their own; a length dimension gives
// nothing. The pieces go out exactly when their dimension would: with the
// selection when it is selected, not when it is hidden. The count names
// exactly the pieces written.
TEST_F(LegacyExport, DimensionsWithoutARecordAreWrittenAsTheirPieces) {
    auto* angular = new AngularDimen(DefaultDimStyle);
    const Pt3D pts[6] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 0, 0),
                         Pt3D(0, 2, 0), Pt3D(1, 1, 0), Pt3D(1, 1, 0)};
    angular->AssignPts(pts, 6);
    angular->Update();
    Add(angular);
    auto* length = new LengthDimen(DefaultDimStyle);
    length->AssignPts(pts, 3);
    length->Update();
    Add(length);
    std::vector<std::unique_ptr<EntData>> pieces;
    angular->GetDisplayPieces(&pieces);
    ASSERT_FALSE(pieces.empty());
    struct Case {
        const char* name;
        int16_t mode;
        uint8_t selected, hidden;
        bool written;
    };
    const Case cases[] = {
        {"every entity", LEGACY_EXPORT_ALL, 0, 0, true},
        {"hidden", LEGACY_EXPORT_ALL, 0, 1, false},
        {"selected", LEGACY_EXPORT_SELECTED, 1, 0, true},
        {"not selected", LEGACY_EXPORT_SELECTED, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (DimenClass* d : {static_cast<DimenClass*>(angular), static_cast<DimenClass*>(length)}) {
            d->Flags().selected = c.selected;
            d->Flags().hiddenState = c.hidden;
        }
        const std::string path = dir_.file("angular.trk");
        ASSERT_EQ(Export(path, c.mode), 1);
        const std::vector<uint8_t> bytes = Bytes(path);
        const BodyWalk w = Walk(bytes);
        EXPECT_EQ(w.count, c.written ? static_cast<int32_t>(pieces.size()) : 0);
        EXPECT_EQ(w.read, w.count);
        const LegacyImport in = Read(bytes);
        int dimensions = 0;
        for (const LegacyEntity& e : in.entities)
            dimensions += e.shape == LegacyShape::Dimension ? 1 : 0;
        EXPECT_EQ(dimensions, 0);
    }
}

// The selection test: what each mode takes at the top level and as a member.
TEST(LegacySelection, ModesDepthsAndOwners) {
    struct Case {
        const char* name;
        uint8_t shown, deleteState, hidden, selected;
        int32_t ownerView;
        int16_t mode;
        int32_t depth;
        bool written;
    };
    const Case cases[] = {
        {"live and shown", 1, ENT_LIVE, 0, 0, 0, LEGACY_EXPORT_ALL, 0, true},
        {"hidden at the top", 1, ENT_LIVE, 1, 0, 0, LEGACY_EXPORT_ALL, 0, false},
        {"hidden member", 1, ENT_LIVE, 2, 0, 0, LEGACY_EXPORT_ALL, 1, true},
        {"not shown", 0, ENT_LIVE, 0, 0, 0, LEGACY_EXPORT_ALL, 0, false},
        {"deleted", 1, ENT_DELETED, 0, 0, 0, LEGACY_EXPORT_ALL, 1, false},
        {"in a drawing view", 1, ENT_LIVE, 0, 1, 7, LEGACY_EXPORT_ALL, 0, false},
        {"selected", 1, ENT_LIVE, 0, 1, 0, LEGACY_EXPORT_SELECTED, 0, true},
        {"not selected", 1, ENT_LIVE, 0, 0, 0, LEGACY_EXPORT_SELECTED, 0, false},
        {"selected but hidden", 1, ENT_LIVE, 1, 1, 0, LEGACY_EXPORT_SELECTED, 0, false},
        {"hidden member of a selection", 1, ENT_LIVE, 2, 0, 0, LEGACY_EXPORT_SELECTED, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pt3D a(0, 0, 0), b(1, 0, 0);
        LineClass line(&a, &b);
        line.Flags().shown = c.shown;
        line.Flags().deleteState = c.deleteState;
        line.Flags().hiddenState = c.hidden;
        line.Flags().selected = c.selected;
        line.Flags().ownerViewId = c.ownerView;
        EXPECT_EQ(LegacyExport_IsWritten(line, c.mode, c.depth), c.written);
    }
}

// A point is a line of length zero (read back as a point); a polygon and a
// mesh their edges; a line of four points a group of its segments, two of them when
// its segments are separate.
TEST_F(LegacyExport, PointsPolygonsAndPolylines) {
    const Pt3D p(3, 4, 5);
    Add(new PointClass(&p));
    const Pt3D corners[4] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 1, 0), Pt3D(0, 1, 0)};
    auto* polygon = Add(new PolyClass());
    polygon->AssignPts(corners, 4);
    // A mesh of two triangles sharing an edge: six edges, the shared one twice.
    const DPt3D vertices[4] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
    const DPt3D normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    MeshFacet facets[2];
    facets[0].point0 = 0, facets[0].point1 = 1, facets[0].point2 = 2;
    facets[1].point0 = 2, facets[1].point1 = 3, facets[1].point2 = 0;
    Add(new MeshClass(facets, 2, vertices, 4, normals, 4));
    for (uint8_t subtype : {1, 2}) {
        LineClass* polyline = AddLine(corners[0], corners[1]);
        polyline->AssignPts(corners, 4);
        polyline->SetSubType(subtype);
    }
    const std::string path = dir_.file("pieces.trk");
    ASSERT_EQ(Export(path), 1);
    const LegacyImport in = Read(Bytes(path));
    std::map<int32_t, int> members;
    std::vector<const LegacyEntity*> top;
    for (const LegacyEntity& e : in.entities) {
        if (e.shape == LegacyShape::SheetView)
            continue;
        if (e.owner >= 0)
            ++members[e.owner];
        else
            top.push_back(&e);
    }
    ASSERT_EQ(top.size(), 1u + 3u + 6u + 2u);
    EXPECT_EQ(top[0]->shape, LegacyShape::Point);
    EXPECT_TRUE(Near(top[0]->points[0], p));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(top[1 + i]->shape, LegacyShape::Line);
        EXPECT_TRUE(Near(top[1 + i]->points[0], corners[i]));
        EXPECT_TRUE(Near(top[1 + i]->points[1], corners[i + 1]));
    }
    const Pt3D meshEdges[6][2] = {{corners[0], corners[1]}, {corners[1], corners[2]},
                                  {corners[2], corners[0]}, {corners[2], corners[3]},
                                  {corners[3], corners[0]}, {corners[0], corners[2]}};
    for (int i = 0; i < 6; ++i) {
        const LegacyEntity& e = *top[4 + i];
        EXPECT_EQ(e.shape, LegacyShape::Line) << i;
        EXPECT_TRUE(Near(e.points[0], meshEdges[i][0]) && Near(e.points[1], meshEdges[i][1])) << i;
    }
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members.begin()->second, 3);
    EXPECT_EQ(std::next(members.begin())->second, 2);
}

// Bad targets and failed writes: one message, answer 0, the old file kept
// and nothing beside it.
TEST_F(LegacyExport, FailedWritesLeaveTheTargetAlone) {
    AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EXPECT_EQ(Export(dir_.file("missing/folder/a.trk")), 0);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("missing/folder/a.trk"), std::string::npos);

    const std::string kept = dir_.file("kept.trk");
    WriteFileBytes(kept, "old content");
    std::filesystem::permissions(dir_.path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const bool rootUser = ::geteuid() == 0;
    if (!rootUser) {
        EXPECT_EQ(Export(kept), 0);
        EXPECT_EQ(messages_.size(), 2u);
    }
    std::filesystem::permissions(dir_.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadFileBytes(kept), "old content");

    // A full disk: a child writes under a file-size limit.
    for (int i = 0; i < 3000; ++i)
        AddLine(Pt3D(i, 0.1 * i, 0), Pt3D(i + 0.37, 2.9, 1.3));
    const pid_t child = ForkWithFileSizeLimit(16384);
    ASSERT_GE(child, 0);
    if (child == 0) {
        const size_t shown = messages_.size();
        const int16_t result = Export(kept);
        ::_exit(result == 0 && messages_.size() == shown + 1 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFileBytes(kept), "old content");
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        EXPECT_EQ(entry.path().filename(), "kept.trk");
}

TEST_F(LegacyExport, LongTextIsCutAtTheField) {
    auto* t = Add(new TextClass(Pt3D(0, 0, 0)));
    const std::string longText(400, 'x');
    ASSERT_TRUE(t->SetLongText(longText));
    const std::string path = dir_.file("long.trk");
    ASSERT_EQ(Export(path), 1);
    const LegacyImport in = Read(Bytes(path));
    ASSERT_GE(in.entities.size(), 1u);
    EXPECT_EQ(in.entities[0].shape, LegacyShape::Text);
    EXPECT_EQ(in.entities[0].name, std::string(255, 'x'));
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("cut at 255"), std::string::npos);
}

// The model and its entity count stay as they were.
TEST_F(LegacyExport, ModelUnchangedByExport) {
    AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    auto* angular = new AngularDimen(DefaultDimStyle);  // a kind written as its pieces
    const Pt3D pts[6] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 0, 0),
                         Pt3D(0, 2, 0), Pt3D(1, 1, 0), Pt3D(1, 1, 0)};
    angular->AssignPts(pts, 6);
    angular->Update();
    Add(angular);
    const int32_t before = model_.Count();
    ASSERT_EQ(Export(dir_.file("same.trk")), 1);
    EXPECT_EQ(model_.Count(), before);
    for (EntListElement* e = model_.GetHead(); e != nullptr; e = e->Next())
        EXPECT_EQ(e->GetEntity()->Flags().deleteState, ENT_LIVE);
}

// The Bezier form against the source at 50 parameters: a clamped spline with
// interior knots, one with an interior knot of full multiplicity, a rational
// one, and an unclamped (periodic) one.
Pt3D DeBoor(int p, const std::vector<std::array<double, 4>>& P, const std::vector<double>& U, double t) {
    size_t r = static_cast<size_t>(p);
    while (r + 1 < P.size() && U[r + 1] <= t)
        ++r;
    std::vector<std::array<double, 4>> d(P.begin() + static_cast<long>(r) - p,
                                         P.begin() + static_cast<long>(r) + 1);
    for (int k = 1; k <= p; ++k)
        for (int j = p; j >= k; --j) {
            const size_t i = r - static_cast<size_t>(p) + static_cast<size_t>(j);
            const double a = (t - U[i]) / (U[i + static_cast<size_t>(p) + 1 - static_cast<size_t>(k)] - U[i]);
            for (int c = 0; c < 4; ++c)
                d[static_cast<size_t>(j)][c] =
                    (1 - a) * d[static_cast<size_t>(j) - 1][c] + a * d[static_cast<size_t>(j)][c];
        }
    const auto& q = d[static_cast<size_t>(p)];
    return Pt3D(q[0] / q[3], q[1] / q[3], q[2] / q[3]);
}

Pt3D Bezier(const LegacySplineData& s, double t) {
    const int p = s.order - 1;
    int seg = 0;
    while (seg + 1 < s.segments && s.knots[static_cast<size_t>(seg) + 1] <= t)
        ++seg;
    const double a = s.knots[static_cast<size_t>(seg)];
    const double b = seg + 1 == s.segments ? 1.0 : s.knots[static_cast<size_t>(seg) + 1];
    const double u = (t - a) / (b - a);
    std::vector<std::array<double, 4>> q;
    for (int i = 0; i <= p; ++i) {
        const size_t k = static_cast<size_t>(seg * p + i);
        q.push_back({s.x[k], s.y[k], s.z[k], s.rational ? s.w[k] : 1.0});
    }
    for (int k = 1; k <= p; ++k)
        for (int i = 0; i + k <= p; ++i)
            for (int c = 0; c < 4; ++c)
                q[static_cast<size_t>(i)][c] =
                    (1 - u) * q[static_cast<size_t>(i)][c] + u * q[static_cast<size_t>(i) + 1][c];
    return Pt3D(q[0][0] / q[0][3], q[0][1] / q[0][3], q[0][2] / q[0][3]);
}

TEST(LegacySplineForm, BezierFormAgreesWithTheSource) {
    struct Case {
        const char* name;
        int degree;
        std::vector<Pt3D> points;
        std::vector<double> weights;  // empty: not rational
        std::vector<double> knots;    // full
        int segments;
    };
    const std::vector<Pt3D> six = {Pt3D(0, 0, 0), Pt3D(1, 3, 1),  Pt3D(3, 4, -1),
                                   Pt3D(5, 1, 2), Pt3D(6, -2, 0), Pt3D(8, 0, 1)};
    const Case cases[] = {
        {"interior knots", 3, six, {}, {2, 2, 2, 2, 3, 5.5, 7, 7, 7, 7}, 3},
        {"full multiplicity", 3, six, {}, {0, 0, 0, 0, 0.4, 0.4, 1, 1, 1, 1}, 2},
        {"rational",
         2,
         {Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0), Pt3D(-1, 1, 0)},
         {1, 0.70710678118654757, 1, 0.5},
         {0, 0, 0, 1, 2, 2, 2},
         2},
        {"periodic", 3, six, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LegacySplineData out;
        ASSERT_TRUE(LegacyExport_BezierForm(c.degree, c.points, c.weights.empty() ? nullptr : &c.weights,
                                            c.knots, &out));
        EXPECT_EQ(out.segments, c.segments);
        EXPECT_EQ(out.order, c.degree + 1);
        EXPECT_EQ(out.x.size(), static_cast<size_t>(out.segments * c.degree + 1));
        EXPECT_EQ(out.knots[0], 0.0);
        EXPECT_EQ(out.knots[static_cast<size_t>(out.segments)], 1.0);
        std::vector<std::array<double, 4>> P;
        for (size_t i = 0; i < c.points.size(); ++i) {
            const double w = c.weights.empty() ? 1.0 : c.weights[i];
            P.push_back({c.points[i].x * w, c.points[i].y * w, c.points[i].z * w, w});
        }
        const double u0 = c.knots[static_cast<size_t>(c.degree)];
        const double u1 = c.knots[c.points.size()];
        for (int i = 0; i < 50; ++i) {
            const double t = i / 49.0;
            const Pt3D source = DeBoor(c.degree, P, c.knots, u0 + t * (u1 - u0));
            EXPECT_TRUE(Near(Bezier(out, t), source)) << t;
        }
    }
}

// Splines as the file holds them: each spline record read back field by
// field is the source curve at 50 parameters, for a spline with an interior
// knot of full multiplicity, a rational one and a periodic one.
TEST_F(LegacyExport, SplineRecordsAreTheirSourceCurves) {
    struct Case {
        const char* name;
        int degree;
        std::vector<Pt3D> points;
        std::vector<double> weights;  // empty: not rational
        std::vector<double> knots;    // full
    };
    const std::vector<Pt3D> seven = {Pt3D(0, 0, 0),  Pt3D(1, 3, 1), Pt3D(3, 4, -1), Pt3D(5, 1, 2),
                                     Pt3D(6, -2, 0), Pt3D(8, 0, 1), Pt3D(9, 2, 2)};
    const Case cases[] = {
        {"full multiplicity", 3, seven, {}, {0, 0, 0, 0, 0.4, 0.4, 0.4, 1, 1, 1, 1}},
        {"rational",
         2,
         {Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0), Pt3D(-1, 1, 0)},
         {1, 0.70710678118654757, 1, 0.5},
         {0, 0, 0, 1, 2, 2, 2}},
        {"periodic",
         3,
         std::vector<Pt3D>(seven.begin(), seven.begin() + 6),
         {},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model_.Clear(1);
        NurbDataClass record;
        record.degree = c.degree;
        record.controlPoints = c.points;
        record.rational = c.weights.empty() ? 0 : 1;
        record.weights = c.weights.empty() ? std::vector<double>(c.points.size(), 1.0) : c.weights;
        record.knots = c.knots;
        record.paramStart = c.knots[static_cast<size_t>(c.degree)];
        record.paramEnd = c.knots[c.points.size()];
        Add(new ACurveClass(record));
        const std::string path = dir_.file("spline.trk");
        ASSERT_EQ(Export(path), 1);
        std::vector<LegacySplineData> written;
        const BodyWalk w = Walk(Bytes(path), [&](LegacyStream& r, int16_t classNumber) {
            if (classNumber != LEGACY_CLASS_SPLINE)
                return;
            LegacyHeaderRec header;
            LegacyRec_HeaderFields(r, header);
            int16_t order = 0, dimension = 0, lastKnot = 0, flags = 0;
            int32_t count = 0, capacity = 0, second = 0;
            LegacyStream_Fields(r, "ssi iss l", {order, dimension, count, capacity, lastKnot, flags, second});
            LegacySplineData d;
            d.order = order;
            d.segments = lastKnot;
            d.rational = (flags & 1) != 0;
            EXPECT_EQ(flags & 6, 6);
            for (std::vector<double>* v : {&d.x, &d.y, &d.z, &d.w}) {
                if (v == &d.w && !d.rational)
                    break;
                v->resize(static_cast<size_t>(count));
                LegacyStream_Fields(r, "*d", {LegacyField::Count(count), LegacyField(v->data(), count)});
            }
            d.knots.resize(static_cast<size_t>(count + order));
            LegacyStream_Fields(
                r, "*d", {LegacyField::Count(count + order), LegacyField(d.knots.data(), count + order)});
            written.push_back(std::move(d));
        });
        EXPECT_EQ(w.count, 1);
        ASSERT_EQ(written.size(), 1u);
        std::vector<std::array<double, 4>> P;
        for (size_t i = 0; i < c.points.size(); ++i) {
            const double wt = c.weights.empty() ? 1.0 : c.weights[i];
            P.push_back({c.points[i].x * wt, c.points[i].y * wt, c.points[i].z * wt, wt});
        }
        const double u0 = c.knots[static_cast<size_t>(c.degree)];
        const double u1 = c.knots[c.points.size()];
        for (int i = 0; i < 50; ++i) {
            const double t = i / 49.0;
            EXPECT_TRUE(Near(Bezier(written[0], t), DeBoor(c.degree, P, c.knots, u0 + t * (u1 - u0)))) << t;
        }
    }
}

// A net evaluated at (u, v), u-major with one weight per point.
Pt3D NetAt(int pu, int pv, size_t nu, size_t nv, const std::vector<Pt3D>& points,
           const std::vector<double>& weights, const std::vector<double>& U, const std::vector<double>& V,
           double u, double v) {
    // Each u row's homogeneous point at v (the basis sums to 1, so a weight
    // of 1 in the evaluator leaves the plain combination).
    std::vector<std::array<double, 4>> row(nu);
    for (size_t i = 0; i < nu; ++i) {
        std::vector<std::array<double, 4>> xyz(nv), w(nv);
        for (size_t j = 0; j < nv; ++j) {
            const size_t k = i * nv + j;
            xyz[j] = {points[k].x * weights[k], points[k].y * weights[k], points[k].z * weights[k], 1.0};
            w[j] = {weights[k], 0, 0, 1.0};
        }
        const Pt3D h = DeBoor(pv, xyz, V, v);
        row[i] = {h.x, h.y, h.z, DeBoor(pv, w, V, v).x};
    }
    return DeBoor(pu, row, U, u);
}

// Clamping a net keeps its surface: one opened at its seam with knots past
// its domain (as a periodic surface comes from the kernel), and one already
// clamped, which keeps its counts.
TEST(LegacySplineForm, ClampedNetsKeepTheirSurface) {
    struct Case {
        const char* name;
        int pu, pv;
        int32_t nu, nv;
        std::vector<double> U, V;
        int32_t clampedU;
    };
    const Case cases[] = {
        {"opened at its seam", 2, 1, 7, 2, {-2, 0, 0, 2, 2, 4, 4, 6, 6, 8}, {0, 0, 5, 5}, 7},
        {"clamped", 2, 2, 4, 3, {0, 0, 0, 1, 3, 3, 3}, {1, 1, 1, 2, 2, 2}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Pt3D> points;
        std::vector<double> weights;
        for (int32_t i = 0; i < c.nu; ++i)
            for (int32_t j = 0; j < c.nv; ++j) {
                points.emplace_back(std::cos(i * 1.1) * 3, std::sin(i * 0.9) * 2 + j, j * 1.5 + 0.1 * i);
                weights.push_back(1.0 + 0.25 * ((i + j) % 3));
            }
        int32_t nu = c.nu, nv = c.nv;
        std::vector<Pt3D> p = points;
        std::vector<double> w = weights, U = c.U, V = c.V;
        ASSERT_TRUE(LegacyExport_ClampNet(c.pu, c.pv, &nu, &nv, &p, &w, &U, &V));
        EXPECT_EQ(nu, c.clampedU);
        EXPECT_EQ(nv, c.nv);
        ASSERT_EQ(p.size(), static_cast<size_t>(nu) * static_cast<size_t>(nv));
        for (const std::vector<double>* knots : {&U, &V}) {
            const int p0 = knots == &U ? c.pu : c.pv;
            for (int k = 1; k <= p0; ++k) {
                EXPECT_EQ((*knots)[static_cast<size_t>(k)], knots->front());
                EXPECT_EQ((*knots)[knots->size() - 1 - static_cast<size_t>(k)], knots->back());
            }
        }
        const double u0 = c.U[static_cast<size_t>(c.pu)], u1 = c.U[static_cast<size_t>(c.nu)];
        const double v0 = c.V[static_cast<size_t>(c.pv)], v1 = c.V[static_cast<size_t>(c.nv)];
        for (int a = 0; a <= 8; ++a)
            for (int b = 0; b <= 4; ++b) {
                const double u = u0 + (u1 - u0) * a / 8.0, v = v0 + (v1 - v0) * b / 4.0;
                const Pt3D before = NetAt(c.pu, c.pv, static_cast<size_t>(c.nu), static_cast<size_t>(c.nv),
                                          points, weights, c.U, c.V, u, v);
                const Pt3D after =
                    NetAt(c.pu, c.pv, static_cast<size_t>(nu), static_cast<size_t>(nv), p, w, U, V, u, v);
                EXPECT_TRUE(Near(before, after)) << u << " " << v;
            }
    }
}

}  // namespace
}  // namespace torvex::test
