/*
 * Checks two number formats: a general one with up to fifteen significant digits, and a kilobyte
 * text cut to a fixed width. The first is tried with a comma and a point as separator, the second
 * with the comma only.
 */
#include "commands/number_format.h"

#include <gtest/gtest.h>

namespace vorsel::commands {
namespace {

const QLocale kComma(QLocale::Russian);
const QLocale kPoint(QLocale::C);

struct GeneralCase {
  double value;
  const char* comma_text;
};

class GeneralNumberTest : public testing::TestWithParam<GeneralCase> {};

TEST_P(GeneralNumberTest, UsesFifteenDigitsAndTheLocaleSeparator) {
  EXPECT_EQ(generalNumber(GetParam().value, kComma).toStdString(), GetParam().comma_text);
  // Swapping the comma for a point must be the only difference between the locales.
  EXPECT_EQ(generalNumber(GetParam().value, kPoint),
            QString::fromUtf8(GetParam().comma_text).replace(',', '.'));
}

// Rounding happens at the fifteenth digit (2 / 3 ends in 7), and neither large nor small values
// switch to an exponent or gain group separators.
INSTANTIATE_TEST_SUITE_P(
    Values, GeneralNumberTest,
    testing::Values(GeneralCase{1312 / 1000.0, "1,312"}, GeneralCase{2000 / 1000.0, "2"},
                    GeneralCase{0.0, "0"}, GeneralCase{0.001, "0,001"},
                    GeneralCase{81 / 1024.0, "0,0791015625"},
                    GeneralCase{1.0 / 3.0, "0,333333333333333"},
                    GeneralCase{2.0 / 3.0, "0,666666666666667"},
                    GeneralCase{1234567.5, "1234567,5"}, GeneralCase{1e15, "1000000000000000"},
                    GeneralCase{123456789012345678.0, "123456789012346000"},
                    GeneralCase{0.00001234, "0,00001234"}, GeneralCase{-1.5, "-1,5"}));

struct KbCase {
  qint64 bytes;
  const char* comma_text;
};

class KbTextTest : public testing::TestWithParam<KbCase> {};

TEST_P(KbTextTest, CutsToFiveCharactersBelowOneHundredThousandKb) {
  EXPECT_EQ(kbText(GetParam().bytes, kComma).toStdString(), GetParam().comma_text);
}

// The text is cut, not rounded: 1500 / 1024 = 1.4648... gives 1,464, and 4882.8125 keeps its bare
// comma as "4882,". From 100000 kB on, the whole part stays complete and the fraction goes.
INSTANTIATE_TEST_SUITE_P(
    Sizes, KbTextTest,
    testing::Values(KbCase{1536, "1,5"}, KbCase{12640, "12,34"}, KbCase{100, "0,097"},
                    KbCase{5000000, "4882,"}, KbCase{1024, "1"}, KbCase{0, "0"}, KbCase{6, "0,005"},
                    KbCase{81, "0,079"}, KbCase{163, "0,159"}, KbCase{11, "0,010"},
                    KbCase{1500, "1,464"}, KbCase{99999 * 1024LL + 512, "99999"},
                    KbCase{100000 * 1024LL, "100000"}, KbCase{1234567 * 1024LL + 1000, "1234567"},
                    KbCase{(1LL << 31) - 1, "2097151"}));

}  // namespace
}  // namespace vorsel::commands
