// A process whose threads a test starts and ends on command, to check how
// the desktop measurement counts threads that come and go. One command a line
// on stdin, each answered with one line on stdout once done:
//   start N   a new thread makes N voluntary context switches (1 ms sleeps),
//             then waits; answers its thread id
//   end       the newest waiting thread ends; answers its thread id once joined
// End of input ends the process.
#define _GNU_SOURCE
#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { max_threads = 16 };

struct worker {
    pthread_t thread;
    int switches;
    int wake[2];   // the main thread writes to end the worker
    int ready[2];  // the worker writes its id when its switches are made
};

static void* run_worker(void* argument)
{
    struct worker* worker = argument;
    const struct timespec millisecond = {0, 1000000};
    for (int i = 0; i < worker->switches; ++i) nanosleep(&millisecond, NULL);
    const pid_t tid = gettid();
    if (write(worker->ready[1], &tid, sizeof tid) != (ssize_t)sizeof tid) return NULL;
    char byte = 0;
    if (read(worker->wake[0], &byte, 1) < 0) return NULL;
    return NULL;
}

int main(void)
{
    static struct worker workers[max_threads];
    int count = 0;
    char line[64] = {0};
    setvbuf(stdout, NULL, _IOLBF, 0);
    while (fgets(line, sizeof line, stdin) != NULL) {
        int switches = 0;
        if (sscanf(line, "start %d", &switches) == 1 && count < max_threads) {
            struct worker* worker = &workers[count++];
            worker->switches = switches;
            pid_t tid = 0;
            if (pipe(worker->wake) != 0 || pipe(worker->ready) != 0 ||
                pthread_create(&worker->thread, NULL, run_worker, worker) != 0 ||
                read(worker->ready[0], &tid, sizeof tid) != (ssize_t)sizeof tid)
                return 1;
            printf("%d\n", (int)tid);
        } else if (strncmp(line, "end", 3) == 0 && count > 0) {
            struct worker* worker = &workers[--count];
            const char byte = 0;
            if (write(worker->wake[1], &byte, 1) != 1 || pthread_join(worker->thread, NULL) != 0)
                return 1;
            printf("ended\n");
        } else {
            fprintf(stderr, "thread_fixture: unknown command %s", line);
            return 2;
        }
    }
    return 0;
}
