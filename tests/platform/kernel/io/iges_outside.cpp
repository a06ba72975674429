// IGES fixtures and the read-back through OpenCASCADE's own IGES translator
// (see outside_readers.h).
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESCAFControl_Writer.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>
#include <IGESData_GlobalSection.hxx>
#include <IGESData_IGESEntity.hxx>
#include <IGESData_IGESModel.hxx>
#include <Interface_Static.hxx>
#include <Quantity_Color.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include <algorithm>

#include "tests/platform/kernel/io/outside_measure.h"
#include "tests/platform/kernel/io/outside_readers.h"

namespace torvex::outside {

// Makes small IGES files from primitives with OpenCASCADE's writers, and reads IGES files back
// with its reader, either as header fields and entity types or as measured shapes. Each writer or
// reader is preceded by Init and by the interface parameters it depends on. Those parameters are
// process-wide, so a value set in one function stays in force for later calls until something sets
// it again.
bool WriteIgesLevelFixture(const std::string& path, bool dropOneFace) {
    IGESControl_Controller::Init();
    Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
    Interface_Static::SetCVal("write.iges.unit", "INCH");
    // Mode 0 writes faces as separate trimmed surfaces instead of a solid, which lets every face
    // carry its own colour and level.
    Interface_Static::SetIVal("write.iges.brep.mode", 0);
    Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
    Handle(TDocStd_Document) doc;
    app->NewDocument("MDTV-XCAF", doc);
    const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    const Handle(XCAFDoc_ColorTool) colors = XCAFDoc_DocumentTool::ColorTool(doc->Main());
    const Handle(XCAFDoc_LayerTool) layers = XCAFDoc_DocumentTool::LayerTool(doc->Main());
    // Adds the faces of a solid one by one, so that colour and level belong to the face. With drop
    // set, the first face met is left out: the box then gives five faces on level 7 instead of
    // six.
    auto addFaces = [&](const TopoDS_Shape& solid, const Quantity_Color& colour, const char* level,
                        bool drop) {
        bool first = true;
        for (TopExp_Explorer e(solid, TopAbs_FACE); e.More(); e.Next()) {
            if (drop && first) {
                first = false;
                continue;
            }
            first = false;
            const TDF_Label label = shapes->AddShape(e.Current(), Standard_False);
            colors->SetColor(label, colour, XCAFDoc_ColorGen);
            layers->SetLayer(label, TCollection_ExtendedString(level));
        }
    };
    addFaces(BRepPrimAPI_MakeBox(1, 2, 3).Shape(), Quantity_Color(1, 0, 0, Quantity_TOC_RGB), "7",
             dropOneFace);
    addFaces(BRepPrimAPI_MakeCylinder(1, 2).Shape(), Quantity_Color(0, 0, 1, Quantity_TOC_RGB), "12", false);
    // The circle and the point bypass addFaces, so they get neither a colour nor a level.
    shapes->AddShape(BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(5, 0, 0), gp::DZ()), 1)).Edge(),
                     Standard_False);
    shapes->AddShape(BRepBuilderAPI_MakeVertex(gp_Pnt(1, 2, 3)).Vertex(), Standard_False);
    IGESCAFControl_Writer writer;
    writer.SetColorMode(Standard_True);
    writer.SetLayerMode(Standard_True);
    const bool ok = writer.Transfer(doc) && writer.Write(path.c_str());
    // Closed whether or not the write succeeded, since the application is a process-wide singleton
    // and would otherwise keep the document.
    app->Close(doc);
    return ok;
}

bool WriteIgesSolids(const std::string& path, IgesSolids solids, const char* unit, bool asSolids) {
    IGESControl_Controller::Init();
    Interface_Static::SetCVal("xstep.cascade.unit", unit);
    Interface_Static::SetCVal("write.iges.unit", unit);
    Interface_Static::SetIVal("write.iges.brep.mode", asSolids ? 1 : 0);
    IGESControl_Writer writer(unit, asSolids ? 1 : 0);
    // The shapes' numbers are in the file's unit.
    IGESData_GlobalSection global = writer.Model()->GlobalSection();
    // Millimetres per unit: "MM" gives 1.0, every other name is taken as the inch. global is a
    // copy, so the value counts only once it is set back, and that has to happen before the first
    // AddShape.
    global.SetCascadeUnit(std::string(unit) == "MM" ? 1.0 : 25.4);
    writer.Model()->SetGlobalSection(global);
    switch (solids) {
        case IgesSolids::boxAndSphere:
            writer.AddShape(BRepPrimAPI_MakeBox(1, 2, 3).Shape());
            writer.AddShape(BRepPrimAPI_MakeSphere(gp_Pnt(5, 0, 0), 1).Shape());
            break;
        case IgesSolids::threeCubes:
            // Unit cubes starting at x = 0, 3 and 6, which leaves gaps of 2 so that they stay
            // separate solids.
            for (int i = 0; i < 3; ++i)
                writer.AddShape(BRepPrimAPI_MakeBox(gp_Pnt(3.0 * i, 0, 0), 1, 1, 1).Shape());
            break;
        case IgesSolids::plateWithHole: {
            const TopoDS_Shape plate = BRepPrimAPI_MakeBox(40, 30, 5).Shape();
            // The tool runs from z = -1 to 6 through a plate from 0 to 5. Sticking out on both
            // sides avoids coincident end faces in the cut.
            const TopoDS_Shape hole =
                BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(20, 15, -1), gp::DZ()), 5, 7).Shape();
            BRepAlgoAPI_Cut cut(plate, hole);
            if (!cut.IsDone())
                return false;
            writer.AddShape(cut.Shape());
            break;
        }
    }
    writer.ComputeModel();
    const bool ok = writer.Write(path.c_str());
    // Put back to a fixed inch, not to the value found on entry.
    Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
    return ok;
}

bool WriteIgesSquares(const std::string& path, int count) {
    IGESControl_Controller::Init();
    Interface_Static::SetCVal("write.iges.unit", "MM");
    Interface_Static::SetIVal("write.iges.brep.mode", 0);
    IGESControl_Writer writer("MM", 0);
    for (int i = 0; i < count; ++i) {
        // Squares of side 1 start at x = 0, 2, 4 and so on, so neighbours never touch.
        const gp_Pln plane(gp_Pnt(2.0 * i, 0, 0), gp::DZ());
        if (!writer.AddShape(BRepBuilderAPI_MakeFace(plane, 0, 1, 0, 1).Face()))
            return false;
    }
    writer.ComputeModel();
    return writer.Write(path.c_str());
}

int IgesContent::Count(int type) const {
    return static_cast<int>(std::count(types.begin(), types.end(), type));
}

// Loads the file without translating any shape: roots is the number of entities the reader would
// transfer. When loading fails, the content returns before read is set.
IgesContent ReadIges(const std::string& path) {
    IgesContent content;
    IGESControl_Controller::Init();
    IGESControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
        return content;
    content.read = true;
    const Handle(IGESData_IGESModel) model = reader.IGESModel();
    const IGESData_GlobalSection& global = model->GlobalSection();
    content.unitFlag = global.UnitFlag();
    // The header's strings are handles that may be null; an absent one becomes an empty string.
    content.unitName = global.UnitName().IsNull() ? "" : global.UnitName()->ToCString();
    content.author = global.AuthorName().IsNull() ? "" : global.AuthorName()->ToCString();
    content.company = global.CompanyName().IsNull() ? "" : global.CompanyName()->ToCString();
    // The model numbers its entities from 1 to NbEntities inclusive.
    for (int i = 1; i <= model->NbEntities(); ++i)
        content.types.push_back(model->Entity(i)->TypeNumber());
    content.roots = reader.NbRootsForTransfer();
    return content;
}

StepContent ReadIgesShapes(const std::string& path, const char* unit) {
    StepContent content;
    IGESControl_Controller::Init();
    // The lengths are converted to this unit during the transfer, so it is set before the reader
    // starts.
    Interface_Static::SetCVal("xstep.cascade.unit", unit);
    IGESControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
        return content;
    content.read = true;
    reader.TransferRoots();
    // OneShape gives a single result as it is and several in one compound. read says that the file
    // was loaded, not that something was translated.
    MeasureShape(reader.OneShape(), content);
    return content;
}

}  // namespace torvex::outside
