// End-to-end tests of the Linux backend against the kernel's HID stack: the
// simulated instrument becomes a real hidraw device through /dev/uhid. They
// need root and uhid, so scripts/vm-test runs them in a small VM.
#include "hid/hid_device_controller.h"
#include "hid/linux/linux_platform.h"
#include "loop/qt_gui_thread.h"
#include "measure/ui/display_page.h"
#include "protocol/codecs.h"
#include "protocol/message_codes.h"
#include "simulated_instrument/linux/uhid_instrument.h"

#include "support/window_fixture.h"

#include <QLineEdit>

#include <filesystem>
#include <future>
#include <set>

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vestrix::hid::linux_hid {
namespace {

namespace fs = std::filesystem;

// Counts the entries of a directory without throwing: an error ends the loop, so a missing
// directory counts 0 and a failure partway returns the count so far.
int CountEntries(const char* dir) {
  int n = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) ++n;
  return n;
}

// Used only to compare against an earlier count from the same process, so any descriptor that the
// listing itself holds is the same in both counts.
int OpenDescriptors() { return CountEntries("/proc/self/fd"); }

// Open descriptors of hidraw nodes.
int HidrawDescriptors() {
  int n = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator("/proc/self/fd", ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    // Resolves each descriptor link; rfind at position 0 is a prefix test, so every /dev/hidrawN
    // matches.
    if (fs::read_symlink(it->path(), ec).string().rfind("/dev/hidraw", 0) == 0) ++n;
  }
  return n;
}
// Each entry of /proc/self/task is one thread of this process.
int Threads() { return CountEntries("/proc/self/task"); }

// The hidraw node of the HID device with this vendor:product, or "".
std::string NodeOf(std::uint16_t product) {
  // Only productId is compared. A node is returned only once its /dev entry exists as well as its
  // sysfs entry, and the first match in enumeration order wins.
  for (const HidrawNode& node : SysfsHidraw().enumerate()) {
    if (node.productId == product && fs::exists("/dev/" + node.name)) return "/dev/" + node.name;
  }
  return "";
}

// Drops the capabilities that let root ignore file permissions, on this
// thread, for as long as it lives.
class WithoutDacOverride {
 public:
  // Version 3 capabilities come as two 32-bit words. Both DAC bits are below 32, so only word 0
  // changes, and only its effective set. The permitted set still holds them, which lets the
  // destructor raise them again from saved_.
  WithoutDacOverride() {
    syscall(SYS_capget, &header_, saved_);
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    syscall(SYS_capset, &header_, reduced);
  }
  // capset with pid 0 acts on the calling thread, so the object must be destroyed on the thread
  // that made it.
  ~WithoutDacOverride() { syscall(SYS_capset, &header_, saved_); }

 private:
  // A pid of 0 names the calling thread in both capget and capset.
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
};

// Each test starts with two uhid devices, the instrument (NodeOf(1)) and another HID device. The
// platform is created only after both hidraw nodes exist, so the window's first scan sees both.
class Hidraw : public testing::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    ASSERT_TRUE(fs::exists("/dev/uhid")) << "needs uhid (run through scripts/vm-test)";
    other = std::make_unique<vestrix::sim::UhidDevice>(vestrix::sim::OtherDeviceConfig(), nullptr);
    instrument = std::make_unique<vestrix::sim::UhidInstrument>();
    std::string error;
    ASSERT_TRUE(other->create(&error)) << error;
    ASSERT_TRUE(instrument->plug(&error)) << error;
    ASSERT_TRUE(testing::PumpUntil([] { return !NodeOf(1).empty() && !NodeOf(2).empty(); }));
    platform = std::make_unique<LinuxPlatform>();
  }

  // The window goes first so that its handles and readers close while the devices still exist. The
  // wait for an empty /sys/class/hidraw keeps leftover nodes out of the next test; its result is
  // not checked.
  void TearDown() override {
    window.reset();
    instrument.reset();
    other.reset();
    testing::PumpUntil([] { return CountEntries("/sys/class/hidraw") == 0; });
    WindowFixture::TearDown();
  }

  void startWindow() {
    window = std::make_unique<app::TFMain>(*platform, settings.path());
    // A fixed '.' keeps the number text the tests read independent of the system locale.
    window->setDecimalSeparator(QLatin1Char('.'));
  }

  // The newest output report that the simulated instrument received, or empty when none came.
  std::vector<std::uint8_t> lastOutput() {
    const auto outputs = instrument->device().recentOutputs();
    return outputs.empty() ? std::vector<std::uint8_t>{} : outputs.back();
  }

  std::unique_ptr<vestrix::sim::UhidDevice> other;
  std::unique_ptr<vestrix::sim::UhidInstrument> instrument;
  std::unique_ptr<LinuxPlatform> platform;
};

TEST_F(Hidraw, StartupFindsTheInstrumentAmongAnotherDeviceAndPolls) {
  startWindow();
  ASSERT_TRUE(testing::PumpUntil([&] { return connected(); }));
  EXPECT_EQ(panel(1), message("IDS_1"));
  // Sorted because the test does not fix the order in which the two devices are listed.
  QStringList listed = lines();
  listed.sort();
  EXPECT_EQ(listed, QStringList({"Other HID device", "VESTRIX"}));
  // The active device must be the instrument's node, not the other device.
  EXPECT_EQ(window->ActiveDevice()->pnpInfo().devicePath, NodeOf(1));
  // Polled at 15 ms; measurement messages come back decoded.
  const long before = instrument->device().outputCount();
  // The field shows the dashes until the first measurement has been decoded.
  ASSERT_TRUE(testing::PumpUntil([&] { return window->TabSheet1->tensField()->text() != "-------------"; }));
  // However slow the machine, the requests keep coming.
  EXPECT_TRUE(testing::PumpUntil([&] { return instrument->device().outputCount() - before >= 10; }, 10000));
  // A year above 2000 shows that the sample's timestamp was decoded and is not left at zero.
  EXPECT_GT(window->latestSample().year, 2000);
  // The expected poll: a 64-byte report with 1 in byte 0, the read-measurement code in byte 1 and
  // zeros after it.
  std::vector<std::uint8_t> request(64, 0);
  request[0] = 1;
  request[1] = protocol::kReadMeasurement;
  EXPECT_EQ(lastOutput(), request);
}

TEST_F(Hidraw, ParameterReadAndWriteMakeTheRoundTrip) {
  startWindow();
  ASSERT_TRUE(testing::PumpUntil([&] { return connected(); }));
  // Polling is stopped so that the command's report is the last output and no poll lands between
  // it and the check.
  window->DataTimer->stop();
  // Lets any poll still in flight finish first.
  testing::PumpFor(100);

  // Write 1.5 to the bridge's rated output (code 31, write code 159).
  window->CommandBuffer[0] = 159;
  // The 4 float bytes go right after the write code, in CommandBuffer[1..4].
  protocol::PutFloat32(&window->CommandBuffer[1], 1.5f);
  window->SendCommand(window->CommandBuffer.data(), protocol::kWordWriteLength);
  std::vector<std::uint8_t> write(64, 0);
  write[0] = 1;
  // The expected report is 1 in byte 0, then 5 bytes (the code plus the float), with the rest
  // zero.
  std::copy_n(window->CommandBuffer.begin(), 5, write.begin() + 1);
  ASSERT_TRUE(testing::PumpUntil([&] { return lastOutput() == write; }));
  // The write has to reach the instrument model, not just the wire.
  EXPECT_EQ(instrument->instrument().withModel([](vestrix::sim::InstrumentModel& m) { return m.storedFloat(31); }),
            1.5f);

  // Read it back: the reply's status text reaches panel 0.
  window->CommandBuffer[0] = 31;
  window->SendCommand(window->CommandBuffer.data(), protocol::kRequestLength);
  std::vector<std::uint8_t> read(64, 0);
  read[0] = 1;
  read[1] = 31;
  EXPECT_TRUE(testing::PumpUntil([&] { return panel(0) == message("IDS_30"); }));
  // Only the code follows byte 0, so the float bytes still in CommandBuffer[1..4] must not go out
  // with a request of kRequestLength.
  EXPECT_EQ(lastOutput(), read);
}

TEST_F(Hidraw, UnplugAndReplugWithoutUserAction) {
  startWindow();
  ASSERT_TRUE(testing::PumpUntil([&] { return connected(); }));
  // devInst is the kernel's HID instance, which a replug changes.
  const std::uint32_t identity = window->ActiveDevice()->pnpInfo().devInst;
  instrument->unplug();
  ASSERT_TRUE(testing::PumpUntil([&] { return disconnected(); }));
  EXPECT_EQ(window->ActiveDevice(), nullptr);
  EXPECT_EQ(panel(1), message("IDS_2"));
  // With the instrument gone, only the other device is still listed.
  EXPECT_EQ(lines(), QStringList{"Other HID device"});
  ASSERT_TRUE(instrument->plug());
  ASSERT_TRUE(testing::PumpUntil([&] { return connected(); }));
  // The same instrument plugged in again is a new kernel instance, so it has a new identity.
  EXPECT_NE(window->ActiveDevice()->pnpInfo().devInst, identity);
  // More than 3 outputs shows that polling resumed with no user action.
  EXPECT_TRUE(testing::PumpUntil([&] { return instrument->device().outputCount() > 3; }));
}

TEST_F(Hidraw, ReaderReportsErrorsAfterUnplugUntilReleased) {
  loop::QtGuiThread gui;
  {
    HidDeviceController controller(*platform, gui);
    ASSERT_TRUE(testing::PumpUntil([&] { return controller.deviceCount() == 2; }));
    // Picks the instrument (product 1), whichever position the controller gave it.
    int index = controller.device(0).ProductID() == 1 ? 0 : 1;
    HidDevice* device = nullptr;
    ASSERT_TRUE(controller.ClaimDeviceByIndex(device, index));
    int errors = 0;
    int reports = 0;
    device->setReaderSleepTime(20);
    device->setReadErrorHandler(ReadErrorHandler::From([&](HidDevice&, std::uint32_t) { ++errors; }));
    device->setReportHandler(
        ReportHandler::From([&](HidDevice&, std::uint8_t, const std::uint8_t*, std::uint16_t) { ++reports; }));
    std::vector<std::uint8_t> poll(64, 0);
    poll[0] = 1;
    poll[1] = protocol::kReadMeasurement;
    // hidraw queues reports only for descriptors already open, and the
    // reader opens its own on its thread: like the program, poll until an
    // answer comes rather than count on the first one being heard.
    ASSERT_TRUE(testing::PumpUntil([&] { return reports >= 1 || !device->WriteReport(poll.data(), poll.size()); }));
    ASSERT_GE(reports, 1);
    EXPECT_EQ(HidrawDescriptors(), 2);  // the reader's, and the main handle the write left open

    instrument->unplug();
    ASSERT_TRUE(testing::PumpUntil([&] { return !device->pluggedIn(); }));  // one pass
    EXPECT_FALSE(device->WriteReport(poll.data(), poll.size()));
    // While the device is still held, the reader keeps reporting read errors: at least 3 are
    // awaited.
    ASSERT_TRUE(testing::PumpUntil([&] { return errors >= 3; }));
    controller.ReleaseDevice(device);
    // After the release, no further error may come in 200 ms, so the reader has stopped.
    const int atRelease = errors;
    testing::PumpFor(200);
    EXPECT_EQ(errors, atRelease);
    // Only the other device remains, and every hidraw descriptor is closed.
    EXPECT_EQ(controller.deviceCount(), 1);
    EXPECT_EQ(HidrawDescriptors(), 0);
  }
}

TEST_F(Hidraw, FiftyQuickReplugsLeaveNothingBehind) {
  startWindow();
  ASSERT_TRUE(testing::PumpUntil([&] { return connected(); }));
  // Baselines are taken only once the reader has opened its own descriptor, so the later counts
  // compare like with like.
  ASSERT_TRUE(testing::PumpUntil([&] { return HidrawDescriptors() == 3; }));  // the reader's is open
  const int descriptors = OpenDescriptors();
  const int threads = Threads();
  std::set<std::uint32_t> identities;
  // Pauses of 0–4 ms and 0–6 ms put each unplug and plug at a different point of the controller's
  // passes, including changes that arrive together.
  for (int i = 0; i < 50; ++i) {
    instrument->unplug();
    testing::PumpFor(i % 5);
    ASSERT_TRUE(instrument->plug());
    testing::PumpFor(i % 7);
  }
  // The long limit covers passes that are still catching up with the last changes.
  ASSERT_TRUE(testing::PumpUntil([&] { return connected() && lines().size() == 2; }, 30000));
  // The instrument's reader, main handle and hold, once the reader has
  // opened its own and the last passes are through.
  EXPECT_TRUE(testing::PumpUntil(
      [&] { return HidrawDescriptors() == 3 && OpenDescriptors() == descriptors && Threads() == threads; }, 10000));
  // The same conditions are checked again one at a time so that a failure shows which one broke.
  EXPECT_TRUE(connected());
  EXPECT_EQ(window->HidDeviceController1->deviceCount(), 2);
  EXPECT_EQ(lines().size(), 2);
  EXPECT_EQ(OpenDescriptors(), descriptors);
  EXPECT_EQ(HidrawDescriptors(), 3);
  EXPECT_EQ(Threads(), threads);
  EXPECT_TRUE(testing::PumpUntil([&] { return window->TabSheet1->tensField()->text() != "-------------"; }));
}

TEST_F(Hidraw, InstrumentWithoutAccessIsIdentifiedAndTheUserToldWhy) {
  const std::string node = NodeOf(1);
  // Mode 0 means the node can be opened only by a process that ignores file permissions.
  ASSERT_EQ(::chmod(node.c_str(), 0), 0);
  // From here on this thread cannot override permissions, so opening the node fails as it would
  // for a normal user.
  WithoutDacOverride unprivileged;
  startWindow();
  // Both devices are still listed because identification reads sysfs, not the node.
  ASSERT_TRUE(testing::PumpUntil([&] { return lines().size() == 2; }));
  testing::PumpFor(100);
  ASSERT_NE(window->ActiveDevice(), nullptr);
  EXPECT_FALSE(window->ActiveDevice()->OpenedForReadWrite());
  EXPECT_TRUE(disconnected());
  EXPECT_EQ(panel(1), message("IDS_2"));
  // The message names the node that could not be opened and the udev rules file.
  EXPECT_TRUE(panel(0).contains(QString::fromStdString(node))) << panel(0).toStdString();
  EXPECT_TRUE(panel(0).contains("packaging/69-vestrix.rules")) << panel(0).toStdString();
  // No report was written to the unopened instrument.
  EXPECT_EQ(instrument->device().outputCount(), 0);
}

TEST_F(Hidraw, WriteToADeviceThatJustVanishedReturnsAtOnce) {
  const auto found = platform->scan();
  const auto info =
      std::find_if(found.begin(), found.end(), [](const PnpInfo& p) { return p.devicePath == NodeOf(1); });
  ASSERT_NE(info, found.end());
  // The handle and the raw descriptor are both opened before the unplug, so each write targets a
  // node that has just vanished.
  auto handle = platform->open(*info, OpenMode::ReadWrite);
  ASSERT_NE(handle, nullptr);
  const int raw = ::open(info->devicePath.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(raw, 0);
  instrument->unplug();
  std::vector<std::uint8_t> report(64, 0);
  report[0] = 1;
  // Run on another thread so that a write that hangs fails the test after 10 s.
  auto write = std::async(std::launch::async, [&] { return handle->write(report.data(), report.size()); });
  ASSERT_EQ(write.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "write hangs";
  EXPECT_FALSE(write.get());
  // The kernel itself answers -1 with ENODEV on a vanished hidraw node; errno is read straight
  // after the call.
  EXPECT_EQ(::write(raw, report.data(), report.size()), -1);
  EXPECT_EQ(errno, ENODEV);
  ::close(raw);
}

}  // namespace
}  // namespace vestrix::hid::linux_hid
