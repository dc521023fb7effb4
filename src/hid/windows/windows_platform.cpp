/*
 * Implements Platform on Windows over the HidApi bindings. scan lists the present HID interfaces
 * through SetupApi. It gives each device path a number that lasts until the path is missing from a
 * scan or the change window reports it arriving. It finds a port path by climbing the device tree.
 * open returns a handle for identification and time-limited overlapped writes; openRead returns an
 * overlapped read channel sized to the device's input report; hold passes the path to
 * HoldInterface with the configured holder name. When the HID services are unavailable, scanning
 * finds nothing and opening gives null.
 */
#include "hid/windows/windows_platform.h"

#include "hid/windows/device_change_window.h"
#include "hid/windows/device_hold.h"
#include "hid/windows/overlapped_read_channel.h"

#include <cwctype>
#include <set>
#include <vector>

namespace vestrix::hid::windows_hid {

namespace {

// Paths are compared in lower case, so identities_ keys and the set of present paths match however
// Windows spells a path.
std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

// Opened with shared read and write, so this open does not lock out others that open the same
// interface.
HANDLE OpenPath(const std::wstring& path, DWORD access, DWORD flags) {
  return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, flags,
                       nullptr);
}

// The main handle: identification through hid.dll, writes with a time
// limit (a device that stops taking reports must not hold the GUI thread).
class WindowsDeviceHandle : public DeviceHandle {
 public:
  WindowsDeviceHandle(const HidApi& api, HANDLE handle, bool writable)
      : api_(api), handle_(handle), writable_(writable) {
    // A manual-reset event, unsignalled at first, reused by every write and reset before each one.
    written_.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  }
  ~WindowsDeviceHandle() override {
    ::CloseHandle(handle_);
    ::CloseHandle(written_.hEvent);
  }

  std::optional<Attributes> attributes() override {
    HIDD_ATTRIBUTES a{};
    a.Size = sizeof a;
    if (!api_.HidD_GetAttributes(handle_, &a)) return std::nullopt;
    return Attributes{a.VendorID, a.ProductID, a.VersionNumber};
  }

  std::optional<std::u16string> productString() override {
    // The longest string a USB descriptor holds, and its terminating zero.
    wchar_t text[127] = {};
    // sizeof text passes the size in bytes (254), and wcsnlen stops at 126 characters even when
    // the text has no terminating zero.
    if (!api_.HidD_GetProductString(handle_, text, sizeof text)) return std::nullopt;
    return std::u16string(reinterpret_cast<const char16_t*>(text), wcsnlen(text, 126));
  }

  std::optional<std::u16string> serialNumber() override {
    wchar_t text[127] = {};
    if (!api_.HidD_GetSerialNumberString(handle_, text, sizeof text)) return std::nullopt;
    const std::size_t length = wcsnlen(text, 126);
    // An empty serial number is treated as none.
    if (length == 0) return std::nullopt;
    return std::u16string(reinterpret_cast<const char16_t*>(text), length);
  }

  std::optional<Caps> caps() override {
    PHIDP_PREPARSED_DATA data = nullptr;
    if (!api_.HidD_GetPreparsedData(handle_, &data)) return std::nullopt;
    HIDP_CAPS c{};
    const NTSTATUS status = api_.HidP_GetCaps(data, &c);
    // The preparsed data is freed before the status is checked, so it is released on failure as
    // well.
    api_.HidD_FreePreparsedData(data);
    if (status != HIDP_STATUS_SUCCESS) return std::nullopt;
    Caps caps;
    caps.usage = c.Usage;
    caps.usagePage = c.UsagePage;
    caps.inputReportByteLength = c.InputReportByteLength;
    caps.outputReportByteLength = c.OutputReportByteLength;
    caps.featureReportByteLength = c.FeatureReportByteLength;
    return caps;
  }

  bool write(const std::uint8_t* data, std::size_t length) override {
    if (!writable_ || length == 0) return false;
    ::ResetEvent(written_.hEvent);
    DWORD bytes = 0;
    if (!::WriteFile(handle_, data, static_cast<DWORD>(length), nullptr, &written_)) {
      if (::GetLastError() != ERROR_IO_PENDING) return false;
      // On timeout the write is cancelled, and GetOverlappedResult waits for it to finish, so the
      // system has stopped using written_ and data before the method returns.
      if (::WaitForSingleObject(written_.hEvent, WindowsPlatform::kWriteTimeoutMs) != WAIT_OBJECT_0) {
        ::CancelIoEx(handle_, &written_);
        ::GetOverlappedResult(handle_, &written_, &bytes, TRUE);
        return false;
      }
    }
    // Both an immediate completion and a pending write that finished in time collect their byte
    // count here.
    if (!::GetOverlappedResult(handle_, &written_, &bytes, TRUE)) return false;
    // A write counts when the system took a report: real Windows reports
    // the report's whole length, wine one byte less (the report id); the
    // size of what is written is the driver's affair, its success is not.
    return bytes > 0 && bytes <= length;
  }

 private:
  const HidApi& api_;
  HANDLE handle_;
  bool writable_;
  OVERLAPPED written_{};
};

// The first location path of the nearest device above the HID interface
// that has one (the USB device, or its interface of a composite device).
std::string PortOf(const HidApi& api, DEVINST interfaceNode) {
  // Without the configuration-manager functions, no port is known.
  if (api.CM_Get_Parent == nullptr || api.CM_Get_DevNode_Registry_PropertyW == nullptr) return {};
  DEVINST node = interfaceNode;
  // Climbs at most three parents; the first with a non-empty location path wins, and a failed
  // parent lookup ends the search with no port.
  for (int up = 0; up < 3; ++up) {
    DEVINST parent = 0;
    if (api.CM_Get_Parent(&parent, node, 0) != CR_SUCCESS) return {};
    node = parent;
    wchar_t paths[512] = {};
    // The buffer is 1024 bytes and the size passed is 1022, so the last character stays zero. The
    // list holds several zero-separated paths, and converting the array up to its first zero keeps
    // only the first.
    ULONG size = sizeof paths - sizeof(wchar_t);  // still ends in zeros however much is filled
    if (api.CM_Get_DevNode_Registry_PropertyW(node, CM_DRP_LOCATION_PATHS, nullptr, paths, &size, 0) == CR_SUCCESS &&
        paths[0] != L'\0') {
      return Utf8(paths);
    }
  }
  return {};
}

}  // namespace

WindowsPlatform::WindowsPlatform() : WindowsPlatform(Options{}) {}

// api_ is built from options_, so this relies on options_ being declared before api_.
WindowsPlatform::WindowsPlatform(Options options)
    : options_(std::move(options)), api_(options_.hidLibrary, options_.setupLibrary) {
  // With no holder name given, the program's file name and process id are used.
  if (options_.holderName.empty()) options_.holderName = ThisProgram();
  // The change window's callbacks capture this, so it is made only when changes are watched and
  // the services exist.
  if (options_.watchChanges && api_.available()) {
    window_ = std::make_unique<DeviceChangeWindow>(
        api_.hidGuid(), [this] { changes_.notify(); }, [this](const std::wstring& path) { arrived(path); });
  }
}

// The window is destroyed first, so its callbacks stop before any other member is destroyed.
WindowsPlatform::~WindowsPlatform() { window_.reset(); }

HWND WindowsPlatform::changeWindow() const { return window_ ? window_->window() : nullptr; }

void WindowsPlatform::setChangeHandler(std::function<void()> handler) { changes_.set(std::move(handler)); }

// Forgetting the path on arrival gives a device plugged in again under the same path a new
// identity, even if no scan ran while it was gone.
void WindowsPlatform::arrived(const std::wstring& path) {
  std::lock_guard lock(identitiesMutex_);
  identities_.erase(Lower(path));
}

// The first time a path is seen it takes the counter's value: with nextIdentity_ at 7, a new path
// gets 7 and the counter moves to 8, and the same path in any letter case gets 7 again.
std::uint32_t WindowsPlatform::identityOf(const std::wstring& path) {
  std::lock_guard lock(identitiesMutex_);
  const auto [at, added] = identities_.try_emplace(Lower(path), nextIdentity_);
  if (added) ++nextIdentity_;
  return at->second;
}

std::vector<PnpInfo> WindowsPlatform::scan() {
  std::vector<PnpInfo> found;
  if (!api_.available()) return found;
  const GUID guid = api_.hidGuid();
  const HDEVINFO set = api_.SetupDiGetClassDevsW(&guid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  if (set == INVALID_HANDLE_VALUE) return found;
  std::set<std::wstring> present;
  SP_DEVICE_INTERFACE_DATA item{};
  item.cbSize = sizeof item;
  for (DWORD index = 0; api_.SetupDiEnumDeviceInterfaces(set, nullptr, &guid, index, &item); ++index) {
    DWORD size = 0;
    // This first call only asks for the detail size. A size too small for the structure skips the
    // interface.
    api_.SetupDiGetDeviceInterfaceDetailW(set, &item, nullptr, 0, &size, nullptr);
    if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) continue;
    std::vector<std::uint8_t> buffer(size);
    auto* detail = reinterpret_cast<PSP_DEVICE_INTERFACE_DETAIL_DATA_W>(buffer.data());
    // cbSize must be the structure's fixed size, not the buffer size.
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    SP_DEVINFO_DATA node{};
    node.cbSize = sizeof node;
    // node receives the interface's device instance, from which PortOf climbs.
    if (!api_.SetupDiGetDeviceInterfaceDetailW(set, &item, detail, size, nullptr, &node)) continue;
    const std::wstring path = detail->DevicePath;
    present.insert(Lower(path));
    found.push_back({identityOf(path), Utf8(path), PortOf(api_, node.DevInst)});
  }
  api_.SetupDiDestroyDeviceInfoList(set);
  // An interface that went is forgotten: when it comes back it is another.
  std::lock_guard lock(identitiesMutex_);
  std::erase_if(identities_, [&](const auto& known) { return present.count(known.first) == 0; });
  return found;
}

std::unique_ptr<DeviceHandle> WindowsPlatform::open(const PnpInfo& device, OpenMode mode) {
  if (!api_.available()) return nullptr;
  const bool readWrite = mode == OpenMode::ReadWrite;
  // Identification needs no access at all: keyboards and mice, which
  // Windows keeps for itself, are still listed.
  const HANDLE handle = OpenPath(Wide(device.devicePath), readWrite ? GENERIC_READ | GENERIC_WRITE : 0,
                                 readWrite ? FILE_FLAG_OVERLAPPED : 0);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<WindowsDeviceHandle>(api_, handle, readWrite);
}

std::unique_ptr<ReadChannel> WindowsPlatform::openRead(const PnpInfo& device, int* error) {
  if (!api_.available()) {
    *error = ERROR_INVALID_FUNCTION;
    return nullptr;
  }
  const HANDLE handle = OpenPath(Wide(device.devicePath), GENERIC_READ | GENERIC_WRITE, FILE_FLAG_OVERLAPPED);
  if (handle == INVALID_HANDLE_VALUE) {
    *error = static_cast<int>(::GetLastError());
    return nullptr;
  }
  // The buffer holds the longest input report the device declares.
  std::size_t length = 64;
  PHIDP_PREPARSED_DATA data = nullptr;
  if (api_.HidD_GetPreparsedData(handle, &data)) {
    HIDP_CAPS caps{};
    if (api_.HidP_GetCaps(data, &caps) == HIDP_STATUS_SUCCESS && caps.InputReportByteLength > 0) {
      length = caps.InputReportByteLength;
    }
    api_.HidD_FreePreparsedData(data);
  }
  // The open handle is passed on with the buffer length and is not closed here.
  return std::make_unique<OverlappedReadChannel>(handle, length);
}

HoldResult WindowsPlatform::hold(const PnpInfo& device) {
  return HoldInterface(Wide(device.devicePath), options_.holderName);
}

std::string Utf8(const std::wstring& text) {
  // Empty text returns at once and skips a conversion of zero length. The conversion takes two
  // passes: the first measures the output, the second fills it.
  if (text.empty()) return {};
  const int n =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

}  // namespace vestrix::hid::windows_hid
