// A library that someone has left in the folder the calculator is started
// from, under the name of one the calculator opens. If it is ever loaded, it
// leaves a mark beside itself in that folder.

#include <fcntl.h>
#include <unistd.h>

__attribute__((constructor)) static void MarkLoaded() {
  const int fd = open("planted-library-was-loaded", O_CREAT | O_WRONLY, 0644);
  if (fd >= 0) close(fd);
}
