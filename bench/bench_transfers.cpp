// Cost of the program's own work per transfer over the simulated adapter (the bus itself takes
// about 400 microseconds per byte at 100 kHz): with the spy off, and with it listing into a list
// that the once-a-second check keeps between 1000 and 2001 lines. The simulated board keeps no
// trace, as in the program.
#include "bus/chipstate.h"
#include "bus/transfers.h"
#include "spy/commsfrm.h"
#include "tests/support/simbench.h"

#include <QApplication>
#include <QListView>
#include <benchmark/benchmark.h>

namespace {

void keepListBounded(benchmark::State& state) {
    CommsFRM* w = CommsFRM::loaded();
    if (w && w->lineCount() > 2001) {
        state.PauseTiming();
        w->clearLines();
        for (int i = 0; i < 1000; ++i)
            w->appendLine(QStringLiteral("USB byte read from Address 2E, ptr: 25 returned: 1A"));
        state.ResumeTiming();
    }
}

void run(benchmark::State& state, bool spy, bool write) {
    SimBench bench;
    // The board as the program runs it: no trace kept in memory.
    bench.board().setTraceInMemory(false);
    bench.useUsb();
    Chip().setModel(ChipModel::XFC5231);
    if (spy) {
        CommsFRM::showSpy();
        keepListBounded(state);
    }
    int i = 0;
    for (auto _ : state) {
        if (write)
            WriteByte(0x2E, 0x40, i & 0xFF);
        else
            benchmark::DoNotOptimize(ReadByte(0x2E, 0x25));
        ++i;
        // A poll tick makes a few transfers and then the event loop runs: count the view's
        // updates too (here many more transfers come per update than a real bus allows).
        if ((i & 7) == 0)
            QCoreApplication::processEvents();
        if (spy && (i & 63) == 0)
            keepListBounded(state);
    }
}

void BM_ReadByte_SpyOff(benchmark::State& s) {
    run(s, false, false);
}
void BM_WriteByte_SpyOff(benchmark::State& s) {
    run(s, false, true);
}
void BM_ReadByte_SpyListing(benchmark::State& s) {
    run(s, true, false);
}
void BM_WriteByte_SpyListing(benchmark::State& s) {
    run(s, true, true);
}

BENCHMARK(BM_ReadByte_SpyOff);
BENCHMARK(BM_WriteByte_SpyOff);
BENCHMARK(BM_ReadByte_SpyListing);
BENCHMARK(BM_WriteByte_SpyListing);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
