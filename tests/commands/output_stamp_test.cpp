// The window's outputs keep what gzip's keep of their source: "Кодировать"
// and "Декодировать" give the archive and the restored file the source's
// modification time and, where files have them, its permission bits, so a
// private file's archive stays private.
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "commands_fixture.h"

namespace vorsel::commands {
namespace {

class OutputStampTest : public CommandsTest {
 protected:
  // Compresses "secret.txt" into `folder` and restores its archive into
  // `elsewhere`; returns the two outputs.
  QStringList CompressAndRestore(const test_support::TestFolder& elsewhere) {
    feedback.answers = {true};
    commands.compress(Open("secret.txt"));
    feedback.current_directory = elsewhere.path();
    commands.decompress(Open("secret.txt.HUF"));
    EXPECT_EQ(elsewhere.Read("secret.txt"), folder.Read("secret.txt"));
    return {folder.Path("secret.txt.HUF"), elsewhere.Path("secret.txt")};
  }
};

TEST_F(OutputStampTest, ArchiveAndRestoredFileKeepTheSourcesTime) {
  const QString source = folder.Write("secret.txt", Repeated(5000, 's') + "ecret");
  const QDateTime modified = QDateTime::fromSecsSinceEpoch(1'200'000'000);
  {
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
  }

  test_support::TestFolder elsewhere;
  for (const QString& output : CompressAndRestore(elsewhere)) {
    SCOPED_TRACE(output.toStdString());
    const QFileInfo info(output);
    ASSERT_TRUE(info.exists());
    EXPECT_EQ(info.lastModified(), modified);
  }
}

TEST_F(OutputStampTest, ArchiveAndRestoredFileKeepTheSourcesMode) {
#ifdef Q_OS_WIN
  GTEST_SKIP() << "Windows files have no permission bits: Qt shows every file there as readable "
                  "and writable by all";
#endif
  const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  const QString source = folder.Write("secret.txt", Repeated(5000, 's') + "ecret");
  ASSERT_TRUE(QFile::setPermissions(source, kOwnerOnly));

  test_support::TestFolder elsewhere;
  for (const QString& output : CompressAndRestore(elsewhere)) {
    SCOPED_TRACE(output.toStdString());
    const QFileInfo info(output);
    ASSERT_TRUE(info.exists());
    EXPECT_EQ(info.permissions() &
                  ~QFileDevice::Permissions(QFileDevice::ReadUser | QFileDevice::WriteUser),
              kOwnerOnly);
  }
}

}  // namespace
}  // namespace vorsel::commands
