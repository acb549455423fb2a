/* What every whole-process driver reports about itself, in one line on
 * standard output, for scripts/bench-process.py:
 *
 *   done_ns=<CLOCK_MONOTONIC at the end of the driver's work> peak_rss_kib=<VmHWM>
 *
 * The harness times the process from outside (spawn to reap, on the same
 * clock), so done_ns splits a run into the work and what follows it (the
 * library's unload and the process exit). The peak resident size is read here
 * rather than from wait4's rusage, because Linux folds the resident size of
 * the spawning process (the Python harness) into the child's maximum at exec.
 * Read at the end of the work: whatever teardown frees cannot raise the peak.
 *
 * Linux only (the comparison peers are Debian's). C and C++; no state. */
#ifndef ZOR_PROCESS_REPORT_H
#define ZOR_PROCESS_REPORT_H

#include <stdio.h>
#include <string.h>
#include <time.h>

static inline long long ZorProcessNowNs(void) {
  struct timespec now;
  long long seconds, nanoseconds;
  clock_gettime(CLOCK_MONOTONIC, &now);
  seconds = now.tv_sec;
  nanoseconds = now.tv_nsec;
  return seconds * 1000000000LL + nanoseconds;
}

/* Peak resident set size of this process in KiB (VmHWM), -1 if unreadable. */
static inline long ZorProcessPeakRssKib(void) {
  FILE* status = fopen("/proc/self/status", "r");
  char line[256];
  long kib = -1;
  if (status == NULL) return -1;
  while (fgets(line, sizeof line, status) != NULL) {
    if (strncmp(line, "VmHWM:", 6) == 0) {
      if (sscanf(line + 6, "%ld", &kib) != 1) kib = -1;
      break;
    }
  }
  fclose(status);
  return kib;
}

/* Reads the clock first, so that the report itself falls after done_ns. */
static inline void ZorProcessReport(void) {
  const long long done = ZorProcessNowNs();
  printf("done_ns=%lld peak_rss_kib=%ld\n", done, ZorProcessPeakRssKib());
  fflush(stdout);
}

#endif
