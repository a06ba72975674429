// The kernel session and the result of every kernel operation.
//
// `tvk` is our modelling layer over OpenCASCADE. This header holds what every
// other kernel header builds on: the session (started once, with the model's
// tolerances), an interrupt hook that long operations poll, and `Outcome`, the
// value every operation returns instead of letting an exception escape. It
// carries no OpenCASCADE types, so any module may include it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/kernel/bodies/faults.h"

namespace tvk {

// A persistent face or edge id; -1 means none.
using Id = int32_t;
inline constexpr Id kNoId = -1;

// A point or vector in model space.
struct Point3 {
    double x = 0.0, y = 0.0, z = 0.0;
    bool operator==(const Point3&) const = default;
};

// Which kind of sub-entity a culprit, a list or a lookup is about.
enum class TopoKind : int { none = 0, body, face, edge, vertex };

// Why an operation failed. 0 is success, as in every kernel outcome.
enum class Code : int {
    ok = 0,
    failed = 1,           // the operation ran and did not succeed (a geometric failure)
    invalidArgument = 2,  // a parameter out of range, a null or empty body, a bad index
    notStarted = 3,       // the session was not started
    interrupted = 4,      // the interrupt hook asked to stop
    kernelError = 5,      // the underlying kernel raised an exception
    invalidResult = 6,    // the kernel answered, but its result is not a valid body
    badData = 7,          // a block or buffer to read is damaged, truncated or of an unknown form
};

// The result of one kernel operation: a code, the developer's message text, the
// error number the program turns into its words for the user (faults.h), and the
// sub-entity behind the failure when one is known (its persistent id when it has
// one, and its position in the input body's list).
struct Outcome {
    Code code = Code::ok;
    std::string message;
    Fault fault = Fault::none;
    TopoKind culpritKind = TopoKind::none;
    Id culpritId = kNoId;
    int culpritIndex = -1;

    bool ok() const { return code == Code::ok; }
    explicit operator bool() const { return ok(); }

    static Outcome success() { return {}; }
    // A failure without an error number of its own: an interrupt or a session
    // that does not run still get theirs; the operation's guard gives the rest
    // the operation's.
    static Outcome failure(Code code, std::string message);
    static Outcome failure(Code code, Fault fault, std::string message);
};

// The outcome with the operation's error number when it failed without one.
Outcome withFault(Outcome outcome, Fault operation);

// Tolerances of the model, in model units (inches) and radians.
struct Tolerances {
    double linear = 1e-6;    // two points closer than this are one point
    double angular = 1e-10;  // two directions closer than this are parallel
};

// Starts the kernel session; answers true when it runs (also when it already ran,
// in which case the tolerances stay those of the first start).
bool startSession(const Tolerances& tolerances = {});
// Stops the session; answers false (the session no longer runs), also when it did not run.
bool stopSession();
bool sessionStarted();
const Tolerances& sessionTolerances();

// The interrupt hook: long operations call it now and then; when it answers true they
// stop and return an outcome with Code::interrupted. An empty hook never interrupts.
using InterruptHook = std::function<bool()>;
void setInterruptHook(InterruptHook hook);
// Polls the hook; true when the running operation should stop.
bool interruptRequested();

// Runs `work`, turning every exception it raises (OpenCASCADE's Standard_Failure,
// std::exception, anything else) and every access violation inside OpenCASCADE
// into a failed outcome whose message starts with `what`. `work` returns the
// outcome of the work itself. A fault outside guarded calls reaches the handler
// that was in place before the first one. With an operation's error number, a
// failure that has none of its own gets it.
Outcome guarded(std::string_view what, const std::function<Outcome()>& work);
Outcome guarded(std::string_view what, Fault operation, const std::function<Outcome()>& work);

}  // namespace tvk
