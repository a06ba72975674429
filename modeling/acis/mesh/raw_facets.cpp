// Raw facet files: the triangles of kernel bodies as plain text.
//
// The form, written by GEI_WriteRawFacets:
//
//   TORVEX RAW TRIANGLES 1
//   BODY <number from 1> <triangle count>
//   <x0> <y0> <z0> <x1> <y1> <z1> <x2> <y2> <z2>
//   ...                                   (one line per triangle)
//   BODY ...
//
// Lines end with a line feed; fields are separated by one blank. Coordinates
// are model units (inches) in world space, kept in single precision and written
// as the shortest decimal form that reads back to the same float (C locale, '.'
// as the decimal point). A
// triangle's corners run counter-clockwise seen from the side its face's
// normals point to (outside, for a solid). Each body's triangles follow its
// faces in kernel order. The bodies are faceted with the kernel's default
// parameters, whatever the entities' own display resolution.
#include <charconv>
#include <string>
#include <vector>

#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/kellist.h"
#include "platform/kernel/mesh/faceting.h"

namespace {

void AppendNumber(std::string& line, float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    line.append(buf, r.ptr);
}

bool WriteBody(FILE* file, int number, const tvk::FacetCollector& facets) {
    std::string line = "BODY " + std::to_string(number) + " " + std::to_string(facets.triangleCount()) + "\n";
    if (std::fputs(line.c_str(), file) < 0)
        return false;
    for (const tvk::FacetRecord& face : facets.faces()) {
        for (size_t t = 0; t + 2 < face.triangles.size(); t += 3) {
            line.clear();
            for (int k = 0; k < 3; ++k) {
                const size_t p = 3 * static_cast<size_t>(face.triangles[t + k]);
                for (int c = 0; c < 3; ++c) {
                    if (k + c > 0)
                        line += ' ';
                    AppendNumber(line, face.points[p + c]);
                }
            }
            line += '\n';
            if (std::fputs(line.c_str(), file) < 0)
                return false;
        }
    }
    return true;
}

}  // namespace

int32_t GEI_WriteRawFacets(kelList* list, FILE* file, int32_t* bodyCount) {
    if (file == nullptr || list == nullptr)
        return 0;
    std::vector<tvk::FacetCollector> bodies;
    int32_t triangles = 0;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        const auto* entity = static_cast<const EntData*>(list->GetAt(i));
        const KernelObject object = GEI_GetBody(entity);
        if (!object.IsBody())
            continue;
        tvk::FacetCollector facets;
        if (!tvk::facetBody(*object.body, tvk::FacetParams{}, facets).ok())
            continue;
        triangles += facets.triangleCount();
        bodies.push_back(std::move(facets));
    }
    if (bodies.empty())
        return triangles;
    if (bodyCount != nullptr)
        *bodyCount = static_cast<int32_t>(bodies.size());
    if (std::fputs("TORVEX RAW TRIANGLES 1\n", file) < 0)
        return triangles;
    for (size_t b = 0; b < bodies.size(); ++b) {
        if (!WriteBody(file, static_cast<int>(b) + 1, bodies[b]))
            break;
    }
    return triangles;
}
