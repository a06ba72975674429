// DXF drawings of texts, splines, kernel curves, polygons, bodies, symbols and
// dimensions under the program's wiring, read back by our reader (and by
// ezdxf where it is installed): the text codes, line weights, exact spline
// data and fit data, the polygon's corner order, bodies as SAT text or as
// polyface meshes, inserts that land where their instances are, block names
// mended in the drawing only, dimension blocks and styles, the writer's own
// entry, colour numbers, and bad input that is cut, skipped or counted.
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/dimensions/angdim.h"
#include "modeling/cad_entities/dimensions/dim_kinds.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/dwg/dwg_port.h"
#include "modeling/files/dxfexport/dbfiller.h"
#include "modeling/files/dxfexport/dxf_export.h"
#include "modeling/files/dxfexport/dxfout_frame.h"
#include "modeling/files/dxfpart/dxfin_reader.h"
#include "modeling/files/filters/ffltrAutocad.h"
#include "modeling/math/matrix3d.h"
#include "platform/dwg/dxf_colors.h"
#include "platform/dwg/dxf_database.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/io/sat_read.h"
#include "platform/kernel/sweeps/surface_build.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/support/ezdxf_check.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

// Version indices of the filter's list.
constexpr int16_t kR12 = 0;
// Index 3 is the entry that TheWritersOwnEntry below expects to give AC1015, while index 0 gives
// AC1009. The two constants stand for a file without SPLINE or 3DSOLID entities and a file with
// them, so most cases here run one or both.
constexpr int16_t kR2000 = 3;

// Fixture for an export followed by a read: a test adds entities to the document, writes a DXF
// file into the test's folder through the drawing port, and looks at the records our own reader
// finds in it. Message boxes are recorded instead of shown, so tests can count them.
class DxfKinds : public ProgramDocFixture {
  protected:
    // The installed services are copied and just the message box is replaced, so the services set
    // by the base fixture stay in place. That is why the base SetUp has to run first. The lambda
    // holds this, so these services must not be called once the fixture is gone.
    void SetUp() override {
        ProgramDocFixture::SetUp();
        DocServices s = DOC_Services();
        s.messageBox = [this](const std::string& text, const std::string& title) {
            messages.push_back(text);
            titles.push_back(title);
        };
        DOC_SetServices(s);
    }

    // The layer and the shown flag are set before the entity joins the model. The pointer comes
    // back with its own type, so a caller can go on to Update() or set members without a cast.
    template <typename T>
    T* Add(T* entity) {
        entity->Flags().layer = document->layers->GetCurrentIndex();
        entity->Flags().shown = 1;
        document->model->Append(entity);
        return entity;
    }
    EntData* Line(Pt3D a, Pt3D b) {
        int32_t status = 0;
        EntData* line = nullptr;
        entapi_CreateLine(&status, &a, &b, &line);
        return Add(line);
    }
    TextClass* Text(const Pt3D& at, const std::string& text) {
        auto* t = Add(new TextClass(at, text.c_str()));
        t->Update();
        return t;
    }
    // The fourth argument of StartExport is the unit: with 1 the coordinates go out as they are,
    // with 4 they are multiplied by 25.4. The millimetre tests therefore call the port directly
    // instead of using this helper.
    int16_t Export(const std::string& name, int16_t version) {
        return dwg_Port().StartExport(Spec(name), 2, true, 1, version);
    }
    // A failed read is recorded with EXPECT because ASSERT cannot be used in a function that
    // returns a value. The caller then goes on with whatever was read, so tests assert the number
    // of records before they index them.
    dwg::Database Read(const std::string& name) {
        dwg::Database db;
        dwg::Diagnostics diag;
        EXPECT_TRUE(dwg::ReadDxfFile(dir.file(name), db, diag)) << diag.error;
        return db;
    }
    // The pointers refer into the records passed in and keep their order, so the database must
    // stay alive while they are used. Calling it on a temporary Read() result is fine when only
    // size() or empty() is taken within the same statement.
    static std::vector<const dwg::Record*> OfType(const std::vector<dwg::Record>& records, const char* type) {
        std::vector<const dwg::Record*> found;
        for (const dwg::Record& r : records)
            if (r.type == type)
                found.push_back(&r);
        return found;
    }
    // Gives the first block with exactly this name, or null when there is none. The pointer lives
    // as long as the database.
    static const dwg::Block* FindBlock(const dwg::Database& db, const std::string& name) {
        for (const dwg::Block& b : db.blocks)
            if (b.Name() == name)
                return &b;
        return nullptr;
    }
    // ezdxf's audit of the file is clean, when ezdxf is installed.
    void ExpectAuditClean(const std::string& name) {
        // Without ezdxf this passes silently, so a test must prove its point through our own
        // reader and treat the audit as an extra.
        if (!EzdxfAvailable())
            return;
        const EzdxfListing listing = EzdxfRead(dir.file(name));
        EXPECT_TRUE(listing.ran) << listing.output;
        EXPECT_EQ(listing.auditErrors, 0) << listing.output;
    }

    // Filled together with messages, one title for each text. A test that clears messages alone
    // puts the two out of step, so one that looks at titles clears both.
    std::vector<std::string> titles;
};

// DXF spreads a point over three groups ten apart: code 10 is read with 20 and 30, code 210 with
// 220 and 230.
Pt3D At(const dwg::Record& r, int code) {
    return Pt3D(r.Real(code), r.Real(code + 10), r.Real(code + 20));
}

double Distance(const Pt3D& a, const Pt3D& b) {
    return (a - b).Length();
}

// A point of a B-spline by de Boor's algorithm, knots in full (n + degree + 1).
Pt3D DeBoor(int degree, const std::vector<Pt3D>& poles, const std::vector<double>& weights,
            const std::vector<double>& knots, double t) {
    // Finds the span k with knots[k] <= t < knots[k + 1], from degree up to n - 1. With five poles
    // of degree 3 and knots 0 0 0 0 0.4 1 1 1 1, t = 0.2 gives k = 3 and t = 0.4 gives k = 4. At t
    // = 1 the bound n - 1 stops k at 4, so the end of the curve is evaluated in the last real
    // span.
    const int n = static_cast<int>(poles.size());
    int k = degree;
    while (k < n - 1 && t >= knots[k + 1])
        ++k;
    // The degree + 1 poles that act on the span are taken multiplied by their weights, with the
    // weights carried beside them. Interpolating both and dividing at the end gives the rational
    // curve; with no weights, 1 is used for each and the division changes nothing.
    std::vector<Pt3D> d;
    std::vector<double> w;
    for (int j = 0; j <= degree; ++j) {
        const double wj = weights.empty() ? 1.0 : weights[j + k - degree];
        d.push_back(poles[j + k - degree] * wj);
        w.push_back(wj);
    }
    // Each round blends neighbours in place. j runs downwards so that d[j - 1] still holds the
    // value of the round before when d[j] is computed; upwards it would already be overwritten.
    for (int r = 1; r <= degree; ++r)
        for (int j = degree; j >= r; --j) {
            const int i = j + k - degree;
            // For the knots above and t = 0.2, the first round has i = 1 at j = 1, so the span is
            // 0.4 - 0 and a is 0.5. Repeated knots can make the span zero, and a is then set to 0
            // to avoid dividing by it.
            const double span = knots[i + degree - r + 1] - knots[i];
            const double a = span == 0.0 ? 0.0 : (t - knots[i]) / span;
            d[j] = d[j - 1] * (1 - a) + d[j] * a;
            w[j] = w[j - 1] * (1 - a) + w[j] * a;
        }
    return d[degree] * (1.0 / w[degree]);
}

// A SPLINE's points of one code (10 control, 11 fit) with its knots and weights.
void SplineGroups(const dwg::Record& e, int code, std::vector<Pt3D>* points, std::vector<double>* knots,
                  std::vector<double>* weights) {
    // Relies on the order of the groups: the x group opens a new point and the y and z groups fill
    // in the last one, so x has to come first. Groups 40 and 41 are collected whatever code is
    // asked for, so a second call on the same record needs other vectors for them.
    for (const dwg::Group& g : e.groups) {
        if (g.code == code)
            points->emplace_back(g.number, 0, 0);
        else if (g.code == code + 10)
            points->back().y = g.number;
        else if (g.code == code + 20)
            points->back().z = g.number;
        else if (g.code == 40)
            knots->push_back(g.number);
        else if (g.code == 41)
            weights->push_back(g.number);
    }
}

// The SAT text back from a modeller entity's groups 1 and 3.
std::string DecodeSat(const dwg::Record& r) {
    // Group 1 begins a line of SAT text and group 3 continues the line before it. The characters
    // are mirrored as 159 less their code, with spaces left alone: "hoo " comes back as "700 ",
    // since 159 - 104 is 55 ('7') and 159 - 111 is 48 ('0').
    std::string text;
    for (const dwg::Group& g : r.groups) {
        if (g.code != 1 && g.code != 3)
            continue;
        if (g.code == 1 && !text.empty())
            text += "\n";
        for (size_t i = 0; i < g.text.size(); ++i) {
            const auto c = static_cast<unsigned char>(g.text[i]);
            if (c == ' ')
                text += ' ';
            else if (c == '^' && i + 1 < g.text.size() && g.text[i + 1] == ' ') {
                // 'A' is 65 and mirrors to 94, the caret, which DXF text uses as an escape. It is
                // therefore stored as a caret and a space, and both characters must be consumed
                // here or a stray space would enter the text.
                text += 'A';
                ++i;
            } else
                text += static_cast<char>(159 - c);
        }
    }
    // Line breaks are put in only between lines above, so the last line gets its own here.
    return text + "\n";
}

TEST(DxfKindCodes, TextsDimensionTextsAndColourNumbers) {
    struct TextCase {
        uint8_t style;
        std::string text, written;
    };
    // The style is a value and not a set of bits: 4 puts %%u in front, 5 does not. Bytes above
    // ASCII become %% and their decimal code, a line break becomes one space, and a lone percent
    // sign stays, while two in a row are coded as %%% each so that no reader takes them for a
    // code. One literal is split because \xB0C would be read as a single escape.
    for (const TextCase& c : std::vector<TextCase>{{4, "\xD8 12", "%%u%%216 12"},
                                                   {0, "caf\xE9", "caf%%233"},
                                                   {0, "a\r\nb", "a b"},
                                                   {1, "plain", "plain"},
                                                   {0,
                                                    "25\xB0"
                                                    "C",
                                                    "25%%176C"},
                                                   {5, "100%", "100%"},
                                                   {0, "50%% off", "50%%%%%% off"},
                                                   {0, "%%d", "%%%%%%d"},
                                                   {0, "D:\\Users\\Lib", "D:\\Users\\Lib"}})
        EXPECT_EQ(DWGOUT_EncodeText(c.style, c.text), c.written) << c.text;
    // The first # stands for the measured value and becomes <>, which is how a drawing writes it;
    // later ones stay, as "#x#" shows. A text of # alone becomes empty, since an empty dimension
    // text already means the measurement.
    for (const auto& [text, written] : std::vector<std::pair<std::string, std::string>>{
             {"#", ""}, {"R#", "R<>"}, {"# mm", "<> mm"}, {"12.5 mm", "12.5 mm"}, {"#x#", "<>x#"}})
        EXPECT_EQ(DWGOUT_MarkMeasurement(text), written) << text;
    // The drawing draws its own diameter sign: every 0xD8 goes, in any kind.
    for (const auto& [text, written] : std::vector<std::pair<std::string, std::string>>{
             {"\xD8#", "<>"}, {"2x\xD8# \xD8", "2x<> "}, {"# mm", "<> mm"}})
        EXPECT_EQ(DWGOUT_RemoveDiameterSigns(DWGOUT_MarkMeasurement(text)), written) << text;
    // The longest text the program holds, every byte coded: nothing is lost.
    const std::string degrees(255, '\xB0');
    std::string all;
    for (int i = 0; i < 255; ++i)
        all += "%%176";
    EXPECT_EQ(DWGOUT_EncodeText(0, degrees), all);
    // 255 bytes coded in five characters each make 1275, and the %%u of style 4 adds three.
    EXPECT_EQ(DWGOUT_EncodeText(4, degrees).size(), 1278u);
}

// Line weights are whole hundredths of a millimetre from DXF's fixed list. One point is 35.28 of
// them, so 1.0 gives 35 and 0.5 (17.64) gives 18. Ten points would be 352.8 and stop at 211, the
// heaviest. In inches, -0.01 is 25.4 and gives 25.
TEST(DxfKindCodes, PenWeightsTakeTheNearestStandardWeightTiesTheSmaller) {
    struct Case {
        double weight;  // points, or inches when negative
        int lineWeight;
    };
    // Weights in inches that land exactly halfway between two standard
    // weights (37.5 and 51.5 hundredths of a millimetre).
    for (const Case& c : std::vector<Case>{{1.0, 35},
                                           {0.5, 18},
                                           {0.25, 9},
                                           {0.1, 5},
                                           {2.0, 70},
                                           {3.0, 106},
                                           {10.0, 211},
                                           {-0.01, 25},
                                           {-0.02, 50},
                                           {-37.5 / 2540.0, 35},
                                           {-51.5 / 2540.0, 50},
                                           {0.0, 0}})
        EXPECT_EQ(DWGOUT_LineWeight(c.weight), c.lineWeight) << c.weight;
}

TEST_F(DxfKinds, NamedColoursTakeTheirNumbersAndOthersTheFirstPaletteColourWithinTwo) {
    // Remembers whether the table was absent, so that the end of the test deletes it only if it
    // was made here and leaves alone one that was already there.
    const bool own = gColorTable == nullptr;
    colortable_Create();
    ASSERT_NE(gColorTable, nullptr);
    // The position is the program's named colour and the value its DXF colour number. The entry of
    // -1 is passed over in the loop, as no number is expected for that colour.
    const int expected[] = {0, 7, 1, 5, 3, 4, -1, 6, 2};
    for (int i = 0; i <= 8; ++i) {
        if (expected[i] < 0)
            continue;
        Color8 named;
        int16_t valid = 0;
        gColorTable->GetRGB(&named, i, &valid);
        ASSERT_EQ(valid, 1);
        EXPECT_EQ(DXFOUT_ColorToAci(named), expected[i]) << "named colour " << i;
    }
    // (254, 1, 0) differs from pure red by one in two channels, inside the tolerance of two, so it
    // takes number 1. The next colour is near no palette entry and is expected to fall back to 7.
    EXPECT_EQ(DXFOUT_ColorToAci(Color8(254, 1, 0)), 1);
    EXPECT_EQ(DXFOUT_ColorToAci(Color8(1, 2, 200)), 7);
    if (own)
        colortable_Delete();
}

// One colour table serves every DXF reader and writer: each colour number the
// readers turn into a colour, the writer turns back into a number of the same
// colour (the first of equal ones).
TEST_F(DxfKinds, EveryColourNumberReadComesBackAsTheSameColour) {
    const bool own = gColorTable == nullptr;
    colortable_Create();
    // Raised inside the failure message through a comma expression that streams an empty string,
    // so it counts just the numbers that fail.
    int changed = 0;
    for (int n = 1; n <= 255; ++n) {
        const Color8 read = AciPalette()[static_cast<size_t>(n)];
        const dwg::Rgb walker = dwg::AciColor(n);
        EXPECT_TRUE(walker.red == read.red && walker.green == read.green && walker.blue == read.blue)
            << "the walker's colour of " << n;
        const int16_t written = DXFOUT_ColorToAci(read);
        // Asserted before the number is used as a palette index: a negative one would turn into a
        // huge size_t. The comparison after it allows two per channel, the same tolerance the
        // writer has when it picks a number.
        ASSERT_GE(written, 1) << n;
        const Color8 back = AciPalette()[static_cast<size_t>(written)];
        if (std::abs(back.red - read.red) > 2 || std::abs(back.green - read.green) > 2 ||
            std::abs(back.blue - read.blue) > 2)
            ADD_FAILURE() << "colour " << n << " written as " << written << (++changed, "");
    }
    EXPECT_EQ(changed, 0);
    if (own)
        colortable_Delete();
}

TEST_F(DxfKinds, TextsCarryHeightAngleAndCodesAndALongTextIsCut) {
    // The texts come back in the order they are added here, which is how the checks below tell
    // them apart: the underlined one with its height and angle, the accented one, then the one
    // that is too long.
    TextClass* under = Text({1, 2, 0}, "\xD8 12");
    under->Font().SetStyle(4);
    under->SetHeight(0.5);
    under->SetAngle(30.0);
    TextClass* accent = Text({0, 0, 0}, "caf\xE9");
    TextClass* huge = Text({0, 5, 0}, "x");
    huge->Block().longText = std::string(70000, 'x');  // no record would carry it
    for (const int16_t version : {kR12, kR2000}) {
        SCOPED_TRACE(version);
        // Each version must raise exactly one message, about the cut text, so the one from the
        // pass before is dropped.
        messages.clear();
        ASSERT_EQ(Export("text.dxf", version), 1);
        const dwg::Database db = Read("text.dxf");
        const auto texts = OfType(db.entities, "TEXT");
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[0]->Text(1), "%%u%%216 12");
        EXPECT_NEAR(texts[0]->Real(40), 0.5, 1e-12);
        EXPECT_NEAR(texts[0]->Real(50), 30.0, 1e-9);
        EXPECT_LT(Distance(At(*texts[0], 10), Pt3D(1, 2, 0)), 1e-12);
        EXPECT_EQ(texts[1]->Text(1), "caf%%233");
        EXPECT_EQ(texts[2]->Text(1).size(), DXFOUT_TEXT_MAX);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("Texts cut to the longest text a drawing holds: 1"), std::string::npos)
            << messages[0];
        ExpectAuditClean("text.dxf");
    }
    // Cutting belongs to the written record alone: after two exports the model still holds all
    // 70,000 characters.
    EXPECT_EQ(huge->LongText()->size(), 70000u) << "the model as it was";
    EXPECT_EQ(accent->Text(), "caf\xE9");
}

TEST_F(DxfKinds, OpenAndPeriodicSplinesGoOutAsTheirExactControlData) {
    // Five poles of degree 3 need 5 + 3 + 1 = 9 knots. The end knots are repeated four times, so
    // the curve begins and ends on its outer poles, and the inner knot at 0.4 makes the spans
    // uneven, so a writer that spaced knots evenly would be caught.
    tvk::geom::BSplineRecord open;
    open.degree = 3;
    open.poles = {{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {3, 0, 1}, {5, 1, 0}};
    open.knots = {0, 0, 0, 0, 0.4, 1, 1, 1, 1};
    tvk::geom::BSplineRecord closed;  // uniform, its first three poles repeated at its end
    closed.degree = 3;
    closed.poles = {{0, 0, 0}, {2, 0, 0}, {3, 2, 0}, {1, 3, 0}, {-1, 2, 0}, {0, 0, 0}, {2, 0, 0}, {3, 2, 0}};
    // Eight poles of degree 3 take 12 knots. With the values 0 to 11 the curve runs from knots[3]
    // = 3 to knots[8] = 8, not over the whole list.
    for (int i = 0; i < 12; ++i)
        closed.knots.push_back(i);
    tvk::geom::BSplineRecord weighted = open;
    weighted.rational = true;
    weighted.weights = {1, 0.5, 2, 1, 1};
    const std::vector<tvk::geom::BSplineRecord> records = {open, closed, weighted};
    for (const auto& r : records) {
        const tvk::OpResult edge = tvk::geom::makeBSplineEdge(r);
        ASSERT_TRUE(edge.ok()) << edge.outcome.message;
        auto* curve = Add(new ACurveClass());
        GEI_SetBody(curve, KernelObject::OfEdge(edge.body, 0));
    }
    ASSERT_EQ(Export("splines.dxf", kR2000), 1);
    const dwg::Database db = Read("splines.dxf");
    const auto splines = OfType(db.entities, "SPLINE");
    ASSERT_EQ(splines.size(), records.size());
    for (size_t s = 0; s < records.size(); ++s) {
        SCOPED_TRACE(s);
        const dwg::Record& e = *splines[s];
        const tvk::geom::BSplineRecord& r = records[s];
        std::vector<Pt3D> poles;
        std::vector<double> knots, weights;
        SplineGroups(e, 10, &poles, &knots, &weights);
        EXPECT_EQ((e.Int(70) & 4) != 0, r.rational);
        // Makes sure the knots are complete before DeBoor() indexes them by span; a short list
        // would be read past its end.
        ASSERT_EQ(knots.size(), poles.size() + e.Int(71) + 1);
        std::vector<Pt3D> truePoles;
        for (const auto& p : r.poles)
            truePoles.emplace_back(p.x, p.y, p.z);
        const std::vector<double> trueWeights = r.rational ? r.weights : std::vector<double>{};
        // A B-spline is defined between knots[degree] and knots[number of poles]. The ranges of
        // the record and of the written spline are taken separately, and each is walked by the
        // same fraction, so a writer may shift or scale the parameter as long as the shape stays
        // the same.
        const double lo = r.knots[r.degree], hi = r.knots[r.poles.size()];
        const double wlo = knots[e.Int(71)], whi = knots[poles.size()];
        for (int k = 0; k <= 50; ++k) {
            const double f = k / 50.0;
            const Pt3D want = DeBoor(r.degree, truePoles, trueWeights, r.knots, lo + (hi - lo) * f);
            const Pt3D got =
                DeBoor(static_cast<int>(e.Int(71)), poles, weights, knots, wlo + (whi - wlo) * f);
            EXPECT_LT(Distance(want, got), 1e-6) << "at " << f;
        }
    }
    ExpectAuditClean("splines.dxf");

    // R12 has no SPLINE: a spline-fit polyline through the curve.
    ASSERT_EQ(Export("splines12.dxf", kR12), 1);
    const dwg::Database old = Read("splines12.dxf");
    const auto polylines = OfType(old.entities, "POLYLINE");
    EXPECT_TRUE(OfType(old.entities, "SPLINE").empty());
    // Bit 4 of a POLYLINE's flags says that spline-fit vertices were added, which sets these apart
    // from plain polylines.
    for (const dwg::Record* p : polylines)
        EXPECT_EQ(p->Int(70) & 4, 4);
    ExpectAuditClean("splines12.dxf");
}

TEST_F(DxfKinds, PolygonsAndMeshFacesTakeTheDrawingsCornerOrderAndHiddenEdges) {
    auto* free = new PolyClass();
    // Four corners given around the border make this polygon a SOLID in the drawing, where the
    // hexagon below goes out as a polyline.
    free->SetSubType(POLY_FREE);
    free->SetPtsArray({Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 3, 0), Pt3D(0, 3, 0)});
    Add(free)->Update();
    auto* hexagon = new PolyClass();
    hexagon->SetSubType(POLY_INSCRIBED);
    hexagon->Block().countOrShape = 6;
    hexagon->SetPtsArray({Pt3D(10, 0, 0), Pt3D(12, 0, 0)});
    Add(hexagon)->Update();
    int32_t status = 0;
    // The points of the mesh are given row by row, (0,0) and (1,0) and then (0,1) and (1,1), not
    // around the border as for a polygon. The two counts of 2 passed below say how they are split.
    const Pt3D quad[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    EntData* mesh = nullptr;
    ASSERT_EQ(entapi_CreatePolygonMesh(&status, quad, 4, 2, 2, 0, 0, &mesh), 0);
    Add(mesh);
    // A line with a mesh extruded from it: the LINE carries the extrusion.
    EntData* profile = Line({20, 0, 0}, {22, 0, 0});
    // The length is 5, since 9 + 16 is 25, and the unit direction is (0, 0.6, 0.8). These are the
    // thickness in group 39 and the extrusion direction in group 210 expected of the LINE. The
    // wall gets no mesh of its own, so two POLYLINE records are counted and not three.
    const Pt3D along(0, 3, 4);
    EntData* wall = nullptr;
    ASSERT_EQ(entapi_CreateExtrusionMesh(&status, profile, &along, &wall), 0);
    Add(wall);
    ASSERT_EQ(Export("poly.dxf", kR2000), 1);
    const dwg::Database db = Read("poly.dxf");
    const auto solids = OfType(db.entities, "SOLID");
    ASSERT_EQ(solids.size(), 1u);
    // A SOLID takes its corners in a zigzag: the third and fourth are swapped against the order
    // around the border. Written unswapped, the quadrilateral would be drawn as a bow tie.
    const Pt3D corners[4] = {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}, {4, 3, 0}};
    for (int i = 0; i < 4; ++i)
        EXPECT_LT(Distance(At(*solids[0], 10 + i), corners[i]), 1e-12) << i;
    // The quad is its SOLID alone; the hexagon its 3D POLYLINE, the mesh one
    // polyface mesh of its four faces.
    const auto outlines = OfType(db.entities, "POLYLINE");
    ASSERT_EQ(outlines.size(), 2u);
    // Flag 8 marks a 3D polyline, 64 a polyface mesh. For the mesh the whole value is compared, so
    // no other bit may be set.
    EXPECT_EQ(outlines[0]->Int(70) & 8, 8);
    EXPECT_EQ(outlines[1]->Int(70), 64);
    const auto lines = OfType(db.entities, "LINE");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0]->Real(39), 5.0, 1e-12);
    EXPECT_LT(Distance(At(*lines[0], 210), Pt3D(0, 0.6, 0.8)), 1e-12);
    EXPECT_EQ(outlines[1]->Int(72), static_cast<int64_t>(dynamic_cast<MeshClass*>(mesh)->FacetCount()));
    EXPECT_TRUE(OfType(db.entities, "3DFACE").empty()) << "no mesh as loose faces";
    ExpectAuditClean("poly.dxf");
}

TEST_F(DxfKinds, BodiesGoOutAsSatTextFromR2000AndAsTheirFacetMeshesOtherwise) {
    auto* block = Add(new BlockClass(Pt3D(0, 0, 0), 3, 2, 1));
    ASSERT_EQ(block->Update(), 1);
    ASSERT_NE(block->Body(), nullptr);
    // A surface of revolution, which the SAT text cannot hold.
    tvk::geom::BSplineRecord profile;
    // Three poles of degree 2 with clamped knots form one arc that bulges outwards from x = 5.
    // Turned fully about the Z axis it gives a face that is no plane, cylinder, cone, sphere or
    // torus.
    profile.degree = 2;
    profile.poles = {{5, 0, 0}, {6, 0, 1}, {5, 0, 2}};
    profile.knots = {0, 0, 0, 1, 1, 1};
    const tvk::OpResult edge = tvk::geom::makeBSplineEdge(profile);
    ASSERT_TRUE(edge.ok());
    const tvk::OpResult turned = tvk::revolveWire(*edge.body, {0, 0, 0}, {0, 0, 1}, 2 * dxfout::kPi);
    ASSERT_TRUE(turned.ok()) << turned.outcome.message;
    auto* revolved = Add(new SolidClass());
    GEI_SetBody(revolved, KernelObject::OfBody(turned.body));
    // Adds up the facets of all the faces; a body without a facet list counts as 0, which the
    // assertions below reject. The entity passed in must be a kernel body holder. These counts are
    // what the drawing's polyface meshes are measured against.
    auto facetsOf = [](EntData* e) {
        int count = 0;
        const FaceListClass* list = dynamic_cast<KernelBodyHolder*>(e)->CurrentFacetList();
        for (int32_t f = 0; list != nullptr && f < list->GetCount(); ++f)
            count += list->GetFacetCountAt(f);
        return count;
    };
    const int blockFacets = facetsOf(block), revolvedFacets = facetsOf(revolved);
    ASSERT_GT(blockFacets, 0);
    ASSERT_GT(revolvedFacets, 0);

    messages.clear();
    ASSERT_EQ(Export("bodies12.dxf", kR12), 1);
    const dwg::Database db12 = Read("bodies12.dxf");
    const auto meshes12 = OfType(db12.entities, "POLYLINE");
    ASSERT_EQ(meshes12.size(), 2u);
    EXPECT_EQ(meshes12[0]->Int(70), 64) << "a polyface mesh";
    // Compared as a sum, which holds whichever of the two meshes is written first.
    EXPECT_EQ(meshes12[0]->Int(72) + meshes12[1]->Int(72), blockFacets + revolvedFacets);
    ExpectAuditClean("bodies12.dxf");

    messages.clear();
    // Capturing starts after the R12 export, so the count below covers just the lines of the R2000
    // export, where one body of the two falls back to a mesh.
    LogCapture log;
    ASSERT_EQ(Export("bodies.dxf", kR2000), 1);
    // One log line says which body went out as a mesh, and why (the face).
    size_t logged = 0;
    for (size_t at = log.Text().find("written as a mesh"); at != std::string::npos;
         at = log.Text().find("written as a mesh", at + 1))
        ++logged;
    EXPECT_EQ(logged, 1u) << log.Text();
    EXPECT_NE(log.Text().find("face"), std::string::npos) << log.Text();
    const dwg::Database db = Read("bodies.dxf");
    const auto solids = OfType(db.entities, "3DSOLID");
    ASSERT_EQ(solids.size(), 1u);
    const auto meshes = OfType(db.entities, "POLYLINE");
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0]->Int(72), revolvedFacets);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("written as polyface meshes: 1"), std::string::npos) << messages[0];
    // The SAT text starts with its version, and rfind at position 0 tests that beginning. The text
    // is then read by the kernel itself, and box and volume are compared, so the solid is judged
    // by its shape and not by its wording.
    const std::string sat = DecodeSat(*solids[0]);
    EXPECT_EQ(sat.rfind("700 ", 0), 0u) << sat.substr(0, 40);
    std::vector<tvk::BodyPtr> bodies;
    double units = 0;
    std::vector<std::string> notes;
    const tvk::Outcome read = tvk::readSat(sat.data(), sat.size(), bodies, units, notes);
    ASSERT_TRUE(read.ok()) << read.message << "\n" << sat.substr(0, 400);
    ASSERT_EQ(bodies.size(), 1u);
    const tvk::Box3 want = tvk::boundingBox(*block->Body()), got = tvk::boundingBox(*bodies[0]);
    EXPECT_LT(Distance(Pt3D(want.min.x, want.min.y, want.min.z), Pt3D(got.min.x, got.min.y, got.min.z)),
              1e-9);
    EXPECT_LT(Distance(Pt3D(want.max.x, want.max.y, want.max.z), Pt3D(got.max.x, got.max.y, got.max.z)),
              1e-9);
    double v1 = 0, v2 = 0;
    tvk::volume(*block->Body(), v1);
    tvk::volume(*bodies[0], v2);
    EXPECT_NEAR(v1, v2, 1e-9);
    ExpectAuditClean("bodies.dxf");
}

TEST_F(DxfKinds, MillimetresScaleTextsBodiesAndTheirSatTextOnce) {
    TextClass* text = Text({1, 2, 0}, "mm");
    text->SetHeight(0.5);
    auto* block = Add(new BlockClass(Pt3D(0, 0, 0), 3, 2, 1));
    ASSERT_EQ(block->Update(), 1);
    // Unit 4 is millimetres from inches: the height 0.5 becomes 12.7 and the point (1, 2) becomes
    // (25.4, 50.8).
    ASSERT_EQ(dwg_Port().StartExport(Spec("mm.dxf"), 2, true, 4, kR2000), 1);
    const dwg::Database db = Read("mm.dxf");
    const auto texts = OfType(db.entities, "TEXT");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0]->Real(40), 12.7, 1e-9);
    EXPECT_LT(Distance(At(*texts[0], 10), Pt3D(25.4, 50.8, 0)), 1e-9);
    const auto solids = OfType(db.entities, "3DSOLID");
    ASSERT_EQ(solids.size(), 1u);
    const std::string sat = DecodeSat(*solids[0]);
    std::vector<tvk::BodyPtr> bodies;
    double units = 0;
    std::vector<std::string> notes;
    ASSERT_TRUE(tvk::readSat(sat.data(), sat.size(), bodies, units, notes).ok());
    ASSERT_EQ(bodies.size(), 1u);
    const tvk::Box3 want = tvk::boundingBox(*block->Body()), got = tvk::boundingBox(*bodies[0]);
    // The width of 3 has to come back as 76.2. Scaled both in the body and again in its SAT text
    // it would be 1935.48, so this tells one scaling from two.
    EXPECT_NEAR(got.max.x - got.min.x, 25.4 * (want.max.x - want.min.x), 1e-9);
    EXPECT_NEAR(got.max.z - got.min.z, 25.4 * (want.max.z - want.min.z), 1e-9);
    // The box in want was taken after the export, so a width of still 3 shows that the export
    // scaled a copy or the output and not the model's own body.
    EXPECT_NEAR(block->Body() != nullptr ? tvk::boundingBox(*block->Body()).max.x - want.min.x : 0, 3.0, 1e-9)
        << "the model as it was";
}

TEST_F(DxfKinds, AWeightlessPenWritesNoWeightAndLogsNothing) {
    EntData* thin = Line({0, 0, 0}, {1, 0, 0});
    thin->Pen().SetWeight(0.0f);
    Line({0, 1, 0}, {1, 1, 0})->Pen().SetWeight(2.0f);
    LogCapture log;
    ASSERT_EQ(Export("weights.dxf", kR2000), 1);
    const dwg::Database db = Read("weights.dxf");
    const auto lines = OfType(db.entities, "LINE");
    ASSERT_EQ(lines.size(), 2u);
    // A weight of 0 leaves group 370 out altogether instead of writing a 0, which DXF would read
    // as the thinnest line. Two points are 70.56 hundredths of a millimetre and take 70.
    EXPECT_EQ(lines[0]->Find(370), nullptr);
    EXPECT_EQ(lines[1]->Int(370), 70);
    EXPECT_EQ(log.Text(), "");
}

TEST_F(DxfKinds, ThroughPointSplinesCarryTheirFitDataAndExactControlData) {
    const Pt3D through[4] = {{0, 0, 0}, {2, 1, 0}, {4, -1, 1}, {6, 0, 0}};
    auto* spline = Add(new BSplClass(through, 4, BSPL_THROUGH_POINTS));
    ASSERT_EQ(spline->Update(), 1);
    tvk::geom::BSplineRecord kernel;
    ASSERT_NE(GEI_CurveSplineData(spline, &kernel), 0);
    const int32_t n = spline->NumDefPts();
    ASSERT_EQ(Export("fit.dxf", kR2000), 1);
    const dwg::Database db = Read("fit.dxf");
    const auto splines = OfType(db.entities, "SPLINE");
    ASSERT_EQ(splines.size(), 1u);
    const dwg::Record& e = *splines[0];
    std::vector<Pt3D> poles, fits;
    std::vector<double> knots, weights, unused;
    SplineGroups(e, 10, &poles, &knots, &weights);
    SplineGroups(e, 11, &fits, &unused, &unused);
    // The second pass over the record collects the fit points, groups 11, 21 and 31. It meets the
    // same knots again, so these go to a throwaway vector; otherwise knots would hold them twice
    // and the evaluation below would be wrong.
    ASSERT_EQ(e.Int(74), 4);
    ASSERT_EQ(fits.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_LT(Distance(fits[i], through[i]), 1e-12) << i;
    // The last two definition points are the tips of the end tangents. The start direction runs
    // from point 0 to point n - 2, the end direction from point n - 3, the last one passed
    // through, to point n - 1. Both are brought to unit length because groups 12 and 13 are
    // compared as unit vectors.
    Pt3D start = spline->RefPts(n - 2) - spline->RefPts(0),
         end = spline->RefPts(n - 1) - spline->RefPts(n - 3);
    ASSERT_TRUE(start.Normalize());
    ASSERT_TRUE(end.Normalize());
    EXPECT_LT(Distance(At(e, 12), start), 1e-12);
    EXPECT_LT(Distance(At(e, 13), end), 1e-12);
    EXPECT_EQ(e.Int(71), kernel.degree);
    // The written curve is the kernel's at 50 parameters.
    std::vector<Pt3D> truePoles;
    for (const auto& p : kernel.poles)
        truePoles.emplace_back(p.x, p.y, p.z);
    const double lo = kernel.knots[kernel.degree], hi = kernel.knots[kernel.poles.size()];
    const double wlo = knots[e.Int(71)], whi = knots[poles.size()];
    for (int k = 0; k <= 50; ++k) {
        const double f = k / 50.0;
        EXPECT_LT(Distance(DeBoor(kernel.degree, truePoles, {}, kernel.knots, lo + (hi - lo) * f),
                           DeBoor(static_cast<int>(e.Int(71)), poles, {}, knots, wlo + (whi - wlo) * f)),
                  1e-6)
            << f;
    }
    ExpectAuditClean("fit.dxf");
}

// The volume a polyface mesh encloses, from its VERTEX records.
double PolyfaceVolume(const std::vector<dwg::Record>& entities) {
    std::vector<Pt3D> vertices;
    // Signed: its sign follows the direction in which the faces are wound, so the caller takes the
    // absolute value. The vertex list is never restarted, so the entities may hold just one
    // polyface mesh, which the caller asserts first.
    double volume = 0.0;
    for (const dwg::Record& r : entities) {
        if (r.type != "VERTEX")
            continue;
        // 192 is 128 for a polyface vertex plus 64 for one that carries a position. A VERTEX
        // without the 64 is a face and names its corners by number, so positions have to come
        // before the faces that use them.
        if (r.Int(70) == 192) {
            vertices.push_back(At(r, 10));
            continue;
        }
        std::vector<Pt3D> corners;
        // Corner numbers count from 1, and a negative one marks a hidden edge, so the sign is
        // dropped before 1 is taken off. A zero means the slot is unused, as in the fourth slot of
        // a triangle.
        for (int code = 71; code <= 74; ++code)
            if (r.Int(code) != 0)
                corners.push_back(vertices.at(std::abs(static_cast<int>(r.Int(code))) - 1));
        // Each face is split into a fan from its first corner, and every triangle forms a
        // tetrahedron with the origin whose signed volume is a sixth of the triple product. Over a
        // closed surface the parts outside cancel: (1,0,0), (0,1,0), (0,0,1) contributes 1/6.
        for (size_t i = 1; i + 1 < corners.size(); ++i)
            volume += corners[0] * (corners[i] ^ corners[i + 1]) / 6.0;
    }
    return volume;
}

TEST_F(DxfKinds, AMeshBeyondOnePolyfacesCountsGoesOutAsSeveralWhole) {
    // 9,000 quadrilaterals of four vertices each: 36,000 vertices.
    auto* mesh = Add(new MeshClass());
    double area = 0.0;
    // The integer division makes rows of 100, so the quadrilaterals fill a grid of 100 by 90. Each
    // is 1 wide and 0.5 high, so the rows do not touch, and the total area is 4500.
    for (int i = 0; i < 9000; ++i) {
        const double x = i % 100, y = i / 100;
        ASSERT_TRUE(mesh->AddTriOrQuad({x, y, 0}, {x + 1, y, 0}, {x + 1, y + 0.5, 0}, {x, y + 0.5, 0}));
        area += 0.5;
    }
    // Guards the premise of the test: if the mesh ever merged enough corners to fit the limit of a
    // 16-bit count, the split would no longer be exercised.
    ASSERT_GT(mesh->Vertices().size(), 32767u);
    // The filler is called directly on a list of records, so the test sees the records as they are
    // made, without a file or a reader in between.
    dwg::Drawing drawing;
    DbFiller filler(drawing);
    std::vector<dwg::Record> out;
    dwg::RecordList list(out);
    ASSERT_TRUE(filler.AddPolyfaceMesh(list, mesh, *mesh));
    int polyfaces = 0, faces = 0;
    double written = 0.0;
    std::vector<Pt3D> vertices;
    for (const dwg::Record& r : out) {
        if (r.type == "POLYLINE") {
            ++polyfaces;
            // Corner numbers start again at 1 in every polyface, so the positions of the one
            // before must go. A face that still pointed into the earlier mesh would then fail the
            // range check or change the area.
            vertices.clear();
            EXPECT_LE(r.Int(71), 32767);
            EXPECT_LE(r.Int(72), 32767);
        } else if (r.type == "VERTEX" && r.Int(70) == 192) {
            vertices.push_back(At(r, 10));
        } else if (r.type == "VERTEX") {
            ++faces;
            std::vector<Pt3D> corners;
            for (int code = 71; code <= 74; ++code)
                if (r.Int(code) != 0) {
                    const size_t at = static_cast<size_t>(std::abs(static_cast<int>(r.Int(code)))) - 1;
                    ASSERT_LT(at, vertices.size());
                    corners.push_back(vertices[at]);
                }
            // Area is summed from lengths, so it does not depend on how a face is wound. It
            // catches corners that were renumbered wrongly at the split, which counts alone would
            // not show.
            for (size_t i = 1; i + 1 < corners.size(); ++i)
                written += ((corners[i] - corners[0]) ^ (corners[i + 1] - corners[0])).Length() / 2.0;
        }
    }
    EXPECT_EQ(polyfaces, 2);
    EXPECT_EQ(faces, static_cast<int>(mesh->Facets().size()));
    EXPECT_NEAR(written, area, 1e-9) << "every face with its own corners";
}

TEST_F(DxfKinds, ABoxIsAClosedPolyfaceInR12AndItsOwnSolidFromR2000) {
    auto* block = Add(new BlockClass(Pt3D(0, 0, 0), 2, 3, 4));
    ASSERT_EQ(block->Update(), 1);
    ASSERT_EQ(Export("box12.dxf", kR12), 1);
    const dwg::Database old = Read("box12.dxf");
    ASSERT_EQ(OfType(old.entities, "POLYLINE").size(), 1u);
    // 2 by 3 by 4 is 24. A missing face or one wound against the others would spoil the sum, so
    // this checks that the mesh is closed and consistently oriented.
    EXPECT_NEAR(std::fabs(PolyfaceVolume(old.entities)), 24.0, 1e-9);
    ExpectAuditClean("box12.dxf");

    ASSERT_EQ(Export("box.dxf", kR2000), 1);
    const dwg::Database db = Read("box.dxf");
    const auto solids = OfType(db.entities, "3DSOLID");
    ASSERT_EQ(solids.size(), 1u);
    const std::string sat = DecodeSat(*solids[0]);
    std::vector<tvk::BodyPtr> bodies;
    double units = 0, volume = 0;
    std::vector<std::string> notes;
    const tvk::Outcome read = tvk::readSat(sat.data(), sat.size(), bodies, units, notes);
    ASSERT_TRUE(read.ok()) << read.message << "\n" << sat;
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_TRUE(tvk::isValid(*bodies[0]));
    tvk::volume(*bodies[0], volume);
    EXPECT_NEAR(volume, 24.0, 1e-9);
    ExpectAuditClean("box.dxf");
}

TEST_F(DxfKinds, ARoundTripBringsBackTheKindsCountsAndGeometry) {
    Line({0, 0, 0}, {3, 4, 0});
    Text({1, 1, 0},
         "25\xB0"
         "C");
    auto* quad = new PolyClass();
    quad->SetSubType(POLY_FREE);
    quad->SetPtsArray({Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(5, 3, 0), Pt3D(-1, 3, 0)});
    Add(quad)->Update();
    auto* star = new PolyClass();
    star->SetSubType(POLY_STAR);
    star->Block().countOrShape = 5;
    star->SetPtsArray({Pt3D(10, 0, 0), Pt3D(12, 0, 0), Pt3D(11, 0, 0)});
    Add(star)->Update();
    auto kinds = [&] {
        std::map<int, int> counts;
        for (EntData* e : Entities(document->model.get()))
            ++counts[e->Flags().typeCode];
        return counts;
    };
    // The star's 3D POLYLINE reads back as the program's polyline, a line.
    std::map<int, int> before = kinds();
    // Two polygons and one line become one polygon and two lines. The maps are compared as a
    // whole, so the adjusted count must not drop to 0: an entry of 0 would differ from a map that
    // has no such key.
    --before[ENT_POLY];
    ++before[ENT_LINE];
    // Copied before the loop, because Clear() empties the model and the polygon must not be used
    // after it.
    std::vector<Pt3D> corners;
    for (int i = 0; i < 4; ++i)
        corners.push_back(quad->RefPts(i));
    // The second pass exports what the first one imported and not the entities made above, so the
    // R2000 file also checks that nothing was lost by going through R12.
    for (const int16_t version : {kR12, kR2000}) {
        SCOPED_TRACE(version);
        ASSERT_EQ(Export("trip.dxf", version), 1);
        document->model->Clear(1);
        ASSERT_TRUE(dwg_Port().Import(Spec("trip.dxf"), 1, true, true, true, false));
        EXPECT_EQ(kinds(), before);
        for (EntData* e : Entities(document->model.get()))
            if (e->Flags().typeCode == ENT_POLY && e->NumDefPts() == 4)
                for (int i = 0; i < 4; ++i)
                    EXPECT_LT(Distance(e->RefPts(i), corners[i]), 1e-6) << "corner " << i;
        // Export what came back: the same drawing again.
        ASSERT_EQ(Export("trip2.dxf", version), 1);
        // The file read back is exported once more: the quadrilateral must still be recognised as
        // one SOLID after the trip.
        EXPECT_EQ(OfType(Read("trip2.dxf").entities, "SOLID").size(), 1u);
    }
}

// Adds symbol definitions and placed instances to the fixture. A definition and its members are
// marked hidden so that they reach the drawing as a block; what the drawing shows is the
// instances.
class DxfSymbols : public DxfKinds {
  protected:
    SymbolClass* Definition(const char* name, const Pt3D& base) {
        SymbolClass* d = nullptr;
        EXPECT_TRUE(symbol_NewDefinition(&d, base, name));
        d->Flags().hiddenState = 1;
        return d;
    }
    // The axes are set after the instance is made, so its matrix is computed again at the end. The
    // tests use that matrix as the truth about where the instance shows its members, and a stale
    // one would compare against the wrong plane.
    SymbolClass* Instance(SymbolClass* definition, const Pt3D& at, const Pt3D& scale, double turn,
                          const Pt3D& xAxis = {1, 0, 0}, const Pt3D& yAxis = {0, 1, 0}) {
        SymbolClass* s = symbol_NewInstance(definition, 1, &at, 0, scale, Pt3D(0, 0, turn));
        s->Data().xAxis = xAxis;
        s->Data().yAxis = yAxis;
        Add(s);
        s->Update();
        symbol_ComputeMatrix(*s);
        return s;
    }
};

TEST_F(DxfSymbols, InsertsLandWhereTheirInstancesAreAndNamesStayTheModels) {
    const Pt3D base(1, 1, 0);
    SymbolClass* bolt = Definition("Bolt", base);
    int32_t status = 0;
    std::vector<EntData*> members;
    // The members start at the definition's base point and end at four different points, three of
    // them off the plane, so a wrong base, axis or z scale moves at least one of them.
    for (int i = 0; i < 4; ++i) {
        EntData* m = Line({1, 1, 0}, {2.0 + i, 1.5, 0.5 * i});
        m->Flags().hiddenState = 1;
        ASSERT_EQ(entapi_AddToSymbol(&status, bolt, m), 0);
        members.push_back(m);
    }
    // A deleted member stays linked to its definition, and the block is expected to hold the other
    // three.
    members[3]->Flags().deleteState = 1;
    // A second definition with the same name: block names must be unique in a drawing, so this one
    // is written as Bolt_ while both keep the name Bolt in the model.
    SymbolClass* other = Definition("Bolt", Pt3D(0, 0, 0));
    EntData* otherMember = Line({0, 0, 0}, {1, 0, 0});
    otherMember->Flags().hiddenState = 1;
    entapi_AddToSymbol(&status, other, otherMember);
    const double c = std::cos(30 * dxfout::kPi / 180), s = std::sin(30 * dxfout::kPi / 180);
    struct Case {
        Pt3D at, scale;
        double turn;
        Pt3D x, y;
    };
    // A uniform plane scale with a turn, a mirror image, two negative scales, which equal a half
    // turn, and a tilted plane. The last has the normal (0, -0.5, 0.866), so its insertion point
    // and angle have to be given in the coordinate system of the extrusion.
    const std::vector<Case> cases = {
        {{5, 0, 0}, {2, 2, 1}, 30, {1, 0, 0}, {0, 1, 0}},
        {{0, 5, 0}, {-1, 1, 1}, 0, {1, 0, 0}, {0, 1, 0}},
        {{5, 5, 0}, {-1, -1, 1}, 0, {1, 0, 0}, {0, 1, 0}},
        {{3, 3, 3}, {1, 1, 1}, 15, {1, 0, 0}, {0, c, s}},  // turned about X
    };
    std::vector<SymbolClass*> instances;
    for (const Case& k : cases)
        instances.push_back(Instance(bolt, k.at, k.scale, k.turn, k.x, k.y));
    Instance(other, {9, 9, 0}, {1, 1, 1}, 0);

    ASSERT_EQ(Export("symbols12.dxf", kR12), 1);
    EXPECT_EQ(OfType(Read("symbols12.dxf").entities, "INSERT").size(), cases.size() + 1);
    ExpectAuditClean("symbols12.dxf");
    ASSERT_EQ(Export("symbols.dxf", kR2000), 1);
    const dwg::Database db = Read("symbols.dxf");
    const dwg::Block* block = FindBlock(db, "Bolt");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->entities.size(), 3u) << "three live members";
    EXPECT_NE(FindBlock(db, "Bolt_"), nullptr);
    EXPECT_EQ(bolt->SymbolName(), "Bolt");
    EXPECT_EQ(other->SymbolName(), "Bolt");
    const auto inserts = OfType(db.entities, "INSERT");
    ASSERT_EQ(inserts.size(), cases.size() + 1);
    const Pt3D blockBase = At(block->head, 10);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const dwg::Record& r = *inserts[i];
        EXPECT_EQ(r.Text(2), "Bolt");
        // Group 210 is left out when the normal is the Z axis, so that is the value to assume. The
        // X axis of the plane is not stored in DXF; it follows from the normal by the format's
        // arbitrary axis rule.
        const Pt3D n = r.Find(210) != nullptr ? At(r, 210) : Pt3D(0, 0, 1);
        const Pt3D wx = dxfout::OcsXAxis(n), wy = n ^ wx;
        const double a = r.Real(50) * dxfout::kPi / 180;
        const Pt3D p = At(r, 10);
        for (const dwg::Record& line : block->entities)
            for (const int code : {10, 11}) {
                const Pt3D q = At(line, code) - blockBase;
                // Places a member as a reader does: less the block's base, scaled, turned, moved
                // to the insertion point, then taken out of the plane's own axes. For the first
                // case, (2, 1.5, 0) less (1, 1, 0) is (1, 0.5, 0), doubled (2, 1, 0), turned by 30
                // degrees (1.232, 1.866) and moved to (6.232, 1.866, 0).
                const double x = q.x * r.Real(41, 1), y = q.y * r.Real(42, 1), z = q.z * r.Real(43, 1);
                const Pt3D o(p.x + x * std::cos(a) - y * std::sin(a), p.y + x * std::sin(a) + y * std::cos(a),
                             p.z + z);
                const Pt3D world = wx * o.x + wy * o.y + n * o.z;
                Pt3D want;
                Matrix3D_TransformPoint(&want, At(line, code), instances[i]->Data().instanceMatrix);
                EXPECT_LT(Distance(world, want), 1e-9);
            }
    }
    if (!EzdxfAvailable())
        return;
    // ezdxf's own reading of each INSERT: its block's lines where the instance shows them.
    const EzdxfListing listing = EzdxfRead(dir.file("symbols.dxf"));
    EXPECT_EQ(listing.auditErrors, 0) << listing.output;
    size_t seen = 0;
    // Takes the INSERT lines in file order and stops after the cases, because the last INSERT
    // belongs to the other definition and its block has different members.
    for (const std::string& line : listing.entities) {
        if (line.rfind("INSERT", 0) != 0 || seen >= cases.size())
            continue;
        // The first two words and those with an equals sign are labels; the rest are coordinates,
        // six for each line of the block. The count is asserted before they are indexed.
        std::istringstream in(line);
        std::string word;
        std::vector<double> numbers;
        in >> word >> word;
        while (in >> word)
            if (word.find('=') == std::string::npos)
                numbers.push_back(std::stod(word));
        ASSERT_EQ(numbers.size(), 6 * block->entities.size()) << line;
        size_t k = 0;
        for (const dwg::Record& member : block->entities)
            for (const int code : {10, 11}) {
                Pt3D want;
                Matrix3D_TransformPoint(&want, At(member, code), instances[seen]->Data().instanceMatrix);
                // The listing prints nine decimals, so rounding alone can put a point off by
                // nearly 1e-9, and the tolerance is wider than in the comparison above.
                EXPECT_LT(Distance(want, Pt3D(numbers[k], numbers[k + 1], numbers[k + 2])), 2e-9) << line;
                k += 3;
            }
        ++seen;
    }
    // Without this, a listing that held no INSERT line would pass the loop without comparing
    // anything.
    EXPECT_EQ(seen, cases.size());
}

TEST_F(DxfSymbols, TheDocumentAfterAnExportEqualsItBeforeRecordByRecord) {
    SymbolClass* bolt = Definition("Bolt", Pt3D(0, 0, 0));
    int32_t status = 0;
    EntData* member = Line({0, 0, 0}, {1, 0, 0});
    member->Flags().hiddenState = 1;
    entapi_AddToSymbol(&status, bolt, member);
    Instance(bolt, {4, 0, 0}, {2, 2, 1}, 30);
    EntData* group = nullptr;
    entapi_CreateGroup(&status, "G", &group);
    Add(group);
    entapi_AddToGroup(&status, Text({0, 3, 0}, "shown member"), group);
    auto* block = Add(new BlockClass(Pt3D(0, 0, 0), 1, 1, 1));
    block->Update();
    // Facets are derived data the first drawing makes too: made before, so
    // that only what the export itself might change shows.
    block->CurrentFacetList();
    // Saves the document in its native text form and gives back the bytes, so the comparison
    // covers whatever the save writes. The export mends names, scales and expands entities, and
    // none of that may remain in the model.
    auto save = [&](const std::string& name) {
        EXPECT_EQ(DOC_SaveNative(Spec(name), 2, DOC_SAVE_AS), 1);
        return ReadFileBytes(dir.file(name));
    };
    const std::string before = save("before.txt");
    ASSERT_EQ(Export("a.dxf", kR12), 1);
    ASSERT_EQ(Export("b.dxf", kR2000), 1);
    EXPECT_EQ(save("after.txt"), before);
}

TEST_F(DxfSymbols, RepeatedOddAndLongNamesAreMendedInTheDrawingOnly) {
    const std::string longName(300, 'L');
    const std::vector<std::string> names = {"A", "A", "A", "A_", "a<b>|c", longName, longName};
    std::vector<SymbolClass*> definitions;
    for (const std::string& name : names) {
        definitions.push_back(Definition(name.c_str(), Pt3D(0, 0, 0)));
        definitions.back()->SetSymbolName(name);
    }
    // The names as the model took them, which may be shorter than those given. They are the
    // reference both for the cut names in the drawing and for the check that the model was not
    // changed.
    std::vector<std::string> held;
    for (SymbolClass* d : definitions)
        held.push_back(d->SymbolName());
    ASSERT_EQ(Export("names.dxf", kR2000), 1);
    const dwg::Database db = Read("names.dxf");
    std::vector<std::string> blocks;
    // Leaves out the layout blocks and those whose name starts with an asterisk, which the format
    // reserves for blocks it names itself.
    for (const dwg::Block& b : db.blocks)
        if (!b.IsLayout() && b.Name().rfind("*", 0) != 0)
            blocks.push_back(b.Name());
    const std::string cut = held[5].substr(0, std::min<size_t>(held[5].size(), DXFW_NAME_MAX));
    ASSERT_LT(cut.size(), DXFW_NAME_MAX) << "the model holds shorter names than the drawing";
    // Names are settled in order, and underscores are added until one is free. The second A
    // becomes A_ and the third A__, so the definition truly called A_ finds both taken and becomes
    // A___. Each forbidden character turns into one underscore, so "a<b>|c" gives a_b__c.
    const std::vector<std::string> want = {"A", "A_", "A__", "A___", "a_b__c", cut, cut + "_"};
    EXPECT_EQ(blocks, want);
    for (size_t i = 0; i < definitions.size(); ++i)
        EXPECT_EQ(definitions[i]->SymbolName(), held[i]) << "the model keeps its names";
    ExpectAuditClean("names.dxf");
}

TEST_F(DxfSymbols, ASymbolHoldingItselfIsLeftOutOfItsOwnBlock) {
    SymbolClass* loop = Definition("Loop", Pt3D(0, 0, 0));
    int32_t status = 0;
    EntData* member = Line({0, 0, 0}, {1, 0, 0});
    member->Flags().hiddenState = 1;
    entapi_AddToSymbol(&status, loop, member);
    // Placed like any other instance and then linked to the very definition it shows. Followed
    // without a check, this would expand the block inside itself with no end.
    SymbolClass* inner = Instance(loop, {2, 0, 0}, {1, 1, 1}, 0);
    inner->Flags().hiddenState = 1;
    link_Add(inner, loop, LINK_SYMBOL, 0, 1);  // as a damaged record leaves it
    Instance(loop, {0, 4, 0}, {1, 1, 1}, 0);
    const size_t count = Entities(document->model.get()).size();
    ASSERT_EQ(Export("loop.dxf", kR2000), 1);
    const dwg::Database db = Read("loop.dxf");
    const dwg::Block* block = FindBlock(db, "Loop");
    ASSERT_NE(block, nullptr);
    // The line stays in the block while the inner instance is dropped and counted in one message.
    // The instance placed outside the definition is not affected, and nothing is removed from the
    // model.
    EXPECT_EQ(OfType(block->entities, "INSERT").size(), 0u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("inside their own definition, left out: 1"), std::string::npos) << messages[0];
    EXPECT_EQ(Entities(document->model.get()).size(), count);
    ExpectAuditClean("loop.dxf");
}

class DxfDimensions : public DxfKinds {
  protected:
    // Builds a dimension in the XY plane with style values that differ from one another, so each
    // can be recognised in the DIMSTYLE record. The points are assigned before the entity is
    // updated, since its pieces are made from them.
    DimenClass* Dimension(uint8_t kind, std::vector<Pt3D> pts) {
        auto* d = new DimenClass(DefaultDimStyle, kind);
        DimStyleRecord& s = d->Style;
        s.SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        s.PlaneNormal = Pt3D(0, 0, 1);
        s.ExtensionGap = 0.1;
        s.ExtensionOver = 0.2;
        s.FontHeight = 0.4;
        s.FontIndex = DIM_STROKE_FONT;
        s.FirstOffset = 0.8;
        s.WitnessStart = 1;
        s.WitnessEnd = 0;
        s.Precision = 2;
        d->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
        Add(d);
        d->Update();
        return d;
    }
};

TEST_F(DxfDimensions, EachKindTakesItsTypeBlockAndStyle) {
    struct Case {
        uint8_t kind;
        std::vector<Pt3D> pts;
        int type;  // -1: pieces only
    };
    // The type is the DXF kind plus flags: 0 is measured along a direction, 1 aligned, 3 a
    // diameter, 4 a radius. 128 is added where the text has its own position, giving 131 and 132.
    // The centre mark has no DXF kind and gives no DIMENSION record, so it must stay last for the
    // other indices to match.
    const std::vector<Case> cases = {
        {DIM_KIND_HORIZONTAL, {{0, 0, 0}, {4, 1, 0}, {2, 3, 0}}, 0},
        {DIM_KIND_VERTICAL, {{0, 0, 0}, {1, 4, 0}, {3, 2, 0}}, 0},
        {DIM_KIND_PARALLEL, {{0, 0, 0}, {3, 4, 0}, {0, 3, 0}}, 1},
        {'\\', {{10, 0, 0}, {12, 0, 0}, {13, 1, 0}}, 132},
        {'^', {{20, 0, 0}, {22, 0, 0}, {23, 1, 0}}, 131},
        {DIM_KIND_CENTER_MARK, {{30, 0, 0}}, -1},
    };
    std::vector<DimenClass*> dims;
    for (const Case& c : cases)
        dims.push_back(Dimension(c.kind, c.pts));
    dims[2]->SetText("12.5 mm");
    for (const int16_t version : {kR12, kR2000}) {
        SCOPED_TRACE(version);
        ASSERT_EQ(Export("dims.dxf", version), 1);
        const dwg::Database db = Read("dims.dxf");
        const auto records = OfType(db.entities, "DIMENSION");
        ASSERT_EQ(records.size(), 5u);
        // Styles are looked up by name because the table may hold others besides those made for
        // these dimensions. The name carries the dimension's position in the file, the block's
        // name its id.
        std::map<std::string, const dwg::Record*> styles;
        for (const dwg::Record& r : db.Records("DIMSTYLE"))
            styles[r.Text(2)] = &r;
        for (size_t i = 0; i + 1 < cases.size(); ++i) {
            SCOPED_TRACE(i);
            const dwg::Record& r = *records[i];
            EXPECT_EQ(r.Int(70), cases[i].type);
            const std::string name = "*D" + std::to_string(dims[i]->GetId());
            EXPECT_EQ(r.Text(2), name);
            const dwg::Block* block = FindBlock(db, name);
            ASSERT_NE(block, nullptr);
            EXPECT_FALSE(block->entities.empty());
            const std::string style = "TSDIMSTYLE" + std::to_string(i);
            EXPECT_EQ(r.Text(3), style);
            ASSERT_EQ(styles.count(style), 1u);
            EXPECT_EQ(styles[style]->Text(3), "<>");
            EXPECT_NEAR(styles[style]->Real(42), 0.1, 1e-12);
            EXPECT_NEAR(styles[style]->Real(44), 0.2, 1e-12);
            // Groups 75 and 76 suppress an extension line, so they are the opposite of the style's
            // flags: WitnessStart 1 is written as 0 and WitnessEnd 0 as 1.
            EXPECT_EQ(styles[style]->Int(75), 0);
            EXPECT_EQ(styles[style]->Int(76), 1);
            if (version == kR2000)
                EXPECT_EQ(styles[style]->Int(271), 2);
        }
        EXPECT_EQ(records[0]->Text(1), "");
        // A vertical dimension has the same type as a horizontal one and differs by its angle of
        // 90 degrees.
        EXPECT_NEAR(records[1]->Real(50), 90.0, 1e-12);
        EXPECT_EQ(records[2]->Text(1), "12.5 mm");
        // The diameter's definition point lies across the centre from the rim.
        EXPECT_LT(Distance(At(*records[4], 10), Pt3D(18, 0, 0)), 1e-12);
        ExpectAuditClean("dims.dxf");
    }
}

TEST_F(DxfDimensions, AnglesAndOrdinatesCarryTheirDefinitionPointsAsReadersFindThem) {
    // Two lines meeting at (1, 1) at a right angle, the arc point between them.
    DimenClass* angle =
        Dimension(DIM_KIND_ANGULAR, {{2, 1, 0}, {4, 1, 0}, {1, 2, 0}, {1, 4, 0}, {3, 3, 0}, {2, 2, 0}});
    // The two kinds differ in the axis they measure along, which the drawing tells apart by bit 64
    // of the type alone: with it 70, without it 6.
    Dimension('`', {{10, 0, 0}, {12, 1, 0}, {12, 3, 0}});
    Dimension('a', {{20, 0, 0}, {21, 2, 0}, {23, 2, 0}});
    for (const int16_t version : {kR12, kR2000}) {
        SCOPED_TRACE(version);
        ASSERT_EQ(Export("angles.dxf", version), 1);
        const dwg::Database db = Read("angles.dxf");
        const auto records = OfType(db.entities, "DIMENSION");
        ASSERT_EQ(records.size(), 3u);
        const dwg::Record& a = *records[0];
        EXPECT_EQ(a.Int(70), 5) << "a three-point angular dimension";
        const Pt3D vertex = At(a, 15);
        EXPECT_LT(Distance(vertex, Pt3D(1, 1, 0)), 1e-9);
        // Rebuilds the angle as a reader would, from the vertex in group 15 and the points in 13
        // and 14. The vertex is none of the points given but the place where the two lines meet
        // when extended. One direction is along X and the other along Y, so the product is 0 and
        // the angle 90.
        const Pt3D first = At(a, 13) - vertex, second = At(a, 14) - vertex;
        const double degrees = std::acos(first * second / (first.Length() * second.Length())) * 180 / M_PI;
        EXPECT_NEAR(degrees, angdim_MeasuredValue(*angle, nullptr), 1e-9);
        EXPECT_NEAR(degrees, 90.0, 1e-9);
        EXPECT_LT(Distance(At(a, 10), Pt3D(3, 3, 0)), 1e-9) << "the arc point";
        EXPECT_EQ(a.Find(11), nullptr) << "the drawing places the text on the arc";
        EXPECT_EQ(records[1]->Int(70), 6 | 64) << "measured along X";
        EXPECT_EQ(records[2]->Int(70), 6) << "measured along Y";
        EXPECT_LT(Distance(At(*records[1], 13), Pt3D(12, 1, 0)), 1e-9);
        if (EzdxfAvailable()) {
            const EzdxfListing listing = EzdxfRead(dir.file("angles.dxf"));
            EXPECT_EQ(listing.auditErrors, 0) << listing.output;
            std::vector<std::string> dims;
            for (const std::string& e : listing.entities)
                if (e.rfind("DIMENSION", 0) == 0)
                    dims.push_back(e);
            ASSERT_EQ(dims.size(), 3u) << listing.output;
            EXPECT_NE(dims[0].find("type=5 points=3.000000000 3.000000000 0.000000000"), std::string::npos)
                << dims[0];
            EXPECT_NE(dims[0].find("1.000000000 1.000000000 0.000000000 end"), std::string::npos) << dims[0];
            EXPECT_NE(dims[1].find("type=70 "), std::string::npos) << dims[1];
        }
    }
}

TEST_F(DxfDimensions, AnOrdinateOfAnotherKindIsLoggedAndWrittenAlongTheDefaultAxis) {
    DimenClass* dim = Dimension(DIM_KIND_HORIZONTAL, {{0, 0, 0}, {4, 1, 0}, {2, 3, 0}});
    // The filler is called directly, since a dimension of this kind would not reach the ordinate
    // branch through a normal export.
    dwg::Drawing drawing;
    DbFiller filler(drawing);
    std::vector<dwg::Record> out;
    dwg::RecordList list(out);
    LogCapture log;
    filler.addOrdinateDimension(list, dim);
    ASSERT_EQ(out.size(), 1u);
    // Bit 64 is missing, so the record falls back to measuring along Y, and the mistake is logged
    // in one line.
    EXPECT_EQ(out[0].Int(70), 6);
    ASSERT_EQ(log.ErrorLines().size(), 1u) << log.Text();
    EXPECT_NE(log.ErrorLines()[0].find("Incorrect dimension type in addOrdinateDimension()"),
              std::string::npos)
        << log.ErrorLines()[0];
}

TEST_F(DxfDimensions, MillimetreBlocksScaleTheModelsPiecesOnceAndCarryTheTextHeight) {
    DimenClass* dim = Dimension(DIM_KIND_HORIZONTAL, {{0, 0, 0}, {4, 1, 0}, {2, 3, 0}});
    Dimension('_', {{20, 0, 0}, {22, 0, 0}, {23, 1, 0}});
    // The pieces belong to this vector, apart from the model. They are in the model's units, so
    // the longest line among them is the measure for the block.
    std::vector<std::unique_ptr<EntData>> pieces;
    dim->GetDisplayPieces(&pieces);
    double longest = 0.0;
    for (const auto& piece : pieces)
        if (piece->Flags().typeCode == ENT_LINE)
            longest = std::max(longest, Distance(piece->RefPts(0), piece->RefPts(1)));
    ASSERT_GT(longest, 0.0);
    ASSERT_EQ(dwg_Port().StartExport(Spec("mmdims.dxf"), 2, true, 4, kR2000), 1);
    const dwg::Database db = Read("mmdims.dxf");
    const dwg::Block* block = FindBlock(db, "*D" + std::to_string(dim->GetId()));
    ASSERT_NE(block, nullptr);
    double written = 0.0;
    for (const dwg::Record* line : OfType(block->entities, "LINE"))
        written = std::max(written, Distance(At(*line, 10), At(*line, 11)));
    // The longest line of the block must be 25.4 times the model's. Scaled when the pieces are
    // made and again when they are written, it would be 645.16 times.
    EXPECT_NEAR(written, 25.4 * longest, 1e-9);
    std::map<std::string, const dwg::Record*> styles;
    for (const dwg::Record& r : db.Records("DIMSTYLE"))
        styles[r.Text(2)] = &r;
    // Checked first because operator[] on a missing name would add a null pointer, and the lines
    // below would follow it.
    ASSERT_EQ(styles.count("TSDIMSTYLE0"), 1u);
    ASSERT_EQ(styles.count("TSDIMSTYLE1"), 1u);
    EXPECT_NEAR(styles["TSDIMSTYLE0"]->Real(140), 0.4 * 25.4, 1e-9);
    // The horizontal dimension's style has no group 279 and the other kind's carries 2, so the
    // group is written by kind and not for all styles.
    EXPECT_EQ(styles["TSDIMSTYLE0"]->Find(279), nullptr);
    EXPECT_EQ(styles["TSDIMSTYLE1"]->Int(279), 2);
    ExpectAuditClean("mmdims.dxf");
}

TEST_F(DxfDimensions, ADimensionWithNothingToDrawIsCounted) {
    // Its pieces are deleted and it is not updated before the export, so there is nothing to fill
    // a block with. It is left out and counted, while the line beside it still goes out.
    auto* empty = new DimenClass(DefaultDimStyle, DIM_KIND_RADIAL_FIRST);
    empty->DeleteAllPieces();
    Add(empty);
    Line({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(Export("empty.dxf", kR2000), 1);
    const dwg::Database db = Read("empty.dxf");
    EXPECT_TRUE(OfType(db.entities, "DIMENSION").empty());
    EXPECT_EQ(OfType(db.entities, "LINE").size(), 1u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Dimensions with nothing to draw, left out: 1"), std::string::npos)
        << messages[0];
    ExpectAuditClean("empty.dxf");
}

TEST_F(DxfKinds, TheWritersOwnEntryTakesTheDriversVersionsAndFailsAsItSays) {
    Line({0, 0, 0}, {1, 1, 0});
    // Without a filter there is no version to ask for, and the writer takes AC1014, which is none
    // of the versions tried below.
    ASSERT_EQ(DXFOUT_WriteFile(Spec("plain.dxf"), 2, 1, nullptr), 1);
    EXPECT_EQ(Read("plain.dxf").acadVersion, "AC1014");
    kelAutocadFilterC filter(nullptr, 0, nullptr);
    for (const auto& [index, version] :
         std::vector<std::pair<int, std::string>>{{0, "AC1009"}, {1, "AC1012"}, {3, "AC1015"}}) {
        filter.ExportVersion = index;
        ASSERT_EQ(DXFOUT_WriteFile(Spec("v.dxf"), 2, 1, &filter), 1);
        EXPECT_EQ(Read("v.dxf").acadVersion, version);
        ASSERT_EQ(Export("port.dxf", static_cast<int16_t>(index)), 1);
        EXPECT_EQ(Read("port.dxf").acadVersion, version) << "the same version from both entries";
    }
    // A file with the name of the folder the path needs: nothing can be created beneath it, so the
    // writing fails for certain, whatever rights the test runs with.
    WriteFileBytes(dir.file("plain"), "not a folder");
    messages.clear();
    titles.clear();
    // The failure is reported in two ways, by the return value 0 and by one box with its own
    // title, and the file that stands in the way keeps its contents.
    EXPECT_EQ(DXFOUT_WriteFile(Spec("plain/x.dxf"), 2, 1, nullptr), 0);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], "DXF/DWG Write: 2856");
    EXPECT_NE(messages[0].find("could not be written"), std::string::npos) << messages[0];
    EXPECT_EQ(ReadFileBytes(dir.file("plain")), "not a folder");
}

}  // namespace
}  // namespace torvex::test
