#include "chart/report_job.h"

#include <QMetaObject>

namespace vestrix::chart {

ReportJob::~ReportJob() {
  // The drawing's hand-over to a job that is gone is dropped with the job.
  if (thread_) thread_->wait();
}

bool ReportJob::start(Drawing drawing) {
  if (busy_) return false;
  if (thread_) thread_->wait();
  busy_ = true;
  thread_.reset(QThread::create([this, drawing = std::move(drawing)] {
    QByteArray pdf = drawing();
    QMetaObject::invokeMethod(
        this,
        [this, pdf = std::move(pdf)] {
          thread_->wait();
          busy_ = false;
          emit drawn(pdf);
        },
        Qt::QueuedConnection);
  }));
  thread_->start();
  return true;
}

}  // namespace vestrix::chart
