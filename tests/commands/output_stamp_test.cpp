// The window's outputs keep what gzip's keep of their source: "Кодировать"
// and "Декодировать" give the archive and the restored file the source's
// permission bits and modification time, so a private file's archive stays
// private.
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "commands_fixture.h"

namespace vorsel::commands {
namespace {

class OutputStampTest : public CommandsTest {};

TEST_F(OutputStampTest, ArchiveAndRestoredFileKeepTheSourcesModeAndTime) {
  const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  const QString source = folder.Write("secret.txt", Repeated(5000, 's') + "ecret");
  const QDateTime modified = QDateTime::fromSecsSinceEpoch(1'200'000'000);
  {
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
  }
  ASSERT_TRUE(QFile::setPermissions(source, kOwnerOnly));

  feedback.answers = {true};
  commands.compress(Open("secret.txt"));
  test_support::TestFolder elsewhere;
  feedback.current_directory = elsewhere.path();
  commands.decompress(Open("secret.txt.HUF"));

  for (const QString& output : {folder.Path("secret.txt.HUF"), elsewhere.Path("secret.txt")}) {
    SCOPED_TRACE(output.toStdString());
    const QFileInfo info(output);
    ASSERT_TRUE(info.exists());
    EXPECT_EQ(info.permissions() &
                  ~QFileDevice::Permissions(QFileDevice::ReadUser | QFileDevice::WriteUser),
              kOwnerOnly);
    EXPECT_EQ(info.lastModified(), modified);
  }
  EXPECT_EQ(elsewhere.Read("secret.txt"), folder.Read("secret.txt"));
}

}  // namespace
}  // namespace vorsel::commands
