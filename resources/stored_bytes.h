#pragma once
// Handing the pages of stored bytes back to the kernel. Bytes stored in the
// program's read-only image (a picture, a clip) are clean copies of the
// executable file: once they are not wanted for a while the kernel may take
// their pages out of the program's memory, and reads them in again, from its
// cache or the file, if they are ever touched.

#include <span>

namespace nimbrel {

// Lets the kernel take back the whole pages inside `bytes`, when they lie in a
// read-only segment of the program or of a library. Does nothing to bytes
// anywhere else, such as the heap, and nothing to the pages the bytes share
// with whatever is stored around them.
void ReleaseStoredBytes(std::span<const unsigned char> bytes) noexcept;

}  // namespace nimbrel
