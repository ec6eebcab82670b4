// A count with its noun in the form Russian wants after it: 1 значение,
// 2 значения, 5 значений, 11 значений, 21 значение.
#pragma once

#include <QString>

namespace vorsel::ui {

// `n` (thousands grouped) and the noun: `one` for 1, 21, 31, …; `few` for
// 2–4, 22–24, …; `many` for the rest, 11–14 among them.
QString countOf(qulonglong n, const QString& one, const QString& few, const QString& many);

}  // namespace vorsel::ui
