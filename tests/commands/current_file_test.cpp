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
  EXPECT_FALSE(file.fileIsOpen());
  file.open(folder.WriteSized("notes.txt", 123));
  ASSERT_TRUE(file.fileIsOpen());
  EXPECT_EQ(file.name(), QString("notes.txt"));
  EXPECT_EQ(file.sourceSize(), 123);
  EXPECT_EQ(file.byteSource().Length(), 123u);
}

TEST(CurrentFileTest, AFailedOpenLeavesNoFileCurrent) {
  test_support::TestFolder folder;
  CurrentFile file;
  file.open(folder.WriteSized("first.bin", 10));
  EXPECT_THROW(file.open(folder.Path("missing.bin")), codec::CodecError);
  EXPECT_FALSE(file.fileIsOpen());
  EXPECT_EQ(file.name(), QString());
  EXPECT_EQ(file.sourceSize(), 0);
}

TEST(CurrentFileTest, CloseEndsTheFileAndASecondOpenReplacesIt) {
  test_support::TestFolder folder;
  CurrentFile file;
  file.open(folder.WriteSized("first.bin", 10));
  file.open(folder.WriteSized("second.bin", 20));
  EXPECT_EQ(file.name(), QString("second.bin"));
  EXPECT_EQ(file.sourceSize(), 20);
  file.close();
  EXPECT_FALSE(file.fileIsOpen());
  EXPECT_EQ(file.name(), QString());
}

}  // namespace
}  // namespace vorsel::commands
