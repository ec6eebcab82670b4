// Counts take the noun's form that Russian wants after the number.
#include "ui/code_table/russian_count.h"

#include <gtest/gtest.h>

#include "ui/state/russian_format.h"

namespace vorsel::ui {
namespace {

// Runs countOf over numbers whose last digits pick one of three noun forms, and compares the text
// with the number, a space and the noun. The endings 11, 12 and 14 take the third form although 1,
// 2 and 4 do not, so 111 differs from 101.
TEST(RussianCountTest, TheNounFollowsTheLastDigitsOfTheNumber) {
  const struct {
    qulonglong n;
    const char* noun;
  } cases[] = {
      {0, "значений"},  {1, "значение"},   {2, "значения"},   {4, "значения"},   {5, "значений"},
      {11, "значений"}, {12, "значений"},  {14, "значений"},  {21, "значение"},  {22, "значения"},
      {25, "значений"}, {101, "значение"}, {111, "значений"}, {112, "значений"}, {1004, "значения"},
  };
  for (const auto& test : cases) {
    const QString text = countOf(test.n, QStringLiteral("значение"), QStringLiteral("значения"),
                                 QStringLiteral("значений"));
    // Formatting the expected number through russianLocale keeps any digit grouping in 1004 out of
    // the noun check.
    EXPECT_EQ(text, russianLocale().toString(test.n) + ' ' + QString::fromUtf8(test.noun))
        << test.n;
  }
}

}  // namespace
}  // namespace vorsel::ui
