#include "resources/assets.h"

#include <QDirIterator>
#include <QResource>
#include <QString>

#include "resources/stored_bytes.h"

namespace nimbrel {
namespace {

std::span<const unsigned char> StoredBytes(const QString& path) noexcept {
  // A lookup in the resource tree compiled into the executable: no file, no
  // copy, cheap enough to do on every key press.
  const QResource resource(path);
  // A compressed resource has no bytes in place; the build stores the assets
  // uncompressed, so this only guards against a broken build.
  if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression) {
    return {};
  }
  return {resource.data(), static_cast<std::size_t>(resource.size())};
}

}  // namespace

std::span<const unsigned char> AssetBytes(const char* path) noexcept { return StoredBytes(QString::fromLatin1(path)); }

std::span<const unsigned char> ClipResource(ClipId id) noexcept {
  if (!IsClipId(id)) return {};
  return StoredBytes(QStringLiteral(":/nimbrel/clips/%1.wav").arg(id));
}

void ReleaseStoredAssets() noexcept {
  QDirIterator assets(QStringLiteral(":/nimbrel"), QDir::Files, QDirIterator::Subdirectories);
  while (assets.hasNext()) ReleaseStoredBytes(StoredBytes(assets.next()));
}

}  // namespace nimbrel
