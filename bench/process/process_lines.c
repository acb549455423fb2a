/* The peer of the whole-process comparison for lines longer than inih's
 * 200-byte limit: a C program that reads INI lines of any length with
 * getline, splits each at its first "=", trims the blanks around both sides
 * and keeps a copy of every key and value (one array of pairs, each text its
 * own allocation), as process_inih does; lines that are empty or begin with
 * "#" or ";" are skipped. It leaves freeing to the system.
 *
 *   process_lines <file.ini>...
 *
 * Exit status 0 when every file was read and entries were kept, 2 otherwise,
 * 1 on a usage error. Prints ZorProcessReport's line. */
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ZORProcessReport.h"

struct Pair {
  char* key;
  char* value;
};

static char* Copy(const char* text, size_t length) {
  char* copy = malloc(length + 1);
  if (copy != NULL) {
    memcpy(copy, text, length);
    copy[length] = '\0';
  }
  return copy;
}

static int Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

int main(int argc, char** argv) {
  struct Pair* pairs = NULL;
  size_t size = 0, capacity = 0;
  char* line = NULL;
  size_t room = 0;
  int i;
  if (argc < 2) {
    fprintf(stderr, "usage: process_lines <file.ini>...\n");
    return 1;
  }
  for (i = 1; i < argc; ++i) {
    FILE* in = fopen(argv[i], "r");
    ssize_t length;
    if (in == NULL) {
      fprintf(stderr, "process_lines: cannot open %s\n", argv[i]);
      return 2;
    }
    while ((length = getline(&line, &room, in)) >= 0) {
      char* start = line;
      char* stop = line + length;
      char* equals;
      char *keyEnd, *value;
      while (start < stop && Blank(*start)) ++start;
      if (start == stop || *start == '#' || *start == ';') continue;
      equals = memchr(start, '=', (size_t)(stop - start));
      if (equals == NULL) continue;
      keyEnd = equals;
      while (keyEnd > start && Blank(keyEnd[-1])) --keyEnd;
      value = equals + 1;
      while (value < stop && Blank(*value)) ++value;
      while (stop > value && Blank(stop[-1])) --stop;
      if (size == capacity) {
        const size_t grown = capacity == 0 ? 1024 : capacity * 2;
        struct Pair* more = realloc(pairs, grown * sizeof *more);
        if (more == NULL) return 2;
        pairs = more;
        capacity = grown;
      }
      pairs[size].key = Copy(start, (size_t)(keyEnd - start));
      pairs[size].value = Copy(value, (size_t)(stop - value));
      if (pairs[size].key == NULL || pairs[size].value == NULL) return 2;
      ++size;
    }
    fclose(in);
  }
  ZorProcessReport();
  if (size == 0) {
    fprintf(stderr, "process_lines: no entries\n");
    return 2;
  }
  return 0;
}
