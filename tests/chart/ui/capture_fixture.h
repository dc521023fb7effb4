// The test capture on the real window, offscreen, fed the demo's pull
// tests through the window's own report handler.
#pragma once

#include "chart/ui/charts_controls.h"
#include "chart/ui/charts_page.h"
#include "protocol/codecs.h"
#include "record/record_line.h"
#include "simulated_instrument/instrument_model.h"

#include "support/window_fixture.h"

#include <QDateTime>
#include <QTabWidget>

#include <cmath>
#include <memory>

namespace vestrix::chart {

inline constexpr std::int64_t kStart = 1000000;            // the first sample's arrival, on the monotonic clock
inline constexpr std::int64_t kWallStart = 1796889600000;  // and on the PC's clock: 10 December 2026, 08:00 UTC

// A local clock reading in ISO 8601 with its offset from UTC ("Z" for none).
inline QByteArray Iso(const record::ClockReading& at, std::int64_t wallMs) {
  const std::int64_t naive =
      QDateTime(QDate(at.year, at.month, at.day), QTime(at.hour, at.minute, at.second, at.millisecond), Qt::UTC)
          .toMSecsSinceEpoch();
  const int offsetMinutes = static_cast<int>((naive - wallMs) / 60000);
  QByteArray text = QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d.%03d", at.year, at.month, at.day, at.hour,
                                      at.minute, at.second, at.millisecond)
                        .toUtf8();
  if (offsetMinutes == 0) return text + 'Z';
  const int magnitude = std::abs(offsetMinutes);
  return text + (offsetMinutes < 0 ? '-' : '+') +
         QString::asprintf("%02d:%02d", magnitude / 60, magnitude % 60).toUtf8();
}

class CapturePanelTest : public testing::WindowFixture {
 protected:
  ChartsPage* page() const { return window->TabSheet2; }
  capture::CapturePanel* capture() const { return CapturePanelOf(page()); }
  void startCapturing(const QByteArray& extra = {},
                      const QByteArray& rules = "CaptureLower=500\r\nCaptureUpper=800\r\nCaptureBreak=50\r\n") {
    captureSettings = std::make_unique<testing::TestSettings>("ShowCharts=1\r\nCaptureArmed=1\r\n" + rules + extra);
    plugInstrument();
    window = std::make_unique<app::TFMain>(bus, captureSettings->path());
    window->setDecimalSeparator(QLatin1Char(','));
    testing::PumpUntil([&] { return connected(); });
    window->ActiveDevice()->setReportHandler({});
    window->MonotonicClockMs = [this] { return nowMs; };
    page()->wallClockMs = [this] { return kWallStart + (nowMs - kStart); };
    window->PageControl1->setCurrentWidget(page());
    window->show();
    model.setSignal(sim::Signal::Tests);
    model.setNoise(0);
    model.setSignalTime([this] { return seconds; });
  }
  // The demo's pull tests (pushes when turned over), sample by sample at
  // the 15 ms poll.
  void run(int samples, bool turnedOver = false) {
    for (int i = 0; i < samples; ++i, ++sample) {
      seconds = sample * 0.015;
      nowMs = kStart + sample * 15;
      protocol::MeasurementSample measured = model.measure();
      if (turnedOver) measured.tensValue = -measured.tensValue;
      const auto m = protocol::EncodeMeasurement(measured);
      std::vector<std::uint8_t> report(m.begin(), m.end());
      report.resize(63);
      window->HandleDeviceReport(*window->ActiveDevice(), 1, report.data(), 63);
    }
  }

  std::unique_ptr<testing::TestSettings> captureSettings;
  sim::InstrumentModel model;
  double seconds = 0;
  int sample = 0;
  std::int64_t nowMs = kStart;
};

}  // namespace vestrix::chart
