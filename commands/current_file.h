// The current file: the one file that the compress and decompress commands
// read, the source of a compression or the archive of a restore. An opener of
// the window makes a file current; the next open or the close command ends
// it. It owns the open source, so the file stays open exactly as long as it
// is current.
#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

#include "codec/byte_source.h"

namespace vorsel::commands {

class CurrentFile {
 public:
  // True while a file is current; byteSource() is then open.
  bool fileIsOpen() const { return source_ != nullptr; }
  // Opens `path` for reading and takes its length and bare name. Throws
  // codec::CodecError naming the path when it cannot be opened; no file is
  // current then.
  void open(const QString& path);
  // Makes `source` the current file under the bare name `name`, its length
  // taken now. open(path) comes here with the file it opened.
  void open(const QString& name, std::unique_ptr<codec::ByteSource> source);
  // Ends the current file, if there is one.
  void close();

  // Only while fileIsOpen(). The read position belongs to the passes that
  // read it; each sets it before reading.
  codec::ByteSource& byteSource() { return *source_; }
  // The length in bytes taken when the file was opened.
  qint64 sourceSize() const { return source_size_; }
  // The file's name without its folder. The commands resolve it against the
  // current directory to name what they write; the status bar shows it.
  const QString& name() const { return name_; }

 private:
  std::unique_ptr<codec::ByteSource> source_;
  qint64 source_size_ = 0;
  QString name_;
};

}  // namespace vorsel::commands
