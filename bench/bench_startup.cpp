// Time from the program's start procedure to its first window shown (the splash is never held
// back by a delay of its own), with the simulated board behind it.
#include "app/frmmain.h"
#include "app/startup.h"
#include "tests/support/simbench.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_StartToMainWindow(benchmark::State& state) {
    SimBench bench;
    for (auto _ : state) {
        const StartedProgram program = Main();
        QCoreApplication::processEvents();
        state.PauseTiming();
        delete program.main;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToMainWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
