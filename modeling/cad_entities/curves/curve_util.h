// Small helpers the curve sources share, and the templates that serve the kinds
// with a block of fields of their own (circles, conics, ellipses).
#pragma once

#include <cmath>
#include <new>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/math/lines.h"
#include "modeling/math/pt3d.h"

// Every coordinate is finite (no NaN, no infinity).
inline bool curve_IsFinite(const Pt3D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The def points for reading: the const access does not count as a change of
// them, so data derived from the points stays valid.
inline const Pt3D* curve_ReadPts(const EntData& entity) {
    return entity.AccessPts(ENT_PTS_START);
}

// Clone for a kind with a block of fields (Kind::Data() and Kind::SetData): a new
// Kind with the def points, the fields and the header, moved by Transform(2,
// matrix). Null when memory runs out, or for a source without def points when
// the kind needs them.
template <typename Kind>
EntData* curve_CloneWithFields(const Kind& source, const Matrix3D& matrix, bool needsPoints) {
    const int32_t n = source.AllocatedPts();
    if (n == 0 && needsPoints)
        return nullptr;
    auto* copy = new (std::nothrow) Kind();
    if (copy == nullptr)
        return nullptr;
    if (n > 0) {
        copy->AssignPts(curve_ReadPts(source), n);
        if (copy->AllocatedPts() < n) {
            delete copy;
            return nullptr;
        }
    }
    copy->SetData(source.Data());
    FlagData::Duplicate(&copy->Flags(), &source.Flags());
    copy->Transform(2, matrix);
    return copy;
}

// A piece of a curve for SplitAt from `from` to `to`: a clone of the source with
// the subtype and no delete state, to which shape(piece) gives its def points and
// fields; updated and added to out. Null (and nothing added) for ends 0.0001 or
// less apart, or when the piece is not made, does not update or out cannot take it.
template <typename Kind, typename Shape>
Kind* curve_MakePiece(const Kind& source, uint8_t subType, const Pt3D& from, const Pt3D& to, kelList* out,
                      Shape shape) {
    if (out == nullptr || Pt3D_Distance(from, to) <= 0.0001)
        return nullptr;
    auto* piece = dynamic_cast<Kind*>(source.Clone(Matrix3D()));
    if (piece == nullptr)
        return nullptr;
    piece->SetSubType(subType);
    piece->Flags().SetDeleteState(0);
    shape(piece);
    if (piece->Update() == 0 || !out->Add(piece)) {
        delete piece;
        return nullptr;
    }
    return piece;
}

// Clone's copy of a curve with every def point projected onto the plane through
// `point` with the unit normal `normal`; not updated. Null when no copy is made.
template <typename Kind>
Kind* curve_ProjectedCopy(const Kind& curve, const Pt3D& normal, const Pt3D& point) {
    EntData* made = curve.Clone(Matrix3D());
    auto* copy = dynamic_cast<Kind*>(made);
    if (copy == nullptr) {
        delete made;
        return nullptr;
    }
    Pt3D* pts = copy->AccessPts(ENT_PTS_START);
    for (int32_t i = 0; i < copy->AllocatedPts(); ++i)
        Pt3D_ProjectOnPlane(&pts[i], pts[i], normal, point);
    return copy;
}

template <typename Data, typename Derive>
int CurveClass::UpdateKernelFields(Data* fields, Derive derive) {
    DestroyRenderPrimitive();
    if (!link_RegenerateParents(this)) {
        link_SetRegenPhase(0);
        return 0;
    }
    Data derived = *fields;
    if (!derive(&derived))
        return 0;
    const Data old = *fields;
    *fields = derived;
    if (curve_Kernel().RebuildCurveBody(*this) == 0) {
        *fields = old;
        return 0;
    }
    Tessellate(0, 0, 0);
    RefreshAfterUpdate();
    return 1;
}
