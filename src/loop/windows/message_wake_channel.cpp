#include "loop/wake_channel.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <exception>

#include <windows.h>

namespace vestrix::loop {

namespace {

constexpr UINT kWakeMessage = WM_APP + 1;
constexpr wchar_t kWindowClass[] = L"VestrixWakeChannel";

// A message-only window of our own on the GUI thread: a wake is one
// PostMessage, and the event loop's DispatchMessage calls us with no Qt
// event between. An event object watched by Qt costs a pool thread's wait,
// a worker's post, Qt's posted-event timer and a re-arm per wake: under wine,
// each of those is a round trip to its server, dozens a second while polling.
// One message is pending at most: wakes before it is answered come as one,
// and the queue's limit of posted messages is never reached.
class MessageWakeChannel : public WakeChannel {
 public:
  explicit MessageWakeChannel(std::function<void()> onWake) : onWake_(std::move(onWake)) {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &MessageWakeChannel::Procedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kWindowClass;
    ::RegisterClassW(&windowClass);  // fails harmlessly when a second channel finds it registered
    window_ = ::CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    if (window_ != nullptr) ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }

  ~MessageWakeChannel() override {
    if (window_ != nullptr) ::DestroyWindow(window_);
  }

  void wake() override {
    if (pending_.exchange(true, std::memory_order_acq_rel)) return;
    if (window_ != nullptr && ::PostMessageW(window_, kWakeMessage, 0, 0)) return;
    // No window of our own, or the system refused the message: Qt's queue
    // carries the wake, to an object that takes its posts along when it goes.
    QMetaObject::invokeMethod(
        &fallback_, [this] { answer(); }, Qt::QueuedConnection);
  }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kWakeMessage) return ::DefWindowProcW(window, message, wParam, lParam);
    auto* self = reinterpret_cast<MessageWakeChannel*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return 0;
    try {
      self->answer();
    } catch (...) {
      // Never through the system's frames: Qt's event loop meets it as it
      // would from any handler of its own.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [error = std::current_exception()] { std::rethrow_exception(error); },
          Qt::QueuedConnection);
    }
    return 0;
  }

  void answer() {
    // Cleared first: a wake from now on posts again, and is answered.
    pending_.store(false, std::memory_order_release);
    onWake_();
  }

  HWND window_ = nullptr;
  std::function<void()> onWake_;
  std::atomic<bool> pending_{false};
  QObject fallback_;
};

}  // namespace

std::unique_ptr<WakeChannel> CreateWakeChannel(std::function<void()> onWake) {
  return std::make_unique<MessageWakeChannel>(std::move(onWake));
}

}  // namespace vestrix::loop
