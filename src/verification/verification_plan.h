#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace vestrix::verification {

// The reference the loads are applied with: a calibrated force standard or
// a set of weights, and its own certificate.
struct ReferenceEquipment {
  QString name;
  QString serial;
  QString certificate;
  double uncertaintyPercent = 0;  // its expanded uncertainty, in % of the load
};

// What a verification is asked to do.
struct VerificationSetup {
  ReferenceEquipment reference;
  double range = 0;                                    // FN, the largest load, in the instrument's unit
  std::vector<double> points{0, 20, 40, 60, 80, 100};  // in % of the range, increasing
  int series = 3;                                      // increasing series
  bool decreasing = false;                             // a decreasing series after the last
  double temperatureC = 20;
  QString operatorName;
  QString className = QStringLiteral("1");
};

constexpr int kLeastPoints = 5;
constexpr int kMostSeries = 10;

// Why the setup cannot be run, or nullopt.
std::optional<QString> SetupProblem(const VerificationSetup& setup);

// Points as a user types them: "0,20,40,60,80,100" (a point or a comma
// for decimals is not allowed: the comma separates). nullopt when a part
// is not a number.
std::optional<std::vector<double>> ParsePoints(const QString& text);
QString PointsText(const std::vector<double>& points);

enum class Pass { Increasing, Decreasing, Unloaded };

// One load the operator applies and the instrument is read at.
struct Step {
  int series = 0;  // 0-based; the decreasing series and the unloading after a series carry its number
  Pass pass = Pass::Increasing;
  int point = 0;  // index into the points; for Unloaded, -1
  double load = 0;
};

// Every step in order: each increasing series through the points, after
// the last of them the decreasing series back down (the top point is
// shared), and after each series the instrument unloaded for its zero.
std::vector<Step> Steps(const VerificationSetup& setup);

}  // namespace vestrix::verification
