// What an open asks for, decided without a window: the kind of file from its
// name and the dialog's filter entry, and the checks before the file opens.
#include <gtest/gtest.h>

#include <algorithm>

#include <QFile>

#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>
#endif

#include "test_folder.h"
#include "ui/state/file_messages.h"
#include "ui/state/open_request.h"

namespace vorsel::ui {
namespace {

TEST(OpenRequestTest, TheNameAndTheFilterEntryDecideTheKind) {
  const struct {
    const char* path;
    int filter_index;  // 0: not from the dialog
    FileKind kind;
  } cases[] = {
      {"/pictures/photo.jpg", 0, FileKind::kPicture},
      {"/pictures/photo.jpg", kImagesFilter, FileKind::kPicture},
      {"/pictures/photo.BMP", kAllFilesFilter, FileKind::kPicture},
      // Filter entry 2 opens any name as another file; a text is still previewed.
      {"/pictures/photo.bmp", kArchivesFilter, FileKind::kOther},
      {"/notes/notes.txt", kArchivesFilter, FileKind::kText},
      {"/notes/NOTES.TXT", 0, FileKind::kText},
      // Other spellings are other files.
      {"/pictures/photo.Jpg", kImagesFilter, FileKind::kOther},
      {"/notes/Notes.Txt", 0, FileKind::kOther},
      {"/archives/notes.txt.HUF", kArchivesFilter, FileKind::kOther},
      {"/plain/README", 0, FileKind::kOther},
  };
  for (const auto& c : cases) {
    const QString path = QString::fromLatin1(c.path);
    const OpenRequest request = c.filter_index == 0 ? OpenRequest::forName(path)
                                                    : OpenRequest::fromDialog(path, c.filter_index);
    EXPECT_EQ(request.path, path);
    EXPECT_EQ(request.kind, c.kind) << c.path << " with filter entry " << c.filter_index;
  }
}

TEST(OpenRequestTest, CheckOpenableRefusesMissingAndReadOnlyFiles) {
  test_support::TestFolder folder;
  EXPECT_TRUE(checkOpenable(folder.WriteSized("plain.dat", 10)));

  folder.WriteSized("locked.dat", 10);
  folder.MakeReadOnly("locked.dat");
  EXPECT_FALSE(checkOpenable(folder.Path("locked.dat")));

  const QString missing = folder.Path("missing.dat");
  try {
    checkOpenable(missing);
    ADD_FAILURE() << "a missing file passed the check";
  } catch (const OpenError& error) {
    EXPECT_EQ(error.text(), missingFileMessage(missing));
  }
}

#ifndef _WIN32
// The user "nobody", whom only the permissions for others let in.
constexpr uid_t kNobody = 65534;

// Makes this process the user nobody, in its user and groups alike, until
// it ends; root's saved user id takes the process back.
class AsNobody {
 public:
  AsNobody() : groups_(static_cast<size_t>(::getgroups(0, nullptr))) {
    const int count = ::getgroups(static_cast<int>(groups_.size()), groups_.data());
    groups_.resize(static_cast<size_t>(std::max(count, 0)));
    changed_ = ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, 0) == 0 &&
               ::setresuid(kNobody, kNobody, 0) == 0;
  }
  // The tests after this one need root back.
  ~AsNobody() {
    EXPECT_EQ(::setresuid(0, 0, 0), 0);
    EXPECT_EQ(::setresgid(0, 0, 0), 0);
    ::setgroups(groups_.size(), groups_.data());
  }
  AsNobody(const AsNobody&) = delete;
  AsNobody& operator=(const AsNobody&) = delete;
  bool changed() const { return changed_; }

 private:
  std::vector<gid_t> groups_;
  bool changed_ = false;
};

// The read-only refusal is for a file that bears the mark (its owner may not
// write it), not for one that only this user may not write: a file of
// root's that nobody can read opens for nobody.
TEST(OpenRequestTest, TheOwnersWriteBitAloneMakesAFileReadOnly) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving files to other owners needs root";
  enum class Outcome { kOpens, kReadOnly, kUnreadable };
  enum class Who { kRoot, kNobody };
  const struct {
    mode_t mode;
    Who owner;
    Who user;
    Outcome outcome;
  } cases[] = {
      {0644, Who::kRoot, Who::kNobody, Outcome::kOpens},  // /usr/share's files for a user
      {0604, Who::kRoot, Who::kNobody, Outcome::kOpens},
      {0666, Who::kRoot, Who::kNobody, Outcome::kOpens},
      {0644, Who::kRoot, Who::kRoot, Outcome::kOpens},
      {0644, Who::kNobody, Who::kNobody, Outcome::kOpens},
      {0644, Who::kNobody, Who::kRoot, Outcome::kOpens},
      {0200, Who::kRoot, Who::kRoot, Outcome::kOpens},  // root reads it all the same
      {0444, Who::kRoot, Who::kNobody, Outcome::kReadOnly},
      {0444, Who::kRoot, Who::kRoot, Outcome::kReadOnly},
      {0444, Who::kNobody, Who::kNobody, Outcome::kReadOnly},
      {0466, Who::kNobody, Who::kNobody, Outcome::kReadOnly},  // others' write bits are no matter
      {0466, Who::kRoot, Who::kNobody, Outcome::kReadOnly},
      {0640, Who::kRoot, Who::kNobody, Outcome::kUnreadable},
      {0204, Who::kNobody, Who::kNobody, Outcome::kUnreadable},  // the owner's bits apply
  };
  test_support::TestFolder folder;
  ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
  int number = 0;
  for (const auto& c : cases) {
    const QString path = folder.WriteSized(QString("file%1.dat").arg(++number), 500);
    const QByteArray native = QFile::encodeName(path);
    const uid_t owner = c.owner == Who::kRoot ? 0 : kNobody;
    ASSERT_EQ(::chown(native.constData(), owner, owner), 0);
    ASSERT_EQ(::chmod(native.constData(), c.mode), 0);
    const char* user = c.user == Who::kRoot ? "root" : "nobody";
    const std::string label = "mode 0" + QString::number(c.mode, 8).toStdString() + ", owner " +
                              (c.owner == Who::kRoot ? "root" : "nobody") + ", user " + user;
    Outcome outcome = Outcome::kOpens;
    {
      std::optional<AsNobody> as_nobody;
      if (c.user == Who::kNobody) {
        as_nobody.emplace();
        ASSERT_TRUE(as_nobody->changed()) << label;
      }
      try {
        if (!checkOpenable(path)) outcome = Outcome::kReadOnly;
      } catch (const OpenError& error) {
        EXPECT_EQ(error.text(), unreadableMessage(path)) << label;
        outcome = Outcome::kUnreadable;
      }
    }
    EXPECT_EQ(outcome, c.outcome) << label;
  }
}
#endif

TEST(OpenRequestTest, FilesOfAHundredBytesOrLessAreTooSmall) {
  EXPECT_TRUE(isTooSmallToCompress(0));
  EXPECT_TRUE(isTooSmallToCompress(100));
  EXPECT_FALSE(isTooSmallToCompress(101));
}

}  // namespace
}  // namespace vorsel::ui
