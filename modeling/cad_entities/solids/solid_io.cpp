// The solid's record (see solid_io.h).
#include "modeling/cad_entities/solids/solid_io.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "modeling/acis/documents/record_data.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/base/fio.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entutils.h"
#include "modeling/cad_entities/features/feature_refs.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/mesh/facet_stream.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/files/doc_factory.h"
#include "platform/kernel/features/primitives.h"

namespace {

// The most blend records a record may hold.
constexpr int32_t kMaxBlendRecords = 1000000;

void WritePoint(FILE* stream, signed char mode, const Pt3D& p) {
    p.Write(stream, mode);
}

Pt3D ReadPoint(FILE* stream, signed char mode) {
    Pt3D p;
    p.Read(stream, mode);
    return p;
}

void WriteIds(FILE* stream, signed char mode, const std::vector<int32_t>& ids) {
    FIO_WriteLong(stream, mode, static_cast<int32_t>(ids.size()));
    for (int32_t id : ids)
        FIO_WriteLong(stream, mode, id);
}

void WriteText(FILE* stream, signed char mode, const std::optional<std::string>& text) {
    if (!text) {
        FIO_WriteLong(stream, mode, 0);
        return;
    }
    FIO_WriteLong(stream, mode, static_cast<int32_t>(text->size() + 1));
    FIO_WriteRaw(stream, mode, text->c_str(), text->size() + 1);
}

bool HasParent(const SolidClass& solid) {
    EntData* parent = nullptr;
    return link_FindParent(solid.LinkHead(), 255, 1, &parent) && parent != nullptr;
}

// Reading: where the block ends (-1 in modes without blocks) and how many
// items of at least one byte each the rest of it can still hold.
struct Reader {
    FILE* stream;
    signed char mode;
    long end = -1;

    bool Fits(int64_t count) const {
        if (count < 0)
            return false;
        if (end < 0)
            return true;
        const long here = std::ftell(stream);
        return here >= 0 && count <= end - here;
    }
};

bool ReadIds(const Reader& r, std::vector<int32_t>* ids) {
    const int32_t count = FIO_ReadLong(r.stream, r.mode);
    if (FIO_Failed(r.stream) || !r.Fits(count))
        return false;
    ids->resize(static_cast<std::size_t>(count));
    for (int32_t& id : *ids)
        id = FIO_ReadLong(r.stream, r.mode);
    return !FIO_Failed(r.stream);
}

bool ReadText(const Reader& r, std::optional<std::string>* text) {
    const int32_t length = FIO_ReadLong(r.stream, r.mode);
    if (FIO_Failed(r.stream) || !r.Fits(length))
        return false;
    if (length == 0) {
        text->reset();
        return true;
    }
    std::string bytes(static_cast<std::size_t>(length), '\0');
    if (FIO_ReadRaw(r.stream, r.mode, bytes.data(), bytes.size()) != length)
        return false;
    // The stored length counts the terminating zero.
    bytes.resize(bytes.find('\0') == std::string::npos ? bytes.size() : bytes.find('\0'));
    *text = std::move(bytes);
    return true;
}

// Refuses the record, naming the solid by its id (its header is read by now).
int Damaged(const SolidClass& solid, const std::string& what) {
    DOC_SetEntityReadError("The record of solid " + std::to_string(solid.GetId()) + " is damaged (" + what +
                           ").");
    return ENT_READ_FAILED;
}

// The two integer parameters of a version-17 record travel as doubles: only a
// whole number within the 32-bit range converts to one (a NaN, an infinity or
// 1e300 would make the conversion undefined).
bool ReadWholeNumber(FILE* stream, signed char mode, int32_t* value) {
    const double d = FIO_ReadDouble(stream, mode);
    if (FIO_Failed(stream) || !(d >= INT32_MIN && d <= INT32_MAX) || d != std::trunc(d))
        return false;
    *value = static_cast<int32_t>(d);
    return true;
}

}  // namespace

int Solid_RecordVersionFor(int level) {
    if (level <= 0)
        return 3;
    if (level == 1)
        return 4;
    if (level == 2)
        return 6;
    if (level == 3)
        return 9;
    if (level <= 5)
        return 10;
    if (level <= 8)
        return 11;
    return 17;
}

bool Solid_ShouldSaveBody(const SolidClass& solid, int saveLevel) {
    if (!Solid_CompactFile())
        return true;
    if (solid.SuppressState() != 0 || solid.Flags().NeedsRegen() != 0 || saveLevel == 0)
        return true;
    const uint8_t s = solid.IsSubType();
    if (s == solidsub::plain || s == solidsub::splitPiece || s == solidsub::split ||
        s == solidsub::alwaysSaved)
        return true;
    if (solid.IsPrimitive())
        return false;
    auto* self = const_cast<SolidClass*>(&solid);
    if (HasParent(solid) && link_Services().Solid_FindFeatureOwner(self, false, false) != self)
        return false;
    return true;
}

SolidRebuildCount Solid_RebuildLostBodies(const std::vector<EntData*>& solids) {
    SolidRebuildCount count;
    for (EntData* e : solids) {
        SolidClass* solid = solid_Of(e);
        if (solid == nullptr)
            continue;
        // A solid rebuilt already, as a parent of one before it, counts as rebuilt.
        if ((solid->Body() && solid->Flags().NeedsRegen() == 0) || (solid->Update() != 0 && solid->Body())) {
            ++count.rebuilt;
            continue;
        }
        // Failed and still to be built, as the reader leaves a solid saved without a
        // body: the document saved now opens to the same state.
        solid->Flags().SetNeedsRegen(1);
        ++count.kept;
    }
    return count;
}

bool SolidClass::BodyNeedsSaving() const {
    return Solid_ShouldSaveBody(*this, 10);
}

bool Solid_PrepareOldSave(SolidClass& solid) {
    if (solid.IsSubType() == solidsub::historyHolder)
        return true;
    if (solid.IsSubType() != solidsub::split && (solid.Flags().NeedsRegen() != 0 || !solid.Body()))
        if (solid.Update() == 0)
            return false;
    bool ok = true;
    EntData* parent = nullptr;
    for (int n = 1; link_FindParent(solid.LinkHead(), 255, n, &parent); ++n) {
        SolidClass* p = solid_Of(parent);
        if (p == nullptr)
            continue;
        if (p->IsSubType() == solidsub::split) {
            if (p->Flags().NeedsRegen() != 0 || solid.Flags().NeedsRegen() != 0 || !solid.Body()) {
                ok = Solid_PrepareOldSave(*p) && p->Update() != 0 && ok;
            }
        } else if (!p->Body() || p->Flags().NeedsRegen() != 0) {
            ok = Solid_PrepareOldSave(*p) && ok;
        }
    }
    return ok;
}

// ---- writing -------------------------------------------------------------------------

namespace {

// While a placed body is shown in the solid's place, a save writes the solid's
// own body: the own one is put back for the time of the write.
class OwnBodyForSave {
  public:
    explicit OwnBodyForSave(SolidClass& solid) : solid_(solid), swapped_(solid.data.BodySwapped != 0) {
        if (swapped_)
            std::swap(solid_.data.Body, solid_.SavedBody());
        solid_.data.BodySwapped = 0;
    }
    ~OwnBodyForSave() {
        if (swapped_) {
            std::swap(solid_.data.Body, solid_.SavedBody());
            solid_.data.BodySwapped = 1;
        }
    }
    OwnBodyForSave(const OwnBodyForSave&) = delete;
    OwnBodyForSave& operator=(const OwnBodyForSave&) = delete;

  private:
    SolidClass& solid_;
    bool swapped_;
};

}  // namespace

int SolidClass::WriteData(FILE* stream, signed char mode, int level) {
    const OwnBodyForSave own(*this);
    const int v = Solid_RecordVersionFor(level);
    if (level <= 0)
        Solid_PrepareOldSave(*this);
    const bool compact = Solid_CompactFile();
    const bool shown = Flags().hiddenState == 0 && Flags().DeleteState() == 0;
    const bool saveBody = Solid_ShouldSaveBody(*this, level) && Body() != nullptr;

    const long start = FIO_BeginBlock(stream, mode);
    FIO_WriteShort(stream, mode, static_cast<int16_t>(v));
    // Facet totals: informational; the facets themselves are made again from the
    // body when the solid is first drawn, so no layout that would need them is written.
    int32_t vertices = 0, normals = 0, facets = 0;
    if (faces_ && shown && !compact && level >= 3) {
        for (int32_t i = 0; i < faces_->GetCount(); ++i) {
            vertices += faces_->GetVertexCountAt(i);
            normals += faces_->GetNormalCountAt(i);
            facets += faces_->GetFacetCountAt(i);
        }
    }
    FIO_WriteLong(stream, mode, vertices);
    FIO_WriteLong(stream, mode, normals);
    FIO_WriteLong(stream, mode, facets);
    FIO_WriteLong(stream, mode, RefFace2());
    FIO_WriteLong(stream, mode, RefFace1());
    FIO_WriteShort(stream, mode, data.S1);
    FIO_WriteShort(stream, mode, data.S2);
    FIO_WriteShort(stream, mode, data.S3);
    FIO_WriteShort(stream, mode, data.S4);
    WritePoint(stream, mode, data.XAxis);
    WritePoint(stream, mode, data.YAxis);
    if (v >= 13) {
        for (const Pt3D* p : {&data.P1, &data.P2, &data.P3, &data.P4})
            WritePoint(stream, mode, *p);
        FIO_WriteShort(stream, mode, data.S5);
        FIO_WriteShort(stream, mode, data.S6);
        FIO_WriteLong(stream, mode, data.L1);
        FIO_WriteLong(stream, mode, data.L2);
        if (v >= 14)
            data.RenderMix.Write(stream, mode);
        if (v >= 15) {
            FIO_WriteLong(stream, mode, static_cast<int32_t>(data.FaceColors.size()));
            for (const auto& [id, colour] : data.FaceColors) {
                FIO_WriteLong(stream, mode, id);
                colour.Write(stream, mode);
            }
        }
        if (v >= 16) {
            FIO_WriteDouble(stream, mode, data.D8);
            FIO_WriteDouble(stream, mode, data.D9);
            FIO_WriteDouble(stream, mode, data.D10);
        }
        if (v >= 17) {
            FIO_WriteDouble(stream, mode, data.I1);
            FIO_WriteDouble(stream, mode, data.I2);
        }
    }
    for (double d : {data.D1, data.D2, data.D3, data.D4, data.D5, data.D6, data.D7})
        FIO_WriteDouble(stream, mode, d);
    FIO_WriteChar(stream, mode, data.FlipNormals);
    FIO_WriteChar(stream, mode, data.Silhouette);
    FIO_WriteChar(stream, mode, data.FacetState);
    // Facets: none stored (see above); the later layouts say so with a marker of 0.
    if (level >= 3)
        FIO_WriteHex(stream, mode, 0);
    // The body marker: 1 when the record (or, in older generations, the
    // document's kernel section) carries the body. Never an address.
    FIO_WriteHex(stream, mode, saveBody ? 1u : 0u);
    if (data.BlendEdges) {
        FIO_WriteLong(stream, mode, static_cast<int32_t>(data.BlendEdges->size()));
        for (const BlendEdgeRec& r : *data.BlendEdges)
            r.Write(stream, mode, v);
    } else {
        FIO_WriteLong(stream, mode, 0);
    }
    FIO_WriteShort(stream, mode, data.IsoU);
    FIO_WriteShort(stream, mode, data.IsoV);
    if (level >= 1) {
        WriteIds(stream, mode, data.EdgeIds);
        WriteIds(stream, mode, FaceIds());
        if (level >= 2) {
            FIO_WriteChar(stream, mode, SuppressState());
            feat_WriteRefList(this, stream, mode, level);
        }
    }
    if (level >= 3) {
        WriteText(stream, mode, data.PartKey);
        WriteText(stream, mode, data.PartText);
    }
    if (level >= 4) {
        FIO_WriteShort(stream, mode, data.MaterialIndex);
        FIO_WriteDouble(stream, mode, data.Density);
    }
    if (level >= 6) {
        if (saveBody)
            GEI_WriteKernelField(this, stream, mode);
        else
            FIO_WriteShort(stream, mode, 0);
    }
    FIO_EndBlock(stream, mode, start);
    return ENT_READ_OK;
}

bool SolidClass::ModelValuesInRange() const {
    if (!EntData::ModelValuesInRange())
        return false;
    for (const Pt3D* p : {&data.XAxis, &data.YAxis, &data.P1, &data.P2, &data.P3, &data.P4})
        if (!ent_InModelRange(*p))
            return false;
    for (double d :
         {data.D1, data.D2, data.D3, data.D4, data.D5, data.D6, data.D7, data.D8, data.D9, data.D10})
        if (!ent_InModelRange(d))
            return false;
    // The blend radii and distances, and a shell's face thicknesses.
    if (data.BlendEdges)
        for (const BlendEdgeRec& r : *data.BlendEdges)
            for (double d : {r.Value1, r.Value2, r.Value3, r.Value4, r.Value5})
                if (!ent_InModelRange(d))
                    return false;
    return true;
}

// ---- reading ------------------------------------------------------------------------------

int SolidClass::ReadData(FILE* stream, signed char mode) {
    if (mode == FIO_MODE_PLAIN)
        return ENT_READ_DECLINED;
    FIO_BlockHead head;
    if (!FIO_ReadBlockHead(stream, mode, &head))
        return Damaged(*this, "its head cannot be read");
    Reader r{stream, mode, head.length > 0 ? head.start + head.length : -1};
    const int v = head.version;
    if (v < 1 || v > 17) {
        LOGGER_Error("Unsupported solid version!", nullptr, 0);
        FIO_SkipBlockFrom(stream, mode, head.start, head.level);
        return ENT_READ_DECLINED;
    }

    const int32_t oldVertices = FIO_ReadLong(stream, mode);
    const int32_t oldNormals = FIO_ReadLong(stream, mode);
    const int32_t oldFacets = FIO_ReadLong(stream, mode);
    RefFace2() = FIO_ReadLong(stream, mode);
    RefFace1() = FIO_ReadLong(stream, mode);
    data.S1 = FIO_ReadShort(stream, mode);
    data.S2 = FIO_ReadShort(stream, mode);
    data.S3 = FIO_ReadShort(stream, mode);
    data.S4 = FIO_ReadShort(stream, mode);
    data.XAxis = ReadPoint(stream, mode);
    data.YAxis = ReadPoint(stream, mode);
    if (v > 11) {
        data.P1 = ReadPoint(stream, mode);
        data.P2 = ReadPoint(stream, mode);
        data.P3 = ReadPoint(stream, mode);
        data.P4 = ReadPoint(stream, mode);
        data.S5 = FIO_ReadShort(stream, mode);
        data.S6 = FIO_ReadShort(stream, mode);
    }
    if (v > 12) {
        data.L1 = FIO_ReadLong(stream, mode);
        data.L2 = FIO_ReadLong(stream, mode);
    }
    if (v > 13 && !data.RenderMix.Read(stream, mode))
        return Damaged(*this, "render weights");
    if (v > 14) {
        const int32_t count = FIO_ReadLong(stream, mode);
        if (FIO_Failed(stream) || !r.Fits(count))
            return Damaged(*this, "face colours");
        data.FaceColors.clear();
        for (int32_t i = 0; i < count; ++i) {
            const int32_t id = FIO_ReadLong(stream, mode);
            Color8 colour;
            colour.Read(stream, mode);
            data.FaceColors[id] = colour;
        }
    }
    if (v > 15) {
        data.D8 = FIO_ReadDouble(stream, mode);
        data.D9 = FIO_ReadDouble(stream, mode);
        data.D10 = FIO_ReadDouble(stream, mode);
    }
    if (v > 16) {
        if (!ReadWholeNumber(stream, mode, &data.I1))
            return Damaged(*this, "its parameter I1 is not a whole number within range");
        if (!ReadWholeNumber(stream, mode, &data.I2))
            return Damaged(*this, "its parameter I2 is not a whole number within range");
    }
    for (double* d : {&data.D1, &data.D2, &data.D3, &data.D4, &data.D5, &data.D6, &data.D7})
        *d = FIO_ReadDouble(stream, mode);
    data.FlipNormals = FIO_ReadChar(stream, mode);
    data.Silhouette = FIO_ReadChar(stream, mode);
    data.FacetState = FIO_ReadChar(stream, mode);
    if (FIO_Failed(stream))
        return Damaged(*this, "its fields");

    // A prism or pyramid of more sides than the tools make would take the kernel
    // minutes and gigabytes to build (and a paste builds it at once).
    const uint8_t sub = IsSubType();
    const bool polygonBase = (sub >= solidsub::pyramid && sub <= solidsub::pyramidBox) ||
                             (sub >= solidsub::prism && sub <= solidsub::prismBox);
    if (polygonBase && data.S1 > tvk::kMaxPolygonSides)
        return Damaged(*this, "a prism or pyramid of " + std::to_string(data.S1) + " sides; at most " +
                                  std::to_string(tvk::kMaxPolygonSides) + " are taken");

    if (IsSubType() == solidsub::sweep && (data.S2 < 1 || data.S2 > 3)) {
        if (data.S2 != 0)
            LOGGER_Error("data.S2 == 0", __FILE__, __LINE__);
        data.S2 = 1;
    }

    if (v > 6) {
        if (FIO_ReadHex(stream, mode) != 0) {
            // The face list an older release stored with the solid. The facets
            // are made again from the body when the solid is first drawn, so the
            // list is read and dropped; one that fails its checks leaves nothing
            // after it to be found.
            FaceListClass stored;
            if (!stored.Read(stream, mode, r.end))
                return Damaged(*this, "stored facets");
            data.FacetState = 1;
        }
    } else {
        // The facet stream of the old layout, read through its own reader (its
        // counts checked against the block, its indices against the arrays)
        // and dropped: the facets are made again from the body. Without a facet
        // nothing was written, but the counts must still fit what is left.
        if (oldVertices < 0 || oldNormals < 0 || oldFacets < 0 ||
            !r.Fits(facet_MinimumBytes(mode, oldVertices, oldNormals, oldFacets)))
            return Damaged(*this, "facet counts");
        if (oldFacets > 0) {
            // Facets index the points and normals: facets without both are damage.
            std::vector<DPt3D> storedPoints, storedNormals;
            std::vector<FacetRec> storedFacets;
            if (oldVertices == 0 || oldNormals == 0 ||
                MESH_ReadFacetArrays(stream, mode, oldVertices, oldNormals, oldFacets, r.end, &storedPoints,
                                     &storedNormals, &storedFacets) == 0)
                return Damaged(*this, "facet counts");
        }
        if (int64_t{oldVertices} + oldNormals + oldFacets > 0)
            data.FacetState = 1;
    }
    const uint32_t key = FIO_ReadHex(stream, mode);
    // Up to version 10 the body comes from the document's kernel section.
    expectsDocumentBody = v <= 10 && key != 0;

    if ((IsSubType() == solidsub::holePlain || IsSubType() == solidsub::holeStep ||
         IsSubType() == solidsub::holeCone) &&
        FormatVersion() < 83.189999) {
        data.S3 = 2;
        SetFormatVersion(ENT_FORMAT_VERSION_NEW);
    }

    if (v > 2) {
        const int32_t count = FIO_ReadLong(stream, mode);
        if (FIO_Failed(stream) || count > kMaxBlendRecords || !r.Fits(count))
            return Damaged(*this, "edge records");
        if (count > 0) {
            data.BlendEdges.emplace(static_cast<std::size_t>(count));
            for (BlendEdgeRec& rec : *data.BlendEdges)
                rec.Read(stream, mode, v);
        }
        data.IsoU = FIO_ReadShort(stream, mode);
        data.IsoV = FIO_ReadShort(stream, mode);
    }
    if (v > 3) {
        if (!ReadIds(r, &data.EdgeIds) || !ReadIds(r, &FaceIds()))
            return Damaged(*this, "id lists");
    }
    if (v > 4)
        SuppressState() = FIO_ReadChar(stream, mode);
    if (v > 5 && feat_ReadRefList(this, stream, mode) == 0)
        return Damaged(*this, "feature references");
    if (v > 7) {
        if (!ReadText(r, &data.PartKey) || !ReadText(r, &data.PartText))
            return Damaged(*this, "catalogue strings");
    }
    if (v > 9) {
        data.MaterialIndex = FIO_ReadShort(stream, mode);
        data.Density = FIO_ReadDouble(stream, mode);
    }
    if (FIO_Failed(stream))
        return Damaged(*this, "its fields");
    if (v > 10) {
        const int16_t flag = FIO_ReadShort(stream, mode);
        if (flag == 0) {
            data.Body = {};
        } else if (GEI_RestoreEntityBodies(this, stream, mode, r.end) == 0) {
            if (FIO_Failed(stream))
                return ENT_READ_FAILED;  // not a block of ours: the read's message says why
            // A body that cannot be read (a damaged block, a shape or id table that
            // does not hold): the solid stays with its defining data, the reader goes
            // on after the block, and the open makes the body again and says so.
            if (r.end >= 0)
                FIO_Seek(stream, mode, r.end);
            data.Body = {};
            Flags().SetNeedsRegen(1);
            DOC_NoteKernelDataLost(this);
        }
    }
    if (r.end >= 0 && !FIO_Failed(stream))
        FIO_Seek(stream, mode, r.end);
    return FIO_Failed(stream) ? ENT_READ_FAILED : ENT_READ_OK;
}
