// The VRML writer: the eligible entities, the two versions' layouts and the
// file written beside its target.
#include "modeling/files/vrml/vrml_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>

#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/session/session.h"
#include "modeling/appstate/pen.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/display/light/light.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/vrml/vrml_filter.h"
#include "modeling/files/vrml/vrml_texts.h"
#include "modeling/math/dpt3d.h"
#include "modeling/math/pt3d.h"
#include "platform/filesys/tempbeside.h"

namespace {

// Bytes gathered before they go to the file.
constexpr std::size_t kFlushAt = 1 << 16;

// The values of LightClass::Kind() that WriteLight knows; it leaves a light of another kind out of
// the file.
constexpr uint8_t kLightDistant = 0;
constexpr uint8_t kLightPoint = 1;
constexpr uint8_t kLightSpot = 2;

// Visits in model list order, passing over elements without an entity; with no list at all nothing
// is visited. The visitor is taken by value, so results must leave it through captured references,
// as the counter in VRML_Export does.
template <class Visit>
void ForEachEntity(Visit visit) {
    if (ModelList == nullptr)
        return;
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity())
            visit(entity);
}

// VRML_Export counts with this test and WriteFile writes with it, so the two agree on what the
// scope takes. It looks at visibility and selection only: an entity without facets is still
// counted, and VRML_WriteEntity then writes nothing for it.
bool IsEligible(EntData* entity, int16_t scope) {
    return entity->IsVisible() && (scope != VRML_SCOPE_SELECTION || entity->Flags().IsSelected());
}

// Red, green and blue as fractions of 255, each with the given format.
void PutColor(VrmlOut& out, const Color8& color, int decimals, int width) {
    const uint8_t parts[3] = {color.red, color.green, color.blue};
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            out.Text(" ");
        // A part of 128 gives 128 / 255 = 0.50196..., written as "0.5020" with 4 decimals and
        // "0.501961" with 6.
        out.Number(parts[i] / 255.0, decimals, width);
    }
}

// "%6.4f %6.4f %6.4f".
void PutVector(VrmlOut& out, const Pt3D& v) {
    out.Number(v.x, 4, 6);
    out.Text(" ");
    out.Number(v.y, 4, 6);
    out.Text(" ");
    out.Number(v.z, 4, 6);
}

// One digit more than PutVector and a wider field: 1.0 becomes " 1.00000", seven characters padded
// to eight.
void PutNormal(VrmlOut& out, const DPt3D& n) {
    out.Number(n.x, 5, 8);
    out.Text(" ");
    out.Number(n.y, 5, 8);
    out.Text(" ");
    out.Number(n.z, 5, 8);
}

// One facet's four indices, and the list's end marker of a quadrilateral.
void PutFacetIndices(VrmlOut& out, const int32_t (&index)[4]) {
    for (int k = 0; k < 4; ++k) {
        if (k > 0)
            out.Text(", ");
        out.Index(index[k]);
    }
    // VRML ends each face with -1. A triangle already carries it in its fourth slot, so {0, 1, 2,
    // -1} is written as "0, 1, 2, -1", while {0, 1, 2, 3} needs the extra one and becomes "0, 1,
    // 2, 3, -1".
    if (index[3] != -1)
        out.Text(", -1");
}

// The vertex or normal indices of every facet, `between` between two facets.
void PutIndexList(VrmlOut& out, int32_t count, const FacetRec* facets, bool normals, const char* between) {
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0)
            out.Text(between);
        const FacetRec& f = facets[i];
        // Both lists must run in step, face by face and corner by corner. That relies on a
        // triangle holding -1 in normal3 as well as in point3.
        const int32_t points[4] = {f.point0, f.point1, f.point2, f.point3};
        const int32_t normalIndices[4] = {f.normal0, f.normal1, f.normal2, f.normal3};
        PutFacetIndices(out, normals ? normalIndices : points);
    }
}

void WriteLight(VrmlOut& out, const LightClass& light) {
    // The node's name is written before its brace, so an unknown kind has to return here, while
    // nothing of the light is in the file yet.
    const uint8_t kind = light.Kind();
    if (kind == kLightDistant)
        out.Text("\tDirectionalLight\n");
    else if (kind == kLightPoint)
        out.Text("\tPointLight\n");
    else if (kind == kLightSpot)
        out.Text("\tSpotLight\n");
    else
        return;
    out.Text("\t{\n");
    out.Text(light.Data().on != 0 ? "\t\ton\t\tTRUE\n" : "\t\ton\t\tFALSE\n");
    out.Text("\t\tintensity\t");
    out.Number(light.Data().intensity, 4, 6);
    out.Text("\n\t\tcolor\t");
    Color8 color;
    light.GetColor(&color);
    PutColor(out, color, 4, 6);
    out.Text("\n");
    // A point light shines all round and has no direction; a distant light has no location. A spot
    // light gets both fields.
    if (kind != kLightPoint) {
        out.Text("\t\tdirection\t");
        PutVector(out, light.GetDirection());
        out.Text("\n");
    }
    // RefPts(0) is read only when the light has a definition point; without one the location line
    // is left out and the reader's default holds.
    if (kind != kLightDistant && light.NumDefPts() > 0) {
        // The location in the vertices' unit, so the light stays where the
        // model is.
        Pt3D location;
        UNIT_PointToDisplay(&location, light.RefPts(0), out.Unit());
        out.Text("\t\tlocation\t");
        PutVector(out, location);
        out.Text("\n");
    }
    out.Text("\t}\n");
}

// In VRML 1.0 material, coordinates and normals are state that the next IndexedFaceSet picks up,
// so the face indices must come last. The Separator around them keeps that state from reaching the
// following entity.
void WriteShape1(VrmlOut& out, EntData* entity, const FacetMeshView& mesh) {
    out.Text("\tSeparator\n\t{\n");
    VRML_WriteMaterial(out, entity);
    VRML_WriteCoordinates(out, mesh.pointCount, mesh.points);
    VRML_WriteNormals(out, mesh.normalCount, mesh.normals);
    VRML_WriteFaceIndices(out, mesh.facetCount, mesh.facets);
    out.Text("\t}\n");
}

// In VRML 2.0 coordinates, normals and both index lists are fields inside the IndexedFaceSet node,
// so its brace stays open over the calls below and is closed together with the Shape's at the end.
void WriteShape2(VrmlOut& out, EntData* entity, const FacetMeshView& mesh) {
    out.Text("Shape\n{\n");
    VRML_WriteMaterial(out, entity);
    // With solid FALSE a viewer shows both sides of a face, so open surfaces do not vanish when
    // seen from behind.
    out.Text("\tgeometry IndexedFaceSet \n\t{\n\t\tccw    TRUE\n\t\tconvex TRUE\n\t\tsolid  FALSE\n");
    VRML_WriteFaceIndices(out, mesh.facetCount, mesh.facets);
    VRML_WriteCoordinates(out, mesh.pointCount, mesh.points);
    VRML_WriteNormals(out, mesh.normalCount, mesh.normals);
    // The facets index their normals apart from their vertices.
    out.Text("\t\tnormalIndex\n\t\t[\n\t\t\t");
    PutIndexList(out, mesh.facetCount, mesh.facets, true, ",\n\t\t\t");
    out.Text("\n\t\t]\n");
    out.Text("\t}\n}\n");
}

// The whole file into the open temporary; false when a write failed.
bool WriteFile(VrmlOut& out, int16_t scope, int32_t eligible) {
    const DocServices& services = DOC_Services();
    services.status(DOC_Text(VRML_TEXT_HEADER, "Writing the VRML header..."));
    VRML_WriteHeader(out);
    services.status(DOC_Text(VRML_TEXT_LIGHTS, "Writing the VRML lights..."));
    VRML_WriteLights(out);
    services.status(DOC_Text(VRML_TEXT_ENTITIES, "Writing the VRML entities..."));
    // With the scope of all entities this can be 0: the file is then written with its header and,
    // in VRML 1.0, its lights.
    if (eligible > 0)
        ForEachEntity([&](EntData* entity) {
            if (IsEligible(entity, scope))
                VRML_WriteEntity(out, entity);
        });
    // Closes the outer Separator that VRML_WriteHeader opened; the two must stay paired.
    if (out.Version1())
        out.Text("}\n");
    // Write errors are not looked at on the way: VrmlOut remembers the first one and Finish
    // reports it after the last bytes have gone out.
    return out.Finish();
}

}  // namespace

VrmlOut::VrmlOut(int fd, bool version1, int16_t unit) : fd_(fd), version1_(version1), unit_(unit) {
    // Append adds first and tests the size afterwards, so the buffer runs a little past kFlushAt;
    // the extra room spares a reallocation for short pieces.
    buffer_.reserve(kFlushAt + 256);
}

// Neither flushes nor closes the descriptor: what is still buffered is lost unless Finish was
// called.
VrmlOut::~VrmlOut() = default;

void VrmlOut::Append(const char* data, std::size_t size) {
    buffer_.append(data, size);
    if (buffer_.size() >= kFlushAt)
        Flush();
}

void VrmlOut::Text(const char* text) {
    Append(text, std::strlen(text));
}

void VrmlOut::Number(double value, int decimals, int width) {
    // Room for the longest fixed form of a double (309 digits before the point).
    char digits[400];
    // std::to_chars ignores the locale, so the decimal point stays a point where printf might
    // write a comma, which VRML would read as a separator.
    const auto result =
        std::to_chars(digits, digits + sizeof(digits), value, std::chars_format::fixed, decimals);
    const auto size = static_cast<std::size_t>(result.ptr - digits);
    // Pads on the left up to the width; a longer number is never cut. With width 6, "0.5000" gets
    // no blank and with width 8 it gets two.
    for (auto pad = static_cast<std::size_t>(width); pad > size; --pad)
        buffer_.push_back(' ');
    Append(digits, size);
}

void VrmlOut::Index(int32_t value) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof(digits), value);
    Append(digits, static_cast<std::size_t>(result.ptr - digits));
}

// Empties the buffer into the descriptor, going on after a partial write: if 4096 of 65600 bytes
// are taken, the next call starts 4096 further with 61504 left.
void VrmlOut::Flush() {
    const char* data = buffer_.data();
    std::size_t left = buffer_.size();
    while (ok_ && left > 0) {
        const ssize_t written = ::write(fd_, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        // A result of 0 counts as a failure too; otherwise the loop could spin without getting on.
        if (written <= 0) {
            ok_ = false;
            break;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // Cleared after a failure as well: ok_ stays false, later flushes write nothing, and the
    // buffer does not grow with the rest of the model.
    buffer_.clear();
}

bool VrmlOut::Finish() {
    Flush();
    return ok_;
}

void VRML_WriteHeader(VrmlOut& out) {
    // Readers recognise the version by this line, so it has to be the very first of the file.
    out.Text(out.Version1() ? "#VRML V1.0 ascii\n" : "#VRML V2.0 utf8\n");
    out.Text("#\n# created by: Quilmark Trisk ");
    out.Text(GEI_GetProductName());
    out.Text("\n#\n");
    if (out.Version1()) {
        // Left open on purpose: lights and entities follow inside it, and WriteFile writes the
        // closing brace.
        out.Text("Separator\n{\n");
        return;
    }
    out.Text("Background\n{\n\tskyColor [ ");
    PutColor(out, prefs_Port().GetBackgroundColor(), 6, 0);
    out.Text(" ]\n}\n");
}

// The lights go straight into the outer Separator, ahead of the shapes; inside an entity's own
// Separator they would not reach the other entities.
void VRML_WriteLights(VrmlOut& out) {
    if (!out.Version1())
        return;
    ForEachEntity([&](EntData* entity) {
        if (entity->Type() == ENT_LIGHT && entity->IsVisible())
            if (const auto* light = dynamic_cast<const LightClass*>(entity))
                WriteLight(out, *light);
    });
}

void VRML_WriteEntity(VrmlOut& out, EntData* entity) {
    FacetMeshView mesh;
    // An entity without facets is no error and passes uncounted; only bad indices below count as
    // left out.
    if (entity == nullptr || !Ent_GetFacetMesh(entity, &mesh, 2) || mesh.facetCount <= 0 ||
        mesh.facets == nullptr)
        return;
    // Indices past the arrays would make a file no reader takes. A missing
    // array holds nothing, so facets that index it leave the mesh out too.
    const auto size = [](const DPt3D* array, int32_t count) {
        // A negative count is taken as 0 before the cast, since -1 as a std::size_t would be the
        // largest value and let every index pass.
        return array != nullptr ? static_cast<std::size_t>(std::max(count, 0)) : std::size_t{0};
    };
    // Checked before the first text of the entity, so a mesh that is left out leaves no
    // half-written node behind.
    if (!facet_IndicesFit(mesh.facets, static_cast<std::size_t>(mesh.facetCount),
                          size(mesh.points, mesh.pointCount), size(mesh.normals, mesh.normalCount))) {
        out.LeaveOut();
        return;
    }
    if (out.Version1())
        WriteShape1(out, entity, mesh);
    else
        WriteShape2(out, entity, mesh);
}

// One colour for the whole entity, its pen's. In VRML 1.0 this is a node of its own, in 2.0 the
// appearance field of the Shape that WriteShape2 has opened.
void VRML_WriteMaterial(VrmlOut& out, const EntData* entity) {
    const Color8& color = entity->Pen().GetColor();
    if (out.Version1()) {
        out.Text("\t\tMaterial\n\t\t{\n\t\t\tdiffuseColor ");
        PutColor(out, color, 4, 6);
        out.Text("\n\t\t}\n");
        return;
    }
    out.Text("\tappearance Appearance\n\t{\n\t\tmaterial Material {ambientIntensity 0.5 diffuseColor ");
    PutColor(out, color, 6, 0);
    out.Text(" specularColor 0 0 0 emissiveColor 0 0 0 shininess 1 transparency 0}\n\t}\n");
}

// Writes the points in array order without skipping or merging any, because coordIndex refers to
// them by position. A count of 0 gives an empty list.
void VRML_WriteCoordinates(VrmlOut& out, int32_t count, const DPt3D* vertices) {
    const char* between = out.Version1() ? ",\n\t\t\t\t\t" : ",\n\t\t\t\t";
    out.Text(out.Version1() ? "\t\tCoordinate3\n\t\t{\n\t\t\tpoint ["
                            : "\t\tcoord Coordinate\n\t\t{\n\t\t\tpoint\n\t\t\t[\n\t\t\t\t");
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0)
            out.Text(between);
        VRML_WritePoint(out, vertices[i]);
    }
    out.Text(out.Version1() ? "]\n\t\t}\n" : "\n\t\t\t\t]\n\t\t}\n");
}

void VRML_WritePoint(VrmlOut& out, const DPt3D& vertex) {
    Pt3D model;
    // The unit conversion works on Pt3D, so the mesh's DPt3D is turned into one first.
    model.FromFloat(vertex);
    Pt3D shown;
    UNIT_PointToDisplay(&shown, model, out.Unit());
    out.Number(shown.x, 5, 8);
    out.Text(" ");
    out.Number(shown.y, 5, 8);
    out.Text(" ");
    out.Number(shown.z, 5, 8);
}

// Normals keep their array order like the points, for normalIndex, but are not converted to the
// display unit, which would change their length.
void VRML_WriteNormals(VrmlOut& out, int32_t count, const DPt3D* normals) {
    const char* between = out.Version1() ? ",\n\t\t\t\t\t" : ",\n\t\t\t";
    out.Text(out.Version1() ? "\t\tNormal\n\t\t{\n\t\t\tvector ["
                            : "\t\tnormal Normal\n\t\t{\n\t\t\tvector\n\t\t\t[\n\t\t\t");
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0)
            out.Text(between);
        PutNormal(out, normals[i]);
    }
    out.Text(out.Version1() ? "]\n\t\t}\n" : "\n\t\t\t]\n\t\t}\n");
}

// Differs in extent between the versions: for 2.0 only the coordIndex field, with normalIndex
// added by WriteShape2; for 1.0 the complete IndexedFaceSet node with both lists.
void VRML_WriteFaceIndices(VrmlOut& out, int32_t count, const FacetRec* facets) {
    if (!out.Version1()) {
        out.Text("\t\tcoordIndex\n\t\t[\n\t\t\t");
        PutIndexList(out, count, facets, false, ",\n\t\t\t");
        out.Text("\n\t\t]\n");
        return;
    }
    out.Text("\t\tIndexedFaceSet\n\t\t{\n\t\t\tcoordIndex [");
    PutIndexList(out, count, facets, false, ",\n\t\t\t\t\t\t");
    out.Text("]\n\t\t\tnormalIndex [");
    PutIndexList(out, count, facets, true, ",\n\t\t\t\t\t\t");
    out.Text("]\n\t\t}\n");
}

int16_t VRML_Export(const FileSpec& spec, int16_t scope, const kelVRMLFilterC& filter) {
    const DocServices& services = DOC_Services();
    const std::string title = DOC_Text(VRML_TEXT_EXPORT_TITLE, "VRML Export");
    int32_t eligible = 0;
    ForEachEntity([&](EntData* entity) {
        if (IsEligible(entity, scope))
            ++eligible;
    });
    // An empty selection is refused before anything is made, so the user's
    // file of that name stays as it was.
    if (eligible == 0 && scope == VRML_SCOPE_SELECTION) {
        services.messageBox(DOC_Text(VRML_TEXT_NOTHING_SELECTED, "Select the entities first."), title);
        return 0;
    }
    const std::string target = spec.FullPath();
    // An empty name makes no temporary and ends in the "cannot be written" message below.
    bool ok = !spec.name.empty();
    int32_t leftOut = 0;
    std::optional<TempBeside> temp;
    if (ok) {
        temp.emplace(target);
        ok = temp->IsOpen();
    }
    if (ok) {
        // ForcesVersion2 wins over the stored option, so an ExportFormat of 1 still gives VRML 2.0
        // for such an instance.
        const bool version1 = filter.ExportFormat != 0 && !filter.ForcesVersion2();
        VrmlOut out(temp->Fd(), version1, UNIT_GetDocumentUnit());
        // The order matters: Commit puts the temporary in the target's place and is reached only
        // after WriteFile has flushed everything without an error.
        ok = WriteFile(out, scope, eligible) && temp->Commit();
        leftOut = out.LeftOut();
    }
    if (!ok) {
        services.status(std::string());
        services.messageBox(
            DOC_Text(VRML_TEXT_CANNOT_WRITE, "The VRML file cannot be written:") + " " + target, title);
        return 0;
    }
    services.status(DOC_Text(VRML_TEXT_WRITTEN, "The VRML file is written."));
    // Left-out entities do not make the export fail: the file stands, the message gives their
    // number and the result is still 1.
    if (leftOut > 0)
        services.messageBox(
            DOC_Text(VRML_TEXT_LEFT_OUT, "Entities whose facets index past their points were left out:") +
                " " + std::to_string(leftOut),
            title);
    return 1;
}
