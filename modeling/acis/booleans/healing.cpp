// The body-healing service (see healing.h).
#include "modeling/acis/booleans/healing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/report.h"
#include "modeling/base/filemgr.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/bodies/shape_check.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/booleans/heal.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/mesh/facet_body.h"

namespace {

// Shared by the make-tolerant step of both healing routes and by GEI_MakeTolerant, so a change
// here moves them together. The geometry step calls the same kernel routine, but with the caller's
// own tolerance.
constexpr double kTolerantTolerance = 1e-6;

// The healing log: a private folder of the user's, a file opened without following a link.
class HealingLog {
  public:
    // Any check that fails returns with file_ still null; Line then writes nothing, so healing
    // runs the same with or without a log.
    HealingLog() {
        std::string folder = FILE_GetTempFolder();
        // An empty name means there is no folder to work in. The loop below stops at one
        // character, so the root "/" does not become an empty path.
        if (folder.empty())
            return;
        FILE_CreateFolder(folder);
        // Without its last slash, so that a link in the folder's place is seen as a link.
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        struct stat st {};
        // lstat describes the entry itself, where stat would describe a link's target, so a link
        // fails S_ISDIR. A folder that belongs to another user is turned down as well.
        if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            return;
        // The mask 0077 picks out the group and other permission bits: mode 0755 leaves 0055, so
        // the folder is set to 0700; mode 0700 leaves 0 and chmod is not called.
        if ((st.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
            return;
        // O_TRUNC starts the log afresh for each HealingLog. With splitFailing, a face sheet that
        // goes through FullHealing therefore overwrites the log of the sheet before it.
        const int fd =
            ::open(GEI_HealingLogPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        file_ = ::fdopen(fd, "w");
        // On success fdopen takes over the descriptor and the destructor's fclose closes it. On
        // failure the descriptor still belongs to this constructor and would leak without the
        // close.
        if (file_ == nullptr)
            ::close(fd);
    }
    ~HealingLog() {
        if (file_ != nullptr) {
            std::fflush(file_);
            std::fclose(file_);
        }
    }
    // A copy would hold the same FILE pointer and close it a second time.
    HealingLog(const HealingLog&) = delete;
    HealingLog& operator=(const HealingLog&) = delete;

    void Line(const std::string& text) {
        if (file_ != nullptr)
            std::fprintf(file_, "%s\n", text.c_str());
    }

  private:
    FILE* file_ = nullptr;
};

std::string Describe(const tvk::Body& body) {
    std::ostringstream s;
    s << body.faceCount() << " faces, " << body.edgeCount() << " edges, "
      << (tvk::isClosed(body) ? "closed" : "open");
    return s.str();
}

// A step's outcome: true on success; a failure is reported unless the user stopped.
bool StepSucceeded(const tvk::Outcome& outcome) {
    if (outcome)
        return true;
    if (!GEI_WasStopped(outcome))
        GEI_ReportError(outcome, nullptr, nullptr);
    return false;
}

// All bodies joined into one: one body as it is; several sewn within the tolerance (or
// only combined when stitching is off).
tvk::OpResult Join(const std::vector<tvk::BodyPtr>& bodies, double stitchTolerance) {
    // The list must not be empty, which GEI_HealBodies ensures before and after splitting. A lone
    // body is not sewn here even when a stitch tolerance is set; the stitch step of FullHealing
    // does that.
    if (bodies.size() == 1) {
        tvk::OpResult same;
        same.body = bodies.front();
        return same;
    }
    if (stitchTolerance > 0.0)
        return tvk::sewBodies(bodies, stitchTolerance, nullptr);
    tvk::OpResult joined;
    joined.body = bodies.front();
    // Each pass folds the next body into the result so far. The ok() test ends the loop at the
    // first failure, before a failed result can serve as an operand, and that failure is what the
    // caller receives.
    for (size_t i = 1; i < bodies.size() && joined.ok(); ++i)
        joined = tvk::combineBodies(*joined.body, *bodies[i]);
    return joined;
}

int16_t MakeTolerantReported(tvk::BodyPtr* body) {
    tvk::OpResult r = tvk::makeTolerant(*body, kTolerantTolerance);
    if (!StepSucceeded(r.outcome))
        return 0;
    *body = r.body;
    return 1;
}

// The full healing of one joined body, logged; 1 when every step succeeded.
int16_t FullHealing(tvk::BodyPtr* body, const HealOptions& o) {
    HealingLog log;
    log.Line("healing: " + Describe(**body));
    // Replaces *body only when the kernel succeeded, so the next step starts from the last good
    // body. The report and the log line of a failure are both made here, which lets the caller
    // simply return 0.
    auto step = [&](const char* name, const tvk::OpResult& r) {
        if (!StepSucceeded(r.outcome)) {
            log.Line(std::string(name) + ": failed: " + r.outcome.message);
            return false;
        }
        *body = r.body;
        log.Line(std::string(name) + ": " + Describe(**body));
        return true;
    };
    // Simplifying only merges faces and edges that lie on one surface or curve: when
    // the kernel cannot do it, the body goes on to the other steps as it is.
    if (o.simplify != 0) {
        const tvk::OpResult clean = tvk::cleanBody(*body);
        if (clean.ok()) {
            *body = clean.body;
            log.Line("simplify: " + Describe(**body));
        } else {
            log.Line("simplify: left as it is: " + clean.outcome.message);
        }
    }
    if (o.stitchTolerance > 0.0) {
        // healBody's answer about closure is not used: the geometry and make-tolerant steps may
        // still replace the body, so GEI_HealBodies tests the final one.
        bool closed = false;
        if (!step("stitch", tvk::healBody(*body, o.stitchTolerance, &closed)))
            return 0;
    }
    if (o.geometryTolerance > 0.0 && !step("geometry", tvk::makeTolerant(*body, o.geometryTolerance)))
        return 0;
    log.Line("postprocess: " + Describe(**body));
    if (o.makeTolerant != 0) {
        tvk::OpResult r = tvk::makeTolerant(*body, kTolerantTolerance);
        if (StepSucceeded(r.outcome)) {
            *body = r.body;
            log.Line("make tolerant: " + Describe(**body));
        }
    }
    log.Line("end: " + Describe(**body));
    return 1;
}

// Joins and heals the working list; the healed body in *out.
int16_t JoinAndHeal(const std::vector<tvk::BodyPtr>& working, const HealOptions& o, tvk::BodyPtr* out) {
    *out = nullptr;
    tvk::OpResult joined = Join(working, o.stitchTolerance);
    if (!joined.ok()) {
        // Called for its report alone; the answer is already known to be false.
        StepSucceeded(joined.outcome);
        return 0;
    }
    tvk::BodyPtr body = joined.body;
    // Make-tolerant alone and simplify alone take the short routes below, which write no log; the
    // other mixes go to FullHealing. The default options have a stitch tolerance of 0.1, so
    // noTolerances is false and the full route runs.
    const bool noTolerances = o.stitchTolerance == 0.0 && o.geometryTolerance == 0.0;
    if (o.makeTolerant != 0 && noTolerances && o.simplify == 0) {
        if (!MakeTolerantReported(&body))
            return 0;
    } else if (o.makeTolerant == 0 && noTolerances && o.simplify != 0) {
        // Simplifying alone: its failure leaves the joined body as it is.
        tvk::OpResult clean = tvk::cleanBody(body);
        if (clean.ok())
            body = clean.body;
    } else if (!FullHealing(&body, o)) {
        return 0;
    }
    *out = body;
    return 1;
}

// The working list with every body that fails the check replaced by its faces, each
// healed on its own as a one-face sheet.
std::vector<tvk::BodyPtr> SplitFailing(const std::vector<tvk::BodyPtr>& in, const HealOptions& o) {
    std::vector<tvk::BodyPtr> working;
    for (const tvk::BodyPtr& body : in) {
        if (GEI_IsEntityValid(KernelObject::OfBody(body))) {
            working.push_back(body);
            continue;
        }
        for (int f = 0; f < body->faceCount(); ++f) {
            // A face that yields no sheet is dropped, so the list can come back empty;
            // GEI_HealBodies tests for that before it joins.
            tvk::OpResult sheet = tvk::sheetFromFace(*body, f);
            if (!sheet.ok())
                continue;
            tvk::BodyPtr healed;
            // A sheet that cannot be healed goes in as it was, so that its face is not lost from
            // the joined body.
            working.push_back(JoinAndHeal({sheet.body}, o, &healed) ? healed : sheet.body);
        }
    }
    return working;
}

}  // namespace

std::string GEI_HealingLogPath() {
    // No separator is added: the path relies on the folder name ending in a slash.
    return FILE_GetTempFolder() + "healing.log";
}

std::vector<std::vector<size_t>> GEI_GroupByEdges(const std::vector<tvk::BodyPtr>& in, double tolerance,
                                                  std::vector<bool>* closed) {
    return tvk::groupByEdges(in, tolerance, closed);
}

int16_t GEI_HealBodies(const std::vector<tvk::BodyPtr>& in, std::vector<tvk::BodyPtr>* out,
                       const HealOptions& options) {
    if (in.empty() || out == nullptr)
        return GEI_HEAL_NOTHING;
    // One null body rejects the whole list before any work starts, so the code that follows can
    // dereference each entry.
    for (const tvk::BodyPtr& b : in) {
        if (!b)
            return GEI_HEAL_NOTHING;
    }
    const std::vector<tvk::BodyPtr> working = options.splitFailing != 0 ? SplitFailing(in, options) : in;
    if (working.empty())
        return GEI_HEAL_NOTHING;
    tvk::BodyPtr body;
    if (!JoinAndHeal(working, options, &body) || !body)
        return GEI_HEAL_NOTHING;
    const bool closed = tvk::isClosed(*body);
    // Appended before the verdict is formed, so a caller that gets GEI_HEAL_CHECK_FAILED still has
    // the body; GEI_RepairBody goes on working with it.
    out->push_back(body);
    const int16_t checked = options.check != 0 ? GEI_IsEntityValid(KernelObject::OfBody(body)) : 1;
    if (checked == 0)
        return GEI_HEAL_CHECK_FAILED;
    return closed ? GEI_HEAL_CLOSED : GEI_HEAL_OPEN;
}

int16_t GEI_MakeTolerant(tvk::BodyPtr* body) {
    if (body == nullptr || !*body)
        return 0;
    tvk::OpResult r = tvk::makeTolerant(*body, kTolerantTolerance);
    if (!r.ok())
        return 0;
    *body = r.body;
    return 1;
}

int16_t GEI_HealSolidBody(const tvk::BodyPtr& body, tvk::BodyPtr* out) {
    HealOptions o;
    o.secondFlag = 1;
    o.stitchTolerance = 0.01;
    o.geometryTolerance = 0.01;
    o.makeTolerant = 0;
    std::vector<tvk::BodyPtr> healed;
    // The open and check-failed verdicts come with a body too, but it is dropped and *out stays
    // untouched. The closed verdict guarantees that front() exists.
    if (GEI_HealBodies({body}, &healed, o) != GEI_HEAL_CLOSED)
        return 0;
    if (out != nullptr)
        *out = healed.front();
    return 1;
}

void GEI_CountFaceKinds(const tvk::Body& body, int32_t* other, int32_t* analytic) {
    // For a block with five plane faces and one free-form face, a ends as 5 and b as 1.
    int32_t a = 0, b = 0;
    for (int f = 0; f < body.faceCount(); ++f) {
        switch (tvk::geom::faceSurfaceKind(body, f)) {
            case tvk::geom::SurfaceKind::plane:
            case tvk::geom::SurfaceKind::cone:
            case tvk::geom::SurfaceKind::sphere:
            case tvk::geom::SurfaceKind::torus:
                ++a;
                break;
            default:
                ++b;
                break;
        }
    }
    if (other != nullptr)
        *other = b;
    if (analytic != nullptr)
        *analytic = a;
}

int16_t GEI_SimplifyBody(EntData* entity, int32_t counts[4]) {
    // Cleared first, so an early return leaves zeros. When the healing fails, the first two counts
    // are already filled and the last two are still 0.
    for (int i = 0; i < 4; ++i)
        counts[i] = 0;
    tvk::BodyPtr copy;
    if (!GEI_CopyBody(entity, &copy))
        return 0;
    GEI_CountFaceKinds(*copy, &counts[0], &counts[1]);
    HealOptions o;
    o.simplify = 1;
    o.stitchTolerance = GEI_SIMPLIFY_TOLERANCE;
    o.makeTolerant = 0;
    o.check = 0;
    std::vector<tvk::BodyPtr> healed;
    // With the check off the verdict is closed or open, and both are accepted, so an open sheet
    // can be simplified as well.
    if (GEI_HealBodies({copy}, &healed, o) == GEI_HEAL_NOTHING)
        return 0;
    tvk::BodyPtr body = healed.front();
    // The simplify step inside the healing ran before the stitching, so it is repeated on the
    // stitched body. When it fails, the healed body is used as it is.
    tvk::OpResult clean = tvk::cleanBody(body);
    if (clean.ok())
        body = clean.body;
    GEI_CountFaceKinds(*body, &counts[2], &counts[3]);
    return GEI_HandOver(entity, body);
}

int16_t GEI_RepairBody(EntData* entity) {
    tvk::BodyPtr copy;
    if (!GEI_CopyBody(entity, &copy))
        return 0;
    HealOptions o;
    o.stitchTolerance = 0.1;
    o.geometryTolerance = 0.1;
    std::vector<tvk::BodyPtr> healed;
    const int16_t verdict = GEI_HealBodies({copy}, &healed, o);
    if (verdict == GEI_HEAL_NOTHING)
        return 0;
    tvk::BodyPtr body = healed.front();
    // A body that failed the check is handed over only if the kernel can clean it; otherwise the
    // entity keeps its old body. Closed and open bodies go straight on.
    if (verdict == GEI_HEAL_CHECK_FAILED) {
        tvk::OpResult clean = tvk::cleanBody(body);
        if (!clean.ok())
            return 0;
        body = clean.body;
    }
    return GEI_HandOver(entity, body);
}

int16_t GEI_CountTolerantTopology(EntData* entity, int32_t, int32_t* edges, int32_t* vertices) {
    const KernelObject object = GEI_GetBody(entity);
    // Both counts start at 0 and are written out even without a body, so the caller's variables
    // are set either way.
    int32_t e = 0, v = 0;
    if (object.IsBody()) {
        e = tvk::countTopology(*object.body, static_cast<int>(tvk::TopoCount::tolerantEdges));
        v = tvk::countTopology(*object.body, static_cast<int>(tvk::TopoCount::tolerantVertices));
    }
    if (edges != nullptr)
        *edges = e;
    if (vertices != nullptr)
        *vertices = v;
    return e > 0 || v > 0 ? 1 : 0;
}
