#include "ui/gui_event_dispatcher.h"

#include <QCoreApplication>
#include <QtCore/private/qeventdispatcher_win_p.h>
#include <QtCore/private/qthread_p.h>
#include <qpa/qwindowsysteminterface.h>

// clang-format off
#include <windows.h>
#include <mmsystem.h>  // needs windows.h before it
// clang-format on

namespace vestrix::ui {

namespace {

// The message Qt's dispatcher posts to its own window when events are
// posted from another thread (taken here, it saves a dispatch; dispatched,
// it would send them all the same).
constexpr UINT kSendPostedEvents = WM_USER + 1;

// Qt's own loop of the window's thread, but per call that may wait: the
// posted events, then one wait that returns at once while the queue holds
// anything, then one message taken and handled. Qt's loop looks into
// the queue three times a wake, twice finding it empty and each time
// waiting zero time besides.
class GuiEventDispatcher final : public QEventDispatcherWin32 {
 public:
  bool processEvents(QEventLoop::ProcessEventsFlags flags) override {
    constexpr QEventLoop::ProcessEventsFlags kExcluded =
        QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers;
    // A call that does not wait empties the queue at once, as its caller
    // expects; before Qt has made its own window (the first call makes it),
    // and while input or notifiers are held back, Qt's own loop serves too.
    if (!(flags & QEventLoop::WaitForMoreEvents) || !privateData().internalHwnd || (flags & kExcluded) ||
        !privateData().queuedUserInputEvents.isEmpty() || !privateData().queuedSocketEvents.isEmpty()) {
      return within(flags, [&] { return QEventDispatcherWin32::processEvents(flags); });
    }
    return within(flags, [&] { return takeOne(); });
  }

  void registerTimer(int timerId, qint64 interval, Qt::TimerType type, QObject* object) override {
    QEventDispatcherWin32::registerTimer(timerId, interval, type, object);
    // Qt makes a timer under 20 ms a multimedia timer: a thread of its own
    // that posts an event to this one at every tick, a round trip to wine's
    // server besides the wake. The window system's timer (what the system's
    // own programs poll with) ticks in the queue itself.
    WinTimerInfo* timer = privateData().timerDict.value(timerId);
    if (!timer || !timer->fastTimerId || interval < USER_TIMER_MINIMUM) return;
    if (!::SetTimer(privateData().internalHwnd, timerId, static_cast<UINT>(interval), nullptr)) return;
    ::timeKillEvent(timer->fastTimerId);
    timer->fastTimerId = 0;
  }

 protected:
  void sendPostedEvents() override {
    QEventDispatcherWin32::sendPostedEvents();
    QWindowSystemInterface::sendWindowSystemEvents(flags_);
  }

 private:
  QEventDispatcherWin32Private& privateData() { return *static_cast<QEventDispatcherWin32Private*>(d_ptr.data()); }

  // The call's flags for the window system's events it sends; the outer
  // call's again afterwards, also when a handler throws through it.
  template <typename Call>
  bool within(QEventLoop::ProcessEventsFlags flags, Call call) {
    struct Restore {
      QEventLoop::ProcessEventsFlags& flags;
      QEventLoop::ProcessEventsFlags outer;
      ~Restore() { flags = outer; }
    } restore{flags_, flags_};
    flags_ = flags;
    return call();
  }

  bool takeOne() {
    QEventDispatcherWin32Private& d = privateData();
    // An interrupt asked for before this call still counts.
    const bool interrupted = d.interrupt.fetchAndStoreRelaxed(false);
    emit awake();
    sendPostedEvents();
    if (interrupted) return false;
    bool waited = false;
    for (;;) {
      if (d.interrupt.loadRelaxed()) return false;
      // No wait while events posted during this call are still to be sent.
      if (!waited && d.threadData.loadRelaxed()->canWaitLocked()) {
        emit aboutToBlock();
        ::MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_ALERTABLE | MWMO_INPUTAVAILABLE);
        emit awake();
        waited = true;
        if (d.interrupt.loadRelaxed()) return false;
      }
      MSG msg;
      if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!waited) return false;
        // Woken by an alert or by input that another look took: wait again.
        waited = false;
        continue;
      }
      if (msg.hwnd == d.internalHwnd && msg.message == kSendPostedEvents) {
        // A wake for posted events: they go out at the start of the next call.
        return true;
      }
      if (msg.hwnd == d.internalHwnd && msg.message == WM_TIMER && msg.wParam == d.sendPostedEventsTimerId) {
        // The timer a foreign loop uses for posted events: sent next call.
        return true;
      }
      if (msg.message == WM_QUIT) {
        if (QCoreApplication::instance()) QCoreApplication::instance()->quit();
        return false;
      }
      if (!filterNativeEvent(QByteArrayLiteral("windows_generic_MSG"), &msg, nullptr)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
      }
      return true;
    }
  }

  QEventLoop::ProcessEventsFlags flags_;
};

}  // namespace

void InstallGuiEventDispatcher() { QCoreApplication::setEventDispatcher(new GuiEventDispatcher); }

}  // namespace vestrix::ui
