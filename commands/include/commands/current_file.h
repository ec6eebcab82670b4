// The current file: the one file that the compress and decompress commands
// read, the source of a compression or the archive of a restore. An opener of
// the window makes a file current; the next open or the close command ends
// it. It owns the open source, so the file stays open exactly as long as it
// is current.
#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

#include "codec/byte_source.h"
#include "codec/platform/file_system.h"
#include "codec/source_file.h"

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
  // What the outputs made from the current file take from it (permission
  // bits, owner, times), read now; nothing for a source that is no file.
  std::optional<codec::platform::FileStamp> stamp() const;

 private:
  std::unique_ptr<codec::ByteSource> source_;
  // The source when it is a file that open(path) opened.
  const codec::SourceFile* file_ = nullptr;
  qint64 source_size_ = 0;
  QString name_;
};

}  // namespace vorsel::commands
