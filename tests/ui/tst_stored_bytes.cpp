// Letting the kernel take back the pages of bytes stored in the program: the
// bytes read the same afterwards, stored bytes leave memory until touched, and
// bytes anywhere else are left alone.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include <QtTest>

#include "resources/assets.h"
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

unsigned Sum(std::span<const unsigned char> bytes) { return std::accumulate(bytes.begin(), bytes.end(), 0u); }

unsigned char writableStatic[16 * kPage];

}  // namespace

class TestStoredBytes : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QCOMPARE(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), kPage); }

  void storedClipsLeaveMemoryAndReadTheSame() {
    for (nimbrel::ClipId clip = 1; clip <= nimbrel::kClipCount; ++clip) {
      const auto bytes = nimbrel::ClipResource(clip);
      QVERIFY(bytes.size() >= 2 * kPage);
      const unsigned before = Sum(bytes);
      // The first whole page inside the clip.
      const auto start = reinterpret_cast<std::uintptr_t>(bytes.data());
      const auto* inside = reinterpret_cast<const unsigned char*>((start + kPage - 1) / kPage * kPage);
      nimbrel::ReleaseStoredBytes(bytes);
      QVERIFY2(!Resident(inside), qPrintable(QStringLiteral("clip %1").arg(clip)));
      QCOMPARE(Sum(bytes), before);
    }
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

  void theFacePictureIsWholeAfterItsFileIsReleased() {
    nimbrel::TImage first;
    first.setPictureFile(QString::fromLatin1(nimbrel::kFacePicturePath));
    nimbrel::TImage second;  // decodes the released file again
    second.setPictureFile(QString::fromLatin1(nimbrel::kFacePicturePath));
    QCOMPARE(second.picture().size(), QSize(504, 418));
    QCOMPARE(second.picture().toImage(), first.picture().toImage());
  }
};

QTEST_MAIN(TestStoredBytes)
#include "tst_stored_bytes.moc"
