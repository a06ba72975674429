// The solid entity: construction, destruction and the small class services.
#include "modeling/cad_entities/solids/solid.h"

#include <algorithm>
#include <set>

#include "modeling/acis/session/link.h"
#include "modeling/acis/session/services.h"
#include "modeling/base/fio.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "platform/kernel/bodies/ids.h"

namespace {

SolidDisplayPrefsSource g_prefsSource = nullptr;

}  // namespace

SolidDisplayPrefsSource Solid_SetDisplayPrefsSource(SolidDisplayPrefsSource source) {
    SolidDisplayPrefsSource old = g_prefsSource;
    g_prefsSource = source;
    return old;
}

bool Solid_CompactFile() {
    return acis_Services().CompactFile();
}

// ---- BlendEdgeRec ------------------------------------------------------------

bool BlendEdgeRec::SetValue(int code, int32_t integer, double value) {
    switch (code) {
        case 1:
        case 3:
            Value1 = value;
            return true;
        case 2:
        case 4:
            Value2 = value;
            return true;
        case 13:
            Value3 = value;
            return true;
        case 14:
            Value4 = value;
            return true;
        case 15:
            Value5 = value;
            return true;
        case 9:
            EdgeId = integer;
            return true;
        case 5:
            Ref1 = integer;
            return true;
        case 6:
            Ref2 = integer;
            return true;
        case 7:
        case 12:
            Ref3 = integer;
            return true;
        case 8:
            Ref4 = integer;
            return true;
        case 10:
        case 11:
        case 16:
            // Both travel as one byte in documents: a wider value would come back changed.
            if (integer < 0 || integer > 255) {
                LOGGER_Error("Solid edge record: a kind or option outside 0..255 was refused", __FILE__,
                             __LINE__);
                return false;
            }
            (code == 16 ? Option : Kind) = static_cast<int16_t>(integer);
            return true;
        default:
            return false;
    }
}

bool BlendEdgeRec::GetValue(int code, int32_t* integer, double* value) const {
    double d = 0.0;
    int32_t i = 0;
    bool isDouble = true;
    switch (code) {
        case 1:
        case 3:
            d = Value1;
            break;
        case 2:
        case 4:
            d = Value2;
            break;
        case 13:
            d = Value3;
            break;
        case 14:
            d = Value4;
            break;
        case 15:
            d = Value5;
            break;
        case 9:
            i = EdgeId, isDouble = false;
            break;
        case 5:
            i = Ref1, isDouble = false;
            break;
        case 6:
            i = Ref2, isDouble = false;
            break;
        case 7:
        case 12:
            i = Ref3, isDouble = false;
            break;
        case 8:
            i = Ref4, isDouble = false;
            break;
        case 10:
        case 11:
            i = Kind, isDouble = false;
            break;
        case 16:
            i = Option, isDouble = false;
            break;
        default:
            return false;
    }
    if (isDouble) {
        if (value != nullptr)
            *value = d;
    } else if (integer != nullptr) {
        *integer = i;
    }
    return true;
}

void BlendEdgeRec::Write(FILE* stream, signed char mode, int version) const {
    FIO_WriteDouble(stream, mode, Value1);
    FIO_WriteDouble(stream, mode, Value2);
    FIO_WriteDouble(stream, mode, Value3);
    FIO_WriteLong(stream, mode, EdgeId);
    FIO_WriteLong(stream, mode, Ref1);
    FIO_WriteLong(stream, mode, Ref2);
    FIO_WriteLong(stream, mode, Ref3);
    FIO_WriteLong(stream, mode, Ref4);
    FIO_WriteChar(stream, mode, static_cast<unsigned char>(Kind & 0xFF));
    FIO_WriteChar(stream, mode, static_cast<unsigned char>(Option & 0xFF));
    if (version >= 9) {
        FIO_WriteDouble(stream, mode, Value4);
        FIO_WriteDouble(stream, mode, Value5);
    }
}

void BlendEdgeRec::Read(FILE* stream, signed char mode, int version) {
    Value1 = FIO_ReadDouble(stream, mode);
    Value2 = FIO_ReadDouble(stream, mode);
    Value3 = FIO_ReadDouble(stream, mode);
    EdgeId = FIO_ReadLong(stream, mode);
    Ref1 = FIO_ReadLong(stream, mode);
    Ref2 = FIO_ReadLong(stream, mode);
    Ref3 = FIO_ReadLong(stream, mode);
    Ref4 = FIO_ReadLong(stream, mode);
    Kind = FIO_ReadChar(stream, mode);
    Option = FIO_ReadChar(stream, mode);
    if (version > 8) {
        Value4 = FIO_ReadDouble(stream, mode);
        Value5 = FIO_ReadDouble(stream, mode);
    }
}

// ---- RenderMixRec --------------------------------------------------------------

void RenderMixRec::Write(FILE* stream, signed char mode) const {
    FIO_WriteShort(stream, mode, 1);
    FIO_WriteBool(stream, mode, on[2]);
    FIO_WriteBool(stream, mode, on[0]);
    FIO_WriteBool(stream, mode, on[1]);
    FIO_WriteDouble(stream, mode, weight[2]);
    FIO_WriteDouble(stream, mode, weight[0]);
    FIO_WriteDouble(stream, mode, weight[1]);
}

bool RenderMixRec::Read(FILE* stream, signed char mode) {
    const int16_t version = FIO_ReadShort(stream, mode);
    if (version < 1)
        return !FIO_Failed(stream);
    on[2] = FIO_ReadBool(stream, mode);
    on[0] = FIO_ReadBool(stream, mode);
    on[1] = FIO_ReadBool(stream, mode);
    weight[2] = FIO_ReadDouble(stream, mode);
    weight[0] = FIO_ReadDouble(stream, mode);
    weight[1] = FIO_ReadDouble(stream, mode);
    return !FIO_Failed(stream);
}

// ---- SolidClass ------------------------------------------------------------------

SolidClass::SolidClass() {
    SetType(ENT_SOLID);
    RefFace1() = -1;
    RefFace2() = 0;
    if (ActivePlane != nullptr) {
        data.XAxis = ActivePlane->GetXAxis();
        data.YAxis = ActivePlane->GetYAxis();
    }
    Pen().SetArrowStartStyle(0);
    Pen().SetArrowEndStyle(0);
    const SolidDisplayPrefs prefs =
        g_prefsSource != nullptr ? g_prefsSource(IsSubType()) : SolidDisplayPrefs{};
    data.IsoU = prefs.isoU;
    data.IsoV = prefs.isoV;
    data.Silhouette = prefs.silhouette;
    data.Resolution = prefs.resolution;
    // The faceting reads the resolution from the display mode byte; without
    // display preferences a solid keeps the byte's own start.
    if (g_prefsSource != nullptr)
        Flags().displayMode = prefs.resolution;
    SetTransparent(prefs.transparent);
    SetFormatVersion(ENT_FORMAT_VERSION_NEW);
}

SolidClass::~SolidClass() {
    ClearDisplayData();
    if (data.Body)
        GEI_DropBody(this);
}

std::unique_ptr<EntData> Solid_MakeForDocument(int subType) {
    auto solid = std::make_unique<SolidClass>();
    if (subType >= 0)
        solid->SetSubType(static_cast<uint8_t>(subType));
    return solid;
}

SolidClass* solid_Of(EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_SOLID ? dynamic_cast<SolidClass*>(entity) : nullptr;
}

const SolidClass* solid_Of(const EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_SOLID ? dynamic_cast<const SolidClass*>(entity)
                                                            : nullptr;
}

KernelObject& SolidClass::KernelField() {
    return data.Body;
}

FaceListClass* SolidClass::FacetList(bool create) {
    if (!faces_ && create)
        faces_ = std::make_unique<FaceListClass>();
    return faces_.get();
}

bool SolidClass::IsPrimitiveSubtype(uint8_t s) {
    return (s >= 100 && s <= 102) || s == 110 || (s >= 120 && s <= 122) || (s >= 130 && s <= 132) ||
           (s >= 135 && s <= 137) || (s >= 140 && s <= 142) || (s >= 150 && s <= 152) ||
           (s >= 160 && s <= 165);
}

bool SolidClass::IsPrimitive() const {
    return IsPrimitiveSubtype(IsSubType());
}

void SolidClass::SetSilhouetteMode(int16_t mode) {
    data.Silhouette = static_cast<uint8_t>(UsesFineFacets() ? mode + 100 : mode);
}

void SolidClass::SetFineFacets(bool on) {
    if (on && !UsesFineFacets())
        data.Silhouette = static_cast<uint8_t>(data.Silhouette + 100);
    else if (!on && UsesFineFacets())
        data.Silhouette = static_cast<uint8_t>(data.Silhouette - 100);
}

void SolidClass::SetFrameAxes(const Pt3D* xAxis, const Pt3D* yAxis) {
    if (xAxis != nullptr)
        data.XAxis = *xAxis;
    if (yAxis != nullptr)
        data.YAxis = *yAxis;
}

bool SolidClass::GetFaceColor(int32_t faceId, Color8* out) const {
    const auto it = data.FaceColors.find(faceId);
    if (it == data.FaceColors.end())
        return false;
    if (out != nullptr)
        *out = it->second;
    return true;
}

bool SolidClass::RefreshSubEntityIds(bool firstBuild) {
    if (!data.Body.IsBody()) {
        return true;
    }
    const tvk::Body& body = *data.Body.body;
    if (firstBuild && (!FaceIds().empty() || !data.EdgeIds.empty())) {
        std::vector<tvk::Id> faces = body.faceIds();
        std::vector<tvk::Id> edges = body.edgeIds();
        tvk::applyIdsByPosition(faces, FaceIds());
        tvk::applyIdsByPosition(edges, data.EdgeIds);
        tvk::uniquifyIds(faces);
        tvk::uniquifyIds(edges);
        tvk::raiseCounterAbove(faces, tvk::globalIdCounter());
        tvk::raiseCounterAbove(edges, tvk::globalIdCounter());
        data.Body.body = body.withIds(std::move(faces), std::move(edges));
    }
    FaceIds().assign(data.Body.body->faceIds().begin(), data.Body.body->faceIds().end());
    data.EdgeIds.assign(data.Body.body->edgeIds().begin(), data.Body.body->edgeIds().end());
    return true;
}

void SolidClass::StoreSubEntityIds(const std::vector<tvk::Id>& faces, const std::vector<tvk::Id>& edges) {
    FaceIds().assign(faces.begin(), faces.end());
    data.EdgeIds.assign(edges.begin(), edges.end());
}

BlendEdgeRec* SolidClass::FindEdgeRecord(int32_t edgeId) {
    if (!data.BlendEdges)
        return nullptr;
    for (BlendEdgeRec& r : *data.BlendEdges)
        if (r.EdgeId == edgeId)
            return &r;
    return nullptr;
}

const BlendEdgeRec* SolidClass::FindEdgeRecord(int32_t edgeId) const {
    return const_cast<SolidClass*>(this)->FindEdgeRecord(edgeId);
}

std::vector<BlendRecord> SolidClass::BlendRecords() const {
    std::vector<BlendRecord> out;
    if (!data.BlendEdges)
        return out;
    out.reserve(data.BlendEdges->size());
    for (const BlendEdgeRec& r : *data.BlendEdges) {
        BlendRecord b;
        b.key = r.EdgeId;
        b.value1 = r.Value1;
        b.value2 = r.Value2;
        b.value3 = r.Value3;
        b.value4 = r.Value4;
        b.pointEdgeId = r.Ref1;  // code 5
        b.face1Id = r.Ref3;      // code 7
        b.face2Id = r.Ref4;      // code 8
        b.chain = r.Kind;        // code 11
        b.reversed = r.Option;   // code 16
        out.push_back(b);
    }
    return out;
}

bool SolidClass::SetEdgeValue(int code, int32_t edgeId, int32_t integer, double value) {
    if (!data.BlendEdges) {
        data.BlendEdges.emplace();
        data.BlendEdges->reserve(10);
    }
    if (BlendEdgeRec* r = FindEdgeRecord(edgeId))
        return r->SetValue(code, integer, value);
    BlendEdgeRec fresh;
    fresh.EdgeId = edgeId;
    if (code != 9 && !fresh.SetValue(code, integer, value))
        return false;
    data.BlendEdges->push_back(fresh);
    return true;
}

bool SolidClass::HasMixedFaceValues() const {
    if (!data.BlendEdges)
        return false;
    std::set<double> values;
    for (const BlendEdgeRec& r : *data.BlendEdges)
        if (r.Value2 != 0.0)
            values.insert(r.Value2);
    return values.size() >= 2;
}

bool SolidClass::ShellFaceValue(int32_t faceId, double* value, int16_t* flag) const {
    const BlendEdgeRec* r = FindEdgeRecord(faceId);
    if (r == nullptr)
        return false;
    if (value != nullptr)
        *value = r->Value2;
    if (flag != nullptr)
        *flag = r->Kind;
    return true;
}
