// The audit log of the configuration's changes.
//  audit_append_us: the median of 1000 appends of one record (open, lock,
//    the last record read, the line chained and written), against
//  plain_append_us: the same line appended to a file, nothing more.
//  audit_verify_100k_s: checking a log of 100,000 records, against
//  read_100k_lines_s: reading its lines, nothing more.
#include "audit/audit_log.h"
#include "bench_util.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <vector>

using namespace vestrix;

namespace {

const audit::Origin kOrigin{QStringLiteral("ewa"), QStringLiteral("lab-pc"), QStringLiteral("vestrix-cli"),
                            QStringLiteral("1.10")};

audit::AuditEntry Write(int i) {
  return {QStringLiteral("write"),
          QStringLiteral("VX-0001"),
          QStringLiteral("TensCoef"),
          QString::number(i),
          QString::number(i + 1),
          true,
          QString()};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QTemporaryDir dir;
  const QString log = dir.filePath(QStringLiteral("vestrix-audit.log"));
  std::vector<double> audited;
  for (int i = 0; i < 1000; ++i) {
    const auto start = bench::Clock::now();
    if (audit::AppendRecord(log, kOrigin, Write(i), 1796900000000 + i)) std::abort();
    audited.push_back(bench::MicrosSince(start));
  }
  const QByteArray line =
      audit::RecordLine("2026-12-16T10:00:00.000+01:00", kOrigin, Write(1), audit::Genesis()) + '\n';
  std::vector<double> plain;
  for (int i = 0; i < 1000; ++i) {
    const auto start = bench::Clock::now();
    QFile file(dir.filePath(QStringLiteral("plain.log")));
    if (!file.open(QIODevice::Append) || file.write(line) != line.size()) std::abort();
    file.close();
    plain.push_back(bench::MicrosSince(start));
  }
  bench::Print("audit_append_us", bench::Quantile(audited, 0.5), "us");
  bench::Print("plain_append_us", bench::Quantile(plain, 0.5), "us");

  // 100,000 records chained as the program writes them.
  const QString big = dir.filePath(QStringLiteral("big/vestrix-audit.log"));
  QDir(dir.path()).mkdir(QStringLiteral("big"));
  {
    QFile file(big);
    if (!file.open(QIODevice::WriteOnly)) std::abort();
    QByteArray previous = audit::Genesis();
    QString why;
    for (int i = 0; i < 100000; ++i) {
      const QByteArray record = audit::RecordLine("2026-12-16T10:00:00.000+01:00", kOrigin, Write(i), previous);
      previous = record.right(66).left(64);
      file.write(record + '\n');
    }
  }
  auto start = bench::Clock::now();
  const audit::LogCheck check = audit::VerifyLog(big);
  const double verify = bench::MicrosSince(start) / 1e6;
  if (!check.intact() || check.records != 100000) std::abort();
  start = bench::Clock::now();
  qint64 lines = 0;
  audit::ReadLog(big, [&lines](const QByteArray&, const QString&, qint64) { return ++lines > 0; });
  const double read = bench::MicrosSince(start) / 1e6;
  if (lines != 100000) std::abort();
  bench::Print("audit_verify_100k_s", verify, "s");
  bench::Print("read_100k_lines_s", read, "s");
  return 0;
}
