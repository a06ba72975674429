// The Claris CAD import and the conversion of its objects (claris_import.h).
#include "modeling/files/claris/claris_import.h"

#include <cmath>
#include <exception>

#include "modeling/acis/curves/curves.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_services.h"

using namespace ClarisCad;

namespace {

// Turns a parsed Claris CAD document into entities of the open model. Import reads the file, has
// the reader parse it, creates the layers, converts the objects into one flat list and appends
// that list to the model. ConvertObject and ConvertGroup call each other, so nested groups and
// shapes made of several parts are taken apart recursively. Members enter the list before the
// group that holds them. Layers have to exist before the conversion, because entities are put on
// them by name.
constexpr const char* kReaderSource = "ClarisCadReader";
constexpr const char* kConverterSource = "ClarisToKelConverter";
constexpr double kCircleTolerance = 0.0001;
constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr uint8_t kTextSubType = 2;

Pt3D ToPt(const ClarisCad::Point& p) {
    return Pt3D(p.x, p.y, p.z);
}

// Layers are created and looked up by this same text, so both sides must keep using it.
std::string LayerName(int layer) {
    return std::to_string(layer);
}

}  // namespace

// Indices outside 3 to 8 give black without a message.
Color8 ClarisCad_Colour(int index) {
    switch (index) {
        case 3:
            return Color8(255, 0, 0);
        case 4:
            return Color8(0, 255, 0);
        case 5:
            return Color8(0, 0, 255);
        case 6:
            return Color8(255, 255, 0);
        case 7:
            return Color8(0, 255, 255);
        case 8:
            return Color8(255, 0, 255);
        default:
            return Color8(0, 0, 0);
    }
}

// Collects list positions, not records, since the position is the number objects refer to. Empty
// positions are skipped: with records at 0 and 2, the result is 2, 0. False means that there is no
// layer to create.
bool ClarisToKelConverter::CollectLayers(const QList<ClarisCadLayerRecord>& layers,
                                         std::vector<int>* indices) {
    for (int i = layers.Count() - 1; i >= 0; --i) {
        if (layers.Get(i) != nullptr)
            indices->push_back(i);
    }
    return !indices->empty();
}

// Walks from the last object to the first, so the entities are appended to the model in the
// reverse of the document's order. ConvertObject may push members into the same list before its
// own result is added here.
void ClarisToKelConverter::ConvertList(const QList<EntBase>& objects, std::vector<EntData*>* list) {
    for (int i = objects.Count() - 1; i >= 0; --i) {
        EntData* entity = ConvertObject(*objects.Get(i), list);
        if (entity != nullptr)
            list->push_back(entity);
    }
}

// Runs once an object is complete, so a group gets its layer, colour and pen weight after its
// members got theirs.
void ClarisToKelConverter::ApplyAttributes(const EntBase& object, EntData* entity) {
    int32_t status = 0;
    entapi_SetLayerByName(&status, entity, LayerName(object.layer).c_str(), 1);
    // A group from the document gets no colour of its own here, which leaves its members with
    // theirs. Groups built for rectangles and polygons have another kind and do get the object's
    // colour.
    if (object.kind != KIND_GROUP)
        entapi_SetColor(&status, entity, ClarisCad_Colour(object.colour));
    entity->Pen().SetWeight(object.penWidth);
}

// Members go both into the group and into the flat list, while the group itself is returned for
// the caller to add. A rectangle thus yields five list entries, its four lines and then the group.
EntData* ClarisToKelConverter::ConvertGroup(const std::vector<const EntBase*>& members,
                                            std::vector<EntData*>* list) {
    int32_t status = 0;
    EntData* group = nullptr;
    entapi_CreateGroup(&status, "", &group);
    if (status != 0 || group == nullptr) {
        LOGGER_Error("Cannot create group", kConverterSource, __LINE__);
        return group;
    }
    for (const EntBase* member : members) {
        EntData* entity = ConvertObject(*member, list);
        // A member that cannot be converted is left out, and the rest of the group is still built.
        if (entity == nullptr)
            continue;
        entapi_AddToGroup(&status, entity, group);
        list->push_back(entity);
    }
    return group;
}

EntData* ClarisToKelConverter::ConvertText(const EntText& text) {
    int32_t status = 0;
    EntData* entity = nullptr;
    const Pt3D position(text.left, text.bottom, 0.0);
    entapi_CreateText(&status, &position, &entity);
    if (entity == nullptr)
        return nullptr;
    uint8_t justify = 0;
    // -1 becomes 2 and 1 stays 1, while 0 and 2 both become 0. An unknown value is logged and
    // keeps 0, so the text is still created.
    switch (text.words[1]) {
        case -1:
            justify = 2;
            break;
        case 0:
            justify = 0;
            break;
        case 1:
            justify = 1;
            break;
        case 2:
            justify = 0;
            break;
        default:
            LOGGER_Error("Unknown justification found", kConverterSource, __LINE__);
            break;
    }
    entapi_SetTextJustify(&status, justify, entity);
    // Converts points to inches at 72 to the inch: a size of 36 gives a height of 0.5.
    entapi_SetTextHeight(&status, static_cast<float>(text.size / 72.0), entity);
    ENT_SetText255(&status, text.hasString ? text.text.c_str() : "", entity);
    entapi_SetTextAngle(&status, text.angle, entity);
    entity->SetSubType(kTextSubType);
    return entity;
}

// Chooses among three constructions: an elliptical arc when the radii differ, a circular arc by
// angles, and an arc through its end points when both angles are zero.
EntData* ClarisToKelConverter::ConvertArc(const EntArc& arc) {
    const Pt3D centre = ToPt(arc.centre);
    const double normal[3] = {0.0, 0.0, 1.0};
    const double start = arc.startAngle * kDegreesToRadians;
    // The arc runs counter-clockwise from start to end; an end at or below the
    // start (start 360, end 90) lies one turn on, where the kernel wants it.
    double end = arc.endAngle * kDegreesToRadians;
    // Equal angles also gain a turn, so 90 to 90 becomes a full sweep from 90 to 450 degrees.
    if (end <= start)
        end += 2.0 * M_PI;
    EntData* entity = nullptr;
    if (std::fabs(arc.xRadius - arc.yRadius) >= kCircleTolerance) {
        // The first axis lies along x and the second is given as a ratio: radii 4 and 2 give the
        // axis (4, 0, 0) and the ratio 0.5.
        const double major[3] = {arc.xRadius, 0.0, 0.0};
        GEI_MakeEllipseCurve(&entity, &centre, normal, major, arc.yRadius / arc.xRadius, start, end);
    } else if (arc.startAngle != 0.0f || arc.endAngle != 0.0f) {
        GEI_MakeArcCurve(&entity, &centre, normal, arc.xRadius, start, end);
    } else {
        // The corners of rounded rectangles: clockwise from start to end.
        int32_t status = 0;
        // The normal points down, which makes the counter-clockwise direction about it clockwise
        // in the drawing.
        const Pt3D s = ToPt(arc.start), e = ToPt(arc.end), down(0.0, 0.0, -1.0);
        entapi_CreateArc(&status, 9, &centre, &s, &e, &down, 0.0, &entity);
    }
    return entity;
}

// Returns the finished entity without adding it to the list, or null when nothing was made. The
// casts rely on kind matching the object's real type.
EntData* ClarisToKelConverter::ConvertObject(const EntBase& object, std::vector<EntData*>* list) {
    EntData* entity = nullptr;
    int32_t status = 0;
    try {
        switch (object.kind) {
            case KIND_LINE: {
                const auto& line = static_cast<const EntLine&>(object);
                const Pt3D s = ToPt(line.start), e = ToPt(line.end);
                entapi_CreateLine(&status, &s, &e, &entity);
                if (entity != nullptr) {
                    if (line.startArrow != 0)
                        entity->Pen().SetArrowStartShow(true);
                    if (line.endArrow != 0)
                        entity->Pen().SetArrowEndShow(true);
                }
                break;
            }
            case KIND_RECT: {
                const auto& rect = static_cast<const ClarisCad::EntRect&>(object);
                // The edges are stored in the rectangle itself, so their addresses stay valid
                // throughout the conversion.
                entity = ConvertGroup({&rect.edges[0], &rect.edges[1], &rect.edges[2], &rect.edges[3]}, list);
                break;
            }
            case KIND_ROUND_RECT: {
                const auto& rr = static_cast<const EntRoundRect&>(object);
                std::vector<const EntBase*> parts;
                for (const EntLine& edge : rr.edges)
                    parts.push_back(&edge);
                // The corners of an extended rounded rectangle are not derived.
                for (const EntArc& corner : rr.corners) {
                    if (corner.xRadius > 0.0f)
                        parts.push_back(&corner);
                }
                entity = ConvertGroup(parts, list);
                break;
            }
            case KIND_TEXT:
                entity = ConvertText(static_cast<const EntText&>(object));
                break;
            case KIND_GROUP: {
                const auto& group = static_cast<const EntGroup&>(object);
                std::vector<const EntBase*> members;
                // Goes forward, unlike ConvertList, so members enter the group in the document's
                // order.
                for (int i = 0; i < group.members.Count(); ++i)
                    members.push_back(group.members.Get(i));
                entity = ConvertGroup(members, list);
                break;
            }
            case KIND_OVAL: {
                const auto& oval = static_cast<const EntOval&>(object);
                const Pt3D centre = ToPt(oval.centre);
                if (std::fabs(oval.xRadius - oval.yRadius) >= kCircleTolerance) {
                    const Pt3D axisEnd = centre + Pt3D(oval.xRadius, 0.0, 0.0);
                    // The cast makes the division run in double precision. Radii 4 and 1 give the
                    // ratio 0.25, and 0 to 360 describes the whole ellipse.
                    const double values[3] = {static_cast<double>(oval.yRadius) / oval.xRadius, 0.0, 360.0};
                    entapi_CreateEllipseAxes(&status, &centre, &axisEnd, values, &entity);
                } else {
                    entapi_CreateCircle(&status, &centre, oval.xRadius, &entity);
                }
                break;
            }
            case KIND_POINT: {
                const Pt3D p = ToPt(static_cast<const EntPoint&>(object).point);
                entapi_CreatePoint(&status, &p, &entity);
                break;
            }
            case KIND_ARC:
                entity = ConvertArc(static_cast<const EntArc&>(object));
                break;
            case KIND_POLY:
            case KIND_FREE: {
                // A group of the edges between consecutive vertices; polygon
                // edges are yellow until the group's colour reaches them.
                const auto& poly = static_cast<const EntPoly&>(object);
                // A single vertex has no edge; the object then yields no entity and no message.
                if (poly.VertexCount() < 2)
                    break;
                // Sized in full before the loop, because members keeps pointers to the edges and a
                // growing vector would move them. Four vertices give three edges; none is added
                // from the last vertex back to the first.
                std::vector<EntLine> edges(static_cast<std::size_t>(poly.VertexCount() - 1));
                std::vector<const EntBase*> members;
                for (int i = 0; i + 1 < poly.VertexCount(); ++i) {
                    EntLine& edge = edges[static_cast<std::size_t>(i)];
                    edge.CopyAttributes(poly);
                    // Set after CopyAttributes so that the copied attributes cannot replace it.
                    edge.colour = object.kind == KIND_POLY ? 6 : poly.colour;
                    edge.start = poly.vertices.Get(i)->point;
                    edge.end = poly.vertices.Get(i + 1)->point;
                    members.push_back(&edge);
                }
                entity = ConvertGroup(members, list);
                break;
            }
            default:
                LOGGER_Error("Unknown entity type found", kConverterSource, __LINE__);
                return nullptr;
        }
    } catch (...) {
        LOGGER_Error("Unknown exception during entity converting", kConverterSource, __LINE__);
        // An exception costs this one object and the import goes on. The entity is not in the list
        // yet, so it is deleted here; members already in the list stay there.
        delete entity;
        return nullptr;
    }
    if (entity != nullptr)
        ApplyAttributes(object, entity);
    return entity;
}

bool ClarisCadImporter::Import(const std::string& path) {
    const DocServices& services = DOC_Services();
    // Ends the import on a failure: logs the reason, shows a message with the path and returns
    // false for the caller to pass on.
    auto refuse = [&](const char* logged, const std::string& detail) {
        LOGGER_Error(logged, kReaderSource, __LINE__);
        if (!detail.empty())
            LOGGER_Error(detail.c_str(), kReaderSource, __LINE__);
        std::string text =
            DOC_Text(CLARIS_TEXT_CANNOT_READ, "The Claris CAD file cannot be read:") + " " + path;
        if (!detail.empty())
            text += "\n" + detail;
        services.messageBox(text, DOC_Text(CLARIS_TEXT_TITLE, "Claris CAD import"));
        return false;
    };
    std::string bytes;
    if (!DOC_ReadImportFile(path, &bytes))
        return refuse("Claris CAD file reading failed", "the file cannot be opened");
    // The reader is given a pointer into bytes, which therefore has to outlive it and stay
    // unchanged.
    ClarisCadReader reader(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (ModelList == nullptr)
        return refuse("Claris CAD file reading failed", "no drawing is open");
    // Parse comes after a successful Read, and after a failure of either step Error supplies the
    // detail for the message. Nothing has been added to the model up to here.
    if (!reader.Read())
        return refuse("Claris CAD file reading failed", reader.Error());
    if (!reader.Parse())
        return refuse("Claris CAD file parsing failed", reader.Error());

    std::vector<int> indices;
    ClarisToKelConverter converter;
    if (ClarisToKelConverter::CollectLayers(reader.document.layers, &indices)) {
        for (int index : indices) {
            int32_t status = 0;
            entapi_CreateLayer(&status, LayerName(index).c_str(), 1, 0, 255);
            // A layer that cannot be created is logged and does not stop the import.
            if (status != 0)
                LOGGER_Error("Cannot create Claris CAD layer", kReaderSource, __LINE__);
        }
    }
    std::vector<EntData*> made;
    converter.ConvertList(reader.document.objects, &made);
    for (EntData* entity : made) {
        // The model keeps an entity it accepts; one it refuses still belongs to this function and
        // is deleted.
        if (!ModelList->Append(entity))
            delete entity;
    }
    return true;
}

void ClarisCad_Register() {
    // Each import runs on a fresh importer object, so no state carries over between files. The
    // success flag becomes the 1 or 0 the registry expects.
    DOC_RegisterImporter(CLARIS_FILE_TYPE, [](const FileSpec& spec, int) -> short {
        return ClarisCadImporter().Import(spec.FullPath()) ? 1 : 0;
    });
}

void ClarisCad_Unregister() {
    // Registers an empty handler for the file type in place of the importer.
    DOC_RegisterImporter(CLARIS_FILE_TYPE, {});
}
