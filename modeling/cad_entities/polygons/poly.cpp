// The polygon entity (see poly.h): its construction, sizes, update, moves,
// copies, picks and undo records. The outline is in poly_outline.cpp, the
// curve conversions in poly_curves.cpp, the record in poly_record.cpp and the
// drawing in poly_draw.cpp.
#include "modeling/cad_entities/polygons/poly.h"

#include <cmath>
#include <cstring>

#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/math/matrix3d.h"
#include "modeling/undo/hook/undo.h"

namespace {

uint8_t g_defaultOutline = 1;
uint8_t g_defaultFillPattern = 0;
bool g_fillingOn = false;

// An undo snapshot is the block copied byte for byte into the record the
// history owns: each record keeps its own copy, so two snapshots never share
// storage.
void RestoreBlock(EntData* entity, void* block, int32_t size) {
    PolyClass* polygon = poly_Of(entity);
    if (polygon == nullptr || block == nullptr || size != static_cast<int32_t>(sizeof(PolyBlock)))
        return;
    std::memcpy(&polygon->Block(), block, sizeof(PolyBlock));
    polygon->ClearDPoints();
}

bool CaptureBlock(EntData* entity, std::vector<unsigned char>* out) {
    const PolyClass* polygon = poly_Of(entity);
    if (polygon == nullptr || out == nullptr)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&polygon->Block());
    out->assign(bytes, bytes + sizeof(PolyBlock));
    return true;
}

// The component of v along the unit axis, signed against it: the length of
// the foot's offset, negative when it points against the axis (or is zero).
double SignedExtent(const Pt3D& v, const Pt3D& axis) {
    Pt3D unit = axis;
    if (!unit.Normalize())
        return 0;
    const Pt3D foot = unit * (v * unit);
    const double length = foot.Length();
    if (length <= 0)
        return -0.0;
    Pt3D direction = foot;
    direction.Normalize();
    return direction * unit < 0.99 ? -length : length;
}

Pt3D WithLength(const Pt3D& v, double length) {
    Pt3D out;
    Pt3D_WithLength(&out, v, length);
    return out;
}

}  // namespace

PolyClass* poly_Of(EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_POLY ? dynamic_cast<PolyClass*>(entity) : nullptr;
}

const PolyClass* poly_Of(const EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_POLY ? dynamic_cast<const PolyClass*>(entity) : nullptr;
}

uint8_t poly_DefaultOutline() {
    return g_defaultOutline;
}

void poly_SetDefaultOutline(uint8_t on) {
    g_defaultOutline = on;
}

uint8_t poly_DefaultFillPattern() {
    return g_defaultFillPattern;
}

void poly_SetDefaultFillPattern(uint8_t pattern) {
    g_defaultFillPattern = pattern;
    g_fillingOn = pattern != 0;
}

bool poly_FillingOn() {
    return g_fillingOn;
}

namespace {
PolyEpsFill g_epsFill;
}  // namespace

void poly_SetEpsFill(PolyEpsFill writer) {
    g_epsFill = std::move(writer);
}

void eps_CaptureFilledPolygon(const Pt3D* points, int count, const Color8& color, int pattern) {
    if (g_epsFill)
        g_epsFill(points, count, color, pattern);
}

PolyClass::PolyClass() {
    SetType(ENT_POLY);
    SetSubType(0);
    Pen() = ent_Services().DefaultPen();
    block_.outline = g_defaultOutline;
    block_.fillPattern = g_fillingOn ? g_defaultFillPattern : 0;
    if (ActivePlane != nullptr) {
        block_.xAxis = ActivePlane->GetXAxis();
        block_.yAxis = ActivePlane->GetYAxis();
    }
    block_.fillColor = Pen().GetColor();
}

PolyClass::~PolyClass() = default;

Pt3D PolyClass::GetNormal() const {
    const Pt3D n = block_.xAxis ^ block_.yAxis;
    return block_.normalReversed != 0 ? -n : n;
}

int PolyClass::SetAxes(const Pt3D* axes) {
    if (axes == nullptr)
        return 0;
    block_.xAxis = axes[0];
    block_.yAxis = axes[1];
    return 1;
}

void PolyClass::PlacePointsForSize() {
    const double w = block_.width, h = block_.height;
    const Pt3D& x = block_.xAxis;
    const Pt3D& y = block_.yAxis;
    switch (IsSubType()) {
        case POLY_RECT_CENTRE:
            if (NumDefPts() >= 2) {
                const Pt3D p = RefPts(0) + WithLength(x, w / 2) + WithLength(y, h / 2);
                SetPts(1, p.x, p.y, p.z);
            }
            break;
        case POLY_RECT_CORNERS:
            if (NumDefPts() >= 2) {
                const Pt3D p = RefPts(0) + WithLength(x, w) + WithLength(y, h);
                SetPts(1, p.x, p.y, p.z);
            }
            break;
        case POLY_RECT_ROT_CENTRE:
        case POLY_RECT_ROT_CORNER:
            if (NumDefPts() >= 3) {
                const double f = IsSubType() == POLY_RECT_ROT_CENTRE ? 0.5 : 1.0;
                const Pt3D p1 = RefPts(0) + WithLength(x, w * f);
                const Pt3D p2 = p1 + WithLength(y, h * f);
                SetPts(1, p1.x, p1.y, p1.z);
                SetPts(2, p2.x, p2.y, p2.z);
            }
            break;
        default:
            break;
    }
}

int PolyClass::SetWidth(double width) {
    block_.width = width;
    PlacePointsForSize();
    return 1;
}

int PolyClass::SetHeight(double height) {
    block_.height = height;
    PlacePointsForSize();
    return 1;
}

void PolyClass::DeriveSizes() {
    const uint8_t s = IsSubType();
    if ((s == POLY_RECT_CENTRE || s == POLY_RECT_CORNERS) && NumDefPts() >= 2) {
        const double f = s == POLY_RECT_CENTRE ? 2.0 : 1.0;
        const Pt3D d = RefPts(1) - RefPts(0);
        block_.width = f * SignedExtent(d, block_.xAxis);
        block_.height = f * SignedExtent(d, block_.yAxis);
    } else if ((s == POLY_RECT_ROT_CENTRE || s == POLY_RECT_ROT_CORNER) && NumDefPts() >= 3) {
        const double f = s == POLY_RECT_ROT_CENTRE ? 2.0 : 1.0;
        const Pt3D n = block_.xAxis ^ block_.yAxis;
        Pt3D x = RefPts(1) - RefPts(0);
        const double side = x.Length();
        if (side > 0 && x.Normalize()) {
            Pt3D y = n ^ x;
            if (y.Normalize()) {
                block_.xAxis = x;
                block_.yAxis = y;
            }
        }
        block_.width = f * side;
        block_.height = f * SignedExtent(RefPts(2) - RefPts(1), block_.yAxis);
    }
}

void PolyClass::Tessellate(int, double, double) {
    std::vector<Pt3D> outline;
    BuildVertices(this, &outline);
    if (outline.empty()) {
        ClearDPoints();
        return;
    }
    AssignDPoints(outline.data(), 1, static_cast<int32_t>(outline.size()));
    SetDisplayKind(1);
}

int PolyClass::Update() {
    if (IsSubType() == POLY_CURVES && !UpdateFromCurves(this))
        return 0;
    return UpdateGathered();
}

int PolyClass::UpdateGathered() {
    DeriveSizes();
    PlaceStarInner(this);
    // The outline first: the snap points of a polygon are its display vertices.
    Tessellate(0, 0, 0);
    ComputeExtents(17);
    FlagData& f = Flags();
    if (f.hiddenState == 0 || f.hiddenState == 2)
        SetSnapCache(ent_Services().SCData_RebuildSnapCache(*this));
    else
        SetSnapCache(nullptr);
    link_Propagate(0, this);
    f.SetNeedsRegen(0);
    return 1;
}

void PolyClass::Transform(int kind, Matrix3D matrix) {
    if (!HasPoints() || PointMarks().empty())
        kind = 2;
    if (kind == 1) {
        const Pt3D move(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
        const uint8_t s = IsSubType();
        if (s == POLY_FREE || s == POLY_CURVES) {
            for (const PointMark& mark : PointMarks())
                if (mark.index >= 0 && mark.index < NumDefPts()) {
                    const Pt3D p = RefPts(mark.index) + move;
                    SetPts(mark.index, p.x, p.y, p.z);
                }
        } else if (PointMarks().size() == 1 && PointMarks()[0].index >= 0 &&
                   PointMarks()[0].index < NumDefPts()) {
            const int32_t i = PointMarks()[0].index;
            const Pt3D p = RefPts(i) + move;
            SetPts(i, p.x, p.y, p.z);
        } else {
            kind = 2;
        }
    }
    if (kind == 2 || kind == 3) {
        if (Pt3D* points = AccessPts(ENT_PTS_START))
            Pt3D_TransformArray(NumDefPts(), points, matrix);
        Pt3D axes[2] = {block_.xAxis, block_.yAxis};
        Pt3D_TransformDirections(2, axes, matrix);
        for (Pt3D& a : axes)
            a.Normalize();
        block_.xAxis = axes[0];
        block_.yAxis = axes[1];
    }
    Update();
    if (kind != 3)
        link_Propagate(0, this);
}

EntData* PolyClass::Clone(const Matrix3D& matrix) const {
    PolyClass* copy = nullptr;
    if (IsSubType() == POLY_CURVES) {
        copy = MakeFreeCopy(this);
        if (copy == nullptr)
            return nullptr;
    } else {
        copy = new PolyClass();
        copy->AssignPts(AccessPts(ENT_PTS_START), NumDefPts());
        if (!copy->HasPoints()) {
            delete copy;
            return nullptr;
        }
        copy->block_ = block_;
        FlagData::Duplicate(&copy->Flags(), &Flags());
    }
    copy->Transform(2, matrix);
    return copy;
}

int PolyClass::Pick(PickRequest* request, PickResult* hit, void* hitData) {
    HitTestPort& s = hittest_Port();
    int result = s.Selection_HitTestEntity(*this, request, hit, hitData);
    if (result == 0 && s.PickWantsDisplayPoints(request))
        result = s.Selection_HitTestPolyline(*this, request, hit, hitData);
    return result;
}

int16_t PolyClass::Undo(int action, int32_t value) {
    return undo_SaveEntityAction(this, action, value, "modeling/cad_entities/polygons", [&] {
        UndoMiscCallbacks callbacks;
        callbacks.restore = RestoreBlock;
        callbacks.capture = CaptureBlock;
        return undo_SaveMiscData(this, &block_, static_cast<int32_t>(sizeof(PolyBlock)), callbacks);
    });
}

int PolyClass::RelinkDrawingViews(int recordUndo, int resetChildren) {
    EntData::RelinkDrawingViews(recordUndo, resetChildren);
    if (recordUndo != 0)
        Undo(UNDO_FLAG, 10);
    if (NumDPoints() == 0)
        Tessellate(2, 0, 0);
    std::vector<Pt3D> points;
    const DPt3D* d = DPoints();
    for (int32_t i = 0; d != nullptr && i < NumDPoints(); ++i)
        points.emplace_back(d[i].x, d[i].y, d[i].z);
    SetSubType(POLY_FREE);
    if (!points.empty())
        AssignPts(points.data(), static_cast<int32_t>(points.size()));
    return 1;
}

void PolyClass::Reverse() {
    block_.normalReversed = block_.normalReversed != 0 ? 0 : 1;
}

bool PolyClass::ModelValuesInRange() const {
    if (!EntData::ModelValuesInRange())
        return false;
    const double limit = 1e12;
    const double values[] = {block_.cornerRadius, block_.countOrShape, block_.width,   block_.height,
                             block_.xAxis.x,      block_.xAxis.y,      block_.xAxis.z, block_.yAxis.x,
                             block_.yAxis.y,      block_.yAxis.z};
    for (double v : values)
        if (!(std::fabs(v) < limit))
            return false;
    return true;
}

bool PolyClass::PolygonPoints(std::vector<Pt3D>* points) const {
    if (points == nullptr)
        return false;
    points->clear();
    const DPt3D* d = DPoints();
    if (d != nullptr) {
        for (int32_t i = 0; i < NumDPoints(); ++i)
            points->emplace_back(d[i].x, d[i].y, d[i].z);
    } else {
        BuildVertices(const_cast<PolyClass*>(this), points);
    }
    return !points->empty();
}

bool PolyClass::PolygonSideCurves(std::vector<std::unique_ptr<EntData>>* out) const {
    if (out == nullptr)
        return false;
    std::vector<std::unique_ptr<EntData>> curves = MakeCurves(this);
    if (curves.empty())
        return false;
    for (auto& c : curves)
        if (c != nullptr)
            out->push_back(std::move(c));
    return true;
}
