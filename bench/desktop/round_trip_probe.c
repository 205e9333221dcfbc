// Makes a known number of X round trips of each kind and checks that the
// preloaded round-trip counter saw exactly those. Run by
// round_trip_counter_test.sh with DISPLAY, LD_PRELOAD and
// PQ_ROUND_TRIP_COUNTER set; "--helper" is the started helper's part.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <inttypes.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

// Checks that the preloaded round-trip counter counts exactly the X waits it should. The probe
// opens an Xlib display and its own xcb connection, then confirms it owns the counter file. Each
// case reads word 0 before and after a known pattern of requests and compares the difference with
// the expected count. Mismatches are tallied, and the exit status is 0 only when every case
// matched; set-up problems exit with 2.
static const char* counter_path = NULL;
static int failures = 0;

static uint64_t counter_word(int index)
{
    // The counter words are read fresh from the file on every call with pread, so each read sees
    // the latest atomic add the counter has made.
    uint64_t words[2] = {0, 0};
    const int fd = open(counter_path, O_RDONLY | O_CLOEXEC);
    if (fd < 0 || pread(fd, words, sizeof words, 0) != (ssize_t)sizeof words) {
        perror("round_trip_probe: reading the counter");
        exit(2);
    }
    close(fd);
    return words[index];
}

static void expect_counted(const char* what, uint64_t before, uint64_t expected)
{
    const uint64_t counted = counter_word(0) - before;
    if (counted != expected) ++failures;
    printf("%-44s counted %" PRIu64 ", expected %" PRIu64 "%s\n", what, counted, expected,
           counted == expected ? "" : "  FAILED");
}

static void wait_for_input_focus(xcb_connection_t* connection, int times)
{
    // Each pass sends one request and blocks on its reply, so every wait is on a newer sequence
    // number than the last and counts once.
    for (int i = 0; i < times; ++i)
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), NULL));
}

static xcb_connection_t* connect_or_die(void)
{
    xcb_connection_t* connection = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(connection)) {
        fprintf(stderr, "round_trip_probe: no X server\n");
        exit(2);
    }
    return connection;
}

// Round trips on a connection of its own, in a process that must not count.
static void make_round_trips_elsewhere(void)
{
    xcb_connection_t* connection = connect_or_die();
    wait_for_input_focus(connection, 4);
    xcb_disconnect(connection);
}

static void run_child(int started_helper, const char* self)
{
    const pid_t child = fork();
    if (child == 0) {
        if (started_helper) {
            // The exec'd copy inherits LD_PRELOAD and PQ_ROUND_TRIP_COUNTER, so its counter
            // library finds the owner word already taken; _exit(3) runs only if execl fails.
            execl(self, self, "--helper", (char*)NULL);
            _exit(3);
        }
        // A forked child loses the counter through the atfork handler.
        make_round_trips_elsewhere();
        _exit(0);
    }
    int status = 0;
    // A failed fork, wait or child aborts the whole probe with 2 rather than being counted as a
    // mismatch.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        fprintf(stderr, "round_trip_probe: the child failed\n");
        exit(2);
    }
}

int main(int argc, char** argv)
{
    if (argc > 1 && strcmp(argv[1], "--helper") == 0) {
        make_round_trips_elsewhere();
        return 0;
    }
    counter_path = getenv("PQ_ROUND_TRIP_COUNTER");
    if (counter_path == NULL) {
        fprintf(stderr, "round_trip_probe: PQ_ROUND_TRIP_COUNTER is not set\n");
        return 2;
    }
    // Xlib's connection set-up makes round trips of its own; count from here.
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "round_trip_probe: no X server\n");
        return 2;
    }
    // XSync waits on a reply, so the preloaded library has claimed the counter by now, which the
    // owner check below depends on.
    XSync(display, False);
    xcb_connection_t* connection = connect_or_die();
    if (counter_word(1) != (uint64_t)getpid()) {
        fprintf(stderr, "round_trip_probe: the counter belongs to process %" PRIu64 "\n",
                counter_word(1));
        return 1;
    }

    uint64_t before = counter_word(0);
    wait_for_input_focus(connection, 5);
    expect_counted("replies waited one by one", before, 5);

    before = counter_word(0);
    xcb_get_input_focus_cookie_t batch[4];
    for (int i = 0; i < 4; ++i) batch[i] = xcb_get_input_focus(connection);
    // The first wait, on the newest request, counts; the three older ones fall at or below the
    // connection's mark, so the expected total is 1.
    for (int i = 3; i >= 0; --i) free(xcb_get_input_focus_reply(connection, batch[i], NULL));
    expect_counted("a batch waited on from its newest request", before, 1);

    before = counter_word(0);
    for (int i = 0; i < 3; ++i)
        free(xcb_request_check(connection, xcb_no_operation_checked(connection)));
    expect_counted("checked requests", before, 3);

    before = counter_word(0);
    for (int i = 0; i < 10; ++i) xcb_no_operation(connection);
    xcb_flush(connection);
    expect_counted("requests without a reply", before, 0);

    before = counter_word(0);
    // Xlib's second wait is on the same sequence number, not a newer one, so each sync counts
    // once.
    for (int i = 0; i < 3; ++i) XSync(display, False);
    expect_counted("Xlib syncs (it waits twice on each reply)", before, 3);

    before = counter_word(0);
    run_child(0, argv[0]);
    expect_counted("a forked child on its own connection", before, 0);

    before = counter_word(0);
    run_child(1, argv[0]);
    expect_counted("a helper started with the counter inherited", before, 0);

    xcb_disconnect(connection);
    XCloseDisplay(display);
    return failures == 0 ? 0 : 1;
}
