// Rich-text (RTF) files for the text preview: a small reader that keeps the
// text and its character formatting and drops everything else.
#pragma once

#include <QByteArray>
#include <QTextDocument>

namespace vorsel::text {

// True when the bytes start with "{\rtf", the mark of a rich-text file.
bool isRichText(const QByteArray& bytes);

// Replaces the contents of `document` with the text of the RTF `bytes`:
// - paragraphs (\par, also \page, \sect, \row), line breaks (\line), tabs
//   (\tab, also \cell) and the escaped characters \{ \} \\;
// - bold, italic and underline (\b \i \ul, ended by \b0 \i0 \ulnone or \ul0),
//   font size (\fsN in half-points), text colour (\colortbl and \cfN), and
//   \plain; each group {} restores the formatting it started with;
// - bytes and \'hh escapes in the code page of their font's \fcharsetN, else
//   of \ansicpgN (1252 by default), and \uN characters, whose \ucN (default 1)
//   fallback characters are skipped;
// - the characters of the Symbol and Wingdings fonts, as bytes or as
//   private-use \uN, as the Unicode characters they draw (symbol_fonts.h);
// - destinations that hold no text are skipped: the font table, the style
//   sheet, document info, pictures, objects, headers and footers, list and
//   revision tables, field instructions, and every group that starts with \*.
// The document ends where its outer group closes; anything after that is
// not read. Any input is accepted: unknown words are ignored, a missing
// closing brace neither fails nor loses text, and groups nested deeper than 1000 levels share the
// formatting of the deepest one. Runs in time linear in the input.
void readRichText(const QByteArray& bytes, QTextDocument& document);

}  // namespace vorsel::text
