/*
 * Detects processor features, then clears those an environment variable names. The first
 * successful call to UsableProcessorFeatures does both and keeps the result for later calls.
 * Builds other than x86-64 with GCC or clang detect nothing, so every feature stays false there.
 */
#include "processor_features.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VORSEL_X86_FEATURES 1
#include <cpuid.h>
#endif

namespace vorsel::codec {
namespace {

constexpr const char* kFeaturesOff = "VORSEL_TEST_FEATURES_OFF";

ProcessorFeatures FeaturesOfThisProcessor() {
  ProcessorFeatures has;
#ifdef VORSEL_X86_FEATURES
  has.avx2 = __builtin_cpu_supports("avx2");
  has.bmi2 = __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
  // clang's __builtin_cpu_supports does not know MOVBE; CPUID leaf 1 tells.
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  // __get_cpuid returns 0 when the leaf is unsupported, and ecx is then not consulted.
  has.movbe = __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_MOVBE) != 0;
#endif
  return has;
}

ProcessorFeatures LessThoseTurnedOff(ProcessorFeatures usable) {
  const char* const off = std::getenv(kFeaturesOff);
  std::string_view words = off ? off : "";
  while (!words.empty()) {
    const std::size_t comma = words.find(',');
    const std::string_view word = words.substr(0, comma);
    // "avx2,,movbe" gives "avx2", an empty word that is skipped, then "movbe"; spaces are not
    // trimmed, so " bmi2" throws.
    words = comma == std::string_view::npos ? std::string_view() : words.substr(comma + 1);
    if (word == "avx2")
      usable.avx2 = false;
    else if (word == "bmi2")
      usable.bmi2 = false;
    else if (word == "movbe")
      usable.movbe = false;
    else if (!word.empty())
      throw std::invalid_argument(std::string(kFeaturesOff) + " names \"" + std::string(word) +
                                  "\"; it knows avx2, bmi2 and movbe");
  }
  return usable;
}

}  // namespace

const ProcessorFeatures& UsableProcessorFeatures() {
  // Concurrent first callers wait for one initialisation; if it throws, the next call tries again.
  static const ProcessorFeatures usable = LessThoseTurnedOff(FeaturesOfThisProcessor());
  return usable;
}

}  // namespace vorsel::codec
