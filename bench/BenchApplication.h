#pragma once
// The main of the window-bound benchmarks (bench_Export, bench_Grid): the
// application object is made before the first benchmark, on the offscreen
// platform unless the environment names another, and destroyed before main
// returns. Left to the exit handlers, the application object would go after
// Qt's own globals made since, and its destructor would reach into them.

#include "platform/ui/Application.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace bench {

// What the benchmarks keep from one run to the next (filled grids, shown
// forms, peers): released newest first before the application object goes.
inline std::vector<std::shared_ptr<void>>& KeptObjects() {
    static std::vector<std::shared_ptr<void>> kept;
    return kept;
}

// Keeps object until the benchmarks have run; returns it.
template <class T>
T& KeepWhileApplication(std::unique_ptr<T> object) {
    T& kept = *object;
    KeptObjects().push_back(std::shared_ptr<T>(std::move(object)));
    return kept;
}

inline int RunWithApplication(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // argc lives in this frame until the application object is gone.
    Application::Create(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    while (!KeptObjects().empty()) KeptObjects().pop_back();
    Application::Destroy();
    return 0;
}

}  // namespace bench
