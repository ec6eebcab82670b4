// The processor instructions the codec's loops may take: what this
// processor has, less what a test turned off.
//
// VORSEL_TEST_FEATURES_OFF, read once per process, names features to leave
// unused, comma-separated: avx2, bmi2, movbe. The tests run once with each,
// so that every loop is taken on a machine that has a faster one. Unknown
// names are refused at the first ask, so that a mistyped test level cannot
// pass as the native one.
#pragma once

namespace vorsel::codec {

struct ProcessorFeatures {
  bool avx2 = false;
  bool bmi2 = false;   // with BMI1
  bool movbe = false;  // the swapping load
};

// What this processor and this build have, less the features the variable
// turns off. Throws std::invalid_argument naming a word it does not know.
const ProcessorFeatures& UsableProcessorFeatures();

}  // namespace vorsel::codec
