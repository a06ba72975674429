// The light's file record "Light" (versions 1 to 6), holding an area light's
// emitter mesh as the face-list record (FaceListClass::Write and Read), and the
// mesh snapshot of undo.
//
// The record version follows from the save generation: 2 below generation 3,
// 3 below 9, else 6. Every field added by a later version is gated on the
// version read, so that older files read with defaults for what they lack.
//
// Counts from the file are believed only when the items they announce fit in
// what is left of the record's block; the projector image is stored as a bare
// file name and found again in the photorender texture folder.
#include <cmath>
#include <cstring>
#include <string>

#include "modeling/base/filemgr.h"
#include "modeling/base/fio.h"
#include "modeling/base/fio_state.h"
#include "modeling/base/msglog.h"
#include "modeling/base/txt.h"
#include "modeling/display/light/light.h"
#include "modeling/files/doc_factory.h"
#include "modeling/math/matrix3d.h"

namespace {

// What the record reader answers for a colour that is not a finite number (-1
// answers a count that does not fit).
constexpr int kColourNotFinite = -2;
// The photorender texture folder.
constexpr short kTextureFolder = 12;

// The two document modes put a length ahead of each record. Only there can a count be held against
// the space left or a damaged record be stepped over.
bool HasBlocks(signed char mode) {
    return mode == FIO_MODE_TEXT_DOC || mode == FIO_MODE_BINARY_DOC;
}

// Separate from HasBlocks: the binary document mode is in both groups, and each group has one mode
// the other lacks.
bool IsBinary(signed char mode) {
    return mode == FIO_MODE_BINARY_DOC || mode == FIO_MODE_BINARY;
}

// The fewest bytes n numbers take: binary at least 4 each (floats and longs),
// text at least a digit and a separator.
int64_t MinimumBytes(signed char mode, int64_t numbers) {
    // A lower bound, used to refuse impossible counts before memory is taken. Ten points are 30
    // numbers, so at least 120 bytes in binary or 60 in text. The 64-bit type keeps three times a
    // large count from overflowing.
    return numbers * (IsBinary(mode) ? 4 : 2);
}

// Writing yields only versions 2, 3 and 6: generation 8 gives 3 and generation 9 gives 6. Versions
// 1, 4 and 5 are still accepted by the reader.
int16_t VersionFor(int generation) {
    if (generation < 3)
        return 2;
    if (generation < 9)
        return 3;
    return 6;
}

// The part of a path after its last separator.
const char* BareName(const char* path) {
    // Both kinds of slash count as separators on any platform, so "maps/a.png" gives "a.png". The
    // result points into the argument and lives only as long as it does; a path that ends in a
    // separator gives an empty name.
    const char* name = path;
    for (const char* c = path; *c != '\0'; ++c)
        if (*c == '\\' || *c == '/')
            name = c + 1;
    return name;
}

// Writes no count of its own: the caller must put it just before, where ReadOutlines and Read
// expect it.
void WriteFloatPoints(FILE* s, signed char mode, const DPt3D* points, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        FIO_WriteFloat(s, mode, points[i].x);
        FIO_WriteFloat(s, mode, points[i].y);
        FIO_WriteFloat(s, mode, points[i].z);
    }
}

bool ReadFloatPoints(FILE* s, signed char mode, int32_t count, int64_t available, std::vector<DPt3D>* out) {
    out->clear();
    // The test comes before reserve, so a damaged count is refused instead of asking for a huge
    // amount of memory. The caller measures the available bytes after reading the count.
    if (count < 0 || MinimumBytes(mode, 3 * int64_t{count}) > available)
        return false;
    out->reserve(static_cast<std::size_t>(count));
    // Stops at the first stream error rather than running through the whole count. The list may
    // then hold unusable values, which the false result tells the caller to drop.
    for (int32_t i = 0; i < count && !FIO_Failed(s); ++i) {
        const float x = FIO_ReadFloat(s, mode);
        const float y = FIO_ReadFloat(s, mode);
        const float z = FIO_ReadFloat(s, mode);
        out->emplace_back(x, y, z);
    }
    return !FIO_Failed(s);
}

void WriteOutlines(FILE* s, signed char mode, const LightOutlineList* list) {
    // A missing list writes nothing at all, not even a zero. The marks that WriteData puts ahead
    // of the lists tell the reader which ones follow.
    if (list == nullptr)
        return;
    FIO_WriteLong(s, mode, static_cast<int32_t>(list->size()));
    for (const auto& curve : *list) {
        // A null curve is written as a curve with no points, so that the number of curves still
        // matches the count above.
        const int32_t k = curve ? curve->NumDPoints() : 0;
        FIO_WriteLong(s, mode, k);
        if (k > 0)
            WriteFloatPoints(s, mode, curve->DPoints(), k);
    }
}

}  // namespace

// ---- the mesh snapshot ----

std::vector<unsigned char> light_MeshSnapshot(const FaceListClass& mesh) {
    // Layout: the number of faces, then for each face four integers (id, vertex, normal and facet
    // counts), its colour and the three arrays. The values are raw memory images, so a block can
    // be read only by a program with the same type layout. light_MeshFromSnapshot must follow any
    // change made here.
    std::vector<unsigned char> out;
    auto put = [&out](const void* data, std::size_t size) {
        if (size == 0)
            return;
        // The offset is taken before the resize, and the address is computed after it, because
        // growing the vector may move its storage.
        const std::size_t at = out.size();
        out.resize(at + size);
        std::memcpy(out.data() + at, data, size);
    };
    const int32_t faces = mesh.GetCount();
    put(&faces, sizeof faces);
    for (int32_t i = 0; i < faces; ++i) {
        const int32_t head[4] = {mesh.GetFaceId(i), mesh.GetVertexCountAt(i), mesh.GetNormalCountAt(i),
                                 mesh.GetFacetCountAt(i)};
        put(head, sizeof head);
        const PerFaceInfo* face = mesh.FaceAt(i);
        const Color8 color = face->color;
        put(&color, sizeof color);
        // Each array is touched only when its count is positive, and the same counts tell the
        // reader how much to take.
        if (head[1] > 0)
            put(face->points->Data(), sizeof(DPt3D) * static_cast<std::size_t>(head[1]));
        if (head[2] > 0)
            put(face->normals->Data(), sizeof(DPt3D) * static_cast<std::size_t>(head[2]));
        if (head[3] > 0)
            put(face->facets->Data(), sizeof(FacetRec) * static_cast<std::size_t>(head[3]));
    }
    return out;
}

std::unique_ptr<FaceListClass> light_MeshFromSnapshot(const void* block, int32_t size) {
    // The block must hold at least the face count. This also rules out a negative size before it
    // is used as an offset.
    if (block == nullptr || size < static_cast<int32_t>(sizeof(int32_t)))
        return nullptr;
    const auto* at = static_cast<const unsigned char*>(block);
    const unsigned char* end = at + size;
    // Copies the next bytes and moves on, or leaves the position alone and answers false. The test
    // compares what is left, so no pointer is formed beyond the end, and memcpy copes with values
    // that are not aligned in the block.
    auto take = [&](void* dest, std::size_t bytes) {
        if (static_cast<std::size_t>(end - at) < bytes)
            return false;
        std::memcpy(dest, at, bytes);
        at += bytes;
        return true;
    };
    int32_t faces = 0;
    if (!take(&faces, sizeof faces) || faces < 0)
        return nullptr;
    auto mesh = std::make_unique<FaceListClass>();
    for (int32_t i = 0; i < faces; ++i) {
        int32_t head[4];
        Color8 color;
        // A negative count is refused before the record is added. On this and each later failure
        // the partly built mesh is released with its owner.
        if (!take(head, sizeof head) || !take(&color, sizeof color) || head[1] < 0 || head[2] < 0 ||
            head[3] < 0)
            return nullptr;
        PerFaceInfo* face = mesh->FaceAt(mesh->AddFaceRecord(head[0], head[1], head[2], head[3]));
        if (face == nullptr)
            return nullptr;
        face->color = color;
        // Elements are taken one at a time, so a count larger than the block ends in a failed take
        // instead of a read past the end.
        for (int32_t v = 0; v < head[1]; ++v) {
            DPt3D p;
            if (!take(&p, sizeof p))
                return nullptr;
            face->AddVertex(p);
        }
        for (int32_t v = 0; v < head[2]; ++v) {
            DPt3D p;
            if (!take(&p, sizeof p))
                return nullptr;
            face->AddNormal(p);
        }
        for (int32_t f = 0; f < head[3]; ++f) {
            FacetRec r;
            if (!take(&r, sizeof r))
                return nullptr;
            face->AddFacet(r);
        }
    }
    // Bytes left over mean that the counts do not describe this block, so the result is null as
    // for a block that is too short.
    return at == end ? std::move(mesh) : nullptr;
}

// ---- the "Light" record ----

int LightClass::WriteData(FILE* s, signed char mode, int generation) {
    // The order of the fields below is the format: LightRecordReader::Read takes them in the same
    // order under the same version tests, so the two must change together.
    const int16_t version = VersionFor(generation);
    const bool area = IsSubType(LIGHT_AREA) != 0;
    // The start position is handed to FIO_EndBlock at the end; what is written in between, the
    // image name included, belongs to the block.
    const long start = FIO_BeginBlock(s, mode);
    FIO_WriteShort(s, mode, version);
    FIO_WriteRecordStart(s, mode, "Light");
    FIO_WriteChar(s, mode, data_.on != 0 ? 1 : 0);
    FIO_WriteDouble(s, mode, data_.intensity);
    // An unknown falloff is stored as 1, the same value the reader falls back to. Shadow softness
    // is treated alike below.
    FIO_WriteShort(s, mode, light_IsFalloff(data_.falloff) ? data_.falloff : int16_t{1});
    FIO_WriteChar(s, mode, data_.shadows != 0 ? 1 : 0);
    FIO_WriteDouble(s, mode, data_.coneAngle);
    FIO_WriteDouble(s, mode, data_.coneDeltaAngle);
    FIO_WriteDouble(s, mode, data_.beamDistribution);
    if (version >= 6) {
        FIO_WriteDouble(s, mode, data_.areaNormal.x);
        FIO_WriteDouble(s, mode, data_.areaNormal.y);
        FIO_WriteDouble(s, mode, data_.areaNormal.z);
    }
    if (version >= 4 && IsSubType(LIGHT_LINE) != 0) {
        FIO_WriteLong(s, mode, NumDPoints());
        WriteFloatPoints(s, mode, DPoints(), NumDPoints());
    }
    if (version >= 4 && area) {
        // The reader expects a face list for every area light from version 4 on, so a light
        // without a mesh writes an empty one to keep the fields in step.
        const FaceListClass empty;
        (mesh_ ? *mesh_ : empty).Write(s, mode);
        // The order iso curves, edges, silhouettes is part of the format: Read puts lists 0, 1 and
        // 2 back into these members. All three marks come first, then the lists that exist.
        const LightOutlineList* lists[3] = {isoCurves_.get(), edges_.get(), silhouettes_.get()};
        for (const LightOutlineList* list : lists)
            FIO_WriteHex(s, mode, list != nullptr ? 1u : 0u);
        for (const LightOutlineList* list : lists)
            WriteOutlines(s, mode, list);
        // Version 6 holds the mesh a second time behind a presence mark, which is 0 when the light
        // has none.
        if (version >= 6) {
            FIO_WriteLong(s, mode, mesh_ ? 1 : 0);
            if (mesh_)
                mesh_->Write(s, mode);
        }
    }
    // This field is newer than the group after it but stands before it in the record, so the order
    // of the version tests matters.
    if (version >= 5)
        FIO_WriteChar(s, mode, data_.emitterVisible != 0 ? 1 : 0);
    if (version >= 3) {
        FIO_WriteChar(s, mode, data_.scattering != 0 ? 1 : 0);
        FIO_WriteShort(s, mode, light_IsSoftness(data_.shadowSoftness) ? data_.shadowSoftness : int16_t{1});
        FIO_WriteLong(s, mode, data_.shadowResolution);
        FIO_WriteDouble(s, mode, data_.shadowSoftnessValue);
        FIO_WriteLong(s, mode, data_.shadowQuality);
    }
    FIO_WriteRecordEnd(s, mode);
    // The name follows the record's end mark but is still inside the block. The folder is dropped,
    // so the stored name does not depend on where the image lay.
    FIO_WriteString(s, mode, BareName(data_.imageFile));
    FIO_EndBlock(s, mode, start);
    return ENT_READ_OK;
}

// Reads the fields of one record into a fresh state, so that a record that
// turns out damaged leaves the light as it was.
class LightRecordReader {
  public:
    // blockStart is the stream position before the length field, so blockLength counts that field
    // too. Both are used only in modes with blocks.
    LightRecordReader(LightClass& light, FILE* s, signed char mode, long blockStart, int32_t blockLength)
        : light_(light), s_(s), mode_(mode), blockStart_(blockStart), blockLength_(blockLength) {}

    // Answers an ENT_READ code, -1 for a count that does not fit, or kColourNotFinite, which comes
    // only from version 1. ReadData turns the last two into a skipped or failed record.
    int Read(int16_t version);

  private:
    // Bytes between the read position and the end of the block: with a start of 100, a length of
    // 500 and a position of 220, 380 are left. The value turns negative past the end, and then
    // even a count of zero is refused. Without blocks it is a huge number, so the size tests do
    // not limit anything.
    int64_t Left() const {
        if (!HasBlocks(mode_))
            return INT64_MAX / 4;
        return int64_t{blockStart_} + blockLength_ - std::ftell(s_);
    }
    // Where the record's block ends; -1 in modes without blocks.
    long BlockEnd() const { return HasBlocks(mode_) ? blockStart_ + blockLength_ : -1; }
    bool ReadOutlines(std::unique_ptr<LightOutlineList>* list);
    int ReadVersion1();

    LightClass& light_;
    FILE* s_;
    signed char mode_;
    long blockStart_;
    int32_t blockLength_;
};

bool LightRecordReader::ReadOutlines(std::unique_ptr<LightOutlineList>* list) {
    const int32_t m = FIO_ReadLong(s_, mode_);
    // Each curve takes at least its own point count, so m curves need at least m numbers: 100
    // curves in binary need 400 bytes.
    if (FIO_Failed(s_) || m < 0 || MinimumBytes(mode_, m) > Left())
        return false;
    auto curves = std::make_unique<LightOutlineList>();
    for (int32_t i = 0; i < m; ++i) {
        const int32_t k = FIO_ReadLong(s_, mode_);
        std::vector<DPt3D> points;
        if (FIO_Failed(s_) || !ReadFloatPoints(s_, mode_, k, Left(), &points))
            return false;
        auto curve = std::make_unique<EntData>();
        // AssignDPoints takes Pt3D, so the points are copied over to that type first. A curve
        // without points passes null and is still added, which keeps the positions in the list.
        std::vector<Pt3D> wide;
        wide.reserve(points.size());
        for (const DPt3D& p : points)
            wide.emplace_back(p.x, p.y, p.z);
        curve->AssignDPoints(wide.empty() ? nullptr : wide.data(), 1, static_cast<int32_t>(wide.size()));
        curves->push_back(std::move(curve));
    }
    *list = std::move(curves);
    return true;
}

// Reads the oldest layout, which carries its own colour, kind and placement in nested records.
// Values with no use today are read and dropped to keep the stream in step. The light is changed
// only after all reads and the colour test have passed.
int LightRecordReader::ReadVersion1() {
    FIO_ReadRecordStart(s_, mode_);
    Pt3D rgb;
    FIO_ReadRecordStart(s_, mode_);
    rgb.x = FIO_ReadDouble(s_, mode_);
    rgb.y = FIO_ReadDouble(s_, mode_);
    rgb.z = FIO_ReadDouble(s_, mode_);
    FIO_ReadRecordEnd(s_, mode_);
    const uint8_t on = FIO_ReadChar(s_, mode_);
    const uint8_t kind = light_KindFromOldCode(FIO_ReadChar(s_, mode_));
    Pt3D position, ignored, direction;
    FIO_ReadRecordStart(s_, mode_);
    position.ReadRecord(s_, mode_);
    ignored.ReadRecord(s_, mode_);
    direction.ReadRecord(s_, mode_);
    (void)FIO_ReadDouble(s_, mode_);
    FIO_ReadRecordEnd(s_, mode_);
    const double intensity = FIO_ReadDouble(s_, mode_);
    FIO_ReadRecordStart(s_, mode_);
    Matrix3D unused;
    unused.ReadRecord(s_, mode_);
    (void)FIO_ReadDouble(s_, mode_);
    (void)FIO_ReadDouble(s_, mode_);
    const uint8_t shadows = FIO_ReadChar(s_, mode_);
    (void)FIO_ReadHex(s_, mode_);
    // The first end closes the record opened before the matrix, the second closes the outermost
    // one from the top of the function.
    FIO_ReadRecordEnd(s_, mode_);
    FIO_ReadRecordEnd(s_, mode_);
    if (FIO_Failed(s_))
        return ENT_READ_FAILED;
    if (!std::isfinite(rgb.x) || !std::isfinite(rgb.y) || !std::isfinite(rgb.z))
        return kColourNotFinite;
    Color8 color;
    color.FromPt3D(rgb);
    light_.SetColor(color);
    light_.data_.on = on;
    light_.SetSubType(kind);
    light_.data_.intensity = intensity;
    light_.data_.shadows = shadows;
    // Position and direction are applied only to a light with exactly two allocated points; any
    // other keeps its placement.
    if (light_.AllocatedPts() == 2) {
        light_.SetPts(0, position.x, position.y, position.z);
        light_.SetDirection(direction);
    }
    return ENT_READ_OK;
}

int LightRecordReader::Read(int16_t version) {
    if (version <= 0)
        return ENT_READ_DECLINED;
    if (version == 1)
        return ReadVersion1();
    if (version > LIGHT_RECORD_NEWEST)
        version = LIGHT_RECORD_NEWEST;
    // Works on a copy of the light's present data, so a field the version lacks keeps the value it
    // had. A version 2 record, for example, leaves the area normal and the shadow quality alone.
    LightData d = light_.data_;
    // From version 2 on the record does not name its kind: the light must already have it, because
    // it decides which optional parts are read.
    const uint8_t kind = light_.IsSubType();
    FIO_ReadRecordStart(s_, mode_);
    d.on = FIO_ReadChar(s_, mode_) != 0 ? 1 : 0;
    d.intensity = FIO_ReadDouble(s_, mode_);
    d.falloff = FIO_ReadShort(s_, mode_);
    d.shadows = FIO_ReadChar(s_, mode_) != 0 ? 1 : 0;
    d.coneAngle = FIO_ReadDouble(s_, mode_);
    d.coneDeltaAngle = FIO_ReadDouble(s_, mode_);
    d.beamDistribution = FIO_ReadDouble(s_, mode_);
    if (version >= 6) {
        d.areaNormal.x = FIO_ReadDouble(s_, mode_);
        d.areaNormal.y = FIO_ReadDouble(s_, mode_);
        d.areaNormal.z = FIO_ReadDouble(s_, mode_);
    }
    // Checked here so that the counts read next do not come from a stream that has already failed.
    if (FIO_Failed(s_))
        return ENT_READ_FAILED;
    std::vector<DPt3D> linePoints;
    // Kept apart from the list because a stored count of 0 is valid and replaces the light's
    // points, while a record without this part leaves them alone.
    bool haveLinePoints = false;
    if (version >= 4 && kind == LIGHT_LINE) {
        const int32_t n = FIO_ReadLong(s_, mode_);
        if (FIO_Failed(s_) || !ReadFloatPoints(s_, mode_, n, Left(), &linePoints))
            return -1;
        haveLinePoints = true;
    }
    std::unique_ptr<FaceListClass> mesh;
    std::unique_ptr<LightOutlineList> lists[3];
    if (version >= 4 && kind == LIGHT_AREA) {
        mesh = std::make_unique<FaceListClass>();
        if (!mesh->Read(s_, mode_, BlockEnd()))
            return -1;
        // The marks stand together ahead of the lists, so all three are read before the first
        // list.
        uint32_t marks[3];
        for (uint32_t& mark : marks)
            mark = FIO_ReadHex(s_, mode_);
        for (int i = 0; i < 3; ++i)
            if (marks[i] != 0 && !ReadOutlines(&lists[i]))
                return -1;
        if (version >= 6) {
            const int32_t again = FIO_ReadLong(s_, mode_);
            if (FIO_Failed(s_))
                return -1;
            if (again != 0) {
                // The second copy of the mesh stands for the same surface: it
                // replaces the first rather than doubling every face.
                auto second = std::make_unique<FaceListClass>();
                if (!second->Read(s_, mode_, BlockEnd()))
                    return -1;
                mesh = std::move(second);
            }
        }
    }
    // Same order as in WriteData: the version 5 field comes before the version 3 group.
    if (version >= 5)
        d.emitterVisible = FIO_ReadChar(s_, mode_) != 0 ? 1 : 0;
    if (version >= 3) {
        d.scattering = FIO_ReadChar(s_, mode_) != 0 ? 1 : 0;
        d.shadowSoftness = FIO_ReadShort(s_, mode_);
        d.shadowResolution = FIO_ReadLong(s_, mode_);
        d.shadowSoftnessValue = FIO_ReadDouble(s_, mode_);
        d.shadowQuality = FIO_ReadLong(s_, mode_);
    }
    FIO_ReadRecordEnd(s_, mode_);
    char image[LIGHT_IMAGE_SIZE] = {};
    FIO_ReadString(s_, mode_, image, sizeof image);
    // The last test of the stream. Up to here everything sits in local variables, so a return
    // leaves the light unchanged.
    if (FIO_Failed(s_))
        return ENT_READ_FAILED;

    // A stored name is a bare file name of the texture folder; anything that
    // would lead out of it is not followed.
    const std::string name = BareName(image);
    if (!name.empty() && name != "." && name != "..") {
        // The name is looked up without regard to case in the texture folder. If no file is found,
        // imageFile keeps the value copied from the light.
        const std::string path = FILE_FindNoCase(FILE_GetFolderPathEx(kTextureFolder, name));
        if (!path.empty() && FILE_Exists(path))
            STR_CopyN(d.imageFile, path.c_str(), LIGHT_IMAGE_SIZE);
    }
    // Values outside the known range are replaced by 1 here, after the whole record has been read,
    // so an odd value does not reject the light.
    if (!light_IsFalloff(d.falloff))
        d.falloff = 1;
    if (!light_IsSoftness(d.shadowSoftness))
        d.shadowSoftness = 1;

    light_.RestoreData(d);
    if (haveLinePoints) {
        std::vector<Pt3D> wide;
        for (const DPt3D& p : linePoints)
            wide.emplace_back(p.x, p.y, p.z);
        // The display kind stays the one the header gave, so that a light reads
        // back as it was written, round after round.
        light_.AssignDPoints(wide.empty() ? nullptr : wide.data(), light_.DisplayKind(),
                             static_cast<int32_t>(wide.size()));
    }
    // An area light from a record older than version 4 keeps the mesh and curves it has. From
    // version 4 on all four are replaced, and a list without a mark becomes null.
    if (kind == LIGHT_AREA && version >= 4) {
        light_.mesh_ = std::move(mesh);
        light_.isoCurves_ = std::move(lists[0]);
        light_.edges_ = std::move(lists[1]);
        light_.silhouettes_ = std::move(lists[2]);
    }
    return ENT_READ_OK;
}

int LightClass::ReadData(FILE* s, signed char mode) {
    if (mode == FIO_MODE_PLAIN)
        return ENT_READ_DECLINED;
    if (s == nullptr)
        return ENT_READ_FAILED;
    // Position and level are taken before anything is read, because FIO_SkipBlockFrom needs both
    // to return to the level the record began at.
    const long blockStart = std::ftell(s);
    const int level = FIO_GetRecordLevel(s);
    int32_t blockLength = 0;
    if (HasBlocks(mode)) {
        blockLength = FIO_ReadBlockLength(s, mode);
        // A length of 0 cannot hold a record, so it counts as a failure and not as an empty light.
        if (blockLength == 0 || FIO_Failed(s))
            return ENT_READ_FAILED;
    }
    const int16_t version = FIO_ReadBlockVersion(s, mode);
    if (FIO_Failed(s))
        return ENT_READ_FAILED;
    LightRecordReader reader(*this, s, mode, blockStart, blockLength);
    const int result = reader.Read(version);
    // Success and stream failures go straight back to the caller. Only a misfitting count, a bad
    // colour or an unknown version goes on to the skipping below.
    if (result != -1 && result != kColourNotFinite && result != ENT_READ_DECLINED)
        return result;
    // A damaged or unknown record is stepped over by its length, so that the
    // rest of the document still reads.
    if (result == -1)
        LOGGER_Error("Light record: a count or index does not fit the record; kept as a generic record",
                     __FILE__, __LINE__);
    if (result == kColourNotFinite)
        LOGGER_Error("Light record: its colour is not a finite number; kept as a generic record", __FILE__,
                     __LINE__);
    // Once the block has been skipped, the stream stands behind the record, and declining lets the
    // caller treat it as one it does not know.
    if (HasBlocks(mode) && FIO_SkipBlockFrom(s, mode, blockStart, level))
        return ENT_READ_DECLINED;
    if (result == ENT_READ_DECLINED)
        return ENT_READ_DECLINED;
    // Without a block to skip there is no way to find the end of the misfitting record, so the
    // stream itself is marked as failed and later reads do not start in the middle of it.
    FIO_MarkFailed(s, FIO_ERR_MALFORMED, "Light record does not fit");
    return ENT_READ_FAILED;
}

// ---- document kind ----

void light_RegisterDocumentKind() {
    // The factory makes an empty light and ignores its integer argument; the fields arrive later
    // through ReadData.
    DOC_RegisterEntityKind(ENT_LIGHT, {[](int) { return std::make_unique<LightClass>(); }, {}});
}

void light_UnregisterDocumentKind() {
    // Registers an empty entry under the same kind, in place of the factory given above.
    DOC_RegisterEntityKind(ENT_LIGHT, {});
}
