// Numbers, sizes and dates in Russian under a locale that writes them
// otherwise.
#include <gtest/gtest.h>

#include <QLocale>

#include "ui/state/russian_format.h"

namespace vorsel::ui {
namespace {

// The no-break space that Russian puts between the thousands.
const QString kThousands = QString(QChar(0x00A0));

// The default locale is set to US English so that formatting which followed it would give
// "149,040" and fail here. Afterwards the C locale is left for the tests that run later in the
// process.
class RussianFormatTest : public ::testing::Test {
 protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(RussianFormatTest, NumbersHaveRussianSeparators) {
  EXPECT_EQ(russianLocale().toString(qulonglong{149040}), "149" + kThousands + "040");
  EXPECT_EQ(russianLocale().toString(1.50561, 'f', 4), QString("1,5056"));
}

TEST_F(RussianFormatTest, FileSizes) {
  // The noun follows the last digits: 21 takes the form of 1, and 22 that of 2, but 12 and 112
  // take that of 5. From 1024 on the unit changes and one decimal is kept unless it is zero: 26286
  // / 1024 = 25.67 gives 25,7.
  const struct {
    qint64 bytes;
    QString text;
  } cases[] = {
      {0, "0 байт"},
      {1, "1 байт"},
      {2, "2 байта"},
      {4, "4 байта"},
      {5, "5 байт"},
      {12, "12 байт"},
      {21, "21 байт"},
      {22, "22 байта"},
      {112, "112 байт"},
      {1000, "1" + kThousands + "000 байт"},
      {1023, "1" + kThousands + "023 байта"},
      {1024, "1 КБ"},
      {1536, "1,5 КБ"},
      {26286, "25,7 КБ"},
      {102348, "99,9 КБ"},
      {102350, "100 КБ"},  // 99.95 rounds to 100, written whole
      {262144, "256 КБ"},
      {15360000, "14,6 МБ"},
      {qint64{3} << 30, "3 ГБ"},
      {qint64{5} << 40, "5 ТБ"},
      {qint64{2048} << 40, "2" + kThousands + "048 ТБ"},
  };
  for (const auto& c : cases) EXPECT_EQ(fileSizeText(c.bytes), c.text) << c.bytes;
}

TEST_F(RussianFormatTest, DatesPutTheDayFirst) {
  // The 59 seconds are dropped, not rounded up to 09:06.
  const QDateTime time(QDate(2026, 3, 7), QTime(9, 5, 59));
  EXPECT_EQ(dateTimeText(time), QString("07.03.2026 09:05"));
}

}  // namespace
}  // namespace vorsel::ui
