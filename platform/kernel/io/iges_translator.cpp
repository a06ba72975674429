// IGES files through OpenCASCADE's IGES translator and its colour layer (see
// io_iges.h), in the exchange module.
#include "platform/kernel/io/io_iges.h"

#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESCAFControl_Reader.hxx>
#include <IGESCAFControl_Writer.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESData_GlobalSection.hxx>
#include <IGESData_IGESModel.hxx>
#include <IGESData_IGESWriter.hxx>
#include <IGESSelect_WorkLibrary.hxx>
#include <Interface_Static.hxx>
#include <ShapeAnalysis_Shell.hxx>
#include <ShapeFix_Shape.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <UnitsMethods_LengthUnit.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XCAFPrs.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>

#include <cmath>
#include <fstream>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/io/translator_lock.h"
#include "platform/kernel/io/xcaf_items.h"

namespace tvk {

// One mutex for the whole process, because the Interface_Static settings are global: a call holds
// it from its first setting until the transfer is over, or another call could change the unit or
// curve mode in between.
std::mutex& translatorLock() {
    static std::mutex lock;
    return lock;
}

namespace {

// The settings every read and write depends on, set each time (they exist only
// once the controller was started).
void setCommonSettings() {
    IGESControl_Controller::Init();
    Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
}

// The body with its solids facing outward and each shell's faces agreeing: a
// solid of negative volume is turned, a shell whose faces disagree has them
// turned to agree with its first. A body that needs nothing comes back as it is.
BodyPtr orientedOutward(const BodyPtr& body) {
    // Only solids and sheets have face orientations to mend here; null and other kinds pass
    // through.
    if (!body || (body->kind() != BodyKind::solid && body->kind() != BodyKind::sheet))
        return body;
    const TopoDS_Shape& shape = shapeOf(*body);
    bool changed = false;
    TopoDS_Shape fixed = shape;
    if (body->kind() == BodyKind::solid) {
        BRep_Builder builder;
        TopoDS_Compound pieces;
        builder.MakeCompound(pieces);
        int solids = 0;
        for (TopExp_Explorer s(shape, TopAbs_SOLID); s.More(); s.Next(), ++solids) {
            GProp_GProps props;
            BRepGProp::VolumeProperties(s.Current(), props);
            TopoDS_Shape solid = s.Current();
            // The volume integral takes its sign from the face orientations, so a solid whose
            // faces point inward has a negative mass.
            if (props.Mass() < 0) {
                solid.Reverse();
                changed = true;
            }
            // Solids that were not turned are added too, since the compound replaces the whole
            // shape once one of them has changed.
            builder.Add(pieces, solid);
        }
        // A lone solid is taken out of the compound again, so the body stays a plain solid; two or
        // more stay together in it.
        if (changed)
            fixed = solids == 1 ? TopoDS_Iterator(pieces).Value() : TopoDS_Shape(pieces);
    } else {
        for (TopExp_Explorer s(shape, TopAbs_SHELL); s.More(); s.Next()) {
            ShapeAnalysis_Shell analysis;
            analysis.LoadShells(s.Current());
            // True means that faces of the shell disagree along an edge. The first such shell ends
            // the search, as the fix below runs on the whole shape.
            if (analysis.CheckOrientedShells(s.Current(), Standard_True)) {
                changed = true;
                break;
            }
        }
        if (changed) {
            ShapeFix_Shape fix(shape);
            fix.Perform();
            fixed = fix.Shape();
        }
    }
    if (!changed)
        return body;
    // makeBody sees only the shape, so the attributes are put back by hand. If it gives no body,
    // the unturned one is kept.
    const BodyPtr turned = makeBody(fixed);
    return turned ? turned->withAttributes(body->attributes()) : body;
}

int surfaceCurveMode(IgesCurvePreference curves) {
    // 0: the preference the file gives; 2 and 3: the parameter-space or the
    // model-space curve first.
    switch (curves) {
        case IgesCurvePreference::parameterSpace:
            return 2;
        case IgesCurvePreference::modelSpace:
            return 3;
        case IgesCurvePreference::file:
            break;
    }
    return 0;
}

// The text is passed as a C string, so it ends at the first zero byte.
Handle(TCollection_HAsciiString) text(const std::string& value) {
    return new TCollection_HAsciiString(value.c_str());
}

}  // namespace

// Settings, parsing, transfer, the walk over the document and the scaling all run under the lock,
// in that order. A failure empties the items and counts but keeps the log.
Outcome readIges(const std::string& path, const IgesReadOptions& options, IgesReadResult& result) {
    result = IgesReadResult{};
    std::lock_guard<std::mutex> hold(translatorLock());
    LogCapture log;
    const Outcome outcome = guarded("IGES read", [&]() -> Outcome {
        setCommonSettings();
        // The setting outlives the call, so it is written even for the default preference;
        // otherwise the previous read's choice would still hold.
        Interface_Static::SetIVal("read.surfacecurve.mode", surfaceCurveMode(options.curves));
        if (!readableFile(path))
            return Outcome::failure(Code::badData, "IGES read: the file is missing or empty");
        XcafDocument document;
        IGESCAFControl_Reader reader;
        reader.SetColorMode(Standard_True);
        reader.SetNameMode(Standard_False);
        reader.SetLayerMode(Standard_True);
        // False takes in all root entities, also those the file marks as not visible.
        reader.SetReadVisible(Standard_False);
        if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
            return Outcome::failure(Code::badData, "IGES read: the file cannot be read as IGES");
        // The shapes are made in the file's own unit and scaled to inches after:
        // made in inches from a file in millimetres, the translator turns the
        // faces of trimmed cylinders of a solid inside out.
        const Handle(IGESData_IGESModel) model = reader.IGESModel();
        // This is a copy: changes to it reach the model only through SetGlobalSection.
        IGESData_GlobalSection global = model->GlobalSection();
        const double fileUnitMm = global.UnitValue() * global.CascadeUnit();
        double toInches = 1.0;
        // A unit that is not finite or not positive, or within one part in 1e9 of an inch, leaves
        // toInches at exactly 1 and the transfer in inches.
        if (std::isfinite(fileUnitMm) && fileUnitMm > 0 && std::fabs(fileUnitMm - 25.4) > 1e-9 * 25.4) {
            global.SetCascadeUnit(fileUnitMm);
            model->SetGlobalSection(global);
            // The transfer takes its unit from the document's.
            XCAFDoc_DocumentTool::SetLengthUnit(document.doc(), fileUnitMm,
                                                UnitsMethods_LengthUnit_Millimeter);
            // For a file in millimetres fileUnitMm is 1 and toInches about 0.03937, so a length of
            // 254 becomes 10 inches.
            toInches = fileUnitMm / 25.4;
        }
        result.roots = reader.NbRootsForTransfer();
        // A file without roots is a success with no items.
        if (result.roots == 0)
            return Outcome::success();
        if (!reader.Transfer(document.doc()))
            return Outcome::failure(Code::badData, "IGES read: the file's entities cannot be translated");
        const Handle(XSControl_TransferReader) transfers = reader.WS()->TransferReader();
        // Roots are numbered from 1. One that gave no shape is not counted, so translatedRoots
        // below roots shows a partial translation.
        for (int i = 1; i <= result.roots; ++i)
            result.translatedRoots += transfers->ShapeResult(reader.RootForTransfer(i)).IsNull() ? 0 : 1;
        const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document.doc()->Main());
        const Handle(XCAFDoc_LayerTool) layers = XCAFDoc_DocumentTool::LayerTool(document.doc()->Main());
        TDF_LabelSequence roots;
        shapes->GetFreeShapes(roots);
        // Shared by the walks of all roots, so the count runs on from one root to the next.
        int counted = 0;
        for (const TDF_Label& root : roots) {
            XCAFPrs_IndexedDataMapOfShapeStyle styles;
            XCAFPrs::CollectStyleSettings(root, TopLoc_Location(), styles);
            ItemWalk walk(styles, result.items, result.refused, counted, layers);
            walk.visit(XCAFDoc_ShapeTool::GetShape(root), std::nullopt);
        }
        for (StepItem& item : result.items) {
            // The exact comparison is sound: toInches is either the untouched 1.0 or differs from
            // it by more than the tolerance above.
            if (toInches != 1.0) {
                const OpResult scaled = scaleBody(*item.body, Point3{0, 0, 0}, toInches, toInches, toInches);
                if (!scaled.ok())
                    return Outcome::failure(Code::badData,
                                            "IGES read: the file's shapes cannot be scaled to inches");
                item.body = scaled.body->withAttributes(item.body->attributes());
            }
            // The scale factor is positive and equal in all directions, so it leaves the sign of a
            // volume alone and the orientation can be judged after it.
            item.body = orientedOutward(item.body);
        }
        return Outcome::success();
    });
    // Taken before the outcome is looked at, so a failed read also hands back its messages.
    result.log = log.text();
    if (!outcome.ok()) {
        result.items.clear();
        result.refused.clear();
        result.roots = result.translatedRoots = 0;
    }
    return outcome;
}

// No lock is taken here: the path form called below takes it, and a std::mutex locked twice by one
// thread would deadlock. The result is reset first, so it is empty even if the path form is never
// reached.
Outcome readIges(const uint8_t* data, size_t size, const IgesReadOptions& options, IgesReadResult& result) {
    result = IgesReadResult{};
    return readThroughTemporaryFile("IGES read", "tvk-iges-", data, size,
                                    [&](const std::string& path) { return readIges(path, options, result); });
}

Outcome writeIges(const std::string& path, const std::vector<const Body*>& bodies,
                  const IgesWriteOptions& options) {
    std::lock_guard<std::mutex> hold(translatorLock());
    return guarded("IGES write", [&]() -> Outcome {
        setCommonSettings();
        // The settings come before the writer is constructed, since it takes its unit from them at
        // that point. An unknown unit name is refused here, before the file is touched.
        if (!Interface_Static::SetCVal("write.iges.unit", options.unit.c_str()))
            return Outcome::failure(Code::invalidArgument, "IGES write: unknown unit " + options.unit);
        Interface_Static::SetIVal("write.iges.brep.mode", options.solidsAsSolids ? 1 : 0);
        Interface_Static::SetIVal("write.surfacecurve.mode", options.parameterCurves ? 1 : 0);
        XcafDocument document;
        const int added = document.addBodies(bodies);
        IGESCAFControl_Writer writer;
        writer.SetColorMode(Standard_True);
        writer.SetNameMode(Standard_False);
        writer.SetLayerMode(Standard_False);
        // With nothing added there is nothing to transfer; the model is then written by the branch
        // for empty files below.
        if (added > 0 && !writer.Transfer(document.doc()))
            return Outcome::failure(Code::failed, "IGES write: the bodies cannot be translated");
        const Handle(IGESData_IGESModel) model = writer.Model();
        IGESData_GlobalSection global = model->GlobalSection();
        // The names go in after the transfer and before the model is written, on both paths.
        global.SetAuthorName(text(options.author));
        global.SetCompanyName(text(options.company));
        global.SetSendName(text(options.product));
        model->SetGlobalSection(global);
        if (added == 0) {
            // The translator writes no model without entities; the start, global
            // and terminate sections are written straight through the file writer.
            IGESData_IGESWriter text(model);
            // SendModel only builds the text in memory; Print puts it into the stream.
            text.SendModel(IGESSelect_WorkLibrary::DefineProtocol());
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            // The flush is part of the test because buffered output can fail as late as that, on a
            // full disk for example.
            if (!out || !text.Print(out) || !out.flush())
                return Outcome::failure(Code::failed, "IGES write: the file cannot be written");
            return Outcome::success();
        }
        if (!writer.Write(path.c_str()))
            return Outcome::failure(Code::failed, "IGES write: the file cannot be written");
        return Outcome::success();
    });
}

}  // namespace tvk
