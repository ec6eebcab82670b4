// The current file: the one file that the compress and decompress commands
// read. An opener makes a file current; the next open or the close command
// ends it.
#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

#include "codec/source_file.h"

namespace vorsel::ui {

class CurrentFile {
 public:
  // True while a file is current; its SourceFile is then open.
  bool FileIsOpen() const { return source_ != nullptr; }
  // Opens `path` for reading and takes its length. Throws codec::CodecError
  // naming the path when it cannot be opened; no file is current then.
  void Open(const QString& path);
  // Ends the current file, if there is one.
  void Close();

  // Only while FileIsOpen().
  codec::SourceFile& SourceFile() { return *source_; }
  // The length in bytes taken when the file was opened.
  qint64 SourceSize() const { return source_size_; }

 private:
  std::unique_ptr<codec::SourceFile> source_;
  qint64 source_size_ = 0;
};

// True when the permission bits that apply to this user forbid writing
// `path`: the read-only state of a file here. Root counts as the owner, so a
// file without the owner's write bit is read-only for root too.
bool IsReadOnly(const QString& path);

}  // namespace vorsel::ui
