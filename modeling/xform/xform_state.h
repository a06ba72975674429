// XFormState: the one state record of the transform tools of the "XForm:"
// palette and the machinery they share (the running item, the objects/faces
// mode, the faces being transformed, the targets, the transform being applied
// while dependents regenerate, the copy toggle, the memory of the last
// operation and the tools' remembered values). It lives as long as the
// program runs; gXForm is the record. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class EntData;

// lastOpKind after an operation that a typed value may redo.
inline constexpr int16_t XFORM_LAST_OP_REDOABLE = 3;

struct XFormState {
    // The palette item (0..9) of the tool that runs.
    int16_t currentItem = 0;
    // 0 objects, 1 faces; remembered as "gCopyType" of "Last Tools Options".
    int32_t facesMode = 0;
    // The running operation transforms faces.
    bool facesActive = false;
    EntData* faceOwner = nullptr;    // the solid whose faces move (not owned)
    EntData* faceCarrier = nullptr;  // the carrier of the running face operation (the model list owns it)
    std::vector<int32_t> faceIds;    // the faces, in pick order
    int32_t firstFaceId = 0;
    // The entities an objects-mode operation transforms (not owned), refilled
    // by xform_CollectTargets before each operation.
    kelList targets;
    // The transform while dependents regenerate; the identity (kind 32) otherwise.
    Matrix3D currentMatrix;
    std::string objectPrompt;
    std::string facePrompt;
    // 1 while the Control key makes the next operation a copy.
    int16_t copyToggle = 0;
    // XFORM_LAST_OP_REDOABLE after an operation a typed value may redo, else 0.
    int16_t lastOpKind = 0;
    // The copy flag of the last operation.
    int16_t lastCopy = 0;
    // The undo command of the last operation (its sequence number; 0 none):
    // a typed value redoes that operation only while its command is still the
    // top of the history, so the user's own commands are never undone.
    uint32_t lastCommand = 0;
    Pt3D lastPoint{0.0, 0.0, 0.0};
    Pt3D lastAxis{0.0, 0.0, 1.0};
    double scaleX = 1.0;
    double scaleY = 1.0;
    double scaleZ = 1.0;
    // The Scale tool: 1 uniform by three points, 2 three factors (the bar's
    // choice); the uniform factor; 1 once the centre of the running
    // three-point input was clicked.
    double scaleMode = 1.0;
    double scaleFactor = 1.0;
    int16_t scaleCentrePicked = 0;
    Pt3D pathDirection{0.0, 0.0, 1.0};
    // The offset last typed on the Translate tool's edit bar.
    double translateOffset[3] = {0.5, 0.5, 0.5};
    double rotateAngle = 45.0;
    // The Control-key state xform_ControlKeyHook saw last; -1 before a pass.
    int32_t controlState = -1;
    // Set while a duplicate run that has already asked the long-move question
    // (once for the whole run) applies its steps: xform_Apply asks no more.
    bool moveConfirmed = false;
    // The Linear duplicate tool: positions and rows (the original's
    // included), the column step and the row vector (set on first use), and
    // whether the copies are linked instances.
    uint32_t linearCols = 5;
    uint32_t linearRows = 3;
    Pt3D linearColDelta{0.0, 0.0, 0.0};
    Pt3D linearRowDelta{0.0, 0.0, 0.0};
    bool linearDeltasSet = false;
    int16_t linearInstances = 0;
    // The Path tool: the number of copies and the path of the running tool
    // (not owned).
    int16_t pathCount = 3;
    EntData* pathCurve = nullptr;
};

// The record.
extern XFormState gXForm;

// facesActive false, no carrier or owner, no faces, firstFaceId 0.
void xform_ResetFaceState();
int32_t xform_GetFacesMode();
// Everything back to its start values (a new run, tests).
void xform_ResetState();
// Element (row, column), both 0..3, of the matrix; the translation is row 3.
double& xform_MatrixElement(Matrix3D& matrix, int row, int column);
