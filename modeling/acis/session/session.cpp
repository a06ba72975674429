// The kernel session and the file information of kernel writes.
#include "modeling/acis/session/session.h"

#include "modeling/acis/session/report.h"
#include "modeling/acis/session/services.h"
#include "modeling/base/nativetag.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "platform/kernel/bodies/core.h"
#include "platform/kernel/io/file_info.h"

namespace {

// The name lives inside the function, so it is built on first use and is ready even for a caller
// that runs during static initialisation.
std::string& ProductName() {
    static std::string name = "Torvex";
    return name;
}

struct SaveVersionRow {
    short generation;
    int32_t major;
};
// Generations 3 and 4 have no row, so GEI_GetKernelSaveVersion answers them with the running
// format's version.
constexpr SaveVersionRow kSaveVersions[] = {{0, 4}, {1, 5}, {2, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 12}};

}  // namespace

AcisKernelState& acis_KernelState() {
    static AcisKernelState state;
    return state;
}

// A second call returns before any set-up, so neither the facets nor the file units are reset
// while the kernel runs.
int16_t ACIS_ModellerStart() {
    AcisKernelState& state = acis_KernelState();
    if (state.started != 0)
        return 1;
    if (!tvk::startSession()) {
        GEI_ReportError(tvk::Outcome::failure(tvk::Code::notStarted, "The modelling kernel could not start."),
                        nullptr, nullptr);
        return 0;
    }
    // The flag is raised only after the session has started, which lets a failed start be tried
    // again. A refused unit setting further down is reported but does not change the answer.
    state.started = 1;
    acis_Services().InitFaceting(1);
    GEI_SetFileUnits(25.4);
    return state.started;
}

void ACIS_EndRound() {}

int16_t ACIS_ModellerStop() {
    AcisKernelState& state = acis_KernelState();
    if (state.started == 0)
        return 0;
    // The facets are dropped while the session is still up; the session ends after that.
    acis_Services().InitFaceting(0);
    tvk::stopSession();
    state.started = 0;
    return state.started;
}

long GEI_VersionBuild() {
    // The product is rounded to double precision before it is truncated: 84.1 * 10
    // gives exactly 841.
    const volatile double build = ENT_FORMAT_VERSION_NEW * 10.0;
    // The cast cuts off the fraction, so a product held at slightly under 841 in a wider register
    // would give 840. The volatile variable forces the store as a double that prevents this.
    return static_cast<long>(build);
}

void GEI_SetProductName(const std::string& name) {
    ProductName() = name;
}

const std::string& GEI_GetProductName() {
    return ProductName();
}

std::string GEI_ProductIdText() {
    return ProductName() + " v" + std::to_string(GEI_VERSION_MAJOR) + "." +
           std::to_string(GEI_VERSION_MINOR) + "." + std::to_string(GEI_VersionBuild());
}

// Generation 6, for example, matches the row {6, 7} and gives major 7, minor 0 and the answer 7.0.
// A running format of major 9 and minor 2 would answer 9.2.
double GEI_GetKernelSaveVersion(int32_t* major, int32_t* minor) {
    const short generation = FILE_GetSaveVersion();
    for (const SaveVersionRow& row : kSaveVersions) {
        if (row.generation == generation) {
            if (major != nullptr)
                *major = row.major;
            if (minor != nullptr)
                *minor = 0;
            return row.major;
        }
    }
    const tvk::SaveVersion running = tvk::currentFormatVersion();
    if (major != nullptr)
        *major = running.major;
    if (minor != nullptr)
        *minor = running.minor;
    return running.major + running.minor * 0.1;
}

void GEI_SetSaveFileInfo() {
    GEI_SetProductId(GEI_ProductIdText().c_str());
    int32_t major = 0, minor = 0;
    GEI_GetKernelSaveVersion(&major, &minor);
    GEI_SetSaveVersion(major, minor);
    // The exact comparison works because 25.4 is the same double wherever it is written. Any other
    // value, however close, is replaced.
    if (GEI_GetFileUnits() != 25.4)
        GEI_SetFileUnits(25.4);
}

void GEI_SetProductId(const char* text) {
    tvk::FileInfo info;
    // A null text becomes an empty id, since a std::string must not be assigned from a null
    // pointer.
    info.productId = text != nullptr ? text : "";
    // Only the product id is filled in here, and the flag names it as the field to set.
    // GEI_SetFileUnits does the same for the units.
    tvk::setFileInfo(info, tvk::kFileInfoProduct);
}

void GEI_SetFileUnits(double units) {
    tvk::FileInfo info;
    info.units = units;
    const tvk::Outcome o = tvk::setFileInfo(info, tvk::kFileInfoUnits);
    if (!o)
        GEI_ReportError(o, nullptr, nullptr);
}

double GEI_GetFileUnits() {
    return tvk::fileInfo().units;
}

void GEI_SetSaveVersion(int32_t major, int32_t minor) {
    const tvk::Outcome o = tvk::setSaveVersion({major, minor});
    if (!o)
        GEI_ReportError(o, nullptr, nullptr);
}
