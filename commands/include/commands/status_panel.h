// The five panels of the window's status bar, from left to right.
#pragma once

namespace vorsel::commands {

enum class Panel {
  kFileName,  // the current file's name without its folder
  kFileSize,  // "Файл: ... kB"
  kResultSize,  // "Архив: ... kB" after a compression, "Исходник: ... kB" after a restore
  kTime,        // the time the last run took
  kRatio,       // "Степень сжатия: ... %"
};
inline constexpr int kPanelCount = static_cast<int>(Panel::kRatio) + 1;

}  // namespace vorsel::commands
