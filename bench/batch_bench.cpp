// A lab's batch: the figures of each test and the sealed folder.
//  capture_ns_per_sample: capture with each test's samples kept, the
//    counter beside the force, on a stand pulling springs, against
//  capture_with_figures_ns_per_sample: the same with every test's figures
//    (work and stiffness among them) computed as it ends;
//    figures_added_ns_per_sample is the difference.
//  seal_1000_tests_s: sealing a batch of 1000 tests with their raw samples
//    (200 each) into its folder, against
//  plain_write_1000_tests_s: the same samples' text written as one file.
#include "batch/batch_folder.h"
#include "bench_util.h"
#include "capture/capture_run.h"
#include "figures/figure_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace vestrix;

namespace {

constexpr int kTests = 1000;
constexpr int kRest = 60;
constexpr int kRamp = 120;

// One spring pull: rest, the ramp, the break; 10 ms a sample.
template <typename Feed>
void Pull(int test, std::int64_t& now, Feed feed) {
  const double stiffness = 40 + test % 7;
  for (int i = 0; i < kRest; ++i, now += 10) feed(now, 0.25 * (i % 3), 0.0f);
  for (int i = 1; i <= kRamp; ++i, now += 10) feed(now, stiffness * 0.05 * i, static_cast<float>(5 * i));
  for (int i = 0; i < kRest / 2; ++i, now += 10) feed(now, 0.0, static_cast<float>(5 * kRamp));
}

// Nanoseconds a sample of capturing kTests pulls, with or without figures.
double CaptureNs(bool withFigures, capture::CaptureRun* kept = nullptr) {
  capture::CaptureRun run;
  std::vector<figures::TestFigures> results;
  std::size_t figured = 0;
  std::int64_t now = 0;
  std::size_t samples = 0;
  const auto start = bench::Clock::now();
  for (int t = 0; t < kTests; ++t) {
    Pull(t, now, [&](std::int64_t at, double force, float counts) {
      run.feed(at, force, counts);
      ++samples;
      if (!withFigures) return;
      for (; figured < run.traces().size(); ++figured) {
        results.push_back(figures::FiguresOf(run.capture().tests()[figured], run.traces()[figured],
                                             capture::Direction::Tension, {}, 0.01));
      }
    });
  }
  run.finish();
  const double ns = bench::MicrosSince(start) * 1000 / static_cast<double>(samples);
  if (withFigures && results.size() + 1 < static_cast<std::size_t>(kTests)) std::abort();
  if (kept) *kept = std::move(run);
  return ns;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  // The better of three runs each: the machine's noise aside.
  double bare = 1e18;
  double figured = 1e18;
  capture::CaptureRun run;
  for (int i = 0; i < 3; ++i) {
    bare = std::min(bare, CaptureNs(false));
    figured = std::min(figured, CaptureNs(true, &run));
  }
  bench::Print("capture_ns_per_sample", bare, "ns");
  bench::Print("capture_with_figures_ns_per_sample", figured, "ns");
  bench::Print("figures_added_ns_per_sample", figured - bare, "ns");

  batch::SealedBatch b;
  b.method.name = QStringLiteral("Spring");
  b.method.displacement.countsPerMm = 100;
  b.data.header.program = QStringLiteral("bench");
  b.data.unit = QStringLiteral("N");
  b.data.tests = run.capture().tests();
  b.data.ruleSets = run.capture().ruleSets();
  b.data.traces = run.traces();
  figures::ComputeFigures(b.data, capture::Direction::Tension, {}, 0.01);
  QTemporaryDir dir;
  auto start = bench::Clock::now();
  QByteArray all;
  for (const capture::CapturedTrace& t : b.data.traces) {
    all += batch::SamplesText(t, 0.01, QLatin1Char('.'), b.data.unit);
  }
  QFile plain(dir.filePath(QStringLiteral("plain.csv")));
  if (!plain.open(QIODevice::WriteOnly) || plain.write(all) != all.size() || !plain.flush()) return 1;
  plain.close();
  bench::Print("plain_write_1000_tests_s", bench::MicrosSince(start) / 1e6, "s");
  start = bench::Clock::now();
  const batch::SealResult sealed = batch::SealBatch(dir.path(), b, QLatin1Char('.'), {});
  if (!sealed.error.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(sealed.error));
    return 1;
  }
  bench::Print("seal_1000_tests_s", bench::MicrosSince(start) / 1e6, "s");
  return 0;
}
