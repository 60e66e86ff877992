// Prints what makes each clip from 57 on, one clip a line, for make_clips.sh:
// the vocabulary is the one place where a word's text is written down.
//
//   speech_clips
//   57<TAB>en<TAB>normal<TAB>1<TAB>one
//   ...
//
// Columns: clip id, voice (ar or en), pace (normal, fast or fastest), 1 for
// a key's clip or the greeting (said at its own pace only), and the text
// espeak-ng reads: vowelled words, or phonemes in [[...]].

#include <cstdio>

#include "speech/vocabulary.h"

namespace {

const char* PaceName(nimbrel::Pace pace) {
  switch (pace) {
    case nimbrel::Pace::Fast:
      return "fast";
    case nimbrel::Pace::Fastest:
      return "fastest";
    case nimbrel::Pace::Normal:
      break;
  }
  return "normal";
}

}  // namespace

int main(int argc, char**) {
  using namespace nimbrel::speech;
  if (argc != 1) {
    std::fprintf(stderr, "usage: speech_clips\n");
    return 2;
  }
  for (const ClipSource& s : ClipSources()) {
    std::printf("%d\t%s\t%s\t%d\t%.*s\n", s.clip, s.voice == Voice::Arabic ? "ar" : "en", PaceName(s.pace),
                s.key ? 1 : 0, static_cast<int>(s.source.size()), s.source.data());
  }
  // A full disk or a closed pipe must not pass for a complete list.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "speech_clips: the list could not be written\n");
    return 1;
  }
  return 0;
}
