#include "resources/stored_bytes.h"

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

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

}  // namespace nimbrel
