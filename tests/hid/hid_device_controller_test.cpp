/*
 * Tests a HidDeviceController on the simulated bus and manual GUI thread from HidFixture, where
 * each call to gui.processEvents runs the passes that the controller has posted. start() builds
 * the controller and installs counting handlers inside a window-being-built span, then runs the
 * start-up pass. Tests plug and unplug simulated devices, call settle() to run the resulting pass,
 * and check the list, the counters and the claim and release rules. A claimed device that is
 * unplugged stays listed until it is released, and releasing a device that is still plugged in
 * replaces its object with a fresh one.
 */
#include "support/hid_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace vestrix::hid {
namespace {

using testing::DeviceSpec;

class Controller : public ::testing::Test, public testing::HidFixture {
 protected:
  // Empty on purpose: the controller is made later by start() or createController(), so a test can
  // plug devices before the start-up pass sees the bus.
  void SetUp() override {}
  // Drops the controller before the fixture's bus and GUI thread go, so the readers of any claimed
  // devices are stopped while both still exist.
  void TearDown() override { controller.reset(); }

  // Creates the controller with counting handlers and runs the start-up pass.
  void start() {
    createController();
    // Inside this span the setters run no pass, unlike the test at the end, where setting
    // onDeviceChange alone runs one. All three handlers are in place before the single start-up
    // pass, so the counters start at changes == 1 and one arrival per device already plugged.
    controller->setWindowBeingBuilt(true);
    controller->setOnDeviceChange(
        HidDeviceController::NotifyHandler::From([this](HidDeviceController&) { ++changes; }));
    controller->setOnArrival(PlugHandler::From([this](HidDevice& d) { arrivals.push_back(&d); }));
    controller->setOnRemoval(PlugHandler::From([this](HidDevice& d) { removals.push_back(&d); }));
    controller->setWindowBeingBuilt(false);
    gui.processEvents();
  }

  // A pass as the platform's notification would run it.
  void settle() { gui.processEvents(); }

  // The counters the handlers fill in. arrivals and removals hold the addresses of the
  // controller's own HidDevice objects and are only compared with them.
  int changes = 0;
  std::vector<HidDevice*> arrivals;
  std::vector<HidDevice*> removals;
};

// A start-up pass fires the change handler even when it finds no device. Enumeration over an empty
// list returns 0 and never calls the handler.
TEST_F(Controller, StartupPassWithNoDeviceFiresOnce) {
  start();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(controller->deviceCount(), 0);
  int offered = 0;
  controller->setOnEnumerate(HidDeviceController::EnumerateHandler::From([&](HidDevice&, int) {
    ++offered;
    return true;
  }));
  EXPECT_EQ(controller->EnumerateDevices(), 0);
  EXPECT_EQ(offered, 0);
}

// A bus made with false offers no HID services. Even with a device plugged, no pass runs, the
// change handler never fires and the list stays empty.
TEST_F(Controller, NoHidServicesMeansNoPassAtAll) {
  hid::sim::SimBus noHid(false);
  noHid.plug(DeviceSpec(u"VESTRIX"));
  HidDeviceController c(noHid, gui);
  int fired = 0;
  c.setWindowBeingBuilt(true);
  c.setOnDeviceChange(HidDeviceController::NotifyHandler::From([&](HidDeviceController&) { ++fired; }));
  c.setWindowBeingBuilt(false);
  gui.processEvents();
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(c.deviceCount(), 0);
}

// A pass that finds nothing new fires no change, so changes stays at 1 from the start-up pass and
// the device is not reported a second time.
TEST_F(Controller, ChangeThatConcernsNoHidDeviceFiresNothing) {
  bus.plug(DeviceSpec(u"A"));
  start();
  ASSERT_EQ(changes, 1);
  bus.notifyUnrelatedChange();
  settle();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(controller->deviceCount(), 1);
  EXPECT_EQ(arrivals.size(), 1u);
}

TEST_F(Controller, ArrivalAndRemovalOfUnclaimedDevices) {
  start();
  auto a = bus.plug(DeviceSpec(u"A"));
  auto b = bus.plug(DeviceSpec(u"B"));
  settle();
  EXPECT_EQ(controller->deviceCount(), 2);
  EXPECT_EQ(arrivals.size(), 2u);
  EXPECT_EQ(controller->device(0).ProductName(), u"");  // not accessible outside callbacks
  bus.unplug(a);
  settle();
  ASSERT_EQ(controller->deviceCount(), 1);
  // After A goes, B has moved down to index 0. It is matched through its platform identity,
  // because the name cannot be read outside a callback.
  EXPECT_EQ(controller->device(0).pnpInfo().devInst, b->identity());
  EXPECT_EQ(removals.size(), 1u);
  EXPECT_EQ(changes, 3);  // start-up, arrivals, removal (each plug posted a pass; the second found nothing new)
}

// Unplugging a claimed device reports its removal once, with the claimed object itself. The object
// stays in the list, marked unplugged, and enumeration skips it. Only releasing it takes it off
// the list.
TEST_F(Controller, UnplugWhileClaimedStaysListedUntilReleased) {
  auto a = bus.plug(DeviceSpec(u"A"));
  start();
  HidDevice* claimed = nullptr;
  ASSERT_TRUE(controller->ClaimDeviceByIndex(claimed, 0));
  bus.unplug(a);
  settle();
  ASSERT_EQ(removals.size(), 1u);
  EXPECT_EQ(removals[0], claimed);
  ASSERT_EQ(controller->deviceCount(), 1);
  EXPECT_FALSE(claimed->pluggedIn());
  EXPECT_EQ(controller->EnumerateDevices(), 0);  // skipped
  bus.notifyUnrelatedChange();
  settle();
  EXPECT_EQ(removals.size(), 1u);  // not reported again
  controller->ReleaseDevice(claimed);
  EXPECT_EQ(controller->deviceCount(), 0);
}

// The old claimed object keeps index 0. The re-plugged device gets a new object appended at index
// 1, even though its identity equals the old one.
TEST_F(Controller, SameDevicePluggedAgainWhileOldObjectClaimedIsAFurtherEntry) {
  auto a = bus.plug(DeviceSpec(u"A"));
  start();
  HidDevice* old = nullptr;
  ASSERT_TRUE(controller->ClaimDeviceByIndex(old, 0));
  const std::uint32_t identity = a->identity();
  bus.unplug(a);
  settle();
  bus.plug(DeviceSpec(u"A"), identity);  // same identity, as some platforms report
  settle();
  ASSERT_EQ(controller->deviceCount(), 2);
  EXPECT_EQ(&controller->device(0), old);
  EXPECT_FALSE(old->pluggedIn());
  EXPECT_TRUE(controller->device(1).pluggedIn());
  EXPECT_EQ(controller->device(1).pnpInfo().devInst, identity);
}

// The handler returns false at index 1, so C is never offered. The returned count still includes
// B, giving 2: the devices that were offered.
TEST_F(Controller, EnumerateStopsWhenHandlerReturnsFalse) {
  for (auto name : {u"A", u"B", u"C"}) bus.plug(DeviceSpec(name));
  start();
  std::vector<std::pair<std::u16string, int>> offered;
  controller->setOnEnumerate(HidDeviceController::EnumerateHandler::From([&](HidDevice& d, int idx) {
    offered.emplace_back(d.ProductName(), idx);  // readable: InCallback
    return idx != 1;
  }));
  EXPECT_EQ(controller->EnumerateDevices(), 2);
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0], std::make_pair(std::u16string(u"A"), 0));
  EXPECT_EQ(offered[1], std::make_pair(std::u16string(u"B"), 1));
}

// With two devices listed and no handler set, enumeration returns 1 rather than 2.
TEST_F(Controller, EnumerateWithoutHandlerCountsOne) {
  bus.plug(DeviceSpec(u"A"));
  bus.plug(DeviceSpec(u"B"));
  start();
  EXPECT_EQ(controller->EnumerateDevices(), 1);
}

// index is the slot to claim, claimFirst claims that slot once beforehand, and expected is the
// result of the second claim.
struct ClaimCase {
  int index;
  bool claimFirst;
  bool expected;
};

// Names each case in gtest output, for example "1_claimed".
void PrintTo(const ClaimCase& c, std::ostream* os) { *os << c.index << (c.claimFirst ? "_claimed" : ""); }

class Claim : public Controller, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(Claim, OutOfRangeOrTwiceFails) {
  bus.plug(DeviceSpec(u"A"));
  bus.plug(DeviceSpec(u"B"));
  start();
  HidDevice* device = nullptr;
  if (GetParam().claimFirst) {
    ASSERT_TRUE(controller->ClaimDeviceByIndex(device, GetParam().index));
  }
  // A non-null sentinel, so the test shows that a failed claim writes nullptr back and does not
  // leave the pointer as it was.
  device = reinterpret_cast<HidDevice*>(0x1);
  EXPECT_EQ(controller->ClaimDeviceByIndex(device, GetParam().index), GetParam().expected);
  if (GetParam().expected) {
    EXPECT_EQ(device, &controller->device(GetParam().index));
    EXPECT_TRUE(device->claimed());
  } else {
    EXPECT_EQ(device, nullptr);
  }
}

// With two devices, -1 and 2 are out of range, 0 and 1 succeed, and a second claim of slot 1
// fails.
INSTANTIATE_TEST_SUITE_P(Cases, Claim,
                         ::testing::Values(ClaimCase{-1, false, false}, ClaimCase{2, false, false},
                                           ClaimCase{0, false, true}, ClaimCase{1, false, true},
                                           ClaimCase{1, true, false}));

// Releasing a device that is still plugged in leaves a fresh, unclaimed object in its slot with no
// reader and its read channel closed. The fresh object keeps the report handler, unplug handler
// and sleep time, so claiming it again starts a reader straight away.
TEST_F(Controller, ReleaseOfPluggedDeviceGivesFreshObjectWithHandlers) {
  auto a = bus.plug(DeviceSpec(u"A"));
  start();
  HidDevice* device = nullptr;
  ASSERT_TRUE(controller->ClaimDeviceByIndex(device, 0));
  int reports = 0;
  int unplugs = 0;
  auto onReport = ReportHandler::From([&](HidDevice&, std::uint8_t, const std::uint8_t*, std::uint16_t) { ++reports; });
  device->setReportHandler(onReport);
  device->setUnplugHandler(PlugHandler::From([&](HidDevice&) { ++unplugs; }));
  device->setReaderSleepTime(20);
  ASSERT_TRUE(device->hasReader());
  a->queueInput({1, 2, 3});
  ASSERT_TRUE(runUntil([&] { return reports == 1; }));

  controller->ReleaseDevice(device);
  ASSERT_EQ(controller->deviceCount(), 1);
  HidDevice& fresh = controller->device(0);
  EXPECT_FALSE(fresh.claimed());
  EXPECT_FALSE(fresh.hasReader());
  EXPECT_TRUE(fresh.reportHandler().sameFunction(onReport));
  EXPECT_EQ(fresh.ReaderSleepTime(), 20);
  EXPECT_EQ(a->openReadChannels(), 0);

  HidDevice* again = nullptr;
  ASSERT_TRUE(controller->ClaimDeviceByIndex(again, 0));
  EXPECT_EQ(again, &fresh);
  EXPECT_TRUE(fresh.hasReader());  // handler kept: the reader starts on the claim
  a->queueInput({1, 4});
  ASSERT_TRUE(runUntil([&] { return reports == 2; }));
  bus.unplug(a);
  settle();
  EXPECT_EQ(unplugs, 1);  // the kept unplug handler
}

// After A is unplugged, B is the only device left on the bus, so bus.devices()[0] is B. Releasing
// the claimed, unplugged A removes it.
TEST_F(Controller, ReleaseOfUnpluggedDeviceRemovesIt) {
  auto a = bus.plug(DeviceSpec(u"A"));
  bus.plug(DeviceSpec(u"B"));
  start();
  HidDevice* device = nullptr;
  ASSERT_TRUE(controller->ClaimDeviceByIndex(device, 0));
  bus.unplug(a);
  settle();
  controller->ReleaseDevice(device);
  ASSERT_EQ(controller->deviceCount(), 1);
  EXPECT_EQ(controller->device(0).pnpInfo().devInst, bus.devices()[0]->identity());
}

// The controller stores 0, 5 and 20000 as given, but none of them reaches the device, which keeps
// its default of 100. Once the device follows 100, the next value, 50, reaches it.
TEST_F(Controller, DevThreadSleepTimeOnlyPassesAcceptedValues) {
  bus.plug(DeviceSpec(u"A"));
  start();
  for (int value : {0, 5, 20000}) {
    controller->setDevThreadSleepTime(value);
    EXPECT_EQ(controller->DevThreadSleepTime(), value);
    EXPECT_EQ(controller->device(0).ReaderSleepTime(), 100);
  }
  controller->setDevThreadSleepTime(100);
  controller->setDevThreadSleepTime(50);  // devices that follow the controller's value follow it
  EXPECT_EQ(controller->device(0).ReaderSleepTime(), 50);
}

// The common handler reaches every device without a handler of its own, and every object created
// later. Device 1 keeps the handler set on it directly.
TEST_F(Controller, OnDeviceDataReachesDevicesThatFollowTheController) {
  bus.plug(DeviceSpec(u"A"));
  bus.plug(DeviceSpec(u"B"));
  start();
  auto own = ReportHandler::From([](HidDevice&, std::uint8_t, const std::uint8_t*, std::uint16_t) {});
  controller->device(1).setReportHandler(own);
  auto common = ReportHandler::From([](HidDevice&, std::uint8_t, const std::uint8_t*, std::uint16_t) {});
  controller->setOnDeviceData(common);
  EXPECT_TRUE(controller->device(0).reportHandler().sameFunction(common));
  EXPECT_TRUE(controller->device(1).reportHandler().sameFunction(own));
  bus.plug(DeviceSpec(u"C"));
  settle();
  EXPECT_TRUE(controller->device(2).reportHandler().sameFunction(common));  // new objects take it
}

// Outside the window-being-built span, setting the change handler runs a pass at once, with no
// processEvents, and that pass finds the device.
TEST_F(Controller, SettingOnDeviceChangeOutsideLoadingRunsAPass) {
  bus.plug(DeviceSpec(u"A"));
  createController();
  int fired = 0;
  controller->setOnDeviceChange(HidDeviceController::NotifyHandler::From([&](HidDeviceController&) { ++fired; }));
  EXPECT_EQ(fired, 1);  // the device arrived in that pass
  EXPECT_EQ(controller->deviceCount(), 1);
}

// Of the three devices, the one that cannot be opened and the one that cannot be identified are
// left out of the list. Only "ok" remains.
TEST_F(Controller, DevicesThatCannotBeOpenedOrIdentifiedAreLeftOut) {
  auto spec = DeviceSpec(u"closed");
  spec.opens = false;
  bus.plug(spec);
  spec = DeviceSpec(u"anonymous");
  spec.identifiable = false;
  bus.plug(spec);
  bus.plug(DeviceSpec(u"ok"));
  start();
  ASSERT_EQ(controller->deviceCount(), 1);
}

TEST_F(Controller, DestructionWithClaimedDevicesLeavesNoReaderRunning) {
  auto a = bus.plug(DeviceSpec(u"A"));
  auto b = bus.plug(DeviceSpec(u"B"));
  start();
  for (int i = 0; i < 2; ++i) {
    HidDevice* device = nullptr;
    ASSERT_TRUE(controller->ClaimDeviceByIndex(device, i));
    device->setReportHandler(ReportHandler::From([](HidDevice&, std::uint8_t, const std::uint8_t*, std::uint16_t) {}));
    ASSERT_TRUE(device->hasReader());
  }
  // Waits until both readers really hold a read channel, so that the reset below has running
  // readers to stop.
  ASSERT_TRUE(runUntil([&] { return a->openReadChannels() == 1 && b->openReadChannels() == 1; }));
  controller.reset();
  EXPECT_EQ(a->openReadChannels(), 0);
  EXPECT_EQ(b->openReadChannels(), 0);
}

}  // namespace
}  // namespace vestrix::hid
