// The transform tools' state record (see xform_state.h).
#include "modeling/xform/xform_state.h"

#include "modeling/base/check.h"

XFormState gXForm;

void xform_ResetFaceState() {
    gXForm.facesActive = false;
    gXForm.faceCarrier = nullptr;
    gXForm.faceOwner = nullptr;
    gXForm.faceIds.clear();
    gXForm.firstFaceId = 0;
}

int32_t xform_GetFacesMode() {
    return gXForm.facesMode;
}

void xform_ResetState() {
    gXForm = XFormState{};
}

double& xform_MatrixElement(Matrix3D& matrix, int row, int column) {
    // An index outside the matrix reads the last element instead of memory beyond it.
    if (!TVX_CHECK(row >= 0 && row < 4 && column >= 0 && column < 4,
                   "a matrix element index is outside 0..3"))
        return matrix.m[3][3];
    return matrix.m[row][column];
}
