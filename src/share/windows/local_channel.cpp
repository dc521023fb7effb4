// Named pipes, overlapped, watched by the event loop: one pipe instance per
// client, reachable by this user only (the pipe's access list names the
// user alone, and remote clients are refused).

#include "share/local_channel.h"

#include <QWinEventNotifier>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The security descriptors' header needs windows.h before it.
// clang-format off
#include <windows.h>
#include <sddl.h>
// clang-format on

namespace vestrix::share {

namespace {

constexpr DWORD kPipeBuffer = 64 * 1024;

std::wstring Wide(const std::string& text) {
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

std::string Narrow(const std::wstring& text) {
  const int n =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), n, nullptr, nullptr);
  return narrow;
}

std::string Failed(const std::string& what, DWORD error) { return what + ": Windows error " + std::to_string(error); }

// The SID of a token's user as text ("S-1-5-21-..."); empty when not known.
std::wstring TokenSid(HANDLE token) {
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::string buffer(size, '\0');
  std::wstring text;
  if (size > 0 && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
    LPWSTR sid = nullptr;
    if (::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) {
      text = sid;
      ::LocalFree(sid);
    }
  }
  return text;
}

// The SID of a process's user; empty when not known.
std::wstring ProcessSid(HANDLE process) {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(process, TOKEN_QUERY, &token)) return {};
  std::wstring sid = TokenSid(token);
  ::CloseHandle(token);
  return sid;
}

// This user's SID.
std::wstring UserSid() { return ProcessSid(::GetCurrentProcess()); }

// Whether the program at the other end of a client's pipe runs as this
// user: its process, its token, its SID.
bool ServedByThisUser(HANDLE pipe) {
  ULONG pid = 0;
  if (!::GetNamedPipeServerProcessId(pipe, &pid)) return false;
  const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process == nullptr) return false;
  const std::wstring sid = ProcessSid(process);
  ::CloseHandle(process);
  return !sid.empty() && sid == UserSid();
}

// One end of a pipe: a read always under way, a write while the queue has
// bytes, each with its own event the event loop watches.
class PipeStream : public LocalStream {
 public:
  PipeStream(HANDLE pipe, std::size_t limit) : pipe_(pipe), limit_(limit) {
    reading_.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    writing_.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    readDone_.setHandle(reading_.hEvent);
    writeDone_.setHandle(writing_.hEvent);
    QObject::connect(&readDone_, &QWinEventNotifier::activated, [this] { readFinished(); });
    QObject::connect(&writeDone_, &QWinEventNotifier::activated, [this] { writeFinished(); });
    readDone_.setEnabled(true);
    writeDone_.setEnabled(true);
    // Started from the event loop: the owner sets its callbacks first.
    QMetaObject::invokeMethod(
        &readDone_, [this] { startRead(); }, Qt::QueuedConnection);
  }
  ~PipeStream() override {
    shut();
    ::CloseHandle(reading_.hEvent);
    ::CloseHandle(writing_.hEvent);
  }

  bool send(const std::string& bytes) override {
    if (pipe_ == INVALID_HANDLE_VALUE) return false;
    // The bytes waiting beyond the write the system holds count, as those a
    // socket did not take do: a write the system has not finished is not
    // the client falling behind (under wine it finishes late, and readers
    // that kept up were let go).
    if (waiting() + bytes.size() > limit_) {
      overflowed_ = true;
      end();
      return false;
    }
    queue_.append(bytes);
    if (!writePending_) startWrite();
    return pipe_ != INVALID_HANDLE_VALUE;
  }
  void close() override { end(); }
  bool isOpen() const override { return pipe_ != INVALID_HANDLE_VALUE; }
  std::size_t queued() const override { return waiting(); }
  bool overflowed() const override { return overflowed_; }

 private:
  std::size_t waiting() const { return queue_.size() - (writePending_ ? inFlight_.size() : 0); }
  void startRead() {
    if (pipe_ == INVALID_HANDLE_VALUE || readPending_) return;
    ::ResetEvent(reading_.hEvent);
    if (::ReadFile(pipe_, buffer_, sizeof buffer_, nullptr, &reading_) || ::GetLastError() == ERROR_IO_PENDING) {
      readPending_ = true;  // done or not, the event says so
      return;
    }
    end();
  }
  void readFinished() {
    if (!readPending_) return;
    DWORD n = 0;
    const BOOL done = ::GetOverlappedResult(pipe_, &reading_, &n, FALSE);
    if (!done && ::GetLastError() == ERROR_IO_INCOMPLETE) return;
    readPending_ = false;
    if (!done || n == 0) {
      if (done || ::GetLastError() != ERROR_MORE_DATA) {
        end();
        return;
      }
    }
    // The callback may release this stream: the next read is started first.
    const std::string got(buffer_, n);
    startRead();
    if (onBytes && !got.empty()) onBytes(got.data(), got.size());
  }
  void startWrite() {
    if (pipe_ == INVALID_HANDLE_VALUE || queue_.empty()) return;
    writing_.Offset = writing_.OffsetHigh = 0;
    ::ResetEvent(writing_.hEvent);
    inFlight_ = queue_.substr(0, kPipeBuffer);
    if (::WriteFile(pipe_, inFlight_.data(), static_cast<DWORD>(inFlight_.size()), nullptr, &writing_) ||
        ::GetLastError() == ERROR_IO_PENDING) {
      writePending_ = true;
      return;
    }
    end();
  }
  void writeFinished() {
    if (!writePending_) return;
    DWORD n = 0;
    const BOOL done = ::GetOverlappedResult(pipe_, &writing_, &n, FALSE);
    if (!done && ::GetLastError() == ERROR_IO_INCOMPLETE) return;
    writePending_ = false;
    if (!done) {
      end();
      return;
    }
    queue_.erase(0, n);
    startWrite();
  }

  // Closes now and says so from the event loop.
  void end() {
    if (pipe_ == INVALID_HANDLE_VALUE) return;
    shut();
    QMetaObject::invokeMethod(
        &readDone_,
        [this] {
          if (onClosed) onClosed();  // may release this
        },
        Qt::QueuedConnection);
  }
  // The I/O under way is cancelled and waited for: its buffers are ours.
  void shut() {
    if (pipe_ == INVALID_HANDLE_VALUE) return;
    readDone_.setEnabled(false);
    writeDone_.setEnabled(false);
    ::CancelIoEx(pipe_, nullptr);
    DWORD n = 0;
    if (readPending_) ::GetOverlappedResult(pipe_, &reading_, &n, TRUE);
    if (writePending_) ::GetOverlappedResult(pipe_, &writing_, &n, TRUE);
    readPending_ = writePending_ = false;
    ::CloseHandle(pipe_);
    pipe_ = INVALID_HANDLE_VALUE;
  }

  HANDLE pipe_;
  std::size_t limit_;
  OVERLAPPED reading_{};
  OVERLAPPED writing_{};
  bool readPending_ = false;
  bool writePending_ = false;
  bool overflowed_ = false;
  char buffer_[16384];
  std::string queue_;
  std::string inFlight_;
  QWinEventNotifier readDone_;
  QWinEventNotifier writeDone_;
};

// One instance of the pipe, waiting for its client.
class PipeInstance {
 public:
  explicit PipeInstance(std::function<void(PipeInstance&)> onConnected) {
    connecting_.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    connected_.setHandle(connecting_.hEvent);
    QObject::connect(&connected_, &QWinEventNotifier::activated, [this, onConnected] { onConnected(*this); });
  }
  ~PipeInstance() {
    connected_.setEnabled(false);
    if (pipe_ != INVALID_HANDLE_VALUE) {
      ::CancelIoEx(pipe_, &connecting_);
      DWORD n = 0;
      ::GetOverlappedResult(pipe_, &connecting_, &n, TRUE);
      ::CloseHandle(pipe_);
    }
    ::CloseHandle(connecting_.hEvent);
  }

  // Made and waiting; the system's error when it could not be made.
  DWORD open(const std::wstring& name, bool first, SECURITY_ATTRIBUTES* attributes) {
    DWORD mode = PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED;
    // The first instance says whether another program has the name already.
    if (first) mode |= FILE_FLAG_FIRST_PIPE_INSTANCE;
    pipe_ = ::CreateNamedPipeW(name.c_str(), mode,
                               PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                               PIPE_UNLIMITED_INSTANCES, kPipeBuffer, kPipeBuffer, 0, attributes);
    if (pipe_ == INVALID_HANDLE_VALUE) return ::GetLastError();
    ::ResetEvent(connecting_.hEvent);
    connected_.setEnabled(true);
    if (::ConnectNamedPipe(pipe_, &connecting_)) return ERROR_SUCCESS;
    const DWORD pending = ::GetLastError();
    if (pending == ERROR_PIPE_CONNECTED) ::SetEvent(connecting_.hEvent);  // a client came before the wait
    if (pending == ERROR_IO_PENDING || pending == ERROR_PIPE_CONNECTED) return ERROR_SUCCESS;
    ::CloseHandle(pipe_);
    pipe_ = INVALID_HANDLE_VALUE;
    return pending;
  }

  // Its client's pipe once connected (the instance is spent then); nothing
  // while it waits, or when the connection failed.
  std::optional<HANDLE> take(bool* spent) {
    DWORD n = 0;
    const bool ok = ::GetOverlappedResult(pipe_, &connecting_, &n, FALSE) || ::GetLastError() == ERROR_PIPE_CONNECTED;
    if (!ok && ::GetLastError() == ERROR_IO_INCOMPLETE) {
      *spent = false;
      return std::nullopt;
    }
    *spent = true;
    connected_.setEnabled(false);
    HANDLE pipe = std::exchange(pipe_, INVALID_HANDLE_VALUE);
    if (ok) return pipe;
    ::CloseHandle(pipe);
    return std::nullopt;
  }

 private:
  HANDLE pipe_ = INVALID_HANDLE_VALUE;
  OVERLAPPED connecting_{};
  QWinEventNotifier connected_;
};

// A few instances wait at a time: clients that come together (or from
// this very thread) find one free without waiting for the event loop.
class PipeListener : public LocalListener {
 public:
  static constexpr int kWaiting = 4;

  PipeListener(std::string name, std::wstring security, std::size_t limit)
      : name_(std::move(name)), wide_(Wide(name_)), limit_(limit) {
    if (!security.empty() && ::ConvertStringSecurityDescriptorToSecurityDescriptorW(security.c_str(), SDDL_REVISION_1,
                                                                                    &descriptor_, nullptr)) {
      attributes_.lpSecurityDescriptor = descriptor_;
    }
  }
  ~PipeListener() override {
    waiting_.clear();
    if (descriptor_ != nullptr) ::LocalFree(descriptor_);
  }
  std::string address() const override { return name_; }
  // Whether its access list was made.
  bool made() const { return descriptor_ != nullptr; }

  bool listen(std::string* error, bool* servedAlready) {
    // A server there already (FILE_FLAG_FIRST_PIPE_INSTANCE is not kept by
    // every Windows-like system): a pipe of the name answers.
    if (::WaitNamedPipeW(wide_.c_str(), 1) || ::GetLastError() != ERROR_FILE_NOT_FOUND) {
      *error = "another program serves the instrument at " + name_ + " already";
      if (servedAlready != nullptr) *servedAlready = true;
      return false;
    }
    for (int i = 0; i < kWaiting; ++i) {
      const DWORD failed = add(i == 0);
      if (failed == ERROR_SUCCESS) continue;
      const bool taken = failed == ERROR_ACCESS_DENIED;
      *error = taken ? "another program serves the instrument at " + name_ + " already"
                     : Failed("cannot listen at " + name_, failed);
      if (servedAlready != nullptr) *servedAlready = taken;
      return false;
    }
    return true;
  }

 private:
  DWORD add(bool first) {
    auto instance = std::make_unique<PipeInstance>([this](PipeInstance& which) { connected(which); });
    const DWORD failed = instance->open(wide_, first, &attributes_);
    if (failed == ERROR_SUCCESS) waiting_.push_back(std::move(instance));
    return failed;
  }

  void connected(PipeInstance& which) {
    bool spent = false;
    const std::optional<HANDLE> client = which.take(&spent);
    if (!spent) return;
    // The spent instance goes from the event loop, not inside its own signal.
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
      if (it->get() != &which) continue;
      std::shared_ptr<PipeInstance> gone(std::move(*it));
      waiting_.erase(it);
      QMetaObject::invokeMethod(
          &context_, [gone] {}, Qt::QueuedConnection);
      break;
    }
    // An instance that cannot be made again: the next client waits for one
    // in vain, so it is said (the holder shows it).
    if (const DWORD failed = add(false); failed != ERROR_SUCCESS && waiting_.empty() && onFailure) {
      onFailure(Failed("cannot wait for the next program at " + name_, failed));
    }
    if (!client) return;
    if (onConnection) {
      onConnection(std::make_unique<PipeStream>(*client, limit_));
    } else {
      ::CloseHandle(*client);
    }
  }

  std::string name_;
  std::wstring wide_;
  std::size_t limit_;
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  SECURITY_ATTRIBUTES attributes_{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
  std::vector<std::unique_ptr<PipeInstance>> waiting_;
  QObject context_;
};

}  // namespace

std::string ServerAddress(bool demo, std::string* why) {
  // One name per user: the SID, else the user name.
  std::wstring user = UserSid();
  if (user.empty()) {
    wchar_t name[256];
    DWORD size = 256;
    if (::GetUserNameW(name, &size)) user = name;
  }
  if (user.empty()) {
    if (why != nullptr) *why = "the user's name and SID are not known";
    return {};
  }
  return std::string("\\\\.\\pipe\\") + (demo ? "vestrix-demo-" : "vestrix-") + Narrow(user);
}

std::unique_ptr<LocalListener> ListenLocal(const std::string& address, std::size_t queueLimit, std::string* error,
                                           bool* servedAlready) {
  if (servedAlready != nullptr) *servedAlready = false;
  const std::wstring sid = UserSid();
  // Without the user's SID no access list names the user alone: the
  // default one would let others in. Not served, then.
  if (sid.empty()) {
    *error = "the user's SID is not known: the instrument is not shared";
    return nullptr;
  }
  // Protected: the user alone, every right; nobody else inherits any.
  auto listener = std::make_unique<PipeListener>(address, L"D:P(A;;GA;;;" + sid + L")", queueLimit);
  if (!listener->made()) {
    *error = "the pipe's access list cannot be made: the instrument is not shared";
    return nullptr;
  }
  if (!listener->listen(error, servedAlready)) return nullptr;
  return listener;
}

std::unique_ptr<LocalStream> ConnectLocal(const std::string& address, std::size_t queueLimit, int timeoutMs,
                                          std::string* error) {
  const std::wstring name = Wide(address);
  for (int attempt = 0; attempt < 2; ++attempt) {
    // At identification level: the server may learn who connects, never act as this user.
    HANDLE pipe = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
    if (pipe != INVALID_HANDLE_VALUE) {
      // The name is known to all: whoever made the pipe first gets it. Used
      // only when this user's own program serves there.
      if (!ServedByThisUser(pipe)) {
        ::CloseHandle(pipe);
        *error = "the pipe " + address + " is served by a program of another user: not used";
        return nullptr;
      }
      return std::make_unique<PipeStream>(pipe, queueLimit);
    }
    const DWORD failed = ::GetLastError();
    if (failed == ERROR_FILE_NOT_FOUND) return nullptr;  // nobody serves
    // Every instance taken for the moment: the server makes the next one.
    if (failed != ERROR_PIPE_BUSY) {
      *error = Failed("connect to " + address, failed);
      return nullptr;
    }
    if (!::WaitNamedPipeW(name.c_str(), static_cast<DWORD>(std::max(timeoutMs, 1)))) break;
  }
  *error = "the program serving the instrument at " + address + " does not answer";
  return nullptr;
}

}  // namespace vestrix::share
