// Sheets from single faces.
#include "platform/kernel/bodies/face_sheet.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRep_Builder.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>

#include <string>

#include "platform/kernel/bodies/history_occt.h"
#include "platform/kernel/bodies/ops_occt.h"

namespace tvk {

OpResult sheetFromFace(const Body& body, int face) {
    return guardedOp("sheet from face", Fault::sheetMaking, [&]() -> OpResult {
        if (face < 0 || face >= body.faceCount())
            return failedOp(Code::invalidArgument,
                            "sheet from face: the body has no face at position " + std::to_string(face));
        // Copy the geometry too, so the sheet shares nothing with the body it came from.
        BRepBuilderAPI_Copy copy(faceAt(body, face), Standard_True, Standard_False);
        if (!copy.IsDone() || copy.Shape().IsNull())
            return failedOp(Code::failed, "sheet from face: the kernel could not copy the face");
        TopoDS_Shell shell;
        BRep_Builder builder;
        builder.MakeShell(shell);
        builder.Add(shell, copy.Shape());
        auto topology = makeTopology(shell);

        // Only the chosen face and its own edges have images in the copy; asking the
        // copy about any other sub-shape raises, and such a sub-shape is gone.
        TopTools_ListOfShape one;
        auto modified = [&](const TopoDS_Shape& s) -> const TopTools_ListOfShape& {
            one.Clear();
            try {
                const TopoDS_Shape& image = copy.ModifiedShape(s);
                if (!image.IsNull())
                    one.Append(image);
            } catch (const Standard_Failure&) {
            }
            return one;
        };
        auto gone = [](const TopoDS_Shape&) { return true; };
        const std::vector<const Body*> inputs{&body};
        OpResult r;
        r.history = buildHistory(inputs, *topology, modified, gone);
        r.body = carryOver(inputs, topology, r.history);
        return r;
    });
}

}  // namespace tvk
