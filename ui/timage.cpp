#include "ui/timage.h"

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QResource>

#include "ui/left_button.h"
#include "ui/run_handler.h"

namespace nimbrel {
namespace {

struct Span {
  std::uintptr_t begin;
  std::uintptr_t end;
  bool readOnly = false;
};

// Whether [begin, end) lies wholly in a read-only segment of the program or
// of a library, one that relocation never wrote to either.
bool InReadOnlyImage(std::uintptr_t begin, std::uintptr_t end) {
  Span span{begin, end};
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto* span = static_cast<Span*>(data);
        bool loaded = false;
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& header = info->dlpi_phdr[i];
          const std::uintptr_t from = info->dlpi_addr + header.p_vaddr;
          const std::uintptr_t to = from + header.p_memsz;
          const bool overlaps = span->begin < to && from < span->end;
          if (header.p_type == PT_LOAD && overlaps && !(header.p_flags & PF_W)) {
            loaded = span->begin >= from && span->end <= to;
          }
          if (header.p_type == PT_GNU_RELRO && overlaps) return 1;  // written once
        }
        span->readOnly = loaded;
        return loaded ? 1 : 0;
      },
      &span);
  return span.readOnly;
}

}  // namespace

void ReleaseStoredBytes(std::span<const unsigned char> bytes) noexcept {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(bytes.data());
  // Whole pages inside the bytes only: whatever lies around them stays.
  const std::uintptr_t first = (begin + page - 1) / page * page;
  const std::uintptr_t last = (begin + bytes.size()) / page * page;
  if (first >= last || !InReadOnlyImage(first, last)) return;
  madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::setPicture(const QPixmap& picture) {
  picture_ = picture;
  update();
}

void TImage::setPictureFile(const QString& path) {
  pictureFile_ = path;
  QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
  reader.setAutoDetectImageFormat(false);
  setPicture(QPixmap::fromImage(reader.read()));
  // Once decoded, a picture stored in the program is not read again.
  if (path.startsWith(QLatin1Char(':'))) {
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
      ReleaseStoredBytes({resource.data(), static_cast<std::size_t>(resource.size())});
    }
  }
}

void TImage::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.drawPixmap(0, 0, picture_);
}

// Qt's implicit grab keeps every event of a press with the control pressed.
void TImage::mousePressEvent(QMouseEvent* event) {
  if (TakeLeftButton(event)) marked_ = true;
}

// The press that completes a double click captures but does not mark.
void TImage::mouseDoubleClickEvent(QMouseEvent* event) {
  if (TakeLeftButton(event)) marked_ = false;
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
  if (!TakeLeftButton(event)) return;
  const bool fire = marked_ && rect().contains(event->position().toPoint());
  marked_ = false;  // cleared first: a failing handler leaves no click behind
  if (fire && OnClick) RunHandler(OnClick);
}

}  // namespace nimbrel
