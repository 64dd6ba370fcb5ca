// The benchmarks' program: the application and dialog seam the windows
// need, Google Benchmark's console table, and with RA_BENCH_TABLE set one
// line per run appended to that file (name, label, milliseconds per
// iteration, ratio to the raw engine, peak memory, microseconds per asset of
// the register where the benchmark names its size) for scripts/bench.sh.
// Each benchmark's peak memory ("peak_MB") is its own: the peak starts
// afresh after each benchmark is reported. A benchmark that showed the user
// a warning or an error (a window refusing its user, a failed save) measured
// the refusal rather than the work: it is reported as an error with that
// message. The program's exit status is 1 when any benchmark erred.
#include "support/bench_support.h"
#include "db/dates.h"
#include "ui/seam.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reported) override
    {
        std::vector<Run> runs = reported;
        const double peak = benchsupport::peakMegabytes();
        const QString shown = warningShown();
        for (Run& r : runs) {
            if (!r.counters.count("peak_MB") && peak > 0)
                r.counters["peak_MB"] = peak;
            if (!shown.isEmpty() && !r.error_occurred) {
                r.error_occurred = true;
                r.error_message = "the user was shown: " + shown.toStdString();
            }
            failed = failed || r.error_occurred;
        }
        ConsoleReporter::ReportRuns(runs);
        write(runs);
        benchsupport::restartPeakMemory();
        ui::seam::clearMessages();
    }

    bool failed = false;

private:
    // The first warning or error message shown since the last report.
    static QString warningShown()
    {
        for (const ui::seam::Message& m : ui::seam::messages())
            if (m.icon == ui::vbCritical || m.icon == ui::vbExclamation)
                return m.text;
        return {};
    }

    static void write(const std::vector<Run>& runs)
    {
        const QString path = qEnvironmentVariable("RA_BENCH_TABLE");
        if (path.isEmpty())
            return;
        QFile f(path);
        if (!f.open(QIODevice::Append | QIODevice::Text))
            return;
        for (const Run& r : runs) {
            QByteArray line = QByteArray::fromStdString(r.benchmark_name()) + '\t' + QByteArray::fromStdString(r.report_label) + '\t';
            if (r.error_occurred) {
                line += "error\t" + QByteArray::fromStdString(r.error_message);
            } else {
                const double ms = r.GetAdjustedRealTime() * 1000.0 / benchmark::GetTimeUnitMultiplier(r.time_unit);
                line += QByteArray::number(ms, 'f', 3) + '\t';
                const auto ratio = r.counters.find("x_raw");
                line += ratio == r.counters.end() ? QByteArray("-") : QByteArray::number(ratio->second.value, 'f', 2);
                const auto peak = r.counters.find("peak_MB");
                line += '\t' + (peak == r.counters.end() ? QByteArray("-") : QByteArray::number(peak->second.value, 'f', 0));
                const auto assets = r.counters.find("assets");
                line += '\t' + (assets == r.counters.end() || assets->second.value <= 0
                                     ? QByteArray("-")
                                     : QByteArray::number(ms * 1000.0 / assets->second.value, 'f', 3));
            }
            f.write(line + '\n');
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    db::readTimeZoneOnce();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ui::seam::enable(true);
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchsupport::restartPeakMemory();
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    benchsupport::releaseDatabases();
    return reporter.failed ? 1 : 0;
}
