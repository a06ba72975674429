// The picture of a drawing view against OpenCASCADE's own hidden lines: a drilled block
// seen from an oblique eye, its model-to-sheet view regenerated in mode 7 under the
// program's wiring; the view's visible curves and the visible compounds of a raw
// HLRBRep_HLRToShape of the same shape and projector are drawn through the same OpenGL
// polylines into two frames read back under Xvfb. Almost every inked pixel of either
// picture lies within one pixel of the other's ink.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/gl/gl_geometry.h"
#include "tests/display/fixed_view.h"
#include "tests/display/gl_fixture.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace torvex::test {
namespace {

constexpr int kSize = 400;
constexpr int kSamples = 96;
const Pt3D kEye(30, -40, 25), kTarget(0, 0, 2), kUp(0, 0, 1);
constexpr double kHalfHeight = 10;

class DrawingViewPicture : public ProgramDocFixture {
  protected:
    void SetUp() override {
        ProgramDocFixture::SetUp();
        EnsureApplication();
        window_ = std::make_unique<QWidget>();
        window_->resize(kSize, kSize);
        gl_Startup();
        ASSERT_TRUE(SYS_3DLibInit(window_.get())) << "no OpenGL context: run under xvfb-run";
    }
    void TearDown() override {
        gl_SetSubRect(-1, 0, 0, 0);
        gl_DeleteContext(window_.get());
        window_.reset();
        ProgramDocFixture::TearDown();
    }
    QImage Frame(DrawView& view, const std::function<void()>& draw) {
        DrawViewScope current(&view);
        if (gl_Frame(1, &view, 1) == 0)
            return QImage();
        globals->InGLFrame = 1;
        // The ink in black on the program's white sheet.
        gl_SetColor(Color8(0, 0, 0));
        draw();
        gl_Frame(2, &view, 1);
        globals->InGLFrame = 0;
        return gl_SurfaceOf(window_.get())->Frame();
    }

    FakeGLServices services_;
    GLServicesScope servicesScope_{&services_};
    std::unique_ptr<QWidget> window_;
};

// A pixel unlike the picture's background (its top-left corner's colour).
bool Ink(const QImage& image, int x, int y) {
    return std::abs(qGray(image.pixel(x, y)) - qGray(image.pixel(0, 0))) > 60;
}

// The share of a picture's ink farther than one pixel from the other picture's ink.
double Stray(const QImage& a, const QImage& b, int* inked) {
    int ink = 0, stray = 0;
    for (int y = 1; y + 1 < a.height(); ++y)
        for (int x = 1; x + 1 < a.width(); ++x) {
            if (!Ink(a, x, y))
                continue;
            ++ink;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = Ink(b, x + dx, y + dy);
            stray += near ? 0 : 1;
        }
    *inked = ink;
    return ink > 0 ? static_cast<double>(stray) / ink : 1.0;
}

TEST_F(DrawingViewPicture, ModeSevenViewOfADrilledBlockMatchesOpenCascadesHiddenLines) {
    const TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(-5, -5, 0), 10, 10, 4).Shape();
    const TopoDS_Shape drill =
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -1), gp_Dir(0, 0, 1)), 2.0, 6.0).Shape();
    const TopoDS_Shape drilled = BRepAlgoAPI_Cut(block, drill).Shape();
    tvk::IdCounter counter;
    const tvk::BodyPtr body = tvk::test::numbered(tvk::makeBody(drilled), counter);

    auto* solid = new SolidClass();
    solid->SetSubType(solidsub::plain);
    ASSERT_EQ(GEI_ReplaceBody(solid, KernelObject::OfBody(body), true), 1);
    solid->Flags().shown = 1;
    solid->Flags().layer = document->layers->GetCurrentIndex();
    ASSERT_TRUE(document->model->Append(solid));

    auto* view = new AuxViewClass();
    view->SetSubType(AUXVIEW_MODEL);
    auto camera = std::make_unique<ViewClass>();
    camera->SetEyeAndTarget(kEye, kTarget, kUp);
    view->SetCamera(std::move(camera));
    view->SetPtsArray({Pt3D(0, 30, 0), Pt3D(40, 0, 0)});
    AuxViewSettings& s = view->Settings();
    s.frameMinX = -20, s.frameMaxX = 20, s.frameMinY = -15, s.frameMaxY = 15;
    s.shadeMode = 7;
    s.hiddenLineMode = 0;
    // The visible classes in the model's pen, the hidden ones left out.
    s.edgePens = {255, 0, 0, 255, 255};
    view->Flags().shown = 1;
    view->Flags().layer = document->layers->GetCurrentIndex();
    ASSERT_TRUE(document->model->Append(view));
    link_Add(solid, view, LINK_AUXVIEW_PARENT, 0, LINK_STATE_NORMAL);
    ASSERT_TRUE(view->Regenerate(true));

    // The view's curves, sampled along each one.
    std::vector<std::vector<Pt3D>> ours;
    kelList children;
    view->CollectChildren(LINK_AUXVIEW_CHILD, &children);
    for (int32_t i = 0; i < children.GetCount(); ++i) {
        auto* curve = dynamic_cast<CurveClass*>(static_cast<EntData*>(children.GetAt(i)));
        if (curve == nullptr)
            continue;
        std::vector<Pt3D> points;
        for (int k = 0; k <= kSamples; ++k) {
            Pt3D p, tangent;
            if (curve->Evaluate(1, static_cast<double>(k) / kSamples, &p, &tangent) == 1)
                points.push_back(p);
        }
        ours.push_back(std::move(points));
    }
    ASSERT_GE(ours.size(), 9u) << "the drilled block's visible edges";

    // OpenCASCADE's own: the visible sharp, smooth and outline compounds, in the plane
    // across the line of sight through the target, on the same axes as the view.
    Pt3D z = kEye - kTarget;
    z.Normalize();
    Pt3D x = kUp ^ z;
    x.Normalize();
    const Pt3D y = z ^ x;
    Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
    algo->Add(drilled);
    algo->Projector(HLRAlgo_Projector(
        gp_Ax2(gp_Pnt(kTarget.x, kTarget.y, kTarget.z), gp_Dir(z.x, z.y, z.z), gp_Dir(x.x, x.y, x.z))));
    algo->Update();
    algo->Hide();
    HLRBRep_HLRToShape shapes(algo);
    std::vector<std::vector<Pt3D>> reference;
    for (const TopoDS_Shape& compound :
         {shapes.VCompound(), shapes.Rg1LineVCompound(), shapes.OutLineVCompound()}) {
        if (compound.IsNull())
            continue;
        for (TopExp_Explorer it(compound, TopAbs_EDGE); it.More(); it.Next()) {
            BRepAdaptor_Curve c(TopoDS::Edge(it.Current()));
            std::vector<Pt3D> points;
            for (int k = 0; k <= kSamples; ++k) {
                const gp_Pnt q =
                    c.Value(c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * k / kSamples);
                points.push_back(kTarget + x * q.X() + y * q.Y());
            }
            reference.push_back(std::move(points));
        }
    }
    ASSERT_GE(reference.size(), 9u);

    FixedView look = FixedView::LookAt(kEye, kTarget, kUp, kHalfHeight, kSize, kSize, false);
    const auto draw = [](const std::vector<std::vector<Pt3D>>& lines) {
        for (const std::vector<Pt3D>& line : lines)
            gl_PolyLine(line.data(), static_cast<int>(line.size()));
    };
    const QImage a = Frame(look, [&] { draw(ours); });
    const QImage b = Frame(look, [&] { draw(reference); });
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    int inkA = 0, inkB = 0;
    const double strayA = Stray(a, b, &inkA), strayB = Stray(b, a, &inkB);
    // The block's nine visible edges and the hole's rim: well over a thousand pixels.
    EXPECT_GT(inkA, 800) << "the view's picture is nearly empty";
    EXPECT_LE(strayA, 0.005) << "the view draws what OpenCASCADE does not";
    EXPECT_LE(strayB, 0.005) << "the view leaves out what OpenCASCADE draws";
    if (HasFailure()) {
        a.save(QString::fromStdString(dir.file("ours.png")));
        b.save(QString::fromStdString(dir.file("reference.png")));
    }
}

}  // namespace
}  // namespace torvex::test
