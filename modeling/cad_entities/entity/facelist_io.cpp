// The face list's records in documents, the same in the text and the binary
// encoding of the field stream (record marks in the text encoding only):
//
//   "FaceListClass": short version 1; hex word, non-zero when the list has a
//     face table (always); long face count; one "PerFaceInfo" record per face.
//   "PerFaceInfo": short version 1; long id; colour record; four hex words:
//     points, normals and facets present, and one written 0 and ignored; then
//     for each array present its long count and its entries: points and
//     normals as three floats, facets as eight longs (points 0 to 3, normals 0
//     to 3; the owning face id is not stored and reads back 0).
//
// Every owner (solids and surfaces of older documents, area lights) reads the
// list through FaceListClass::Read, inside its own length-prefixed block. The
// counts and indices come from the file and every consumer indexes with them,
// so they are believed only when the entries fit in what is left of the
// owner's block and every index lies in its face's arrays. A record that fails
// any check, a face of another version among them (its fields cannot be
// walked, so the faces after it could not be found), fails the list as a
// whole: nothing is appended and the owner treats its block as damaged.
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "modeling/appstate/record_words.h"
#include "modeling/base/fio.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/entity/facet_fields.h"

namespace {

constexpr int16_t kRecordVersion = 1;
// The binary form of a face record's fields after its version: the id, the
// colour's three bytes and the four markers, read and written as one block.
constexpr std::size_t kFixedBytes = 4 + 3 + 4 * 4;

// The fewest bytes a face record takes: its version, id, colour and markers.
int64_t MinimumFaceBytes(signed char mode) {
    const bool text = mode == FIO_MODE_TEXT_DOC || mode == FIO_MODE_TEXT;
    return text ? 2 * (1 + 1 + 3 + 4) : 2 + 4 + 3 + 4 * 4;
}

// The parts one after another (a reason or a message).
std::string Join(std::initializer_list<std::string_view> parts) {
    std::string joined;
    for (std::string_view part : parts)
        joined.append(part);
    return joined;
}

// Reads one array present in a face record: its count, then its entries. False
// with the reason when the count does not fit before blockEnd, memory runs out
// or the stream fails.
template <typename T>
bool ReadArray(FILE* s, signed char mode, long blockEnd, const char* what, std::optional<FaceArray<T>>* out,
               std::string* why) {
    const int32_t count = FIO_ReadLong(s, mode);
    if (FIO_Failed(s)) {
        *why = Join({"the record ends before its ", what, " count"});
        return false;
    }
    const int64_t entryBytes = std::is_same_v<T, FacetRec> ? facet_IndexBytes(mode) : facet_PointBytes(mode);
    if (count < 0 || !facet_FitsBefore(s, blockEnd, int64_t{count} * entryBytes)) {
        *why = Join({std::to_string(count), " ", what, " do not fit in the record"});
        return false;
    }
    try {
        out->emplace(count);
        (*out)->Items().resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        facelist_NoteAllocationFailure();
        out->reset();
        *why = Join({"no memory for its ", what});
        return false;
    }
    bool read = false;
    if constexpr (std::is_same_v<T, FacetRec>)
        read = facet_ReadIndices(s, mode, (*out)->Items().data(), static_cast<std::size_t>(count));
    else
        read = facet_ReadPoints(s, mode, (*out)->Items().data(), static_cast<std::size_t>(count));
    if (!read) {
        *why = Join({"the record ends inside its ", what});
        return false;
    }
    return true;
}

// Reads a face record into a fresh face; on failure the reason, and the face
// left as it was.
bool ReadFace(FILE* s, signed char mode, long blockEnd, PerFaceInfo* face, std::string* why) {
    FIO_ReadRecordStart(s, mode);
    const int16_t version = FIO_ReadShort(s, mode);
    if (FIO_Failed(s)) {
        *why = "the record ends before its version";
        return false;
    }
    if (version != kRecordVersion) {
        FIO_ReadRecordEnd(s, mode);
        *why = "its version " + std::to_string(version) + " is unknown";
        return false;
    }
    PerFaceInfo read;
    int32_t id = 0;
    uint32_t markers[4];  // points, normals, facets, reserved
    if (record_words::IsBinaryMode(mode)) {
        // The fixed fields after the version in one read: id, colour, markers.
        unsigned char fixed[kFixedBytes];
        if (!record_words::ReadFixed(s, fixed, sizeof fixed)) {
            *why = "the record ends inside its fields";
            return false;
        }
        record_words::BigEndianCursor in{fixed};
        id = static_cast<int32_t>(in.Word32());
        read.color.red = in.Byte();
        read.color.green = in.Byte();
        read.color.blue = in.Byte();
        for (uint32_t& marker : markers)
            marker = in.Word32();
    } else {
        id = FIO_ReadLong(s, mode);
        read.color.Read(s, mode);
        for (uint32_t& marker : markers)
            marker = FIO_ReadHex(s, mode);
    }
    if (FIO_Failed(s)) {
        *why = "the record ends inside its fields";
        return false;
    }
    if ((markers[0] != 0 && !ReadArray(s, mode, blockEnd, "points", &read.points, why)) ||
        (markers[1] != 0 && !ReadArray(s, mode, blockEnd, "normals", &read.normals, why)) ||
        (markers[2] != 0 && !ReadArray(s, mode, blockEnd, "facets", &read.facets, why)))
        return false;
    if (read.facets && !facet_IndicesFit(read.facets->Items().data(), read.facets->Items().size(),
                                         static_cast<std::size_t>(read.VertexCount()),
                                         static_cast<std::size_t>(read.NormalCount()))) {
        *why = "a facet indexes outside the face's points or normals";
        return false;
    }
    FIO_ReadRecordEnd(s, mode);
    if (FIO_Failed(s)) {
        *why = "the record does not end where it should";
        return false;
    }
    face->SetId(id);
    face->color = read.color;
    face->points = std::move(read.points);
    face->normals = std::move(read.normals);
    face->facets = std::move(read.facets);
    return true;
}

void Refuse(const char* record, const std::string& why) {
    LOGGER_Error(Join({record, " record refused: ", why}).c_str(), __FILE__, __LINE__);
}

}  // namespace

// ---- PerFaceInfo ----

bool PerFaceInfo::Write(FILE* s, signed char mode) const {
    if (s == nullptr)
        return false;
    FIO_WriteRecordStart(s, mode, "PerFaceInfo");
    FIO_WriteShort(s, mode, kRecordVersion);
    const uint32_t markers[4] = {points ? 1u : 0u, normals ? 1u : 0u, facets ? 1u : 0u, 0u};
    if (record_words::IsBinaryMode(mode)) {
        unsigned char fixed[kFixedBytes];
        record_words::BigEndianWriter out{fixed};
        out.Word32(static_cast<uint32_t>(id_));
        out.Byte(color.red);
        out.Byte(color.green);
        out.Byte(color.blue);
        for (uint32_t marker : markers)
            out.Word32(marker);
        FIO_WriteRaw(s, mode, fixed, sizeof fixed);
    } else {
        FIO_WriteLong(s, mode, id_);
        color.Write(s, mode);
        for (uint32_t marker : markers)
            FIO_WriteHex(s, mode, marker);
    }
    if (points) {
        FIO_WriteLong(s, mode, points->Count());
        facet_WritePoints(s, mode, points->Data(), points->Items().size());
    }
    if (normals) {
        FIO_WriteLong(s, mode, normals->Count());
        facet_WritePoints(s, mode, normals->Data(), normals->Items().size());
    }
    if (facets) {
        FIO_WriteLong(s, mode, facets->Count());
        facet_WriteIndices(s, mode, facets->Data(), facets->Items().size());
    }
    FIO_WriteRecordEnd(s, mode);
    return !FIO_Failed(s);
}

bool PerFaceInfo::Read(FILE* s, signed char mode, long blockEnd) {
    if (s == nullptr)
        return false;
    std::string why;
    if (ReadFace(s, mode, blockEnd, this, &why))
        return true;
    Refuse("PerFaceInfo", why);
    return false;
}

// ---- FaceListClass ----

bool FaceListClass::Write(FILE* s, signed char mode) const {
    if (s == nullptr)
        return false;
    FIO_WriteRecordStart(s, mode, "FaceListClass");
    FIO_WriteShort(s, mode, kRecordVersion);
    FIO_WriteHex(s, mode, 1);
    FIO_WriteLong(s, mode, GetCount());
    for (const auto& face : faces_)
        face->Write(s, mode);
    FIO_WriteRecordEnd(s, mode);
    return !FIO_Failed(s);
}

bool FaceListClass::Read(FILE* s, signed char mode, long blockEnd) {
    if (s == nullptr)
        return false;
    auto refuse = [](const std::string& why) {
        Refuse("FaceListClass", why);
        return false;
    };
    FIO_ReadRecordStart(s, mode);
    const int16_t version = FIO_ReadShort(s, mode);
    if (FIO_Failed(s))
        return refuse("the record ends before its version");
    if (version != kRecordVersion) {
        FIO_ReadRecordEnd(s, mode);
        return refuse("its version " + std::to_string(version) + " is unknown");
    }
    std::vector<std::unique_ptr<PerFaceInfo>> read;
    if (FIO_ReadHex(s, mode) != 0) {
        const int32_t count = FIO_ReadLong(s, mode);
        if (FIO_Failed(s))
            return refuse("the record ends before its face count");
        if (count < 0 || !facet_FitsBefore(s, blockEnd, int64_t{count} * MinimumFaceBytes(mode)))
            return refuse(std::to_string(count) + " faces do not fit in the record");
        try {
            read.reserve(static_cast<std::size_t>(count));
            for (int32_t i = 0; i < count; ++i) {
                auto face = std::make_unique<PerFaceInfo>();
                std::string why;
                if (!ReadFace(s, mode, blockEnd, face.get(), &why))
                    return refuse("face " + std::to_string(i + 1) + " of " + std::to_string(count) +
                                  ": PerFaceInfo record: " + why);
                read.push_back(std::move(face));
            }
        } catch (const std::bad_alloc&) {
            facelist_NoteAllocationFailure();
            return refuse("no memory for its faces");
        }
    }
    FIO_ReadRecordEnd(s, mode);
    if (FIO_Failed(s))
        return refuse("the record does not end where it should");
    if (!AppendAll(read))
        return refuse("no memory for its faces");
    return true;
}
