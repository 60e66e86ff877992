#include "sound/pulse_library.h"

#include <gtest/gtest.h>

#include <vector>

#include "sound/pulse_output.h"

namespace nimbrel {
namespace {

constexpr char kMissingLibrary[] = "libnimbrel-no-such-library.so.0";

TEST(PulseLibrary, TheInstalledLibraryHasEveryFunctionTheOutputCalls) {
  const auto library = LoadPulseLibrary(kPulseLibrary);
  ASSERT_TRUE(library.has_value());
#define NIMBREL_EXPECT_FOUND(name) EXPECT_NE(library->name, nullptr) << #name;
  NIMBREL_PULSE_FUNCTIONS(NIMBREL_EXPECT_FOUND)
#undef NIMBREL_EXPECT_FOUND
}

// A library that is not there, and one that is there but is not the client.
class UnusableLibrary : public testing::TestWithParam<const char*> {};

TEST_P(UnusableLibrary, LoadsNothing) { EXPECT_FALSE(LoadPulseLibrary(GetParam()).has_value()); }

INSTANTIATE_TEST_SUITE_P(Files, UnusableLibrary, testing::Values(kMissingLibrary, "libc.so.6"));

TEST(PulseOutput, WithoutItsLibraryTakesEveryRequestAndStaysSilent) {
  const std::vector<unsigned char> samples(11025 * 4, 0x40);
  const ClipSound sound{{1}, 2, 11025, SampleWidth::S16LE, samples};
  PulseOutput output(kMissingLibrary);
  for (int i = 0; i < 3; ++i) output.Play(sound);  // the first before the load has failed, likely
  output.Stop();
  output.Play(sound);
  // Ending it joins whatever was started, with nothing left behind.
}

}  // namespace
}  // namespace nimbrel
