// Fonts that the window names but Linux lacks resolve to their metric twins.
#pragma once

namespace vorsel::ui {

// "Times New Roman" becomes Liberation Serif (same metrics), "Small Fonts" a
// small sans-serif. Call once after the application object exists.
void installFontSubstitutes();

}  // namespace vorsel::ui
