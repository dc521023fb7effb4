/*
 * Tests how hidraw devices are read from a fake sysfs and /dev tree that SysfsFixture builds on
 * disk. The tests cover the order in which nodes are listed and how each is identified, where the
 * product string, serial number and port come from, and opening with and without a /dev node. They
 * also cover hidraw names that are reused, the parsing of the kernel's HID name, and the decoding
 * of UTF-8 attributes. Each test builds its tree first and then makes a LinuxPlatform rooted in
 * it, with change watching off.
 */
#include "hid/linux/sysfs_hidraw.h"

#include "hid/hid_device.h"
#include "hid/hid_device_controller.h"
#include "hid/linux/linux_platform.h"
#include "hid/manual_gui_thread.h"

#include "support/sysfs_fixture.h"

#include <gtest/gtest.h>

namespace vestrix::hid::linux_hid {
namespace {

// The bytes every fixture device is given; UnopenableNodeIsIdentifiedButNotOpenedForReadWrite
// expects 64-byte input and output lengths from them.
const std::vector<std::uint8_t> kInstrument = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x01, 0x09,
                                               0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x3F,
                                               0x81, 0x02, 0x09, 0x01, 0x95, 0x3F, 0x91, 0x02, 0xC0};

class Sysfs : public ::testing::Test {
 protected:
  // A fresh platform rooted at the fixture's trees. With watching off, only the test changes what
  // it sees.
  LinuxPlatform platform() { return LinuxPlatform({fixture.sysRoot(), fixture.devRoot(), /*watchChanges=*/false}); }
  testing::SysfsFixture fixture;
};

// The order is numeric by N, so hidraw2 comes before hidraw10 even though hidraw10 sorts first as
// a string. The instance is the hex number after the dot in the HID name: "002A" gives 0x2A (42)
// and "0007" gives 7.
TEST_F(Sysfs, EnumeratesInKernelOrderWithInstanceAsIdentity) {
  fixture.addUsb("hidraw10", "0003:1209:0001.002A", "VESTRIX", kInstrument);
  fixture.addVirtual("hidraw2", "0003:1209:0002.0007", "Other", kInstrument);
  const std::vector<HidrawNode> nodes = SysfsHidraw(fixture.sysRoot()).enumerate();
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[0].name, "hidraw2");
  EXPECT_EQ(nodes[0].instance, 7u);
  EXPECT_EQ(nodes[0].productId, 2);
  EXPECT_EQ(nodes[1].name, "hidraw10");
  EXPECT_EQ(nodes[1].instance, 0x2Au);
  EXPECT_EQ(nodes[1].bus, 3);
  EXPECT_EQ(nodes[1].vendorId, 0x1209);

  LinuxPlatform p = platform();
  const std::vector<PnpInfo> scan = p.scan();
  ASSERT_EQ(scan.size(), 2u);
  // scan() carries the instance as devInst and builds the path under the fixture's dev root.
  EXPECT_EQ(scan[1].devInst, 0x2Au);
  EXPECT_EQ(scan[1].devicePath, fixture.devRoot() + "/hidraw10");
}

struct ProductCase {
  const char* name;
  bool usb;
  const char* usbProduct;  // nullptr: attribute missing
  // std::nullopt means the handle reports no product string at all.
  std::optional<std::u16string> expected;
};

// Lets gtest print each case by its name.
void PrintTo(const ProductCase& c, std::ostream* os) { *os << c.name; }

class Product : public Sysfs, public ::testing::WithParamInterface<ProductCase> {};

// A USB device's product comes from its USB attribute; a virtual device falls back to the HID name
// in its uevent.
TEST_P(Product, FromUsbDeviceElseFromUevent) {
  const ProductCase& c = GetParam();
  if (c.usb) {
    fixture.addUsb("hidraw0", "0003:1209:0001.0001", c.usbProduct, kInstrument);
  } else {
    fixture.addVirtual("hidraw0", "0003:1209:0001.0001", "VESTRIX", kInstrument);
  }
  LinuxPlatform p = platform();
  const PnpInfo info = p.scan().at(0);
  // IdentifyOnly opens without any /dev node, and none is added here.
  auto handle = p.open(info, OpenMode::IdentifyOnly);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->productString(), c.expected);
}

// The UTF-8 literal is split because a hex escape goes on through every hex digit, so "\x85c"
// would swallow the 'c'. A USB device without a product attribute yields nullopt and does not fall
// back to the HID name.
INSTANTIATE_TEST_SUITE_P(Cases, Product,
                         ::testing::Values(ProductCase{"usb", true, "VESTRIX", u"VESTRIX"},
                                           ProductCase{"usb_utf8", true,
                                                       "Waga \xC5\x82\xC4\x85"
                                                       "cze",
                                                       u"Waga łącze"},
                                           ProductCase{"usb_without_product", true, nullptr, std::nullopt},
                                           ProductCase{"virtual_uses_hid_name", false, nullptr, u"VESTRIX"}));

// The serial number and the port: the USB device's where it sits on USB,
// else what the virtual device's creator gave (nothing when it gave none).
struct IdentityCase {
  const char* name;
  bool usb;
  const char* serial;  // the USB attribute, or HID_UNIQ
  const char* phys;    // HID_PHYS of a virtual device
  std::u16string expectedSerial;
  std::string expectedPort;
};

void PrintTo(const IdentityCase& c, std::ostream* os) { *os << c.name; }

class Identity : public Sysfs, public ::testing::WithParamInterface<IdentityCase> {};

// The fifth argument to addUsb is the version text, as in the test that reads "0205" back as
// 0x0205.
TEST_P(Identity, SerialNumberAndPort) {
  const IdentityCase& c = GetParam();
  if (c.usb) {
    fixture.addUsb("hidraw0", "0003:1209:0001.0001", "VESTRIX", kInstrument, "0110", c.serial);
  } else {
    fixture.addVirtual("hidraw0", "0003:1209:0001.0001", "VESTRIX", kInstrument, c.serial, c.phys);
  }
  LinuxPlatform p = platform();
  const PnpInfo info = p.scan().at(0);
  // The port is already known from the scan, before any device is claimed.
  EXPECT_EQ(info.portPath, c.expectedPort);
  ManualGuiThread gui;
  HidDeviceController controller(p, gui);
  // The controller's first pass runs here, in the events that ManualGuiThread delivers.
  gui.processEvents();
  HidDevice* device = nullptr;
  ASSERT_TRUE(controller.ClaimDeviceByIndex(device, 0));
  EXPECT_EQ(device->SerialNumber(), c.expectedSerial);
  EXPECT_EQ(device->portPath(), c.expectedPort);
}

// A USB port path is set whether or not a serial exists. A virtual device's port is its HID_PHYS
// text, and both the port and the serial are empty when its creator gave neither.
INSTANTIATE_TEST_SUITE_P(Cases, Identity,
                         ::testing::Values(IdentityCase{"usb", true, "VX-0042", "", u"VX-0042", "1-hidraw0"},
                                           IdentityCase{"usb_without_serial", true, nullptr, "", u"", "1-hidraw0"},
                                           IdentityCase{"virtual", false, "VX-0007", "vestrix-sim/VX-0007", u"VX-0007",
                                                        "vestrix-sim/VX-0007"},
                                           IdentityCase{"virtual_without_either", false, "", "", u"", ""}),
                         [](const ::testing::TestParamInfo<IdentityCase>& info) {
                           // Names each instantiated test after its case.
                           return std::string(info.param.name);
                         });

// Without /dev access the device is still identified from sysfs: that is
// how a VESTRIX without the udev rule is found but not used.
TEST_F(Sysfs, UnopenableNodeIsIdentifiedButNotOpenedForReadWrite) {
  // No /dev node is added, so only sysfs knows the device.
  fixture.addUsb("hidraw0", "0003:1209:0001.0003", "VESTRIX", kInstrument, "0205");
  LinuxPlatform p = platform();
  const PnpInfo info = p.scan().at(0);
  EXPECT_EQ(p.open(info, OpenMode::ReadWrite), nullptr);
  int error = 0;
  EXPECT_EQ(p.openRead(info, &error), nullptr);
  // openRead reports the missing node file as ENOENT.
  EXPECT_EQ(error, ENOENT);

  ManualGuiThread gui;
  HidDeviceController controller(p, gui);
  gui.processEvents();
  ASSERT_EQ(controller.deviceCount(), 1);
  HidDevice* device = nullptr;
  ASSERT_TRUE(controller.ClaimDeviceByIndex(device, 0));
  EXPECT_FALSE(device->OpenedForReadWrite());
  EXPECT_EQ(device->VendorID(), 0x1209);
  // The version text "0205" is read as 0x0205.
  EXPECT_EQ(device->VersionNumber(), 0x0205);
  EXPECT_EQ(device->ProductName(), u"VESTRIX");
  EXPECT_EQ(device->caps().inputReportByteLength, 64);
  EXPECT_EQ(device->caps().outputReportByteLength, 64);
}

TEST_F(Sysfs, ReadWriteOpensWhenTheNodeExists) {
  fixture.addUsb("hidraw0", "0003:1209:0001.0003", "VESTRIX", kInstrument);
  // Creating the node file is all that ReadWrite opening needs here.
  fixture.addDevNode("hidraw0");
  LinuxPlatform p = platform();
  EXPECT_NE(p.open(p.scan().at(0), OpenMode::ReadWrite), nullptr);
}

// hidrawN numbers are reused: a path whose node now belongs to another
// instance is a device that is gone.
TEST_F(Sysfs, ReusedNodeNameIsNotTheOldDevice) {
  // The HID name of hidraw0 is given instance 4 here and instance 5 below.
  fixture.addVirtual("hidraw0", "0003:1209:0001.0004", "VESTRIX", kInstrument);
  LinuxPlatform p = platform();
  const PnpInfo old = p.scan().at(0);
  fixture.remove("hidraw0");
  fixture.addVirtual("hidraw0", "0003:1209:0001.0005", "VESTRIX", kInstrument);
  // The old PnpInfo names hidraw0 with instance 4, but the node now belongs to instance 5, so
  // opening refuses it.
  EXPECT_EQ(p.open(old, OpenMode::IdentifyOnly), nullptr);
  EXPECT_EQ(p.scan().at(0).devInst, 5u);
}

struct NameCase {
  const char* name;
  bool valid;
  std::uint32_t instance;
};

class HidName : public ::testing::TestWithParam<NameCase> {};

TEST_P(HidName, Parses) {
  HidrawNode node;
  // ParseHidName fills the node; the instance is compared only for names it accepts.
  EXPECT_EQ(SysfsHidraw::ParseHidName(GetParam().name, node), GetParam().valid);
  if (GetParam().valid) {
    EXPECT_EQ(node.instance, GetParam().instance);
  }
}

// The instance after the dot is hex and may have more than 4 digits: "1000A" gives 0x1000A. Up to
// 8 digits fit in 32 bits, so FFFFFFFF is accepted and the 9-digit "123456789" is not. A missing
// instance or trailing text is rejected.
INSTANTIATE_TEST_SUITE_P(
    Cases, HidName,
    ::testing::Values(NameCase{"0003:1209:0001.0001", true, 1}, NameCase{"0005:046D:B01A.00FF", true, 255},
                      NameCase{"0003:1209:0001.1000A", true, 0x1000A}, NameCase{"0003:1209:0001", false, 0},
                      NameCase{"hidraw0", false, 0}, NameCase{"0003:1209:0001.0001x", false, 0},
                      // Only the kernel's own form: no sign, blank or 0x.
                      NameCase{"+003:1209:0001.0001", false, 0}, NameCase{" 003:1209:0001.0001", false, 0},
                      NameCase{"0x03:1209:0001.0001", false, 0}, NameCase{"0003:1209:0001.-0001", false, 0},
                      NameCase{"0003:1209:0001.123456789", false, 0},
                      NameCase{"0003:1209:0001.FFFFFFFF", true, 0xFFFFFFFF}));

// A 4-byte sequence becomes a UTF-16 surrogate pair. A lone \xFF and a lead byte \xC5 cut off at
// the end each become U+FFFD, and the literal is split so that 'b' is not read as part of "\xFF".
TEST(Utf8, DecodesAndReplacesInvalidBytes) {
  EXPECT_EQ(Utf8ToUtf16("VESTRIX"), u"VESTRIX");
  EXPECT_EQ(Utf8ToUtf16("\xC5\x82\xF0\x9F\x98\x80"), u"ł\U0001F600");
  EXPECT_EQ(Utf8ToUtf16("a\xFF"
                        "b\xC5"),
            u"a\uFFFDb\uFFFD");
}

}  // namespace
}  // namespace vestrix::hid::linux_hid
