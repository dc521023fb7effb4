#include "loop/wake_channel.h"

#include <QCoreApplication>
#include <QMetaObject>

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
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }

  ~MessageWakeChannel() override { ::DestroyWindow(window_); }

  void wake() override { ::PostMessageW(window_, kWakeMessage, 0, 0); }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kWakeMessage) return ::DefWindowProcW(window, message, wParam, lParam);
    auto* self = reinterpret_cast<MessageWakeChannel*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return 0;
    try {
      self->onWake_();
    } catch (...) {
      // Never through the system's frames: Qt's event loop meets it as it
      // would from any handler of its own.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [error = std::current_exception()] { std::rethrow_exception(error); },
          Qt::QueuedConnection);
    }
    return 0;
  }

  HWND window_ = nullptr;
  std::function<void()> onWake_;
};

}  // namespace

std::unique_ptr<WakeChannel> CreateWakeChannel(std::function<void()> onWake) {
  return std::make_unique<MessageWakeChannel>(std::move(onWake));
}

}  // namespace vestrix::loop
