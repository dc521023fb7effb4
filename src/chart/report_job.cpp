#include "chart/report_job.h"

#include <QMetaObject>

namespace vestrix::chart {

ReportJob::~ReportJob() {
  // The drawing's hand-over to a job that is gone is dropped with the job.
  if (thread_.joinable()) thread_.join();
}

bool ReportJob::start(Drawing drawing) {
  if (busy_) return false;
  if (thread_.joinable()) thread_.join();
  busy_ = true;
  thread_ = std::thread([this, drawing = std::move(drawing)] {
    QByteArray pdf = drawing();
    QMetaObject::invokeMethod(
        this,
        [this, pdf = std::move(pdf)] {
          thread_.join();
          busy_ = false;
          emit drawn(pdf);
        },
        Qt::QueuedConnection);
  });
  return true;
}

}  // namespace vestrix::chart
