// The kernel session, the interrupt hook and the exception guard.
//
// The guard also catches access violations inside OpenCASCADE, the way
// OpenCASCADE provides for it on Linux: its signal handler (OSD::SetSignal)
// jumps back to the nearest OCC_CATCH_SIGNALS, which raises the fault as a
// Standard_Failure. Its handler answers only the faults (SIGSEGV, SIGBUS)
// raised inside a guarded call, through a dispatcher that hands every other
// fault to the handler that was in place before the first guarded call (the
// program's crash report, a sanitizer's report, the default action): a fault
// anywhere else is reported as it always was.
#include "platform/kernel/bodies/core.h"

#include <signal.h>
#include <OSD.hxx>
#include <OSD_Signal.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>

#include <csignal>
#include <exception>
#include <mutex>
#include <utility>

#if !defined(OCC_CONVERT_SIGNALS)
#error "the kernel layer is built with OCC_CONVERT_SIGNALS, as OpenCASCADE itself is on Linux"
#endif

namespace tvk {
namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS};
constexpr int kFaultSignalCount = sizeof kFaultSignals / sizeof kFaultSignals[0];

// The handlers of the fault signals: OpenCASCADE's, and those that were in
// place when the kernel layer put its dispatcher in front of them.
struct FaultHandlers {
    struct sigaction kernel[kFaultSignalCount] = {};
    struct sigaction before[kFaultSignalCount] = {};
};

FaultHandlers& faultHandlers() {
    static FaultHandlers handlers;
    return handlers;
}

// The guarded calls running in this thread (an OCC_CATCH_SIGNALS of ours is
// on this thread's stack while it is above 0).
thread_local int tGuardDepth = 0;

int faultIndex(int signal) {
    for (int i = 0; i < kFaultSignalCount; ++i)
        if (kFaultSignals[i] == signal)
            return i;
    return -1;
}

// Hands the signal to one recorded handler.
void forward(const struct sigaction& to, int signal, siginfo_t* info, void* context) {
    if ((to.sa_flags & SA_SIGINFO) != 0 && to.sa_sigaction != nullptr) {
        to.sa_sigaction(signal, info, context);
    } else if (to.sa_handler != SIG_DFL && to.sa_handler != SIG_IGN) {
        to.sa_handler(signal);
    } else {
        // The default action: a fault raised by an instruction comes again
        // when the handler returns, now with that action; a sent one is raised.
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        ::sigaction(signal, &dfl, nullptr);
        if (info == nullptr || info->si_code <= 0)
            ::raise(signal);
    }
}

// A fault inside a guarded call of this thread goes to OpenCASCADE's handler,
// which jumps back to that call's OCC_CATCH_SIGNALS; any other fault goes to
// the handler that was there before.
void onFault(int signal, siginfo_t* info, void* context) {
    const int i = faultIndex(signal);
    if (i < 0)
        return;
    FaultHandlers& h = faultHandlers();
    forward(tGuardDepth > 0 ? h.kernel[i] : h.before[i], signal, info, context);
}

// Once, at the first guarded call: takes OpenCASCADE's handlers of the fault
// signals, puts back every handler it replaced (it sets several signals at
// once, the interrupt among them), then puts the dispatcher in front of the
// fault handlers found. The dispatcher stays, so that a guarded call costs
// no system call; a handler installed after it (a test's own) takes over
// every fault of its signal, as it would without the kernel layer.
void installDispatcher() {
    static std::once_flag once;
    std::call_once(once, [] {
        FaultHandlers& h = faultHandlers();
        struct sigaction saved[NSIG] = {};
        bool have[NSIG] = {};
        for (int s = 1; s < NSIG; ++s)
            have[s] = s != SIGKILL && s != SIGSTOP && ::sigaction(s, nullptr, &saved[s]) == 0;
        // No floating-point traps: the program runs with them off.
        OSD::SetSignal(OSD_SignalMode_Set, Standard_False);
        for (int i = 0; i < kFaultSignalCount; ++i)
            ::sigaction(kFaultSignals[i], nullptr, &h.kernel[i]);
        for (int s = 1; s < NSIG; ++s)
            if (have[s])
                ::sigaction(s, &saved[s], nullptr);
        OSD::SetSignal(OSD_SignalMode_AsIs, Standard_False);

        struct sigaction dispatch {};
        dispatch.sa_sigaction = &onFault;
        dispatch.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&dispatch.sa_mask);
        for (int i = 0; i < kFaultSignalCount; ++i) {
            h.before[i] = saved[kFaultSignals[i]];
            ::sigaction(kFaultSignals[i], &dispatch, nullptr);
        }
    });
}

// Counts the guarded calls of this thread.
class GuardDepth {
  public:
    GuardDepth() { ++tGuardDepth; }
    ~GuardDepth() { --tGuardDepth; }
    GuardDepth(const GuardDepth&) = delete;
    GuardDepth& operator=(const GuardDepth&) = delete;
};

// Runs the work with faults inside OpenCASCADE raised as exceptions. The
// depth goes back down before any handler of the caller runs.
Outcome runCatchingFaults(const std::function<Outcome()>& work) {
    installDispatcher();
    GuardDepth depth;
    OCC_CATCH_SIGNALS
    return work();
}

struct SessionState {
    bool started = false;
    Tolerances tolerances;
    InterruptHook interrupt;
};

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
    o.code = code == Code::ok ? Code::failed : code;
    o.message = std::move(message);
    o.fault = fault;
    return o;
}

Outcome withFault(Outcome outcome, Fault operation) {
    if (!outcome.ok() && outcome.fault == Fault::none)
        outcome.fault = operation;
    return outcome;
}

bool startSession(const Tolerances& tolerances) {
    SessionState& s = state();
    if (!s.started) {
        s.tolerances = tolerances;
        s.started = true;
    }
    return true;
}

bool stopSession() {
    SessionState& s = state();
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
    return hook && hook();
}

Outcome guarded(std::string_view what, const std::function<Outcome()>& work) {
    auto fail = [&](Code code, const std::string& detail) {
        std::string text(what);
        if (!detail.empty()) {
            text += text.empty() ? "" : ": ";
            text += detail;
        }
        return Outcome::failure(code, text);
    };
    try {
        return runCatchingFaults(work);
    } catch (const OSD_Signal&) {
        // A fault inside the kernel: its address says nothing to the user.
        return fail(Code::kernelError, "the kernel stopped at an invalid memory access (damaged data)");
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
