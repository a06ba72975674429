// The kernel session, the interrupt hook and the exception guard.
#include "platform/kernel/core.h"

#include <Standard_Failure.hxx>

#include <exception>
#include <utility>

namespace tvk {
namespace {

struct SessionState {
    bool started = false;
    Tolerances tolerances;
    InterruptHook interrupt;
};

// Built on first use, so calls made while other units' statics are still being set up already find
// it ready.
SessionState& state() {
    static SessionState s;
    return s;
}

}  // namespace

Outcome Outcome::failure(Code code, std::string message) {
    Fault fault = Fault::none;
    if (code == Code::interrupted)
        fault = Fault::interrupted;
    else if (code == Code::notStarted)
        fault = Fault::notStarted;
    return failure(code, fault, std::move(message));
}

Outcome Outcome::failure(Code code, Fault fault, std::string message) {
    Outcome o;
    // A failure never reads as success: a caller that passes Code::ok gets Code::failed.
    o.code = code == Code::ok ? Code::failed : code;
    o.message = std::move(message);
    o.fault = fault;
    return o;
}

Outcome withFault(Outcome outcome, Fault operation) {
    // A fault named closer to the cause wins; the operation's fault fills in only where none was
    // set.
    if (!outcome.ok() && outcome.fault == Fault::none)
        outcome.fault = operation;
    return outcome;
}

bool startSession(const Tolerances& tolerances) {
    SessionState& s = state();
    // While a session runs, a second start keeps the first tolerances; new ones count only after
    // stopSession.
    if (!s.started) {
        s.tolerances = tolerances;
        s.started = true;
    }
    return true;
}

bool stopSession() {
    SessionState& s = state();
    // The tolerances are left as they were, so sessionTolerances gives the last ones until the
    // next start.
    s.started = false;
    s.interrupt = nullptr;
    return false;
}

bool sessionStarted() {
    return state().started;
}

const Tolerances& sessionTolerances() {
    return state().tolerances;
}

void setInterruptHook(InterruptHook hook) {
    state().interrupt = std::move(hook);
}

bool interruptRequested() {
    const InterruptHook& hook = state().interrupt;
    // Calling an empty std::function throws, so the hook is tested first; no hook means no
    // interrupt.
    return hook && hook();
}

Outcome guarded(std::string_view what, const std::function<Outcome()>& work) {
    auto fail = [&](Code code, const std::string& detail) {
        std::string text(what);
        if (!detail.empty()) {
            // "deform" with "out of memory" reads "deform: out of memory"; without a name the
            // separator is dropped.
            text += text.empty() ? "" : ": ";
            text += detail;
        }
        return Outcome::failure(code, text);
    };
    // std::bad_alloc derives from std::exception and must be caught before it, or its own text
    // would be lost.
    try {
        return work();
    } catch (const Standard_Failure& e) {
        std::string detail = e.DynamicType()->Name();
        const char* msg = e.GetMessageString();
        if (msg && *msg) {
            detail += " (";
            detail += msg;
            detail += ")";
        }
        return fail(Code::kernelError, detail);
    } catch (const std::bad_alloc&) {
        return fail(Code::kernelError, "out of memory");
    } catch (const std::exception& e) {
        return fail(Code::kernelError, e.what());
    } catch (...) {
        return fail(Code::kernelError, "unknown kernel exception");
    }
}

Outcome guarded(std::string_view what, Fault operation, const std::function<Outcome()>& work) {
    return withFault(guarded(what, work), operation);
}

}  // namespace tvk
