// What an open asks for, decided without a window: the kind of file from its
// name and the dialog's filter entry, and the checks before the file opens.
#include <gtest/gtest.h>

#include <QFile>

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

TEST(OpenRequestTest, FilesOfAHundredBytesOrLessAreTooSmall) {
  EXPECT_TRUE(isTooSmallToCompress(0));
  EXPECT_TRUE(isTooSmallToCompress(100));
  EXPECT_FALSE(isTooSmallToCompress(101));
}

}  // namespace
}  // namespace vorsel::ui
