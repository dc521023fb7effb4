#include "audit/audit_log.h"

#include "clock/iso_time.h"
#include "record/file_access.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace vestrix::audit {

namespace fs = record::files;

namespace {

// A record is some hundred bytes; a longer line is read no further.
constexpr qsizetype kMaxLine = 64 * 1024;

QString NumberedFile(const QString& path, int number) {
  if (number <= 1) return path;
  const QFileInfo info(path);
  return info.dir().filePath(info.completeBaseName() + QLatin1Char('.') + QString::number(number) + QLatin1Char('.') +
                             info.suffix());
}

// The numbers of the log's files there are (1: the path itself).
std::vector<int> FileNumbers(const QString& path) {
  const QFileInfo info(path);
  const QRegularExpression numbered(QLatin1Char('^') + QRegularExpression::escape(info.completeBaseName()) +
                                    QStringLiteral("\\.([0-9]{1,6})\\.") + QRegularExpression::escape(info.suffix()) +
                                    QLatin1Char('$'));
  std::vector<int> numbers;
  if (QFileInfo::exists(path)) numbers.push_back(1);
  for (const QString& name : info.dir().entryList(QDir::Files | QDir::System | QDir::Hidden)) {
    const QRegularExpressionMatch match = numbered.match(name);
    if (match.hasMatch() && match.captured(1).toInt() >= 2) numbers.push_back(match.captured(1).toInt());
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// The last line of what a descriptor holds (no newline), and whether the
// file ends with one.
struct Tail {
  QByteArray line;
  bool endsWithNewline = true;
};

std::optional<Tail> TailOf(int fd, std::int64_t size) {
  if (size == 0) return Tail{};
  const std::int64_t from = std::max<std::int64_t>(0, size - kMaxLine);
  QByteArray bytes(static_cast<qsizetype>(size - from), '\0');
  qsizetype got = 0;
  while (got < bytes.size()) {
    const long long n = fs::ReadAt(fd, from + got, bytes.data() + got, static_cast<std::size_t>(bytes.size() - got));
    if (n <= 0) return std::nullopt;
    got += static_cast<qsizetype>(n);
  }
  Tail tail;
  tail.endsWithNewline = bytes.endsWith('\n');
  if (tail.endsWithNewline) bytes.chop(1);
  tail.line = bytes.mid(bytes.lastIndexOf('\n') + 1);
  return tail;
}

// The hash a record after this line names: the line's own, or, for a line
// that is no record (the chain is broken there already), that of its bytes.
QByteArray HashAfter(const QByteArray& line) {
  QString why;
  if (const std::optional<AuditRecord> record = ReadRecord(line, &why)) return record->hash;
  return QCryptographicHash::hash(line, QCryptographicHash::Sha256).toHex();
}

// The last hash a closed file of the log ends with (it is appended no more).
std::optional<QByteArray> LastHashOfFile(const QString& file) {
  const fs::Opened opened = fs::OpenForReading(file);
  if (opened.fd < 0) return std::nullopt;
  const std::optional<fs::Facts> facts = fs::FactsOf(opened.fd);
  std::optional<Tail> tail;
  if (facts && facts->regular) tail = TailOf(opened.fd, facts->size);
  fs::Close(opened.fd);
  if (!tail) return std::nullopt;
  return tail->line.isEmpty() ? Genesis() : HashAfter(tail->line);
}

QString Failed(const QString& file, int error) {
  return QDir::toNativeSeparators(file) + QStringLiteral(": ") + fs::ErrorText(error);
}

}  // namespace

QString AuditLogPathBeside(const QString& settingsFile) {
  return QFileInfo(settingsFile).dir().filePath(QStringLiteral("vestrix-audit.log"));
}

LogFiles LogFilesOf(const QString& path) {
  LogFiles files;
  const std::vector<int> numbers = FileNumbers(path);
  int expected = 1;
  for (const int number : numbers) {
    if (number != expected && !files.missing) files.missing = NumberedFile(path, expected);
    files.files.push_back(NumberedFile(path, number));
    expected = number + 1;
  }
  return files;
}

QString CurrentLogFile(const QString& path) {
  const std::vector<int> numbers = FileNumbers(path);
  return NumberedFile(path, numbers.empty() ? 1 : numbers.back());
}

std::optional<QString> AppendRecord(const QString& path, const Origin& origin, const AuditEntry& entry,
                                    std::int64_t wallMs, const AppendOptions& options) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(options.lockWaitMs);
  for (bool again = false;; again = true) {
    // Another program rotating the log, or a log changed under it, is
    // waited for no longer than a held lock.
    if (again && Clock::now() >= deadline) {
      return QDir::toNativeSeparators(path) + QStringLiteral(" keeps changing while it is appended to");
    }
    const std::vector<int> numbers = FileNumbers(path);
    const int number = numbers.empty() ? 1 : numbers.back();
    const QString file = NumberedFile(path, number);
    const fs::Opened opened = fs::OpenForAppend(file);
    if (opened.fd < 0) return Failed(file, opened.error);
    const int fd = opened.fd;
    const auto give = [fd](const QString& why) -> std::optional<QString> {
      fs::Close(fd);
      return why;
    };
    std::optional<fs::Facts> facts = fs::FactsOf(fd);
    if (!facts || !facts->regular)
      return give(QDir::toNativeSeparators(file) + QStringLiteral(" is not a regular file"));
    if (!opened.readable) return give(QDir::toNativeSeparators(file) + QStringLiteral(" cannot be read"));
    fs::MakeBlocking(fd);
    int error = 0;
    while (!fs::ClaimForRecording(fd, &error)) {
      if (Clock::now() >= deadline) {
        return give(QDir::toNativeSeparators(file) + QStringLiteral(" is held by another program"));
      }
      QThread::msleep(1);
    }
    // Another program may have begun the next file, or replaced this one,
    // while this one waited: then it starts over on what is there now.
    int gone = 0;
    const std::optional<fs::Facts> now = fs::FactsOfPath(file, &gone);
    facts = fs::FactsOf(fd);
    const bool moved = !now || !facts || now->device != facts->device || now->inode != facts->inode;
    if (moved || FileNumbers(path).back() > number) {
      fs::Close(fd);
      continue;
    }
    const std::optional<Tail> tail = TailOf(fd, facts->size);
    if (!tail) return give(QDir::toNativeSeparators(file) + QStringLiteral(" cannot be read"));
    if (facts->size >= options.rotateBytes) {
      // Begun while this one is held, so that no record goes to it after.
      const fs::Opened next = fs::OpenForAppend(NumberedFile(path, number + 1));
      if (next.fd < 0) return give(Failed(NumberedFile(path, number + 1), next.error));
      fs::Close(next.fd);
      fs::Close(fd);
      continue;
    }
    QByteArray previous;
    if (!tail->line.isEmpty()) {
      previous = HashAfter(tail->line);
    } else if (number > 1) {
      const std::optional<QByteArray> last = LastHashOfFile(NumberedFile(path, number - 1));
      if (!last)
        return give(QDir::toNativeSeparators(NumberedFile(path, number - 1)) + QStringLiteral(" cannot be read"));
      previous = *last;
    } else {
      previous = Genesis();
    }
    // A line a crash cut short stays as it is (the chain says so) and the
    // record begins on a line of its own.
    const QByteArray bytes = QByteArray(tail->endsWithNewline ? "" : "\n") +
                             RecordLine(clock::IsoText(wallMs), origin, entry, previous) + '\n';
    qsizetype done = 0;
    while (done < bytes.size()) {
      const long long n = fs::WriteSome(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
      if (n <= 0) {
        const int writeError = n < 0 ? errno : ENOSPC;
        fs::TruncateTo(fd, facts->size);
        return give(Failed(file, writeError));
      }
      done += static_cast<qsizetype>(n);
    }
    fs::Close(fd);
    return std::nullopt;
  }
}

namespace {

// One file's lines, numbered from 1; false when the visitor stopped.
std::optional<QString> ReadFileLines(const QString& name, const LineVisitor& visit, bool* stopped) {
  if (!QFileInfo(name).isFile()) return QDir::toNativeSeparators(name) + QStringLiteral(" is not a regular file");
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly))
    return QDir::toNativeSeparators(name) + QStringLiteral(": ") + file.errorString();
  QByteArray pending;
  qint64 number = 0;
  *stopped = true;
  for (;;) {
    const QByteArray block = file.read(1024 * 1024);
    if (block.isEmpty()) break;
    pending += block;
    qsizetype start = 0;
    for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n', start)) {
      if (!visit(pending.mid(start, end - start), name, ++number)) return std::nullopt;
      start = end + 1;
    }
    pending.remove(0, start);
    // No record is this long: given as it is, and the log read no further.
    if (pending.size() > kMaxLine) {
      visit(pending, name, ++number);
      return std::nullopt;
    }
  }
  if (file.error() != QFileDevice::NoError) {
    return QDir::toNativeSeparators(name) + QStringLiteral(": ") + file.errorString();
  }
  if (!pending.isEmpty() && !visit(pending, name, ++number)) return std::nullopt;
  *stopped = false;
  return std::nullopt;
}

}  // namespace

std::optional<QString> ReadLog(const QString& path, const LineVisitor& visit) {
  for (const QString& name : LogFilesOf(path).files) {
    bool stopped = false;
    if (std::optional<QString> failed = ReadFileLines(name, visit, &stopped)) return failed;
    if (stopped) break;
  }
  return std::nullopt;
}

LogCheck VerifyLog(const QString& path) {
  ChainVerifier chain;
  LogCheck check;
  const LineVisitor feed = [&chain](const QByteArray& line, const QString& file, qint64 number) {
    return chain.feed(line, QDir::toNativeSeparators(file), number);
  };
  int expected = 1;
  for (const int number : FileNumbers(path)) {
    // A file missing from the series breaks the chain where it was.
    if (number != expected) {
      chain.missing(QDir::toNativeSeparators(NumberedFile(path, expected)));
      break;
    }
    expected = number + 1;
    bool stopped = false;
    check.unreadable = ReadFileLines(NumberedFile(path, number), feed, &stopped);
    if (check.unreadable || stopped) break;
  }
  check.records = chain.broken() ? chain.broken()->record - 1 : chain.records();
  check.broken = chain.broken();
  return check;
}

}  // namespace vestrix::audit
