// A watchdog for the sweeps that run every menu row or palette item in turn:
// when one step outlives its limit, it names the step and aborts the test
// program, so a hang fails with the step's name instead of a bare timeout.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace torvex::test {

class SweepWatchdog {
  public:
    explicit SweepWatchdog(std::chrono::seconds limit) : limit_(limit), thread_([this] { Run(); }) {}
    ~SweepWatchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    SweepWatchdog(const SweepWatchdog&) = delete;
    SweepWatchdog& operator=(const SweepWatchdog&) = delete;

    // A step (described for the message) begins, or has returned.
    void Begin(const std::string& step) {
        std::lock_guard<std::mutex> lock(mutex_);
        step_ = step;
        since_ = std::chrono::steady_clock::now();
        busy_ = true;
    }
    void End() {
        std::lock_guard<std::mutex> lock(mutex_);
        busy_ = false;
    }

  private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stop_) {
            wake_.wait_for(lock, std::chrono::milliseconds(250));
            if (busy_ && std::chrono::steady_clock::now() - since_ > limit_) {
                std::fprintf(stderr, "sweep: %s did not return\n", step_.c_str());
                std::fflush(stderr);
                std::abort();
            }
        }
    }

    std::chrono::seconds limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string step_;
    std::chrono::steady_clock::time_point since_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace torvex::test
