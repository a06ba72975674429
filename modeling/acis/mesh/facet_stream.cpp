// The mesh facet stream of an entity (see facets.h): an entity's facet mesh
// written as the flat arrays of the facet stream, and arrays of that stream read
// back for an owner's record, their indices checked before anyone indexes
// with them.
#include <span>
#include <string>

#include "modeling/acis/mesh/facets.h"
#include "modeling/base/fio.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/facet_fields.h"
#include "modeling/cad_entities/mesh/facet_stream.h"

int16_t MESH_WriteFacetArrays(FILE* stream, signed char mode, EntData* entity) {
    int32_t points = 0, facets = 0;
    Ent_CountFacets(entity, &points, &facets);
    if (facets == 0)
        return 1;
    FacetMeshView view;
    Ent_GetFacetMesh(entity, &view, 0);
    // The counts handed out with the arrays bound what is written.
    const auto span = [](const auto* data, int32_t count) {
        return std::span(data, data != nullptr && count > 0 ? static_cast<std::size_t>(count) : 0);
    };
    facet_WriteArrays(stream, mode, span(view.points, view.pointCount), span(view.normals, view.normalCount),
                      span(view.facets, view.facetCount));
    return 1;
}

int16_t MESH_ReadFacetArrays(FILE* stream, signed char mode, int32_t pointCount, int32_t normalCount,
                             int32_t facetCount, long blockEnd, std::vector<DPt3D>* points,
                             std::vector<DPt3D>* normals, std::vector<FacetRec>* facets) {
    if (points == nullptr || normals == nullptr || facets == nullptr)
        return 0;
    auto refuse = [&](const char* why) {
        points->clear();
        normals->clear();
        facets->clear();
        std::string message = "Facet arrays refused: ";
        message.append(why);
        LOGGER_Error(message.c_str(), __FILE__, __LINE__);
        return int16_t{0};
    };
    const int64_t need = facet_MinimumBytes(mode, pointCount, normalCount, facetCount);
    const int64_t available = facet_FitsBefore(stream, blockEnd, need) ? need : 0;
    switch (facet_ReadArrays(stream, mode, pointCount, normalCount, facetCount, available, points, normals,
                             facets)) {
        case FacetReadResult::empty:
            return 0;
        case FacetReadResult::tooLarge:
            return refuse("their counts do not fit in the record or in memory");
        case FacetReadResult::read:
            break;
    }
    if (FIO_Failed(stream))
        return refuse("the record ends inside them");
    if (!facet_IndicesFit(facets->data(), facets->size(), points->size(), normals->size()))
        return refuse("a facet indexes outside the points or normals");
    return 1;
}
