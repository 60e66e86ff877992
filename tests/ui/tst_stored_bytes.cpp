// Letting the kernel take back the pages of bytes stored in the program: the
// bytes read the same afterwards, stored bytes leave memory until touched, and
// bytes anywhere else are left alone. The start-up tuning lets every stored
// asset go once the window's first frame is out.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <numeric>
#include <vector>

#include <QDirIterator>
#include <QtTest>

#include "resources/assets.h"
#include "resources/stored_bytes.h"
#include "tests/sound/recording_output.h"
#include "ui/Unit1.h"
#include "ui/start_up.h"
#include "ui/timage.h"

namespace {

constexpr std::size_t kPage = 4096;

// Whether the page holding `address` is in this process's memory now.
bool Resident(const void* address) {
  const int fd = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  std::uint64_t entry = 0;
  const auto index = reinterpret_cast<std::uintptr_t>(address) / kPage;
  const bool read = pread(fd, &entry, sizeof entry, static_cast<off_t>(index * sizeof entry)) == sizeof entry;
  close(fd);
  return !read || (entry >> 63) != 0;
}

// The first whole page inside `bytes`.
const unsigned char* FirstWholePage(std::span<const unsigned char> bytes) {
  const auto start = reinterpret_cast<std::uintptr_t>(bytes.data());
  return reinterpret_cast<const unsigned char*>((start + kPage - 1) / kPage * kPage);
}

unsigned Sum(std::span<const unsigned char> bytes) { return std::accumulate(bytes.begin(), bytes.end(), 0u); }

unsigned char writableStatic[16 * kPage];

}  // namespace

class TestStoredBytes : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QCOMPARE(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), kPage); }

  // Every clip that holds a whole page: a readout's short words at the
  // faster paces may hold none, and have no page to give back.
  void storedClipsLeaveMemoryAndReadTheSame() {
    int checked = 0;
    for (nimbrel::ClipId clip = 1; clip <= nimbrel::kClipCount; ++clip) {
      const auto bytes = nimbrel::ClipResource(clip);
      QVERIFY(!bytes.empty());
      if (bytes.size() < 2 * kPage) continue;
      ++checked;
      const unsigned before = Sum(bytes);
      nimbrel::ReleaseStoredBytes(bytes);
      QVERIFY2(!Resident(FirstWholePage(bytes)), qPrintable(QStringLiteral("clip %1").arg(clip)));
      QCOMPARE(Sum(bytes), before);
    }
    QVERIFY(checked >= 100);
  }

  void bytesOutsideTheStoredImageStay_data() {
    QTest::addColumn<int>("where");
    QTest::newRow("heap") << 0;
    QTest::newRow("writable static") << 1;
  }
  void bytesOutsideTheStoredImageStay() {
    QFETCH(int, where);
    std::vector<unsigned char> heap(16 * kPage);
    const std::span<unsigned char> bytes =
        where == 0 ? std::span<unsigned char>(heap) : std::span<unsigned char>(writableStatic);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    const unsigned before = Sum(bytes);
    nimbrel::ReleaseStoredBytes(bytes);
    QCOMPARE(Sum(bytes), before);
    QVERIFY(Resident(bytes.data() + 4 * kPage));
  }

  void theFacePictureIsStoredWholeInPlace() {
    const auto stored = nimbrel::AssetBytes(nimbrel::kFacePicturePath);
    QVERIFY(stored.size() >= 2 * kPage);
    QCOMPARE(stored[0], static_cast<unsigned char>('B'));
    QCOMPARE(stored[1], static_cast<unsigned char>('M'));
    // The file's own length, from its header: no byte of it is missing.
    const std::size_t length = stored[2] | stored[3] << 8 | stored[4] << 16 | std::size_t{stored[5]} << 24;
    QCOMPARE(stored.size(), length);
    QVERIFY(nimbrel::AssetBytes(":/nimbrel/no such picture.bmp").empty());
  }

  void theFacePictureIsWholeAfterItsFileIsReleased() {
    nimbrel::TImage first;
    first.setPictureFile(QString::fromLatin1(nimbrel::kFacePicturePath));
    const auto stored = nimbrel::AssetBytes(nimbrel::kFacePicturePath);
    nimbrel::ReleaseStoredBytes(stored);
    QVERIFY(!Resident(FirstWholePage(stored)));
    nimbrel::TImage second;  // decodes the released file again
    second.setPictureFile(QString::fromLatin1(nimbrel::kFacePicturePath));
    QCOMPARE(second.picture().size(), QSize(504, 418));
    QCOMPARE(second.picture().toImage(), first.picture().toImage());
  }

  void theStartUpTuningLetsEveryStoredAssetGoAfterTheFirstFrame() {
    // The face and the clips by name, and whatever else is stored, each with
    // a whole page inside.
    QStringList paths{QString::fromLatin1(nimbrel::kFacePicturePath)};
    for (nimbrel::ClipId clip = 1; clip <= nimbrel::kClipCount; ++clip) {
      if (nimbrel::ClipResource(clip).size() >= 2 * kPage) paths += QStringLiteral(":/nimbrel/clips/%1.wav").arg(clip);
    }
    QDirIterator stored(QStringLiteral(":/nimbrel"), QDir::Files, QDirIterator::Subdirectories);
    while (stored.hasNext()) {
      const QString path = stored.next();
      if (!paths.contains(path) && nimbrel::AssetBytes(qPrintable(path)).size() >= 2 * kPage) paths += path;
    }
    nimbrel::StartUpTuning startUp;
    nimbrel::TForm1 form(std::make_unique<nimbrel::test::RecordingOutput>());
    startUp.Follow(form);
    QSignalSpy painted(&form, &nimbrel::TForm1::FirstFramePainted);
    // Looked up now and not again: a lookup reads the size stored before an
    // asset, and the kernel maps the pages around that one back in with it.
    std::vector<std::span<const unsigned char>> looked;
    for (const QString& path : paths) {
      const auto bytes = nimbrel::AssetBytes(qPrintable(path));
      QVERIFY2(bytes.size() >= 2 * kPage, qPrintable(path));
      QVERIFY(Sum(bytes) > 0);  // read, so every page is in memory now
      QVERIFY2(Resident(FirstWholePage(bytes)), qPrintable(path));
      looked.push_back(bytes);
    }
    form.show();
    QTRY_COMPARE(painted.count(), 1);
    for (std::size_t i = 0; i < looked.size(); ++i) {
      QVERIFY2(!Resident(FirstWholePage(looked[i])), qPrintable(paths[static_cast<qsizetype>(i)]));
    }
  }
};

QTEST_MAIN(TestStoredBytes)
#include "tst_stored_bytes.moc"
