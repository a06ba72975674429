// STEP files read and written by OpenCASCADE's own translator (see outside_readers.h).
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Controller.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Reader.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <fstream>
#include <sstream>

#include "tests/platform/kernel/io/outside_measure.h"
#include "tests/platform/kernel/io/outside_readers.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace torvex::outside {
namespace {

// A shell of the box's faces, the top one moved up by `lift` (0: as it is), and
// without the bottom one when `open`.
TopoDS_Shell BoxShell(const gp_Pnt& corner, double lift, bool open) {
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(corner, 1, 1, 1).Shape();
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    for (TopExp_Explorer e(box, TopAbs_FACE); e.More(); e.Next()) {
        const TopoDS_Face face = TopoDS::Face(e.Current());
        GProp_GProps props;
        BRepGProp::SurfaceProperties(face, props);
        // Height of the face's centre of area above the corner: 0 for the bottom, 1 for the top
        // and 0.5 for the four sides, so the two tests below each pick exactly one face.
        const double z = props.CentreOfMass().Z() - corner.Z();
        if (open && z < 1e-9)
            continue;
        if (lift != 0 && z > 1 - 1e-9) {
            gp_Trsf up;
            up.SetTranslation(gp_Vec(0, 0, lift));
            // The move is made on a copy, so the lifted face no longer shares its edges with the
            // sides, which still end at height 1. With a lift of 1e-5 that leaves a gap of 1e-5
            // all round.
            builder.Add(shell, BRepBuilderAPI_Transform(face, up, true).Shape());
        } else {
            builder.Add(shell, face);
        }
    }
    return shell;
}

// A curve that lies in no plane: three of its points have z 0, the third has z 1. It is fitted to
// the points within a tolerance, so it need not pass exactly through them. At y 5 to 6 it stays
// clear of the coloured model's solids.
TopoDS_Edge SplineEdge() {
    TColgp_Array1OfPnt points(1, 4);
    points.SetValue(1, gp_Pnt(0, 5, 0));
    points.SetValue(2, gp_Pnt(1, 6, 0));
    points.SetValue(3, gp_Pnt(2, 5, 1));
    points.SetValue(4, gp_Pnt(3, 6, 0));
    return BRepBuilderAPI_MakeEdge(GeomAPI_PointsToBSpline(points).Curve()).Edge();
}

// The turned shaft of StepFixture::turnedPart: its half outline in the xz plane turned
// a full turn about z.
TopoDS_Shape TurnedShaft() {
    // x is the radius and z the height: radius 0.5 up to z 1, a cone out to radius 1 at z 1.5,
    // then a shoulder at z 3 down to 0.6. The first and last points lie on the axis, so the
    // closing edge runs along it and sweeps no area.
    const gp_Pnt outline[] = {gp_Pnt(0, 0, 0), gp_Pnt(0.5, 0, 0), gp_Pnt(0.5, 0, 1), gp_Pnt(1, 0, 1.5),
                              gp_Pnt(1, 0, 3), gp_Pnt(0.6, 0, 3), gp_Pnt(0.6, 0, 4), gp_Pnt(0, 0, 4)};
    BRepBuilderAPI_MakePolygon polygon;
    for (const gp_Pnt& p : outline)
        polygon.Add(p);
    polygon.Close();
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(polygon.Wire(), true).Face();
    return BRepPrimAPI_MakeRevol(face, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1))).Shape();
}

using tvk::test::squareLoop;

// Sixteen holes of radius 0.25 with centres from 1.5 to 7.5 both ways, all cut in one operation.
// The drills run from z -1 to 2, past both sides of the plate, so no drill end is coplanar with a
// plate face. Top and bottom each get 17 loops, and the volume is 144 - 16 * pi * 0.0625, about
// 140.86.
TopoDS_Shape DrilledPlate() {
    TopTools_ListOfShape objects, tools;
    objects.Append(BRepPrimAPI_MakeBox(12, 12, 1).Shape());
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            tools.Append(BRepPrimAPI_MakeCylinder(
                             gp_Ax2(gp_Pnt(1.5 + 2.0 * i, 1.5 + 2.0 * j, -1), gp_Dir(0, 0, 1)), 0.25, 3)
                             .Shape());
    BRepAlgoAPI_Cut cut;
    cut.SetArguments(objects);
    cut.SetTools(tools);
    cut.Build();
    return cut.Shape();
}

TopoDS_Shape NestedHoles() {
    BRepBuilderAPI_MakeFace face(gp_Pln(gp::XOY()), squareLoop(0, 0, 12, false));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            face.Add(squareLoop(1.0 + 2.0 * i, 1.0 + 2.0 * j, 0.5, true));
    // This loop spans 1.1 to 1.3 both ways, inside the first hole's 1.0 to 1.5, so it bounds
    // nothing that is still material. The prism carries the nesting into both its top and its
    // bottom face.
    face.Add(squareLoop(1.1, 1.1, 0.2, true));
    return BRepPrimAPI_MakePrism(face.Face(), gp_Vec(0, 0, 1)).Shape();
}

}  // namespace

// Adds to what the content already holds, so a fresh one is needed for each shape. A null shape
// changes nothing, not even the validity flag.
void MeasureShape(const TopoDS_Shape& shape, StepContent& content) {
    if (shape.IsNull())
        return;
    for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next()) {
        // OpenCASCADE's adaptive rule to a relative 1e-9: its fixed default
        // rule is off by more than the 1e-6 the volumes are compared at.
        GProp_GProps props;
        BRepGProp::VolumeProperties(e.Current(), props, 1e-9);
        // One volume and one area are added per solid in the explorer's order, so equal indices
        // mean the same solid.
        content.volumes.push_back(props.Mass());
        GProp_GProps surface;
        BRepGProp::SurfaceProperties(e.Current(), surface, 1e-9);
        content.areas.push_back(surface.Mass());
    }
    // The explorer's third argument is a type not to enter: this loop counts shells outside
    // solids, the next one faces outside shells. Both count as sheets.
    for (TopExp_Explorer e(shape, TopAbs_SHELL, TopAbs_SOLID); e.More(); e.Next())
        ++content.sheets;
    for (TopExp_Explorer e(shape, TopAbs_FACE, TopAbs_SHELL); e.More(); e.Next())
        ++content.sheets;
    // Skips only solids, so the faces of free shells and single free faces both add their area.
    // The open unit box gives 5.
    for (TopExp_Explorer e(shape, TopAbs_FACE, TopAbs_SOLID); e.More(); e.Next()) {
        GProp_GProps surface;
        BRepGProp::SurfaceProperties(e.Current(), surface, 1e-9);
        content.sheetArea += surface.Mass();
    }
    // Nothing is skipped here, so the faces of solids count too. The edge and vertex loops below
    // count only free ones: a spline edge adds one edge, and its end vertices add none.
    for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next())
        ++content.faces;
    for (TopExp_Explorer e(shape, TopAbs_EDGE, TopAbs_FACE); e.More(); e.Next())
        ++content.edges;
    for (TopExp_Explorer e(shape, TopAbs_VERTEX, TopAbs_EDGE); e.More(); e.Next())
        ++content.vertices;
    content.allValid = BRepCheck_Analyzer(shape).IsValid() == Standard_True;
}

StepContent ReadStep(const std::string& path, const char* unit) {
    StepContent content;
    // This comes first because it registers the parameters that are set by name below it.
    STEPCAFControl_Controller::Init();
    // The unit for the shapes in memory, not the file's own. It is a setting of the whole process,
    // so each call sets it again. A cube of one inch read in "MM" has the volume 25.4^3, about
    // 16387.
    Interface_Static::SetCVal("xstep.cascade.unit", unit);
    STEPControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
        return content;
    // Set before anything is transferred, so a file that parses but holds no geometry still counts
    // as read.
    content.read = true;
    reader.TransferRoots();
    const TopoDS_Shape shape = reader.OneShape();
    MeasureShape(shape, content);
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    // The raw text up to the data section, schema name included. Without "DATA;" the find gives
    // npos and the whole text is kept.
    content.header = all.substr(0, all.find("DATA;"));
    return content;
}

bool WriteStepFixture(const std::string& path, StepFixture fixture, const char* unit) {
    STEPCAFControl_Controller::Init();
    Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
    Handle(TDocStd_Document) doc;
    app->NewDocument("MDTV-XCAF", doc);
    const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    const Handle(XCAFDoc_ColorTool) colors = XCAFDoc_DocumentTool::ColorTool(doc->Main());
    auto add = [&](const TopoDS_Shape& shape, const Quantity_Color* color) {
        // With false a compound or shell is added as one shape and not split up into an assembly.
        const TDF_Label label = shapes->AddShape(shape, false);
        if (color != nullptr)
            colors->SetColor(label, *color, XCAFDoc_ColorGen);
    };
    const Quantity_Color red(1, 0, 0, Quantity_TOC_RGB);
    const Quantity_Color blue(0, 0, 1, Quantity_TOC_RGB);
    switch (fixture) {
        case StepFixture::colouredModel:
            // The order matters to the tests, which expect the box (volume 6, red) before the
            // cylinder (volume 2 pi, blue).
            add(BRepPrimAPI_MakeBox(1, 2, 3).Shape(), &red);
            add(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 0, 0), gp_Dir(0, 0, 1)), 1, 2).Shape(), &blue);
            add(BoxShell(gp_Pnt(10, 0, 0), 0, true), nullptr);
            add(SplineEdge(), nullptr);
            add(BRepBuilderAPI_MakeVertex(gp_Pnt(1, 2, 3)).Vertex(), nullptr);
            break;
        case StepFixture::gappedBox:
            add(BoxShell(gp_Pnt(0, 0, 0), 1e-5, false), nullptr);
            break;
        case StepFixture::farPoint:
            add(BRepPrimAPI_MakeBox(1, 1, 1).Shape(), nullptr);
            add(BRepBuilderAPI_MakeVertex(gp_Pnt(6e8, 4e8, 0)).Vertex(), nullptr);
            break;
        case StepFixture::sphere:
            add(BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, 0), 1).Shape(), &red);
            break;
        case StepFixture::pipe:
            // Both cylinders stand on the same plane with the same height, so the cut goes right
            // through and leaves 4 * pi * (1 - 0.49), about 6.41.
            add(BRepAlgoAPI_Cut(BRepPrimAPI_MakeCylinder(1, 4).Shape(),
                                BRepPrimAPI_MakeCylinder(0.7, 4).Shape())
                    .Shape(),
                &red);
            break;
        case StepFixture::turnedPart:
            add(TurnedShaft(), &red);
            break;
        case StepFixture::drilledPlate:
            add(DrilledPlate(), nullptr);
            break;
        case StepFixture::nestedHoles:
            add(NestedHoles(), nullptr);
            break;
    }
    // Memory and file get the same unit, so lengths are written unscaled: the box's 1 is one inch
    // or one millimetre as asked. These are set before the writer is made, because it takes the
    // schema when it creates its model.
    Interface_Static::SetCVal("xstep.cascade.unit", unit);
    Interface_Static::SetCVal("write.step.unit", unit);
    Interface_Static::SetCVal("write.step.schema", "AP214IS");
    STEPCAFControl_Writer writer;
    writer.SetColorMode(true);
    const bool done =
        writer.Transfer(doc, STEPControl_AsIs) && writer.Write(path.c_str()) == IFSelect_RetDone;
    // The result is kept in a variable so that the document is closed after a failure too; the
    // application is shared by the whole process and would keep it open.
    app->Close(doc);
    return done;
}

}  // namespace torvex::outside
