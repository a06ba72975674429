// Body checks (see body_check.h).
#include "modeling/acis/queries/body_check.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/edge_curves.h"
#include "modeling/acis/curves/kernel_geometry.h"
#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "platform/kernel/bodies/query.h"

namespace {

using tvk::CheckStatus;

constexpr uint32_t kTextProblem = 25;

// Ties one checker status to its problem code. Several statuses share a code, but each status has
// a single row, so the order of the rows does not matter to GEI_ProblemCode.
struct ProblemRow {
    CheckStatus status;
    int16_t code;
};

// The table of the header, one row per named status.
constexpr ProblemRow kProblems[] = {
    {CheckStatus::no3DCurve, 2},
    {CheckStatus::noCurveOnSurface, 2},
    {CheckStatus::noSurface, 2},
    {CheckStatus::invalid3DCurve, 3},
    {CheckStatus::multiple3DCurve, 3},
    {CheckStatus::invalidPolygonOnTriangulation, 3},
    {CheckStatus::invalidPointOnCurve, 4},
    {CheckStatus::invalidPointOnCurveOnSurface, 4},
    {CheckStatus::invalidPointOnSurface, 4},
    {CheckStatus::invalidDegeneratedFlag, 5},
    {CheckStatus::invalidCurveOnSurface, 6},
    {CheckStatus::invalidCurveOnClosedSurface, 6},
    {CheckStatus::invalidSameParameterFlag, 6},
    {CheckStatus::selfIntersectingWire, 7},
    {CheckStatus::intersectingWires, 7},
    {CheckStatus::invalidImbricationOfWires, 7},
    {CheckStatus::invalidRange, 8},
    {CheckStatus::invalidSameRangeFlag, 8},
    {CheckStatus::invalidToleranceValue, 9},
    {CheckStatus::emptyWire, 10},
    {CheckStatus::redundantEdge, 10},
    {CheckStatus::invalidWire, 10},
    {CheckStatus::redundantWire, 10},
    {CheckStatus::notClosed, 10},
    {CheckStatus::notConnected, 10},
    {CheckStatus::freeEdge, 10},
    {CheckStatus::invalidMultiConnexity, 10},
    {CheckStatus::badOrientation, 10},
    {CheckStatus::badOrientationOfSubshape, 10},
};

// Codes 2 to 10 have the message texts 16 to 24.
uint32_t MessageOf(int16_t code) {
    // Code 2 gives 14 + 2 = 16 and code 10 gives 24. Code 1 gives 0, which Problem takes as no
    // message to write.
    return code >= 2 && code <= 10 ? static_cast<uint32_t>(14 + code) : 0;
}

// The wording handed to acis_Text along with the message id. A new code needs a case here, a row
// in kProblems and a place in the range of MessageOf; outside that range its id is 0 and the
// message stays empty.
const char* FallbackMessage(int16_t code) {
    switch (code) {
        case 2:
            return "Geometry is missing.";
        case 3:
            return "The geometry itself is faulty.";
        case 4:
            return "An end or vertex lies off its geometry.";
        case 5:
            return "A collapsed edge is marked wrongly.";
        case 6:
            return "An edge leaves its face's surface.";
        case 7:
            return "Boundaries cross.";
        case 8:
            return "A parameter range is wrong.";
        case 9:
            return "A tolerance is wrong.";
        case 10:
            return "A boundary is open, broken or turned the wrong way.";
        default:
            return "";
    }
}

// The log file of this process, made on first use and removed at exit.
class ProcessLog {
  public:
    ProcessLog() {
        std::string pattern = FILE_GetTempFilePath("checkEntity-XXXXXX.log");
        // mkstemps fills in the six X in place and creates the file; 4 is the length of the ".log"
        // ending it has to leave alone.
        const int fd = pattern.empty() ? -1 : mkstemps(pattern.data(), 4);
        // Just the name is wanted: the descriptor is closed, the file stays on disk to hold the
        // name, and GEI_CheckEntity opens it again by path.
        if (fd >= 0) {
            ::close(fd);
            path_ = pattern;
        }
    }
    ~ProcessLog() {
        if (!path_.empty())
            std::remove(path_.c_str());
    }
    const std::string& Path() const { return path_; }

  private:
    // Empty when no file could be made; GEI_CheckEntity then checks without a log.
    std::string path_;
};

// One object for the whole process, so the path GEI_CheckEntity writes to is the one
// GEI_ScanCheckLog reads by default.
const ProcessLog& Log() {
    static const ProcessLog log;
    return log;
}

const char* KindName(tvk::TopoKind kind) {
    switch (kind) {
        case tvk::TopoKind::body:
            return "body";
        case tvk::TopoKind::face:
            return "face";
        case tvk::TopoKind::edge:
            return "edge";
        case tvk::TopoKind::vertex:
            return "vertex";
        default:
            return "object";
    }
}

// Checks the object and writes what was found into the log; true when sound.
bool Check(const KernelObject& object, FILE* log) {
    // The body is used without a test: GEI_CheckEntity has already turned empty objects away.
    const tvk::Body& body = *object.body;
    // Without a log the lines are dropped; the verdict does not depend on them.
    auto line = [log](const std::string& text) {
        if (log != nullptr)
            std::fprintf(log, "%s\n", text.c_str());
    };
    // Tolerant edges weaken the model but do not make it faulty: warnings, first.
    if (object.kind == tvk::TopoKind::body) {
        // GEI_ScanCheckLog stops at the first error line, so a warning written after an error
        // would not be noticed.
        for (int e : tvk::tolerantEdges(body))
            line("Warning: edge " + std::to_string(e) + " (id " + std::to_string(body.edgeId(e)) +
                 ") is wider than the model's tolerance");
    }
    if (object.kind == tvk::TopoKind::face || object.kind == tvk::TopoKind::edge) {
        std::vector<CheckStatus> statuses;
        const bool face = object.kind == tvk::TopoKind::face;
        const tvk::Outcome o = face ? tvk::checkFace(body, object.index, statuses)
                                    : tvk::checkEdge(body, object.index, statuses);
        if (!o.ok()) {
            // A check that could not run counts as faulty, with the reason as an error line.
            line("Error: the check could not run: " + o.message);
            return false;
        }
        for (CheckStatus s : statuses)
            line(std::string("Error: ") + KindName(object.kind) + " " + std::to_string(object.index) +
                 ": checker status " + std::to_string(static_cast<int>(s)));
        // Any status in the list makes the object faulty, also one that kProblems has no row for.
        return statuses.empty();
    }
    // For a vertex just the index is tested: in a body of 8 vertices 0 to 7 pass. Nothing is
    // written to the log.
    if (object.kind == tvk::TopoKind::vertex)
        return object.index >= 0 && object.index < body.vertexCount();
    // What is left is checked as a whole body; object.index plays no part. The verdict is the
    // report's own flag and is not worked out from the number of findings.
    tvk::CheckReport report;
    const tvk::Outcome o = tvk::checkBody(body, report);
    if (!o.ok()) {
        line("Error: the check could not run: " + o.message);
        return false;
    }
    for (const tvk::CheckFinding& f : report.findings) {
        line(std::string("Error: ") + KindName(f.kind) + " " + std::to_string(f.position) + " (id " +
             std::to_string(f.id) + "): " + f.problem);
    }
    return report.valid;
}

// The problem code and message of a kernel check of one edge or face.
int16_t Problem(const tvk::Body& body, bool face, int index, std::string* message) {
    if (message != nullptr)
        message->clear();
    std::vector<CheckStatus> statuses;
    const tvk::Outcome o =
        face ? tvk::checkFace(body, index, statuses) : tvk::checkEdge(body, index, statuses);
    // kProblems has no row for checkFail, so on its own it gives code 1 and leaves the message
    // empty.
    if (!o.ok())
        statuses.push_back(CheckStatus::checkFail);
    uint32_t messageId = 0;
    const int16_t code = GEI_ProblemCode(statuses, &messageId);
    if (message != nullptr && messageId != 0)
        *message = acis_Text(kTextProblem, "Kernel data") + ": " +
                   acis_Text(messageId, FallbackMessage(code)) + "\n";
    return code;
}

}  // namespace

int16_t GEI_ProblemCode(const std::vector<tvk::CheckStatus>& statuses, uint32_t* messageId) {
    int16_t code = 1;
    // A later named status replaces the code of an earlier one: notClosed, invalidRange, checkFail
    // gives 10, then 8, and stays 8, with message id 22.
    for (CheckStatus s : statuses) {
        for (const ProblemRow& row : kProblems) {
            if (row.status == s)
                code = row.code;
        }
    }
    if (messageId != nullptr)
        *messageId = MessageOf(code);
    return code;
}

const std::string& GEI_CheckLogPath() {
    return Log().Path();
}

int16_t GEI_ScanCheckLog(int16_t* warnings, const char* path) {
    if (warnings != nullptr)
        *warnings = 0;
    std::ifstream in(path != nullptr ? std::string(path) : GEI_CheckLogPath());
    if (!in)
        return 0;
    std::string line;
    while (std::getline(in, line)) {
        // The warning test comes before the error test, so a line that holds both words sets
        // *warnings before the scan returns.
        const bool warning =
            line.find("Warning") != std::string::npos || line.find("warning") != std::string::npos;
        if (warning && warnings != nullptr)
            *warnings = 1;
        if (line.find("Error") != std::string::npos || line.find("error") != std::string::npos)
            return 1;
    }
    return 0;
}

int16_t GEI_CheckEntity(const KernelObject& object, int16_t* warnings, FILE* log) {
    if (warnings != nullptr)
        *warnings = 0;
    // An empty object returns before the log is opened, so the program's log still holds the
    // findings of the check before.
    if (!object)
        return 0;
    if (log != nullptr)
        return Check(object, log) ? 1 : 0;
    // Opening with "w+" empties the file, so the scan below sees the lines of this check alone.
    // When it cannot be opened the check still runs and *warnings stays 0.
    FILE* own = GEI_CheckLogPath().empty() ? nullptr : std::fopen(GEI_CheckLogPath().c_str(), "w+");
    const bool sound = Check(object, own);
    if (own != nullptr) {
        // Closed before the scan, which opens the file again by its path: lines still in the
        // stream's buffer would be missing there.
        std::fclose(own);
        int16_t found = 0;
        // The scan's own answer is ignored; the verdict is the one Check returned, and the log is
        // read just for the warning flag.
        GEI_ScanCheckLog(&found);
        if (warnings != nullptr)
            *warnings = found;
    }
    return sound ? 1 : 0;
}

int16_t GEI_IsEntityValid(const KernelObject& object) {
    return GEI_CheckEntity(object, nullptr, nullptr);
}

int16_t GEI_IsBodyValid(const EntData* entity) {
    return GEI_IsEntityValid(GEI_GetBody(entity));
}

int16_t GEI_CheckBody(const EntData* entity, int16_t* warnings, FILE* log) {
    const KernelObject object = GEI_GetBody(entity);
    if (!object) {
        if (warnings != nullptr)
            *warnings = 0;
        return 0;
    }
    return GEI_CheckEntity(object, warnings, log);
}

int16_t GEI_CheckEdge(EntData* curve, std::string* message) {
    if (message != nullptr)
        message->clear();
    const KernelObject edge = GEI_GetCurveEdge(curve);
    // checkEdge takes an edge position, so an object of another kind is turned away. The 0 means
    // that nothing was checked, whereas 1 means that no named problem was found.
    if (!edge || edge.kind != tvk::TopoKind::edge)
        return 0;
    return Problem(*edge.body, false, edge.index, message);
}

int16_t GEI_CheckFace(const EntData* entity, std::string* message) {
    if (message != nullptr)
        message->clear();
    const KernelObject object = GEI_GetBody(entity);
    if (!object || object.body->faceCount() == 0)
        return 0;
    // Position 0 in kernel order. A code of 1 says nothing about the body's other faces;
    // GEI_CheckBody covers the whole body.
    return Problem(*object.body, true, 0, message);
}

void GEI_GetBadEdgeCurves(const EntData* entity, kelList* list) {
    const KernelObject object = GEI_GetBody(entity);
    if (!object || list == nullptr)
        return;
    std::vector<tvk::EdgeUse> uses;
    if (!tvk::badEdgeUses(*object.body, uses).ok())
        return;
    // One curve is made per failing use, so an edge listed for two faces gives two curves.
    for (const tvk::EdgeUse& use : uses) {
        // The body's edges already stand where its placement puts them.
        EntData* curve = nullptr;
        // A curve the list does not take is deleted here, since nobody else holds it; one it takes
        // is left to the list's user. An edge that gives no curve is passed over.
        if (GEI_EdgeToCurve(KernelObject::OfEdge(object.body, use.edge), nullptr, 6, 2, &curve) == 1 &&
            curve != nullptr && !list->Add(curve))
            delete curve;
    }
}
