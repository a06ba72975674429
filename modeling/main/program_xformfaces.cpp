// Wires the face-transform features (see program_xformfaces.h).
#include "modeling/main/program_xformfaces.h"

#include "modeling/tools/xform/xform_faces.h"

namespace {

XFormFaceServices g_faces;

}  // namespace

void program_InstallXFormFaces() {
    xform_SetServices(&g_faces);
}

void program_RemoveXFormFaces() {
    xform_SetServices(nullptr);
}
