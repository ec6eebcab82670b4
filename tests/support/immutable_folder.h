// A test folder that nothing can be created in, removed from or renamed in,
// even by root: chattr +i, where the file system and the test's rights allow
// it. The mark is taken off again at the end of the scope.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace vorsel::test_support {

class ImmutableFolder {
 public:
  explicit ImmutableFolder(QString path) : path_(std::move(path)) {
    made_ = Chattr(QStringLiteral("+i"));
  }
  ~ImmutableFolder() {
    if (made_) Chattr(QStringLiteral("-i"));
  }
  ImmutableFolder(const ImmutableFolder&) = delete;
  ImmutableFolder& operator=(const ImmutableFolder&) = delete;

  // False where chattr is missing or refused: the test is then skipped.
  bool made() const { return made_; }

 private:
  bool Chattr(const QString& flag) const {
    QProcess chattr;
    chattr.start(QStringLiteral("chattr"), {flag, path_});
    return chattr.waitForFinished() && chattr.exitStatus() == QProcess::NormalExit &&
           chattr.exitCode() == 0;
  }

  QString path_;
  bool made_ = false;
};

}  // namespace vorsel::test_support
