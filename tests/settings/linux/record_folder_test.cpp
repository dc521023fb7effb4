// On Linux a record file named without a folder goes where the program is
// started, installed or not.
#include "settings/config_location.h"

#include <gtest/gtest.h>

namespace vestrix::settings {
namespace {

TEST(RecordFolder, IsTheCurrentFolderWhereverTheProgramIs) {
  EXPECT_EQ(RecordFolder("/usr/bin", "/usr/bin"), QString());
  EXPECT_EQ(RecordFolder("/home/u/vestrix", "/usr/bin"), QString());
}

}  // namespace
}  // namespace vestrix::settings
