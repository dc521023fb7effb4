#pragma once

#include "share/local_channel.h"
#include "share/share_protocol.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vestrix::testing {

// A client of the program serving the instrument that reads every line.
struct ServedReader {
  explicit ServedReader(const std::string& address) {
    std::string error;
    stream = share::ConnectLocal(address, 1 << 20, 1000, &error);
    EXPECT_TRUE(stream) << error;
    if (!stream) return;
    stream->onBytes = [this](const char* data, std::size_t size) {
      buffer.append(data, size);
      std::string line;
      while (buffer.next(&line)) lines.push_back(line);
    };
    stream->onClosed = [this] { closed = true; };
  }
  // The lines of a type, as JSON objects.
  std::vector<QJsonObject> of(const char* type) const {
    std::vector<QJsonObject> found;
    for (const std::string& line : lines) {
      const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
      if (o.value(QLatin1String("type")).toString() == QLatin1String(type)) found.push_back(o);
    }
    return found;
  }
  // The measurements' sequence numbers, in order.
  std::vector<std::uint64_t> seqs() const {
    std::vector<std::uint64_t> numbers;
    for (const QJsonObject& o : of("measurement")) {
      numbers.push_back(static_cast<std::uint64_t>(o.value(QLatin1String("seq")).toInteger()));
    }
    return numbers;
  }
  // Whether they follow one another without a gap.
  bool gapless() const {
    const std::vector<std::uint64_t> numbers = seqs();
    for (std::size_t i = 1; i < numbers.size(); ++i) {
      if (numbers[i] != numbers[0] + i) return false;
    }
    return true;
  }

  std::unique_ptr<share::LocalStream> stream;
  share::LineBuffer buffer;
  std::vector<std::string> lines;
  bool closed = false;
};

}  // namespace vestrix::testing
