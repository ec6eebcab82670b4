// What drawing a BMP's pixel data found wrong with them. The picture shows
// what decodes either way: the faults only say what to tell the user.
#pragma once

namespace vorsel::ui {

struct BmpFaults {
  bool cut_short = false;           // the data end before the picture does
  bool past_row_end = false;        // runs draw beyond the right edge of their rows
  bool past_last_row = false;       // runs go on drawing beyond the last row
  bool index_past_palette = false;  // a pixel names a colour the palette does not give
};

}  // namespace vorsel::ui
