#include "cli/input_file.h"

#include "cli/platform/standard_input.h"

namespace vorsel::cli {

InputFile::InputFile(const std::string& argument) {
  if (!IsStdin(argument)) {
    source_.emplace(argument);
    return;
  }
  if (StandardInputIsRegularFileAtStart()) {
    source_.emplace(codec::platform::StandardInput(), std::string(kStdinName));
    return;
  }
  copy_ = CopyStandardInput();
  source_.emplace(copy_, std::string(kStdinName));
  source_->Seek(0);
}

InputFile::~InputFile() {
  source_.reset();
  if (copy_ != codec::platform::kNoFile) codec::platform::Close(copy_);
}

}  // namespace vorsel::cli
