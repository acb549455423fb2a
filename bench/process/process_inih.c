/* The peer of the whole-process comparison: a C program that parses the same
 * entries as an INI file with inih and keeps a copy of every key and value
 * (one array of pairs, each text its own allocation), then exits. Like any
 * program that keeps its data until the end, it leaves freeing it to the
 * system.
 *
 *   process_inih <file.ini>...
 *
 * Several files are parsed one after the other into the same store (every
 * pair kept: the peer does no merge).
 *
 * Exit status 0 when the file parsed without error and held entries, 2
 * otherwise, 1 on a usage error. Prints ZorProcessReport's line. */
#include <ini.h>
#include <stdlib.h>
#include <string.h>

#include "ZORProcessReport.h"

struct Pair {
  char* key;
  char* value;
};

struct Store {
  struct Pair* pairs;
  size_t size;
  size_t capacity;
  int failed;
};

static char* Copy(const char* text) {
  const size_t length = strlen(text) + 1;
  char* copy = malloc(length);
  if (copy != NULL) memcpy(copy, text, length);
  return copy;
}

static int Keep(void* user, const char* section, const char* name, const char* value) {
  struct Store* store = user;
  (void)section;
  if (store->size == store->capacity) {
    const size_t capacity = store->capacity == 0 ? 1024 : store->capacity * 2;
    struct Pair* pairs = realloc(store->pairs, capacity * sizeof *pairs);
    if (pairs == NULL) {
      store->failed = 1;
      return 0;
    }
    store->pairs = pairs;
    store->capacity = capacity;
  }
  store->pairs[store->size].key = Copy(name);
  store->pairs[store->size].value = Copy(value);
  if (store->pairs[store->size].key == NULL || store->pairs[store->size].value == NULL) {
    store->failed = 1;
    return 0;
  }
  store->size++;
  return 1;
}

int main(int argc, char** argv) {
  struct Store store = {NULL, 0, 0, 0};
  int status;
  int i;
  if (argc < 2) {
    fprintf(stderr, "usage: process_inih <file.ini>...\n");
    return 1;
  }
  for (i = 1; i < argc; ++i) {
    status = ini_parse(argv[i], Keep, &store);
    if (status != 0 || store.failed) {
      fprintf(stderr, "process_inih: %s: parse status %d, %zu entries\n", argv[i], status, store.size);
      return 2;
    }
  }
  ZorProcessReport();
  if (store.size == 0) {
    fprintf(stderr, "process_inih: no entries\n");
    return 2;
  }
  return 0;
}
