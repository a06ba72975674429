// CPClass: construction, the two frames, the orientation kinds, the saved form,
// undo and transform, and the active plane's record in the native document.
#include "modeling/cad_entities/workplane/cp.h"

#include <cmath>
#include <memory>
#include <new>

#include "modeling/base/fio.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/base/txt.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/cad_entities/workplane/cp_services.h"
#include "modeling/ports/status_port.h"
#include "modeling/undo/hook/undo.h"

CPClass* ActivePlane = nullptr;

namespace {

// The showAxes of planes created next: the value last chosen for any plane.
uint8_t g_defaultShowAxes = 0;

// The plane read from a document until the document has finished loading.
std::unique_ptr<CPClass>& ReadPlane() {
    static std::unique_ptr<CPClass> plane;
    return plane;
}

// The outline of the axes icon in plane units: an X arrow reaching 8 and a Y
// arrow reaching 5, drawn as one polyline.
constexpr double kIconOutline[CP_ICON_POINTS][2] = {
    {-1, 1}, {4, 1},    {4, 1.5}, {8, 0},   {4, -1.5}, {4, -1}, {-1, -1},
    {-1, 4}, {-1.5, 4}, {0, 5},   {1.5, 4}, {1, 4},    {1, -1},
};

// How close two unit directions must be (1 - their dot product) to count as one;
// kAlignedDot is the smallest dot product of an axis on a principal direction.
constexpr double kAlignedTolerance = 1e-14;
constexpr double kAlignedDot = 1.0 - kAlignedTolerance;

// Text ids of the orientation titles and of the missing-plane message.
constexpr uint32_t kTextOther = 848;
constexpr uint32_t kTextFront = 849;
constexpr uint32_t kTextTop = 850;
constexpr uint32_t kTextRight = 851;
constexpr uint32_t kTextView = 852;
constexpr uint32_t kTextNoPlaneRecord = 853;

Pt3D ViewVectorToWorld(const CPView& view, const Pt3D& v) {
    return view.ViewToWorld(v) - view.ViewToWorld(Pt3D(0, 0, 0));
}

bool SameDirection(const Pt3D& a, const Pt3D& b) {
    const double d = a * b;
    return d > 0 && 1.0 - d < kAlignedTolerance;
}

}  // namespace

// ---- life ---------------------------------------------------------------------

CPClass::CPClass(uint8_t subType) {
    SetType(ENT_CP);
    SetSubType(subType);
    Flags().hiddenState = 1;
    const Pt3D origin(0, 0, 0);
    const Pt3D x(1, 0, 0);
    const Pt3D y(0, 1, 0);
    const Pt3D n = x ^ y;
    Pt3D icon[CP_ICON_POINTS];
    for (int i = 0; i < CP_ICON_POINTS; ++i)
        icon[i].Set(kIconOutline[i][0], kIconOutline[i][1], 0.0);
    AssignPts(icon, CP_ICON_POINTS);
    SetAxes(x, y, n, origin);
    dispXAxis_ = x;
    dispYAxis_ = y;
    dispNormal_ = n;
    dispOrigin_ = origin;
    showAxes_ = g_defaultShowAxes;
}

CPClass::~CPClass() {
    if (ActivePlane == this)
        ActivePlane = nullptr;
}

// ---- frames -------------------------------------------------------------------

void CPClass::SetFlag(uint8_t show) {
    showAxes_ = show;
    g_defaultShowAxes = show;
}

uint8_t CPClass::DefaultShowAxes() {
    return g_defaultShowAxes;
}

void CPClass::SetAxes(const Pt3D& x, const Pt3D& y, const Pt3D& n, const Pt3D& o) {
    xAxis_ = x;
    yAxis_ = y;
    normal_ = n;
    origin_ = o;
}

void CPClass::CopyPlane(const CPClass& source) {
    if (&source == this)
        return;
    xAxis_ = source.xAxis_;
    yAxis_ = source.yAxis_;
    normal_ = source.normal_;
    origin_ = source.origin_;
    dispXAxis_ = source.dispXAxis_;
    dispYAxis_ = source.dispYAxis_;
    dispNormal_ = source.dispNormal_;
    dispOrigin_ = source.dispOrigin_;
    matrixA_ = source.matrixA_;
    matrixB_ = source.matrixB_;
    showAxes_ = source.showAxes_;
}

void CPClass::UpdateDisplayAxes() {
    const CPView* view = cp_Services().CurrentView();
    const Pt3D d = view != nullptr ? view->ViewDirection() : Pt3D(0, 0, 0);
    const double a = view != nullptr ? normal_ * d : 1.0;
    if (std::fabs(a) >= 0.0001) {
        dispXAxis_ = xAxis_;
        dispYAxis_ = yAxis_;
        dispNormal_ = normal_;
    } else {
        // The view looks along the plane: face the viewer so that points can
        // still be placed, with X along the view's horizontal.
        dispNormal_ = d;
        dispXAxis_ = ViewVectorToWorld(*view, Pt3D(1, 0, 0));
        dispXAxis_.Normalize();
        if (1.0 - std::fabs(dispXAxis_ * dispNormal_) < 0.0001)
            dispXAxis_.Set(0, 1, 0);
        dispYAxis_ = dispNormal_ ^ dispXAxis_;
        if (dispYAxis_ * Pt3D(0, 0, 1) < 0.9999) {
            dispYAxis_ = dispXAxis_ ^ dispNormal_;
            dispNormal_ = dispXAxis_ ^ dispYAxis_;
        }
    }
    dispOrigin_ = origin_;
}

void CPClass::SetDisplayToScreen() {
    const CPView* view = cp_Services().CurrentView();
    if (view == nullptr)
        return;
    const Pt3D p0 = view->ScreenToWorld(0, 0);
    const Pt3D p1 = view->ScreenToWorld(100, 0);
    const Pt3D p2 = view->ScreenToWorld(0, 100);
    dispXAxis_ = p1 - p0;
    dispXAxis_.Normalize();
    dispYAxis_ = p2 - p0;
    dispYAxis_.Normalize();
    dispYAxis_.Negate();  // screen rows grow downward
    dispNormal_ = dispXAxis_ ^ dispYAxis_;
    dispOrigin_ = origin_;
}

int CPClass::GetKindName(char* buffer, int size) const {
    const double t = kAlignedDot;
    const Pt3D& n = dispNormal_;
    const Pt3D& x = dispXAxis_;
    const bool topFrame = n.z > t && x.x > t;
    const bool rightFrame = n.x > t && x.y > t;
    const bool frontFrame = -n.y > t && x.x > t;
    const bool aerospace = cp_Services().AerospaceViewDefs();
    int kind = CP_KIND_OTHER;
    if (IsSubType(ENT_QUERY_VALUE) == CP_SUBTYPE_NAMED) {
        kind = CP_KIND_OTHER;
    } else if (IsSubType(ENT_QUERY_VALUE) == CP_SUBTYPE_WORLD) {
        kind = CP_KIND_WORLD;
    } else if (topFrame) {
        kind = CP_KIND_TOP;
    } else if (aerospace ? frontFrame : rightFrame) {
        kind = CP_KIND_RIGHT;
    } else if (aerospace ? rightFrame : frontFrame) {
        kind = CP_KIND_FRONT;
    } else if (const CPView* view = cp_Services().CurrentView(); view != nullptr) {
        Pt3D depth = ViewVectorToWorld(*view, Pt3D(0, 0, 1));
        Pt3D across = ViewVectorToWorld(*view, Pt3D(1, 0, 0));
        depth.Normalize();
        across.Normalize();
        if (SameDirection(n, depth) && SameDirection(x, across))
            kind = CP_KIND_VIEW;
    }
    if (buffer != nullptr && size > 0) {
        if (kind == CP_KIND_WORLD) {
            STR_CopyN(buffer, "GLOBAL", static_cast<std::size_t>(size));
        } else {
            uint32_t id = kTextOther;
            switch (kind) {
                case CP_KIND_TOP:
                    id = kTextTop;
                    break;
                case CP_KIND_RIGHT:
                    id = kTextRight;
                    break;
                case CP_KIND_FRONT:
                    id = kTextFront;
                    break;
                case CP_KIND_VIEW:
                    id = kTextView;
                    break;
                default:
                    break;
            }
            STR_CopyN(buffer, IString_GetString(id), static_cast<std::size_t>(size));
            IString_ReleaseString(id);
        }
    }
    return kind;
}

// ---- saved form -----------------------------------------------------------------

int CPClass::WriteData(FILE* stream, signed char mode, int) {
    if (stream == nullptr)
        return 0;
    const long start = FIO_BeginBlock(stream, mode);
    FIO_WriteShort(stream, mode, CP_RECORD_VERSION);
    for (const Pt3D* p :
         {&xAxis_, &yAxis_, &normal_, &origin_, &dispXAxis_, &dispYAxis_, &dispNormal_, &dispOrigin_})
        p->Write(stream, mode);
    matrixA_.Write(stream, mode);
    matrixB_.Write(stream, mode);
    FIO_WriteChar(stream, mode, showAxes_);
    FIO_EndBlock(stream, mode, start);
    return FIO_Failed(stream) ? 0 : ENT_READ_OK;
}

int CPClass::ReadData(FILE* stream, signed char mode) {
    if (mode == FIO_MODE_PLAIN)
        return ENT_READ_DECLINED;
    if (stream == nullptr)
        return ENT_READ_FAILED;
    const bool blocks = mode == FIO_MODE_TEXT_DOC || mode == FIO_MODE_BINARY_DOC;
    const long blockStart = std::ftell(stream);
    if (blocks && FIO_ReadBlockLength(stream, mode) == 0)
        return ENT_READ_FAILED;
    const int16_t version = FIO_ReadBlockVersion(stream, mode);
    if (FIO_Failed(stream))
        return ENT_READ_FAILED;
    if (version != CP_RECORD_VERSION) {
        // A record of another version: step over the whole block so that the
        // next record starts where it should. Without a block length there is no
        // way to find the next record.
        if (!blocks || blockStart < 0 || FIO_Seek(stream, blockStart) != 0 || !FIO_SkipBlock(stream, mode))
            return ENT_READ_FAILED;
        return ENT_READ_DECLINED;
    }
    // Read into a copy so that a damaged record leaves the plane as it was.
    Pt3D points[8];
    for (Pt3D& p : points)
        p.Read(stream, mode);
    Matrix3D a;
    Matrix3D b;
    a.Read(stream, mode);
    b.Read(stream, mode);
    const uint8_t show = FIO_ReadChar(stream, mode);
    if (FIO_Failed(stream))
        return ENT_READ_FAILED;
    xAxis_ = points[0];
    yAxis_ = points[1];
    normal_ = points[2];
    origin_ = points[3];
    dispXAxis_ = points[4];
    dispYAxis_ = points[5];
    dispNormal_ = points[6];
    dispOrigin_ = points[7];
    matrixA_ = a;
    matrixB_ = b;
    showAxes_ = show;
    UpdateDisplayAxes();
    return ENT_READ_OK;
}

// ---- undo and transform --------------------------------------------------------

int16_t CPClass::Undo(int action, int32_t value) {
    // A plane keeps no class data beyond its points; its frames, matrices and
    // showAxes are not part of any undo record.
    return undo_RecordPointsEntity(this, action, value, "modeling/cad_entities/workplane/cp", __LINE__);
}

void CPClass::Transform(int, Matrix3D) {}

// ---- the active plane's document record ---------------------------------------

int cp_WriteActivePlane(FILE* stream, signed char mode, int generation) {
    if (stream == nullptr)
        return 0;
    // A document is always written with a plane record, so that it reads back:
    // without an active plane the world plane stands in. The stand-in must not
    // draw on the entity id counter: saving the same model twice gives the same
    // bytes. It carries the stored world plane's id when the model has one, as
    // the active plane would after activating it, and 0 otherwise.
    std::unique_ptr<CPClass> standIn;
    CPClass* plane = ActivePlane;
    if (plane == nullptr) {
        const int32_t nextId = ent_GetNextEntityId();
        standIn = std::make_unique<CPClass>(CP_SUBTYPE_WORLD);
        ent_SetNextEntityId(nextId);
        const CPClass* world = cp_GetGlobalPlane(false);
        standIn->Flags().entityId = world != nullptr ? world->GetId() : 0;
        plane = standIn.get();
    }
    FIO_WriteShort(stream, mode, static_cast<int16_t>(ENT_CP));
    const int result = plane->Write(stream, mode, generation);
    return result == ENT_READ_OK && !FIO_Failed(stream) ? 1 : 0;
}

int cp_ReadPlane(FILE* stream, signed char mode) {
    if (mode == FIO_MODE_PLAIN)
        return 100;
    ReadPlane().reset();
    if (stream == nullptr)
        return 0;
    const int16_t type = FIO_ReadShort(stream, mode);
    if (FIO_Failed(stream))
        return 0;
    if (type != ENT_CP) {
        status_Port().ui_ShowStatus(4, 0, IString_GetString(kTextNoPlaneRecord));
        IString_ReleaseString(kTextNoPlaneRecord);
        return 0;
    }
    std::unique_ptr<CPClass> plane;
    try {
        plane = std::make_unique<CPClass>(CP_SUBTYPE_CURRENT);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    plane->AssignPts(nullptr, 0);
    const int result = plane->Read(stream, mode);
    if (result == ENT_READ_OK) {
        ReadPlane() = std::move(plane);
        return 1;
    }
    // A plane record of another version was stepped over whole: the document
    // reads on and the window keeps its own plane.
    if (result == ENT_READ_DECLINED && !FIO_Failed(stream))
        return 1;
    return 0;
}

void cp_ApplyReadPlane() {
    std::unique_ptr<CPClass> plane = std::move(ReadPlane());
    if (!plane)
        return;
    cp_SetActive(plane.get(), false);
    cp_Services().win_RefreshStatusAreas();
}

bool cp_HasReadPlane() {
    return ReadPlane() != nullptr;
}

void cp_Startup() {}

void cp_Shutdown() {}
