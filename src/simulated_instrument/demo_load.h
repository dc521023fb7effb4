#pragma once

#include <atomic>

namespace vestrix::sim {

// The load a simulated operator applies to the demo's load cell when a
// verification asks for one: set from the program's thread, felt by the
// instrument on the bus's.
class DemoLoad {
 public:
  void apply(double load) { load_.store(load); }
  double applied() const { return load_.load(); }

 private:
  std::atomic<double> load_{0};
};

}  // namespace vestrix::sim
