// The acquisition page's table filled with a million records, in sight:
//  table_million_rows_ms: added as the recording path adds them, the views
//    told once a frame;
//  table_million_rows_insertion_per_record_ms (baseline, with --baseline):
//    the same with one insertion per record, as the table once did.
// Built for Windows too: scripts/bench runs it under wine beside Linux.
#include "bench_util.h"
#include "protocol/measurement_sample.h"
#include "record/ui/acquisition_page.h"
#include "record/ui/acquisition_table_model.h"
#include "record/ui/acquisition_table_view.h"

#include <QApplication>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>

#include <cstdint>

using namespace vestrix;

namespace {

constexpr int kRows = 1000000;

protocol::MeasurementSample Sample(int i) {
  protocol::MeasurementSample s{};
  s.year = 2026;
  s.month = 12;
  s.day = 17;
  s.hour = static_cast<std::uint8_t>(i / 3600 % 24);
  s.minute = static_cast<std::uint8_t>(i / 60 % 60);
  s.second = static_cast<std::uint8_t>(i % 60);
  s.tensValue = static_cast<float>(i % 1000) / 10.0F;
  s.counterValue = static_cast<float>(i);
  return s;
}

// Milliseconds from the first record added until the view shows the last
// one at its bottom.
double Fill(bool insertionPerRecord) {
  record::AcquisitionPage page;
  page.show();
  record::AcquisitionTableModel& rows = *page.rows();
  record::AcquisitionTableView& view = *page.tableView();
  QApplication::processEvents();
  const auto start = bench::Clock::now();
  for (int i = 0; i < kRows; ++i) {
    rows.addRow(Sample(i));
    if (insertionPerRecord) rows.flush();
  }
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (rows.rowCount() == kRows) loop.quit();
  });
  check.start(1);
  loop.exec();
  view.refreshNow();
  view.scrollToBottom();
  view.repaint();
  return std::chrono::duration<double, std::milli>(bench::Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const QString prefix = qEnvironmentVariable("BENCH_PREFIX");
  bench::Print((prefix + "table_million_rows_ms").toStdString(), Fill(false), "ms");
  if (QApplication::arguments().contains(QStringLiteral("--baseline"))) {
    bench::Print((prefix + "table_million_rows_insertion_per_record_ms").toStdString(), Fill(true), "ms");
  }
  return 0;
}
