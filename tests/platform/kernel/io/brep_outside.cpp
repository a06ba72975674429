// OpenCASCADE's own native shape files converted to STEP and IGES by its own
// writers (see outside_readers.h).
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Writer.hxx>
#include <TopoDS_Shape.hxx>

#include "tests/platform/kernel/io/outside_measure.h"
#include "tests/platform/kernel/io/outside_readers.h"

namespace torvex::outside {

// Reads a native shape file, writes the shape once as STEP and once as IGES, and measures the
// shape in memory rather than either written file. content.read is set only after both writes
// succeed, so a failure at any step returns before anything is measured. If the IGES half fails,
// the STEP file is already on disk.
StepContent ConvertBrep(const std::string& brep, const std::string& step, const std::string& iges) {
    StepContent content;
    TopoDS_Shape shape;
    BRep_Builder builder;
    if (!BRepTools::Read(shape, brep.c_str(), builder) || shape.IsNull())
        return content;
    // Init comes first because it registers the parameters set below. Their values are
    // process-wide and stay in force after the return.
    STEPControl_Controller::Init();
    Interface_Static::SetCVal("xstep.cascade.unit", "MM");
    Interface_Static::SetCVal("write.step.unit", "MM");
    Interface_Static::SetCVal("write.step.schema", "AP214IS");
    STEPControl_Writer stepWriter;
    if (stepWriter.Transfer(shape, STEPControl_AsIs) != IFSelect_RetDone ||
        stepWriter.Write(step.c_str()) != IFSelect_RetDone)
        return content;
    IGESControl_Controller::Init();
    Interface_Static::SetCVal("xstep.cascade.unit", "MM");
    Interface_Static::SetCVal("write.iges.unit", "MM");
    Interface_Static::SetIVal("write.iges.brep.mode", 1);
    IGESControl_Writer igesWriter("MM", 1);
    if (!igesWriter.AddShape(shape) || !igesWriter.Write(iges.c_str()))
        return content;
    content.read = true;
    MeasureShape(shape, content);
    return content;
}

}  // namespace torvex::outside
