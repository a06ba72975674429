// The main of the benchmarks that need a Qt application (App: QGuiApplication
// or QApplication): the offscreen platform unless one is chosen already, the
// application made before the benchmarks run; `before` runs once it exists,
// `after` once the benchmarks are done and before it goes (what holds windows
// must go first).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>

namespace bench {

template <typename App>
int RunWithQt(int argc, char** argv, const std::function<void()>& before = {},
              const std::function<void()>& after = {}) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    App app(argc, argv);
    if (before)
        before();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (after)
        after();
    return 0;
}

}  // namespace bench
