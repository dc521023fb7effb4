#pragma once

#include <QByteArray>
#include <QObject>

#include <functional>
#include <thread>

namespace vestrix::chart {

// Draws a test report on a thread of its own and hands the PDF to the GUI
// thread: the report of a long batch takes a fraction of a second to draw,
// and the GUI thread polls the instrument meanwhile. One drawing at a time;
// the job waits for a drawing under way when it is destroyed.
class ReportJob : public QObject {
  Q_OBJECT

 public:
  using Drawing = std::function<QByteArray()>;

  explicit ReportJob(QObject* parent = nullptr) : QObject(parent) {}
  ~ReportJob() override;

  // Starts a drawing; false (and nothing started) while one is under way.
  bool start(Drawing drawing);
  bool busy() const { return busy_; }

 signals:
  // On the GUI thread, once the drawing is done.
  void drawn(const QByteArray& pdf);

 private:
  std::thread thread_;
  bool busy_ = false;
};

}  // namespace vestrix::chart
