#include "resources/assets.h"

#include <algorithm>
#include <cstddef>
#include <vector>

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

bool ByAddress(std::span<const unsigned char> a, std::span<const unsigned char> b) noexcept {
  return a.data() < b.data();
}

}  // namespace

std::span<const unsigned char> AssetBytes(const char* path) noexcept { return StoredBytes(QString::fromLatin1(path)); }

std::span<const unsigned char> ClipResource(ClipId id) noexcept {
  if (!IsClipId(id)) return {};
  return StoredBytes(QStringLiteral(":/nimbrel/clips/%1.wav").arg(id));
}

void ReleaseStoredAssets() noexcept {
  // Every asset looked up first: a lookup reads the size stored just before
  // the asset's bytes, which would bring back the page it shares with the
  // asset before. Then the assets that lie one after another, with no more
  // than those sizes between them, go as one run: so the pages two small
  // clips share go too, not only those wholly inside one asset.
  std::vector<std::span<const unsigned char>> stored;
  QDirIterator assets(QStringLiteral(":/nimbrel"), QDir::Files, QDirIterator::Subdirectories);
  while (assets.hasNext()) {
    if (const auto bytes = StoredBytes(assets.next()); !bytes.empty()) stored.push_back(bytes);
  }
  std::sort(stored.begin(), stored.end(), ByAddress);
  constexpr std::ptrdiff_t kBetween = 16;  // a size, and padding to align the next asset
  for (std::size_t first = 0; first < stored.size();) {
    std::size_t last = first;
    while (last + 1 < stored.size() && stored[last + 1].data() >= stored[last].data() + stored[last].size() &&
           stored[last + 1].data() - (stored[last].data() + stored[last].size()) <= kBetween) {
      ++last;
    }
    const unsigned char* end = stored[last].data() + stored[last].size();
    ReleaseStoredBytes({stored[first].data(), static_cast<std::size_t>(end - stored[first].data())});
    first = last + 1;
  }
}

}  // namespace nimbrel
