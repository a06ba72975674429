// The curve kinds of the native document (see curve_doc.h).
#include "modeling/cad_entities/curves/curve_doc.h"

#include <memory>

#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/conic.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/curves/spline.h"
#include "modeling/files/doc_factory.h"

// Ties eight curve type codes to factories, through which the document makes an entity when it
// knows only the code. Each factory ignores its int argument and returns a default-constructed
// curve in a unique_ptr, so the caller owns it. The second member of each registration stays
// empty. A new kind needs a line in both functions, or its factory outlives the unregistering.
void curve_RegisterDocumentKinds() {
    DOC_RegisterEntityKind(ENT_POINT, {[](int) { return std::make_unique<PointClass>(); }, {}});
    DOC_RegisterEntityKind(ENT_LINE, {[](int) { return std::make_unique<LineClass>(); }, {}});
    DOC_RegisterEntityKind(ENT_CIRCLE, {[](int) { return std::make_unique<CircleClass>(); }, {}});
    DOC_RegisterEntityKind(ENT_CONIC, {[](int) { return std::make_unique<ConicClass>(); }, {}});
    DOC_RegisterEntityKind(ENT_ELLIPSE, {[](int) { return std::make_unique<EllipseClass>(); }, {}});
    DOC_RegisterEntityKind(ENT_SPLINE, {[](int) { return std::make_unique<SplineClass>(); }, {}});
    DOC_RegisterEntityKind(ENT_ACURVE, {[](int) { return std::make_unique<ACurveClass>(); }, {}});
    DOC_RegisterEntityKind(ENT_BSPL, {[](int) { return std::make_unique<BSplClass>(); }, {}});
}

// Removal uses the same call with an empty registration under each code. The codes must match
// those registered above one for one; the order does not matter.
void curve_UnregisterDocumentKinds() {
    DOC_RegisterEntityKind(ENT_POINT, {});
    DOC_RegisterEntityKind(ENT_LINE, {});
    DOC_RegisterEntityKind(ENT_CIRCLE, {});
    DOC_RegisterEntityKind(ENT_CONIC, {});
    DOC_RegisterEntityKind(ENT_ELLIPSE, {});
    DOC_RegisterEntityKind(ENT_SPLINE, {});
    DOC_RegisterEntityKind(ENT_ACURVE, {});
    DOC_RegisterEntityKind(ENT_BSPL, {});
}
