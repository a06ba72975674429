// IGES files read through OpenCASCADE's IGES translator (see io.h). The
// translator's settings are process-wide; each read sets the ones it depends on
// before it starts, so that no earlier caller's choice leaks in.
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Reader.hxx>
#include <Interface_Static.hxx>
#include <ShapeFix_Face.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/io/io.h"
#include "platform/kernel/io/translator_lock.h"

namespace tvk {

std::mutex& translatorLock() {
    static std::mutex lock;
    return lock;
}

Outcome readIgesFaces(const std::string& path, const IgesReadOptions& options, std::vector<BodyPtr>& faces) {
    faces.clear();
    std::lock_guard<std::mutex> hold(translatorLock());
    return guarded("IGES read", [&]() -> Outcome {
        IGESControl_Reader reader;
        // Results in inches, whatever unit the file was written in.
        Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
        // 0: the preference the translator finds in the file; 2 and 3: the
        // parameter-space or the model-space curve first.
        const int mode = options.curves == IgesCurvePreference::parameterSpace ? 2
                         : options.curves == IgesCurvePreference::modelSpace   ? 3
                                                                               : 0;
        Interface_Static::SetIVal("read.surfacecurve.mode", mode);
        if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
            return Outcome::failure(Code::badData, "IGES read: the file cannot be read as IGES");
        reader.SetReadVisible(Standard_False);
        reader.TransferRoots();
        std::vector<BodyPtr> found;
        for (int i = 1; i <= reader.NbShapes(); ++i) {
            const TopoDS_Shape shape = reader.Shape(i);
            for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) {
                TopoDS_Face face = TopoDS::Face(e.Current());
                ShapeFix_Face fix(face);
                fix.Perform();
                const OpResult sheet = sheetOfFace(TopoDS::Face(fix.Face()));
                if (sheet.ok())
                    found.push_back(sheet.body);
            }
        }
        if (found.empty())
            return Outcome::failure(Code::badData, "IGES read: the file holds no surface");
        faces = std::move(found);
        return Outcome::success();
    });
}

}  // namespace tvk
