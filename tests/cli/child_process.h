// Starts a program as a child process in a given folder, with its standard
// streams read from and written to files, and waits for its exit status:
// fork and exec on POSIX, CreateProcessW on Windows.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

namespace vorsel::cli::huf_test {

// The files that stand in for the child's standard streams. Relative paths
// are taken from the child's folder; "/dev/null" is the null device on every
// system.
struct ChildStreams {
  std::string input;
  std::string output;
  std::string error;
};

#ifdef _WIN32

// One argument quoted so that the child's CommandLineToArgvW gives it back:
// backslashes double only before a quote.
inline std::wstring QuotedArgument(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

inline std::wstring WideOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())).wstring();
}

inline HANDLE OpenStream(const std::filesystem::path& folder, const std::string& name,
                         bool writing) {
  const std::filesystem::path path =
      name == "/dev/null" ? std::filesystem::path(L"NUL") : folder / WideOf(name);
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return ::CreateFileW(path.c_str(), writing ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited,
                       writing ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Returns the exit status, or -1 when the child could not be started.
inline int RunChild(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                    const ChildStreams& streams) {
  std::wstring command_line;
  for (const std::string& argument : argv)
    command_line += (command_line.empty() ? L"" : L" ") + QuotedArgument(WideOf(argument));
  const HANDLE handles[] = {OpenStream(folder, streams.input, false),
                            OpenStream(folder, streams.output, true),
                            OpenStream(folder, streams.error, true)};
  int status = -1;
  if (handles[0] != INVALID_HANDLE_VALUE && handles[1] != INVALID_HANDLE_VALUE &&
      handles[2] != INVALID_HANDLE_VALUE) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = handles[0];
    startup.hStdOutput = handles[1];
    startup.hStdError = handles[2];
    PROCESS_INFORMATION process{};
    if (::CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                         folder.c_str(), &startup, &process)) {
      ::WaitForSingleObject(process.hProcess, INFINITE);
      DWORD code = 0;
      ::GetExitCodeProcess(process.hProcess, &code);
      status = static_cast<int>(code);
      ::CloseHandle(process.hThread);
      ::CloseHandle(process.hProcess);
    }
  }
  for (const HANDLE handle : handles)
    if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  return status;
}

#else

// For a forked child before its exec: every signal back to its default
// action and none blocked. The tests may run under nohup (HUP ignored) or
// as a shell's background job (INT and QUIT ignored), and an exec keeps
// ignored signals ignored; huf rightly leaves an inherited ignore alone, so
// a test of its signals must give it the dispositions of a terminal's job.
inline void ResetSignals() {
  for (int signal_number = 1; signal_number < NSIG; ++signal_number)
    ::signal(signal_number, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Returns the exit status, 128 + the signal for a child ended by a signal,
// 126 when the streams could not be opened and 127 when exec failed.
inline int RunChild(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                    const ChildStreams& streams) {
  std::vector<char*> arguments;
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);

  const pid_t child = ::fork();
  if (child == 0) {
    ResetSignals();
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    const int in = ::open(streams.input.c_str(), O_RDONLY);
    const int out = ::open(streams.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(streams.error.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) ::_exit(126);
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    ::execv(arguments[0], arguments.data());
    ::_exit(127);
  }
  int wait_status = 0;
  ::waitpid(child, &wait_status, 0);
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

#endif

}  // namespace vorsel::cli::huf_test
