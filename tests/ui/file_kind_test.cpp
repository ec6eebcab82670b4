// How names decide the way a file is shown and which file comes next.
#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

#include "ui/state/archive_contents_kind.h"
#include "ui/state/file_kind.h"
#include "ui/state/file_messages.h"
#include "ui/state/next_file.h"

namespace vorsel::ui {
namespace {

// Pins the rules that work on file names alone: the extension is cut from the bare name, its exact
// spelling decides between picture and text, and the next file is sought among names of the same
// kind. An archive is judged by what is left of its name without the suffix. The cases pass plain
// strings and create no files.
TEST(FileExtensionTest, TakesTheLastDotOfTheBareName) {
  // In "/a.b/README" the dot belongs to the folder, so there is no extension, while "trailing."
  // yields a lone dot.
  const struct {
    const char* name;
    const char* extension;
  } cases[] = {
      {"/home/user/photo.Jpg", ".Jpg"},
      {"archive.tar.huf", ".huf"},
      {"/a.b/README", ""},
      {"notes", ""},
      {"trailing.", "."},
      {".profile", ".profile"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fileExtension(QString::fromUtf8(c.name)), QString::fromUtf8(c.extension)) << c.name;
  }
}

TEST(FileExtensionTest, ShowsOnlyTheExactSpellings) {
  for (const char* picture :
       {".BMP", ".JPG", ".bmp", ".jpg", ".jpeg", ".JPEG", ".jpe", ".JPE", ".jfif", ".JFIF"}) {
    EXPECT_TRUE(isPictureExtension(QString::fromLatin1(picture))) << picture;
  }
  // Mixed case such as ".Bmp" is refused although ".bmp" and ".BMP" pass, so a case-insensitive
  // comparison would fail here.
  for (const char* other : {".Bmp", ".Jpeg", ".jPe", ".png", "", ".txt", ".jp"}) {
    EXPECT_FALSE(isPictureExtension(QString::fromLatin1(other))) << other;
  }
  for (const char* text : {".TXT", ".txt", ".RTF", ".rtf"}) {
    EXPECT_TRUE(isTextExtension(QString::fromLatin1(text))) << text;
  }
  for (const char* other : {".Txt", ".text", ".Rtf", ".rtfd", ".doc", ""}) {
    EXPECT_FALSE(isTextExtension(QString::fromLatin1(other))) << other;
  }
}

TEST(NextFileNameTest, StepsInNaturalOrderAndWraps) {
  // Filtered by ".jpg" the order is Img1.jpg, img2.JPG, img10.jpg: digits compare as numbers and
  // case is ignored. A plain string sort would put img10 before img2.
  const QStringList folder = {"img10.jpg", "img2.JPG", "notes.txt", "Img1.jpg", "img1.bmp"};
  const struct {
    const char* current;
    const char* next;
  } cases[] = {
      {"Img1.jpg", "img2.JPG"},
      {"img2.JPG", "img10.jpg"},
      {"img10.jpg", "Img1.jpg"},  // after the last comes the first
      {"img3.jpg", "img10.jpg"},  // a current file that is gone: the next name after it
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nextFileName(folder, c.current, ".jpg"), QString::fromLatin1(c.next)) << c.current;
  }
}

TEST(NextFileNameTest, EveryJpegNameIsOneKind) {
  const QStringList folder = {"a.jpg", "b.jpeg", "c.JPE", "d.jfif", "e.bmp", "f.jpgx"};
  const struct {
    const char* current;
    const char* next;
  } cases[] = {{"a.jpg", "b.jpeg"}, {"b.jpeg", "c.JPE"}, {"c.JPE", "d.jfif"}, {"d.jfif", "a.jpg"}};
  for (const auto& c : cases) {
    EXPECT_EQ(nextFileName(folder, c.current, fileExtension(c.current)), QString(c.next))
        << c.current;
  }
  // The only .bmp in the folder has no successor, so the step doesn't wrap round to the file
  // itself.
  EXPECT_EQ(nextFileName(folder, "e.bmp", ".bmp"), QString());
}

TEST(NextFileNameTest, NothingWhenNoOtherFileMatches) {
  EXPECT_EQ(nextFileName({"only.jpg", "other.bmp"}, "only.jpg", ".jpg"), QString());
  EXPECT_EQ(nextFileName({}, "gone.jpg", ".jpg"), QString());
}

TEST(NextFileNameTest, NamesWithoutExtensionStepAmongThemselves) {
  // An empty extension matches only names that have none, so "a.txt" is passed over.
  EXPECT_EQ(nextFileName({"b", "a.txt", "a", "c"}, "a", ""), QString("b"));
}

TEST(NextFileNameTest, NamesDifferingInCaseOnlyAreBothVisited) {
  const QStringList folder = {"a.jpg", "A.jpg"};
  // "b.jpg" is not in the folder and sorts after both names, so the step wraps to whichever comes
  // first. The test leaves that order open and only requires the two to alternate.
  const QString first = nextFileName(folder, "b.jpg", ".jpg");
  const QString second = nextFileName(folder, first, ".jpg");
  EXPECT_NE(first, second);
  EXPECT_EQ(nextFileName(folder, second, ".jpg"), first);
}

TEST(FileMessagesTest, ReadOnlyMessageJoinsItsLinesWithACarriageReturn) {
  EXPECT_EQ(readOnlyMessage("/tmp/a.txt"),
            QStringLiteral("Файл \"") + QDir::toNativeSeparators("/tmp/a.txt") +
                QStringLiteral("\" имеет атрибут \"Только чтение\".\r"
                               "Попробуйте поменять атрибут."));
}

TEST(ArchiveContentsKindTest, TheNameLessItsSuffixDecides) {
  // The archive suffix matches in any case, the inner extension does not: "scan.BMP.huf" leaves
  // "scan.BMP", a picture, but "notes.Txt.HUF" leaves ".Txt", which is no text spelling.
  const struct {
    const char* name;
    FileKind kind;
  } cases[] = {
      {"/home/user/photo.jpg.HUF", FileKind::kPicture},
      {"scan.BMP.huf", FileKind::kPicture},
      {"notes.txt.Huf", FileKind::kText},
      {"letter.rtf.HUF", FileKind::kText},
      {"notes.Txt.HUF", FileKind::kOther},  // the inner name follows the exact spellings
      {"data.HUF", FileKind::kOther},
      {".HUF", FileKind::kOther},
      {"photo.jpg", FileKind::kOther},  // not an archive
      {"notes.txt.HUF.bak", FileKind::kOther},
  };
  for (const auto& c : cases)
    EXPECT_EQ(archiveContentsKind(QString::fromUtf8(c.name)), c.kind) << c.name;
  EXPECT_TRUE(isArchiveName("a.huf"));
  EXPECT_FALSE(isArchiveName("a.hufx"));
}

}  // namespace
}  // namespace vorsel::ui
