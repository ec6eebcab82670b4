// The current file owns its open source: opening takes the bare name and the
// length, a failed open leaves no file current, closing ends it.
#include <gtest/gtest.h>

#include "codec/codec_error.h"
#include "commands/current_file.h"
#include "test_folder.h"

namespace vorsel::commands {
namespace {

TEST(CurrentFileTest, OpenTakesTheBareNameAndTheLength) {
  test_support::TestFolder folder;
  CurrentFile file;
  EXPECT_FALSE(file.FileIsOpen());
  file.Open(folder.WriteSized("notes.txt", 123));
  ASSERT_TRUE(file.FileIsOpen());
  EXPECT_EQ(file.Name(), QString("notes.txt"));
  EXPECT_EQ(file.SourceSize(), 123);
  EXPECT_EQ(file.SourceFile().Length(), 123u);
}

TEST(CurrentFileTest, AFailedOpenLeavesNoFileCurrent) {
  test_support::TestFolder folder;
  CurrentFile file;
  file.Open(folder.WriteSized("first.bin", 10));
  EXPECT_THROW(file.Open(folder.Path("missing.bin")), codec::CodecError);
  EXPECT_FALSE(file.FileIsOpen());
  EXPECT_EQ(file.Name(), QString());
  EXPECT_EQ(file.SourceSize(), 0);
}

TEST(CurrentFileTest, CloseEndsTheFileAndASecondOpenReplacesIt) {
  test_support::TestFolder folder;
  CurrentFile file;
  file.Open(folder.WriteSized("first.bin", 10));
  file.Open(folder.WriteSized("second.bin", 20));
  EXPECT_EQ(file.Name(), QString("second.bin"));
  EXPECT_EQ(file.SourceSize(), 20);
  file.Close();
  EXPECT_FALSE(file.FileIsOpen());
  EXPECT_EQ(file.Name(), QString());
}

}  // namespace
}  // namespace vorsel::commands
