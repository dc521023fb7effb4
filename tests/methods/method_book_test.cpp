// The methods the program keeps beside its settings file.
#include "methods/method_book.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vestrix::methods {
namespace {

TEST(MethodBook, SitsBesideTheSettingsAndKeepsWhatIsSaved) {
  QTemporaryDir dir;
  const QString path = MethodsPathBeside(dir.filePath(QStringLiteral("vestrix.ini")));
  EXPECT_EQ(path, dir.filePath(QStringLiteral("methods.json")));
  // None yet: no methods, and nothing wrong.
  MethodBook book = LoadMethods(path);
  EXPECT_TRUE(book.methods.empty());
  EXPECT_TRUE(book.error.isEmpty());

  Method m;
  m.name = QStringLiteral("Peel");
  m.rules.lowerLimit = 2.5;
  ASSERT_FALSE(SaveMethods(path, {m}));
  book = LoadMethods(path);
  ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
  ASSERT_EQ(book.methods.size(), 1u);
  EXPECT_EQ(book.methods.front(), m);
  EXPECT_EQ(FindMethod(book.methods, QStringLiteral("PEEL")), &book.methods.front());
  EXPECT_EQ(FindMethod(book.methods, QStringLiteral("Peel 2")), nullptr);
}

// A damaged file is said, and nothing of it is taken; a folder in its place
// is neither read nor replaced.
TEST(MethodBook, ADamagedFileOrAFolderIsSaid) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("methods.json"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"({"format": "vestrix-methods", "version": 1, "methods": [{"name": "A", "direction": "up"}]})");
  file.close();
  MethodBook book = LoadMethods(path);
  EXPECT_TRUE(book.methods.empty());
  EXPECT_NE(book.error.toStdString().find("\"direction\""), std::string::npos) << book.error.toStdString();

  const QString folder = dir.filePath(QStringLiteral("folder.json"));
  ASSERT_TRUE(QDir().mkdir(folder));
  EXPECT_EQ(LoadMethods(folder).error, QStringLiteral("not a regular file"));
  EXPECT_TRUE(SaveMethods(folder, {}).has_value());
  EXPECT_TRUE(QFileInfo(folder).isDir());
}

}  // namespace
}  // namespace vestrix::methods
