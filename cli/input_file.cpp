/*
 * Turns one FILE argument into a byte source and keeps open the handles it reads through. Open
 * picks the handle and notes its identity, then ReadStream or ReadFile builds source_. A regular
 * file of nonzero size is read in place; other input is streamed for a single pass or copied to a
 * temporary file first.
 */
#include "cli/input_file.h"

#include "cli/platform/standard_input.h"
#include "codec/codec_error.h"
#include "codec/source_file.h"

namespace vorsel::cli {

using codec::platform::NativeFile;

InputFile::InputFile(const std::string& argument, Passes passes, Streams streams) {
  try {
    Open(argument, passes, streams);
  } catch (...) {
    // A constructor that throws gets no destructor call, so the handles are closed here. source_
    // is still empty then, since each path assigns it last.
    if (copy_ != codec::platform::kNoFile) codec::platform::Close(copy_);
    if (opened_ != codec::platform::kNoFile) codec::platform::Close(opened_);
    throw;
  }
}

void InputFile::Open(const std::string& argument, Passes passes, Streams streams) {
  if (!IsStdin(argument)) {
    opened_ = codec::platform::OpenForReading(argument, streams);
    identity_ = codec::platform::IdentityOf(opened_, argument);
    regular_ = codec::platform::IsRegularFile(opened_);
    if (!regular_) {
      if (streams == Streams::kRefused)
        throw codec::CodecError(codec::Reason::kNotRegularFile, argument);
      ReadStream(opened_, argument, passes);
      return;
    }
    stamp_ = codec::platform::StampOf(opened_, argument);
    // A size of 0 may hide a file that has bytes all the same.
    ReadFile(opened_, argument, codec::platform::SizeOf(opened_, argument) != 0);
    return;
  }
  // Standard input is never stored in opened_, so neither the destructor nor the constructor's
  // handler closes it.
  const NativeFile input = codec::platform::StandardInput();
  const std::string name(kStdinName);
  identity_ = codec::platform::IdentityOf(input, name);
  regular_ = codec::platform::IsRegularFile(input);
  // `huf -o out < secret` keeps secret private too.
  if (regular_) stamp_ = codec::platform::StampOf(input, name);
  if (!StandardInputIsRegularFileAtStart()) {
    ReadStream(input, name, passes);
    return;
  }
  ReadFile(input, name, codec::platform::SizeOf(input, name) != 0);
}

void InputFile::ReadStream(NativeFile file, const std::string& name, Passes passes) {
  if (passes == Passes::kOne) {
    source_ = std::make_unique<codec::StreamSource>(file, name);
    return;
  }
  // More than one pass needs input that can be reread, so false forces the copy.
  ReadFile(file, name, false);
}

void InputFile::ReadFile(NativeFile file, const std::string& name, bool in_place) {
  if (!in_place) {
    copy_ = CopyToTemporaryFile(file, name);
    file = copy_;
  }
  auto source = std::make_unique<codec::SourceFile>(file, name);
  source->Seek(0);
  source_ = std::move(source);
}

InputFile::~InputFile() {
  // The source was built on these handles, so it goes before they close.
  source_.reset();
  if (copy_ != codec::platform::kNoFile) codec::platform::Close(copy_);
  if (opened_ != codec::platform::kNoFile) codec::platform::Close(opened_);
}

}  // namespace vorsel::cli
