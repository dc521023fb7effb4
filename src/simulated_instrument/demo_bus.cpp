#include "simulated_instrument/demo_bus.h"

#include "hid/simulated/sim_bus.h"
#include "simulated_instrument/vestrix_instrument.h"

namespace vestrix::sim {

std::unique_ptr<hid::Platform> MakeDemoBus(const DemoSignal& signal) {
  auto bus = std::make_unique<hid::sim::SimBus>();
  auto instrument = std::make_shared<VestrixInstrument>();
  instrument->withModel([&signal](InstrumentModel& model) {
    model.setSignal(signal.signal);
    model.setVerification(signal.gainErrorPercent, signal.load);
  });
  hid::sim::SimDeviceSpec spec = VestrixInstrumentSpec(instrument);
  // As a real unit names itself: a serial number, and a port to be plugged into.
  spec.serialNumber = u"VX-DEMO-0001";
  spec.portPath = "1-1";
  bus->plug(std::move(spec));
  return bus;
}

}  // namespace vestrix::sim
