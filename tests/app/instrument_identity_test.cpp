// The connected instrument's serial number and port, in the tooltip of the
// connection state: in the window's language, gone with the instrument.

#include "i18n/translation_table.h"

#include "support/window_fixture.h"

namespace vestrix::testing {
namespace {

class InstrumentIdentity : public WindowFixture {
 protected:
  QString tip() const { return window->StatusBar->panelTip(1); }
};

TEST_F(InstrumentIdentity, TheConnectionStateNamesTheSerialNumberAndPort) {
  auto instrument = std::make_shared<sim::VestrixInstrument>();
  hid::sim::SimDeviceSpec spec = sim::VestrixInstrumentSpec(instrument);
  spec.serialNumber = u"VX-0042";
  spec.portPath = "1-3";
  std::shared_ptr<hid::sim::SimDevice> device = bus.plug(spec);
  start();
  ASSERT_TRUE(PumpUntil([&] { return connected(); }));
  // And when it was last verified.
  EXPECT_EQ(tip(), "Serial number: VX-0042\nUSB port: 1-3\nNot verified yet");
  window->LangCombo1Change(i18n::kPolish - 1);
  EXPECT_EQ(tip(), "Numer seryjny: VX-0042\nPort USB: 1-3\nNie sprawdzony");
  bus.unplug(device);
  ASSERT_TRUE(PumpUntil([&] { return disconnected(); }));
  EXPECT_EQ(tip(), "");
}

TEST_F(InstrumentIdentity, AnInstrumentWithoutOneSaysSo) {
  plugInstrument();
  start();
  ASSERT_TRUE(PumpUntil([&] { return connected(); }));
  EXPECT_EQ(tip(), "Serial number: not reported\nNot verified yet");
}

}  // namespace
}  // namespace vestrix::testing
