// Resident memory the program gains while it reads registers for a long time: 1 000 000 reads
// through ReadByte over the simulated adapter, with the board as the program sets it up (its
// firmware loaded from the program folder, no trace kept). Reports the growth of the process's
// resident set in bytes; more than RssGrowthLimit marks the run as failed.
#include "app/composition.h"
#include "bus/chipstate.h"
#include "bus/transfers.h"
#include "bus/usbcomms.h"
#include "platform/evalboard/evalboard.h"
#include "tests/support/simbench.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

constexpr int Reads = 1000000;
constexpr double RssGrowthLimit = 1024.0 * 1024.0;

// The process's resident set in bytes (the second field of /proc/self/statm, in pages); -1 when
// it cannot be read.
double residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().simplified().split(' ');
    bool ok = false;
    const double pages = fields.size() > 1 ? fields[1].toDouble(&ok) : 0.0;
    return ok ? pages * static_cast<double>(sysconf(_SC_PAGESIZE)) : -1;
}

// Reads rotate over the measured registers, as a poll does; the event loop runs between them.
void readMany(int count) {
    for (int i = 0; i < count; ++i) {
        benchmark::DoNotOptimize(ReadByte(0x2E, static_cast<uint8_t>(0x20 + (i & 0x0F))));
        if ((i & 63) == 0)
            QCoreApplication::processEvents();
    }
}

void BM_ReadByte_ResidentGrowth(benchmark::State& state) {
    SimBench bench; // program state at its start; the program's own board replaces the bench's
    const auto board = installBackends(BackendOptions{});
    bench.useUsb();
    Chip().setModel(ChipModel::XFC5231);
    if (LoadUSBFirmware() == 0) {
        state.SkipWithError("the adapter did not take the program's firmware");
        return;
    }
    if (board->traceInMemory()) {
        state.SkipWithError("the program's board keeps its trace in memory");
        return;
    }
    bool failed = false;
    if (ReadByte(0x2E, 0x3E, &failed) != 0xD5 || failed) {
        state.SkipWithError("the reads do not reach the simulated chip");
        return;
    }
    readMany(10000); // first-use allocations are no growth
    double growth = 0;
    for (auto _ : state) {
        const double before = residentBytes();
        readMany(Reads);
        growth = residentBytes() - before;
    }
    state.counters["reads"] = Reads;
    state.counters["rss_growth_bytes"] = growth;
    if (growth >= RssGrowthLimit)
        state.SkipWithError("resident memory grew by 1 MB or more");
}
BENCHMARK(BM_ReadByte_ResidentGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
