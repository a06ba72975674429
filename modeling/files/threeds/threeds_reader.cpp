// The 3D Studio reader: chunk walk, tables, face joining and meshes
// (threeds_reader.h).
#include "modeling/files/threeds/threeds_reader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <unordered_map>

#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entutils.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/filters/tdsfilter.h"

namespace {

// Turns the bytes of a chunked mesh file into mesh entities, in stages that share one
// ThreeDSTables. ThreeDS_Import loads the file and passes it to ThreeDS_ReadBuffer, which lets
// ThreeDS_ReadFile fill the tables and then builds the meshes. The order matters: the scale is
// read before the points it divides, the materials before the face groups that look them up by
// name, and the default material is added before a face's colour is fetched. Damage ends a walk
// but not the import: the tables are rolled back to the last whole object and the later stages
// still run.
constexpr std::size_t kChunkHeader = 6;
// Longest name accepted, without its zero. ReadName looks one byte further, so 512 characters and
// a zero pass while 513 characters are refused.
constexpr std::size_t kNameScan = 512;
// Bounds the sum of the three absolute component differences between two normals, not an angle.
constexpr double kNormalTolerance = 0.01;
// Compared with a cross product that is not normalised, so it scales with the square of the
// model's size: a corner of a 1 x 1 square gives 1 and passes, one of a 0.3 x 0.3 square gives
// 0.09 and fails.
constexpr double kConvexMinimum = 0.1;
// Just under 256, so truncation spreads 0..1 over 0..255 and cannot reach 256: 1.0 gives 255 and
// 0.5 gives 127. ThreeDS_BuildMeshes relies on this when it narrows the components to bytes.
constexpr double kColourScale = 255.9;
constexpr const char* kDefaultMaterial = "Default Material";

// Built byte by byte, lowest first, so neither the machine's byte order nor the address's
// alignment matters. No bounds are checked here: the caller must know that the bytes exist.
uint16_t U16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t U32(const unsigned char* p) {
    // Each byte is widened to unsigned before the shift, since a top byte of 0x80 or more shifted
    // by 24 would not fit a signed int.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Infinities and NaN come through unchanged; the colour, scale and point readers each screen the
// result themselves.
float F32(const unsigned char* p) {
    return std::bit_cast<float>(U32(p));
}

// The zero-terminated name at the start of [at, end); false without a zero
// within it (or within kNameScan characters).
bool ReadName(const unsigned char* image, std::size_t at, std::size_t end, std::string* name,
              std::size_t* after) {
    // An empty name is valid: it returns true with *after one past the zero, which may equal end.
    const std::size_t limit = std::min(end, at + kNameScan + 1);
    for (std::size_t i = at; i < limit; ++i) {
        if (image[i] == 0) {
            name->assign(reinterpret_cast<const char*>(image + at), i - at);
            *after = i + 1;
            return true;
        }
    }
    return false;
}

// Exact match, first entry wins. The -1 for no match is also the value a face carries while it has
// no material.
int MaterialIndex(const ThreeDSTables& tables, const std::string& name) {
    for (std::size_t i = 0; i < tables.materials.size(); ++i) {
        if (tables.materials[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// The index is not checked; ReadMesh has already compared each face's indexes with its object's
// point count.
Pt3D Position(const ThreeDSTables& tables, int32_t index) {
    const ThreeDSVertex& v = tables.vertices[static_cast<std::size_t>(index)];
    return Pt3D(v.x, v.y, v.z);
}

}  // namespace

ThreeDSFind ThreeDS_FindChunk(const unsigned char* image, std::size_t start, std::size_t end, uint16_t id,
                              ThreeDSChunk* chunk) {
    std::size_t pos = start;
    // Fewer than six bytes cannot hold a header, so a short tail or an empty range counts as
    // missing, not as damage.
    while (pos + kChunkHeader <= end) {
        const uint16_t found = U16(image + pos);
        const uint32_t length = U32(image + pos + 2);
        // The lower bound guarantees progress, as a length of 0 would loop forever. Comparing with
        // end - pos avoids overflow in pos + length, and the loop condition keeps that difference
        // positive. With pos 100 and end 120, a length of 20 is accepted and 21 is damage.
        if (length < kChunkHeader || length > end - pos)
            return ThreeDSFind::damaged;
        if (found == id) {
            // A length of exactly 6 is a valid chunk with empty content, so callers must check
            // chunk->length before reading. *chunk is written on this path only.
            chunk->content = pos + kChunkHeader;
            chunk->length = length - kChunkHeader;
            return ThreeDSFind::found;
        }
        pos += length;
    }
    return ThreeDSFind::missing;
}

// Returns found once the walk reaches its end, even if there was no material at all; damaged is
// the only other result. Materials added before the damage stay in the table.
ThreeDSFind ThreeDS_ReadMaterials(const unsigned char* image, std::size_t start, std::size_t end,
                                  ThreeDSTables* tables) {
    std::size_t pos = start;
    // Declared outside the loop: a material whose ambient chunk holds no readable colour takes the
    // colour of the one before it, or black if it is the first.
    int colour[3] = {0, 0, 0};
    for (;;) {
        ThreeDSChunk entry, name, ambient, sub;
        const ThreeDSFind e = ThreeDS_FindChunk(image, pos, end, TDS_CHUNK_MATERIAL, &entry);
        if (e != ThreeDSFind::found)
            return e == ThreeDSFind::damaged ? e : ThreeDSFind::found;
        const std::size_t entryEnd = entry.content + entry.length;
        pos = entryEnd;
        const ThreeDSFind n =
            ThreeDS_FindChunk(image, entry.content, entryEnd, TDS_CHUNK_MATERIAL_NAME, &name);
        const ThreeDSFind a = ThreeDS_FindChunk(image, entry.content, entryEnd, TDS_CHUNK_AMBIENT, &ambient);
        if (n == ThreeDSFind::damaged || a == ThreeDSFind::damaged)
            return ThreeDSFind::damaged;
        // A material without a name or ambient chunk ends the walk without counting as damage; the
        // entries already added stay.
        if (n != ThreeDSFind::found || a != ThreeDSFind::found)
            return ThreeDSFind::found;
        ThreeDSMaterial material;
        std::size_t after = 0;
        if (!ReadName(image, name.content, name.content + name.length, &material.name, &after))
            return ThreeDSFind::damaged;
        // The colour is the ambient chunk's first sub-chunk.
        const std::size_t ambientEnd = ambient.content + ambient.length;
        if (ambient.content + kChunkHeader <= ambientEnd) {
            // The id searched for is the one standing at the start, so the search matches at its
            // first step and serves to check the sub-chunk's length. With six bytes present it
            // cannot return missing, so sub is filled below.
            const uint16_t id = U16(image + ambient.content);
            if (ThreeDS_FindChunk(image, ambient.content, ambientEnd, id, &sub) == ThreeDSFind::damaged)
                return ThreeDSFind::damaged;
            const unsigned char* p = image + sub.content;
            if (id == TDS_CHUNK_COLOUR_FLOAT && sub.length >= 12) {
                // A component is a fraction of full intensity: one beyond 0..1,
                // or not a number, is taken as the nearest end.
                for (int i = 0; i < 3; ++i) {
                    const float f = F32(p + 4 * i);
                    colour[i] = static_cast<int>((f > 0.0f ? std::min(f, 1.0f) : 0.0f) * kColourScale);
                }
            } else if (id == TDS_CHUNK_COLOUR_24 && sub.length >= 3) {
                // Dividing by 256 keeps the fraction below 1: a byte of 255 gives 254.9 and is
                // stored as 254, 128 is stored as 127.
                for (int i = 0; i < 3; ++i)
                    colour[i] = static_cast<int>(p[i] / 256.0 * kColourScale);
            }
        }
        material.r = colour[0], material.g = colour[1], material.b = colour[2];
        // The first material of a name wins; a later duplicate is dropped, which keeps the indexes
        // already handed out valid.
        if (MaterialIndex(*tables, material.name) < 0)
            tables->materials.push_back(std::move(material));
    }
}

// The sign is opposite to the right-hand rule: (0,0,0), (1,0,0), (0,1,0) gives (0,0,-1).
// ThreeDS_IsConvex takes its cross products in the matching sense, so the two must change
// together.
void ThreeDS_FaceNormal(const ThreeDSTables& tables, ThreeDSFace* face) {
    double n[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < face->count; ++i) {
        const ThreeDSVertex& cur = tables.vertices[static_cast<std::size_t>(face->v[i])];
        const ThreeDSVertex& prev =
            tables.vertices[static_cast<std::size_t>(face->v[(i + face->count - 1) % face->count])];
        n[0] += (cur.y - prev.y) * (cur.z + prev.z);
        n[1] += (cur.z - prev.z) * (cur.x + prev.x);
        n[2] += (cur.x - prev.x) * (cur.y + prev.y);
    }
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // A face without area keeps a zero normal instead of dividing by zero; such a face can never
    // pass the convexity test and so is never joined.
    for (int i = 0; i < 3; ++i)
        face->normal[i] = length > 0.0 ? n[i] / length : n[i];
}

namespace {

// One triangle mesh: its points and faces appended to the tables. Damage
// leaves the tables as they were before the object, as does a point that is
// not a number or lies beyond the model's range (the object's name is then
// noted and the read goes on with the next object).
ThreeDSFind ReadMesh(const unsigned char* image, const ThreeDSChunk& mesh, const std::string& object,
                     ThreeDSTables* tables, std::string* diagnostic) {
    const std::size_t meshEnd = mesh.content + mesh.length;
    ThreeDSChunk points, faces;
    ThreeDSFind f = ThreeDS_FindChunk(image, mesh.content, meshEnd, TDS_CHUNK_POINTS, &points);
    // A mesh without a point array is returned as missing, which ThreeDS_ReadObjects treats as
    // nothing to add.
    if (f != ThreeDSFind::found) {
        if (f == ThreeDSFind::damaged)
            *diagnostic = "a chunk of a triangle mesh is cut short";
        return f;
    }
    f = ThreeDS_FindChunk(image, mesh.content, meshEnd, TDS_CHUNK_FACES, &faces);
    if (f != ThreeDSFind::found) {
        if (f == ThreeDSFind::damaged)
            *diagnostic = "a chunk of a triangle mesh is cut short";
        return f;
    }
    if (points.length < 2 || faces.length < 2) {
        *diagnostic = "a point or face array has no count";
        return ThreeDSFind::damaged;
    }
    const std::size_t pointCount = U16(image + points.content);
    const std::size_t faceCount = U16(image + faces.content);
    // The counts are 16-bit, so these products cannot overflow. A point takes 12 bytes (three
    // floats) and a face 8 (three 16-bit indexes and two bytes that are not read). Faces may leave
    // a remainder in their chunk, where the material groups lie.
    if (2 + pointCount * 12 > points.length || 2 + faceCount * 8 > faces.length) {
        *diagnostic = "a point or face array runs past its chunk";
        return ThreeDSFind::damaged;
    }
    const std::size_t vertexBase = tables->vertices.size();
    const std::size_t faceBase = tables->faces.size();
    // Cuts both tables back to their sizes on entry, so an object that fails halfway leaves no
    // points or faces behind.
    auto undo = [&](const char* why) {
        tables->vertices.resize(vertexBase);
        tables->faces.resize(faceBase);
        *diagnostic = why;
        return ThreeDSFind::damaged;
    };
    const unsigned char* p = image + points.content + 2;
    // The tables grow geometrically: sizing them to each object would copy
    // them whole once per object.
    for (std::size_t i = 0; i < pointCount; ++i, p += 12) {
        const double x = F32(p) / tables->scale, y = F32(p + 4) / tables->scale,
                     z = F32(p + 8) / tables->scale;
        // The document reader refuses such a point, and the mesh's smoothing
        // and faceting cannot place it: the object stays out whole.
        if (!ent_InModelRange(x) || !ent_InModelRange(y) || !ent_InModelRange(z)) {
            // No face of this object has been added yet, so only the points need removing.
            tables->vertices.resize(vertexBase);
            tables->outOfRange.push_back(object);
            return ThreeDSFind::found;
        }
        // The axis change is a pure rotation about x, without mirroring: file point (1, 2, 3) at
        // scale 1 becomes (1, -3, 2).
        tables->vertices.push_back({x, -z, y});
    }
    p = image + faces.content + 2;
    for (std::size_t i = 0; i < faceCount; ++i, p += 8) {
        const uint16_t a = U16(p), b = U16(p + 2), c = U16(p + 4);
        if (a >= pointCount || b >= pointCount || c >= pointCount)
            return undo("a face names a vertex its object does not have");
        ThreeDSFace face;
        // The indexes in the file count from the object's own first point; adding vertexBase makes
        // them table-wide. With vertexBase 8, a face (0, 1, 2) is stored as 8, 10, 9.
        face.v[0] = static_cast<int32_t>(vertexBase + a);
        face.v[1] = static_cast<int32_t>(vertexBase + c);
        face.v[2] = static_cast<int32_t>(vertexBase + b);
        // Needs the object's points in the table already, which is why they are read before the
        // faces.
        ThreeDS_FaceNormal(*tables, &face);
        tables->faces.push_back(face);
    }
    // The material groups follow the faces inside the face array.
    std::size_t pos = faces.content + 2 + faceCount * 8;
    const std::size_t facesEnd = faces.content + faces.length;
    for (;;) {
        ThreeDSChunk group;
        f = ThreeDS_FindChunk(image, pos, facesEnd, TDS_CHUNK_FACE_MATERIAL, &group);
        if (f == ThreeDSFind::damaged)
            return undo("a material group is cut short");
        if (f == ThreeDSFind::missing)
            break;
        // Set before the name is read, because it serves both as the end of this group and as the
        // start of the next search.
        pos = group.content + group.length;
        std::string name;
        std::size_t after = 0;
        if (!ReadName(image, group.content, pos, &name, &after) || after + 2 > pos)
            return undo("a material group's name is not terminated");
        const std::size_t count = U16(image + after);
        if (after + 2 + count * 2 > pos)
            return undo("a material group runs past its chunk");
        // A name of no material takes the first material, when there is one.
        const int found = MaterialIndex(*tables, name);
        // With an empty material table the face stays at -1 and is picked up later by
        // ThreeDS_AddDefaultMaterial. A face listed in several groups ends with the last one's
        // material.
        const int32_t material = found >= 0 ? found : (tables->materials.empty() ? -1 : 0);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t index = U16(image + after + 2 + 2 * i);
            if (index >= faceCount)
                return undo("a material group names a face its object does not have");
            tables->faces[faceBase + index].material = material;
        }
    }
    return ThreeDSFind::found;
}

}  // namespace

ThreeDSFind ThreeDS_ReadObjects(const unsigned char* image, std::size_t start, std::size_t end,
                                ThreeDSTables* tables, std::string* diagnostic) {
    std::size_t pos = start;
    for (;;) {
        ThreeDSChunk object;
        ThreeDSFind f = ThreeDS_FindChunk(image, pos, end, TDS_CHUNK_NAMED_OBJECT, &object);
        if (f == ThreeDSFind::damaged) {
            *diagnostic = "a chunk length is below its header or runs past its parent";
            return f;
        }
        if (f == ThreeDSFind::missing)
            return ThreeDSFind::found;
        // Moves past the object whatever it holds, so one without a mesh cannot stall the loop.
        pos = object.content + object.length;
        std::string name;
        std::size_t after = 0;
        if (!ReadName(image, object.content, pos, &name, &after)) {
            *diagnostic = "an object's name is not terminated";
            return ThreeDSFind::damaged;
        }
        ThreeDSChunk mesh;
        f = ThreeDS_FindChunk(image, after, pos, TDS_CHUNK_TRIANGLES, &mesh);
        if (f == ThreeDSFind::damaged) {
            *diagnostic = "a chunk of an object is cut short";
            return f;
        }
        // Lights and cameras have no triangle mesh; a mesh without points or
        // faces adds nothing and leaves the others.
        if (f == ThreeDSFind::found &&
            ReadMesh(image, mesh, name, tables, diagnostic) == ThreeDSFind::damaged)
            return ThreeDSFind::damaged;
    }
}

bool ThreeDS_IsConvex(const ThreeDSTables& tables, const ThreeDSFace& face) {
    for (int i = 0; i < face.count; ++i) {
        const Pt3D p = Position(tables, face.v[i]);
        const Pt3D q = Position(tables, face.v[(i + face.count - 1) % face.count]);
        const Pt3D r = Position(tables, face.v[(i + 1) % face.count]);
        // The edges run from the corner to its previous and next vertex, in that order, which
        // gives a product along the normal of ThreeDS_FaceNormal for a convex corner. A reflex or
        // nearly straight corner falls below the minimum.
        const Pt3D a = q - p, b = r - p;
        const double cx = a.y * b.z - a.z * b.y, cy = a.z * b.x - a.x * b.z, cz = a.x * b.y - a.y * b.x;
        if (cx * face.normal[0] + cy * face.normal[1] + cz * face.normal[2] < kConvexMinimum)
            return false;
    }
    return true;
}

bool ThreeDS_JoinFaces(const ThreeDSTables& tables, const ThreeDSFace& first, const ThreeDSFace& second,
                       ThreeDSFace* joined) {
    // Triangles only, so a quadrilateral is never extended. Two faces still without a material
    // compare equal at -1 and may join.
    if (first.material != second.material || first.count != 3 || second.count != 3)
        return false;
    double difference = 0.0;
    for (int i = 0; i < 3; ++i)
        difference += std::fabs(first.normal[i] - second.normal[i]);
    if (difference > kNormalTolerance)
        return false;
    for (int i = 0; i < 3; ++i) {
        const int32_t p = first.v[i], q = first.v[(i + 1) % 3];
        for (int j = 0; j < 3; ++j) {
            // Neighbours of the same winding run their common edge in opposite directions, so only
            // the reversed match counts. Sharing goes by index, not by position, so faces of
            // different objects never match.
            if (second.v[j] != q || second.v[(j + 1) % 3] != p)
                continue;
            // After p: the second face's vertex that follows p, up to q.
            ThreeDSFace out;
            out.material = first.material;
            out.count = 4;
            int k = 0;
            // Copies the first face and inserts the second's remaining vertex inside the shared
            // edge. For (0, 1, 2) and (2, 1, 3) the edge is 1-2, and the result is 0, 1, 3, 2.
            for (int m = 0; m < 3; ++m) {
                out.v[k++] = first.v[m];
                if (m == i)
                    out.v[k++] = second.v[(j + 2) % 3];
            }
            for (int m = 0; m < 3; ++m)
                out.normal[m] = (first.normal[m] + second.normal[m]) / 2.0;
            // A failed test ends the attempt; no other shared edge is tried.
            if (!ThreeDS_IsConvex(tables, out))
                return false;
            *joined = out;
            return true;
        }
    }
    return false;
}

void ThreeDS_MergeFaces(ThreeDSTables* tables) {
    std::vector<ThreeDSFace>& faces = tables->faces;
    bool joinedAny = false;
    // Writing i + 1 < size, not i < size - 1, keeps an empty table from wrapping around. After a
    // join both entries are skipped, so each face takes part in one join at most.
    for (std::size_t i = 0; i + 1 < faces.size();) {
        ThreeDSFace joined;
        if (ThreeDS_JoinFaces(*tables, faces[i], faces[i + 1], &joined)) {
            faces[i] = joined;
            // Only marked here and erased in a single pass after the loop, which keeps the table
            // order and avoids shifting the tail once per join.
            faces[i + 1].count = 0;
            joinedAny = true;
            i += 2;
        } else {
            i += 1;
        }
    }
    if (joinedAny)
        std::erase_if(faces, [](const ThreeDSFace& f) { return f.count == 0; });
}

void ThreeDS_AddDefaultMaterial(ThreeDSTables* tables) {
    bool missing = false;
    for (const ThreeDSFace& f : tables->faces)
        missing = missing || f.material < 0;
    if (!missing)
        return;
    // If the file defines a material of this name itself, that one is used with its own colour.
    int index = MaterialIndex(*tables, kDefaultMaterial);
    if (index < 0) {
        index = static_cast<int>(tables->materials.size());
        tables->materials.push_back({kDefaultMaterial, 128, 128, 128});
    }
    for (ThreeDSFace& f : tables->faces) {
        if (f.material < 0)
            f.material = index;
    }
}

void ThreeDS_BuildMeshes(const ThreeDSTables& tables, const ThreeDSOptions& options,
                         std::vector<std::unique_ptr<MeshClass>>* meshes) {
    if (tables.faces.empty())
        return;
    std::unique_ptr<MeshClass> current;
    int32_t currentMaterial = tables.faces.front().material;
    // Indexes without a check, so a material of -1 must have been replaced by
    // ThreeDS_AddDefaultMaterial beforehand.
    auto colourOf = [&](int32_t material) {
        const ThreeDSMaterial& m = tables.materials[static_cast<std::size_t>(material)];
        return Color8(static_cast<uint8_t>(m.r), static_cast<uint8_t>(m.g), static_cast<uint8_t>(m.b));
    };
    // Closes the mesh in progress, if there is one. It runs before currentMaterial moves on, so
    // the colour is that of the finished mesh. When Update returns 0 the mesh is dropped and
    // destroyed by the reset.
    auto finish = [&] {
        if (!current)
            return;
        current->SetColor(colourOf(currentMaterial));
        if (current->Update() != 0) {
            if (options.smoothNormals && current->FacetCount() < TDS_SMOOTH_FACET_LIMIT)
                current->SmoothNormals(0, TDS_SMOOTH_ANGLE);
            meshes->push_back(std::move(current));
        }
        current.reset();
    };
    for (const ThreeDSFace& face : tables.faces) {
        // A repeated index collapses the face to a line or point; it is skipped without ending the
        // current run.
        if (face.v[0] == face.v[1] || face.v[1] == face.v[2] || face.v[0] == face.v[2])
            continue;
        // Reversing the stored (a, c, b) gives b, c, a, which is the file's own winding again. For
        // a quadrilateral 0, 1, 2, 3 the order becomes 2, 1, 0, 3.
        const Pt3D c0 = Position(tables, face.v[2]), c1 = Position(tables, face.v[1]),
                   c2 = Position(tables, face.v[0]);
        // A triangle is passed as four corners with the last equal to the first.
        const Pt3D c3 = face.count == 4 ? Position(tables, face.v[3]) : c0;
        // Colours are compared, not just indexes, so neighbouring runs of two materials with the
        // same colour share a mesh.
        const bool sameColour =
            face.material == currentMaterial || colourOf(face.material) == colourOf(currentMaterial);
        if (options.groupMesh && current && sameColour) {
            current->AddTriOrQuad(c0, c1, c2, c3);
        } else {
            finish();
            int32_t status = 0;
            EntData* made = nullptr;
            entapi_CreateFace(&status, &c0, &c1, &c2, &c3, &made);
            // The entity is owned from here on only if it is a mesh; anything else is deleted, and
            // the next face then starts afresh.
            current.reset(dynamic_cast<MeshClass*>(made));
            if (current == nullptr)
                delete made;
            else
                current->SetColor(colourOf(face.material));
        }
        currentMaterial = face.material;
    }
    finish();
}

ThreeDSStatus ThreeDS_ReadFile(const unsigned char* image, std::size_t size, ThreeDSTables* tables,
                               std::string* diagnostic) {
    // The size is tested first because U16 reads without a check. The main chunk's own length is
    // not used: the search below is bounded by the file size.
    if (size < kChunkHeader || U16(image) != TDS_CHUNK_MAIN)
        return ThreeDSStatus::notThreeDS;
    ThreeDSChunk data, scale;
    const ThreeDSFind f = ThreeDS_FindChunk(image, kChunkHeader, size, TDS_CHUNK_MESH_DATA, &data);
    if (f == ThreeDSFind::missing)
        return ThreeDSStatus::noMeshData;
    if (f == ThreeDSFind::damaged) {
        *diagnostic = "a chunk length is below its header or runs past the file";
        return ThreeDSStatus::damaged;
    }
    const std::size_t end = data.content + data.length;
    // Stays at 1 when the scale chunk is missing, too short or unusable, since ReadMesh divides
    // each coordinate by it.
    tables->scale = 1.0;
    if (ThreeDS_FindChunk(image, data.content, end, TDS_CHUNK_MASTER_SCALE, &scale) == ThreeDSFind::found &&
        scale.length >= 4) {
        const double s = F32(image + scale.content);
        // A scale of zero or not a number would put every vertex at infinity.
        if (std::isfinite(s) && s != 0.0)
            tables->scale = s;
    }
    // Damage stops each walk where it lies; what came before it is kept.
    const ThreeDSFind materials = ThreeDS_ReadMaterials(image, data.content, end, tables);
    const ThreeDSFind objects = ThreeDS_ReadObjects(image, data.content, end, tables, diagnostic);
    if (materials == ThreeDSFind::damaged && diagnostic->empty())
        *diagnostic = "a material chunk is cut short";
    const ThreeDSStatus status = materials == ThreeDSFind::damaged || objects == ThreeDSFind::damaged
                                     ? ThreeDSStatus::damaged
                                     : ThreeDSStatus::ok;
    // Runs after damage too, on the objects that were kept.
    ThreeDS_MergeFaces(tables);
    return status;
}

ThreeDSStatus ThreeDS_ReadBuffer(const unsigned char* data, std::size_t size, const ThreeDSOptions& options,
                                 std::vector<std::unique_ptr<MeshClass>>* meshes, std::string* diagnostic,
                                 std::vector<std::string>* outOfRange) {
    ThreeDSTables tables;
    std::string why;
    const ThreeDSStatus status =
        data != nullptr ? ThreeDS_ReadFile(data, size, &tables, &why) : ThreeDSStatus::notThreeDS;
    // A damaged file still yields meshes from what was read; the caller tells the cases apart by
    // the status.
    if (status == ThreeDSStatus::ok || status == ThreeDSStatus::damaged) {
        ThreeDS_AddDefaultMaterial(&tables);
        ThreeDS_BuildMeshes(tables, options, meshes);
    }
    if (diagnostic != nullptr)
        *diagnostic = why;
    if (outOfRange != nullptr)
        *outOfRange = std::move(tables.outOfRange);
    return status;
}

namespace {

// The options of the previous import, used when no filter is given.
ThreeDSOptions g_lastOptions;

// Replaces the first %s only, so one inside the path itself is left alone, then trims trailing
// newlines. A text without %s is just trimmed.
std::string WithPath(std::string text, const std::string& path) {
    const std::size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, path);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

}  // namespace

int16_t ThreeDS_Import(const FileSpec* spec, kelFileFilterC* filter) {
    if (spec == nullptr)
        return 0;
    // A null filter, or one of another class, leaves the remembered options in force; before a
    // first import both are off.
    if (auto* tds = dynamic_cast<kel3DSFilterC*>(filter); tds != nullptr) {
        g_lastOptions.groupMesh = tds->groupMesh != 0;
        g_lastOptions.smoothNormals = tds->SmoothsNormals();
    }
    const DocServices& services = DOC_Services();
    const std::string path = spec->FullPath();
    const std::string title = DOC_Text(TDS_TEXT_TITLE, "Importing 3DS");
    std::vector<std::unique_ptr<MeshClass>> meshes;
    std::string why;
    std::vector<std::string> outOfRange;
    ThreeDSStatus status = ThreeDSStatus::ok;
    try {
        std::string bytes;
        if (!DOC_ReadImportFile(path, &bytes)) {
            services.messageBox(
                WithPath(DOC_Text(TDS_TEXT_CANNOT_OPEN, "Unable to open 3DS file: %s\n"), path), title);
            return 0;
        }
        // Without a current model there is nowhere to put the meshes; this returns 0 with no
        // message.
        if (ModelList == nullptr)
            return 0;
        status = ThreeDS_ReadBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                    g_lastOptions, &meshes, &why, &outOfRange);
    } catch (const std::bad_alloc&) {
        services.messageBox(
            WithPath(DOC_Text(TDS_TEXT_NO_MEMORY, "Insufficient memory for loading 3DS file\n"), path),
            title);
        return 0;
    }
    if (status == ThreeDSStatus::notThreeDS) {
        services.messageBox(WithPath(DOC_Text(TDS_TEXT_NOT_3DS, "%s is not a valid 3DS file.\n"), path),
                            title);
        return 0;
    }
    if (status == ThreeDSStatus::noMeshData) {
        services.messageBox(WithPath(DOC_Text(TDS_TEXT_NO_MESH_DATA, "%s has no MDATA chunk.\n"), path),
                            title);
        return 0;
    }
    int32_t added = 0;
    for (std::unique_ptr<MeshClass>& mesh : meshes) {
        // The list owns the mesh only once Append accepts it, so the pointer is released
        // afterwards. A refused mesh stays in the vector and is destroyed with it.
        if (ModelList->Append(mesh.get())) {
            mesh.release();
            ++added;
        }
    }
    std::string told;
    if (status == ThreeDSStatus::damaged)
        told = WithPath(DOC_Text(TDS_TEXT_DAMAGED, "%s is damaged; the objects before the damage are read."),
                        path) +
               "\n" + why;
    if (!outOfRange.empty()) {
        if (!told.empty())
            told += "\n\n";
        told += WithPath(DOC_Text(TDS_TEXT_OUT_OF_RANGE,
                                  "%s: these objects were left out: a point of each is not a number or "
                                  "lies beyond the model's range (1e15 from the origin)."),
                         path);
        // The first names say which; a file of thousands needs no list of all.
        constexpr std::size_t kNamesShown = 10;
        for (std::size_t i = 0; i < outOfRange.size() && i < kNamesShown; ++i)
            told += "\n\"" + outOfRange[i] + "\"";
        // With 13 names, ten are listed and the last line reads "(3 more)".
        if (outOfRange.size() > kNamesShown)
            told += "\n(" + std::to_string(outOfRange.size() - kNamesShown) + " more)";
    }
    if (!told.empty())
        services.messageBox(told, title);
    // A damaged file counts as imported only if a mesh was added, whereas an undamaged one returns
    // 1 even when it yields none.
    if (status == ThreeDSStatus::damaged)
        return added > 0 ? 1 : 0;
    return 1;
}
