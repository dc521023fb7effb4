// The command line where Linux decides: a display to connect to, and the
// real demo program answering in a process of its own.
#include "options/command_line.h"

#include "support/child_process.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace vestrix::options {
namespace {

// The first field is the name that begins each message CheckDisplay prints, as "tool:" below.
const ProgramInfo kInfo{"tool", "Does a thing.", "More about it.", {}, {}};

TEST(CommandLine, WithoutADisplayItSaysSoInOneLine) {
  // The three variables are saved and restored afterwards, but only non-empty values are put back,
  // so a variable set to empty ends up unset.
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  const QByteArray display = qgetenv("DISPLAY");
  const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
  // With all three unset there is no display at all, the first failing case.
  qunsetenv("QT_QPA_PLATFORM");
  qunsetenv("DISPLAY");
  qunsetenv("WAYLAND_DISPLAY");
  ::testing::internal::CaptureStderr();
  // stderr is captured so the exact single line can be compared later.
  EXPECT_FALSE(CheckDisplay(kInfo));
  const std::string said = ::testing::internal::GetCapturedStderr();
  // A display that does not answer: said, rather than Qt's abort.
  qputenv("DISPLAY", ":97");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(CheckDisplay(kInfo));
  const std::string unreachable = ::testing::internal::GetCapturedStderr();
  // With offscreen set, CheckDisplay succeeds even though DISPLAY still names a display that does
  // not answer.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  EXPECT_TRUE(CheckDisplay(kInfo));
  qunsetenv("QT_QPA_PLATFORM");
  qunsetenv("DISPLAY");
  if (!platform.isEmpty()) qputenv("QT_QPA_PLATFORM", platform);
  if (!display.isEmpty()) qputenv("DISPLAY", display);
  if (!wayland.isEmpty()) qputenv("WAYLAND_DISPLAY", wayland);
  EXPECT_EQ(said,
            "tool: no display: set DISPLAY or WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen to run without one\n");
  EXPECT_EQ(unreachable, "tool: the display :97 does not answer: is the X server running, and may this user use it?\n");
}

// The real demo program, where the display does not answer: one line, exit
// 1, never Qt's abort.
TEST(CommandLine, TheDemoWithADisplayThatDoesNotAnswerSaysSoAndEnds) {
  QProcess demo;
  // The demo starts from the test's own environment, and only the display variables are changed.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97"));
  demo.setProcessEnvironment(env);
  demo.start(QStringLiteral(DEMO_PROGRAM), {});
  // The 30 second bound makes a hanging demo fail the test instead of blocking it.
  ASSERT_TRUE(demo.waitForFinished(30000));
  // A normal exit with code 1 separates a stated refusal from a crash or abort.
  EXPECT_EQ(demo.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(demo.exitCode(), 1);
  EXPECT_EQ(demo.readAllStandardError().toStdString(),
            "vestrix-pc-demo: the display :97 does not answer: is the X server running, and may this user use it?\n");
}

// The real demo program.
TEST(CommandLine, TheDemoAnswersAndRefuses) {
  {
    testing::ChildProcess demo(std::vector<std::string>{DEMO_PROGRAM, "--version"});
    EXPECT_EQ(demo.readLine(10000), "vestrix-pc-demo 1.10");
    EXPECT_EQ(demo.wait(), 0);
  }
  {
    testing::ChildProcess demo(std::vector<std::string>{DEMO_PROGRAM, "--bogus"});
    // An unknown option and a --signal value it does not accept both end with exit code 2.
    EXPECT_EQ(demo.wait(), 2);
  }
  {
    testing::ChildProcess demo(std::vector<std::string>{DEMO_PROGRAM, "--signal", "square"});
    EXPECT_EQ(demo.wait(), 2);
  }
  {
    testing::ChildProcess demo(std::vector<std::string>{DEMO_PROGRAM, "--help"});
    std::string help;
    // The help text is gathered before searching it, so the option line and the quoted 'tests'
    // value may appear anywhere in it.
    for (int line = 0; line < 40; ++line) help += demo.readLine(10000) + "\n";  // to its end
    EXPECT_NE(help.find("--signal SIGNAL"), std::string::npos) << help;
    EXPECT_NE(help.find("'tests'"), std::string::npos) << help;
    EXPECT_EQ(demo.wait(), 0);
  }
}

}  // namespace
}  // namespace vestrix::options
