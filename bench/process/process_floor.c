/* The floor of the whole-process comparison: a C program that reads a
 * catalogue file and counts its ';' with memchr, which no parser of the file
 * can beat.
 *
 *   process_floor <file> [--mmap]
 *
 * By default the file is read into one buffer (fstat, then read); with --mmap
 * it is mapped instead. Exit status 0 when the file was read and held at
 * least one ';', 2 otherwise, 1 on a usage error. Prints ZorProcessReport's
 * line. */
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ZORProcessReport.h"

static size_t Count(const char* bytes, size_t size) {
  size_t count = 0;
  const char* end = bytes + size;
  const char* at = bytes;
  while (at < end && (at = memchr(at, ';', (size_t)(end - at))) != NULL) {
    ++count;
    ++at;
  }
  return count;
}

int main(int argc, char** argv) {
  struct stat info;
  size_t count = 0;
  int ok = 0;
  int fd;
  const int mapped = argc == 3 && strcmp(argv[2], "--mmap") == 0;
  if (argc < 2 || argc > 3 || (argc == 3 && !mapped)) {
    fprintf(stderr, "usage: process_floor <file> [--mmap]\n");
    return 1;
  }
  fd = open(argv[1], O_RDONLY);
  if (fd >= 0 && fstat(fd, &info) == 0 && info.st_size > 0) {
    const size_t size = (size_t)info.st_size;
    if (mapped) {
      void* bytes = mmap(NULL, size, PROT_READ, MAP_PRIVATE, fd, 0);
      if (bytes != MAP_FAILED) {
        count = Count(bytes, size);
        ok = 1;
      }
    } else {
      char* bytes = malloc(size);
      size_t done = 0;
      while (bytes != NULL && done < size) {
        const ssize_t got = read(fd, bytes + done, size - done);
        if (got <= 0) break;
        done += (size_t)got;
      }
      if (bytes != NULL && done == size) {
        count = Count(bytes, size);
        ok = 1;
      }
    }
  }
  ZorProcessReport();
  if (!ok || count == 0) {
    fprintf(stderr, "process_floor: %s: not read, or no ';' in it\n", argv[1]);
    return 2;
  }
  return 0;
}
