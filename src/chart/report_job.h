#pragma once

#include <QByteArray>
#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

namespace vestrix::chart {

// Draws a test report on a thread of its own and hands the PDF to the GUI
// thread: the report of a long batch takes a fraction of a second to draw,
// and the GUI thread polls the instrument meanwhile. One drawing at a time;
// the job waits for a drawing under way when it is destroyed. A QThread, not
// a thread of the C++ library: Qt takes down what the drawing left in the
// thread (its fonts) in the thread itself; a thread it only adopted is
// taken down from another one on Windows, which crashed there.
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
  std::unique_ptr<QThread> thread_;
  bool busy_ = false;
};

}  // namespace vestrix::chart
