// Links the asset library exactly as the program does: passing proves that the
// clips, the icons and the picture are compiled in and registered, with no
// file under resources/ opened.

#include "resources/assets.h"

#include <gtest/gtest.h>

#include <QFile>
#include <limits>

#include "sound/wave.h"
#include "tools/clips/clip_layout.h"

namespace nimbrel {
namespace {

class EmbeddedClip : public testing::TestWithParam<ClipId> {};

TEST_P(EmbeddedClip, IsTheWholeStoredFileAndReadsAsPcmOfItsLayout) {
  const clips::ClipLayout& layout = clips::ClipLayoutOf(GetParam());
  const auto bytes = ClipResource(GetParam());
  const WaveClip clip = ReadWave(bytes);
  const std::size_t frames = clip.samples.size() / layout.FrameBytes();
  EXPECT_TRUE(layout.FreeLength() || frames == layout.frames) << frames << " frames";
  EXPECT_EQ(bytes.size(), layout.FileBytes(frames));

  EXPECT_EQ(clip.channels, layout.channels);
  EXPECT_EQ(clip.sampleRate, 11025);
  EXPECT_EQ(clip.bitsPerSample, layout.bitsPerSample);
  // In place: the samples are the embedded bytes from 46 up to the RIFF end.
  EXPECT_EQ(clip.samples.data(), bytes.data() + 46);
  EXPECT_EQ(clip.samples.size(), layout.DataBytes(frames));
}

INSTANTIATE_TEST_SUITE_P(AllClips, EmbeddedClip, testing::Range(ClipId{1}, kClipCount + 1),
                         [](const auto& info) { return "Clip" + std::to_string(info.param); });

TEST(ClipResource, IsEmptyOutsideItsIds) {
  for (ClipId id : {0, kClipCount + 1, -1, 1000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
    EXPECT_TRUE(ClipResource(id).empty()) << "id " << id;
  }
}

TEST(ClipResource, GivesTheSameBytesEveryTime) {
  EXPECT_EQ(ClipResource(16).data(), ClipResource(16).data());
  EXPECT_NE(ClipResource(15).data(), ClipResource(16).data());
}

TEST(EmbeddedArt, PictureAndIconsAreCompiledIn) {
  struct Art {
    const char* path;
    qint64 bytes;
    const char* magic;
  };
  for (const Art& art : {Art{kFacePicturePath, 632'070, "BM"}, Art{kFacePicture2xPath, 260'695, "\x89PNG"},
                         Art{kMainIconPath, 766, "\0\0\1\0"}, Art{kWindowIconPath, 1'078, "\0\0\1\0"}}) {
    QFile file(QString::fromLatin1(art.path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << art.path;
    EXPECT_EQ(file.size(), art.bytes) << art.path;
    const QByteArray head = file.read(art.magic[0] == 'B' ? 2 : 4);
    EXPECT_EQ(head, QByteArray(art.magic, head.size())) << art.path;
  }
}

}  // namespace
}  // namespace nimbrel
