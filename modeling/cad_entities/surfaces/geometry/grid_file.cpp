// Grid-surface point files read and fitted (see grid_file.h).
#include "modeling/cad_entities/surfaces/geometry/grid_file.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <system_error>

#include "modeling/acis/surfaces/spline_faces.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/ports/status_port.h"

namespace {

constexpr uint32_t kTextReading = 4381;
constexpr uint32_t kTextCannotOpen = 4382;
constexpr uint32_t kTextDone = 4383;
constexpr int16_t kStatusHint = 4;

void Status(uint32_t id, int16_t level) {
    const std::string text = IString_Text(id);
    status_Port().ui_ShowStatus(kStatusHint, level, text.c_str());
}

// One line (CR, LF or CR LF ends it); false at the end of the file with nothing read.
bool ReadLine(FILE* file, std::string* line) {
    line->clear();
    int c = 0;
    bool any = false;
    while ((c = std::fgetc(file)) != EOF) {
        any = true;
        if (c == '\n')
            return true;
        if (c == '\r') {
            const int next = std::fgetc(file);
            if (next != '\n' && next != EOF)
                std::ungetc(next, file);
            return true;
        }
        line->push_back(static_cast<char>(c));
    }
    return any;
}

// Up to `most` numbers separated by white space from the start of the line, in
// the C locale: the count read (a token that is no number ends the scan).
template <typename T>
int ScanNumbers(const std::string& line, T* out, int most) {
    const char* p = line.data();
    const char* end = p + line.size();
    int n = 0;
    while (n < most) {
        while (p < end && std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        if (p == end)
            break;
        if (*p == '+' && p + 1 < end)
            ++p;  // from_chars takes no leading plus sign
        T value{};
        const auto [next, error] = std::from_chars(p, end, value);
        if (error != std::errc() || next == p)
            break;
        // A number must end at white space or at the end of the line: "1,2" is one number.
        if (next < end && !std::isspace(static_cast<unsigned char>(*next)) && n + 1 < most) {
            out[n++] = value;
            break;
        }
        out[n++] = value;
        p = next;
    }
    return n;
}

}  // namespace

int16_t GRID_ReadPoints(FILE* file, int32_t* nu, int32_t* nv, std::vector<Pt3D>* points) {
    *nu = 0;
    *nv = 0;
    points->clear();
    if (file == nullptr)
        return 0;
    std::string line;
    if (!ReadLine(file, &line))
        return 0;
    long long counts[2] = {0, 0};
    if (ScanNumbers(line, counts, 2) != 2)
        return 0;
    // Both counts at least 2 and a bounded product: negative pairs and products
    // that overflow are no grid.
    if (counts[0] < 2 || counts[1] < 2 || counts[0] > GRID_MAX_POINTS || counts[1] > GRID_MAX_POINTS ||
        counts[0] * counts[1] > GRID_MAX_POINTS)
        return 0;
    const auto total = static_cast<size_t>(counts[0] * counts[1]);
    std::vector<Pt3D> read;
    try {
        read.reserve(total);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    while (ReadLine(file, &line)) {
        double xyz[3] = {0, 0, 0};
        if (ScanNumbers(line, xyz, 3) != 3)
            continue;
        if (read.size() == total)
            return 0;  // more points than the grid holds
        if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2]))
            return 0;
        read.emplace_back(xyz[0], xyz[1], xyz[2]);
    }
    if (read.size() != total)
        return 0;
    *nu = static_cast<int32_t>(counts[0]);
    *nv = static_cast<int32_t>(counts[1]);
    *points = std::move(read);
    return 1;
}

int16_t GRID_ImportFile(const FileSpec& spec) {
    Status(kTextReading, 0);
    const std::string path = spec.FullPath();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        Status(kTextCannotOpen, 2);
        return 0;
    }
    int32_t nu = 0, nv = 0;
    std::vector<Pt3D> points;
    int16_t added = 0;
    if (GRID_ReadPoints(file, &nu, &nv, &points) != 0) {
        auto surface = std::unique_ptr<ASurfClass>(new (std::nothrow) ASurfClass());
        if (surface != nullptr) {
            surface->SetSubType(ASURF_FREE);
            surface->Flags().shown = 1;
            if (GEI_FitSplineFace(nu, nv, GRID_FIT_TOLERANCE, points.data(), surface.get()) != 0 &&
                surface->Update() != 0 && ModelList != nullptr && ModelList->Append(surface.get())) {
                surface.release()->DrawAs(1);
                added = 1;
            }
        }
    }
    std::fclose(file);
    Status(kTextDone, 0);
    return added;
}

void GRID_Register() {
    DOC_RegisterImporter(GRID_FILE_TYPE,
                         [](const FileSpec& spec, int) -> short { return GRID_ImportFile(spec); });
}

void GRID_Unregister() {
    DOC_RegisterImporter(GRID_FILE_TYPE, {});
}
