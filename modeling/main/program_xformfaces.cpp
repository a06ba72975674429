// Wires the face-transform features (see program_xformfaces.h).
#include "modeling/main/program_xformfaces.h"

#include "modeling/main/program_drafting.h"
#include "modeling/main/program_sketch.h"
#include "modeling/tools/xform/xform_faces.h"

namespace {

// The face-transform features, and the mirror's copies tied by symmetry to
// their originals in sketch mode.
class ProgramXFormServices : public XFormFaceServices {
  public:
    void MirrorSymmetry(const Pt3D& point, const Pt3D& normal, const kelList& originals,
                        const kelList& copies) override {
        program_sketch::MirrorSymmetry(point, normal, originals, copies);
    }
    void CopyBomAttributes(EntData& source, EntData& copy) override {
        program_drafting::CopyBomAttributes(source, copy);
    }
};

ProgramXFormServices g_faces;

}  // namespace

void program_InstallXFormFaces() {
    xform_SetServices(&g_faces);
}

void program_RemoveXFormFaces() {
    xform_SetServices(nullptr);
}
