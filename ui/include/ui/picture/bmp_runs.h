// Draws run-length coded BMP pixels: RLE8, RLE4 and OS/2's RLE24.
#pragma once

#include <QByteArrayView>

#include "ui/picture/bmp_canvas.h"
#include "ui/picture/bmp_faults.h"
#include "ui/picture/bmp_layout.h"

namespace vorsel::ui {

// Draws the runs of `pixels` (from the layout's offset to the file's end)
// into `canvas` until the end-of-picture code or the last row, and says what
// was wrong: the codes ending before either with the last row not full,
// pixels beyond the right edge of their row or codes that go on drawing
// past the last row (both dropped), a palette index past the entries the
// file gives (drawn black).
//
// A code is two bytes. A count of 1 to 255 repeats the colour that follows
// (an index, two alternating 4-bit indices, or blue, green and red). A count
// of 0 is an escape: 0 ends the row, 1 ends the picture, 2 moves right and up
// by the next two bytes, 3 to 255 give that many pixels one by one, padded
// to an even number of bytes. Pixels that a move skips keep the canvas's
// colour; pixels past the right edge or the last row are dropped.
BmpFaults drawBmpRuns(const BmpLayout& layout, QByteArrayView pixels, BmpCanvas& canvas);

}  // namespace vorsel::ui
