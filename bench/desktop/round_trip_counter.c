// Counts the X requests a process waited on a reply for: preloaded into the
// program under measurement (LD_PRELOAD), it wraps the places where a libxcb
// client blocks for the server.
//
//   xcb_wait_for_reply    every generated xcb_*_reply of the core protocol and
//                         of each extension library (Qt's own requests)
//   xcb_wait_for_reply64  Xlib's _XReply: XSync, XQueryPointer and the rest of
//                         libX11, which runs on top of libxcb
//   xcb_request_check     a checked request without a reply; it syncs when the
//                         outcome is not known yet
//
// Inside libxcb the generated reply functions reach xcb_wait_for_reply
// through the PLT, so the wrapper sees them too. A wait counts once per
// request: Xlib waits twice on every reply it reads, and a wait on a request
// older than one already waited on cannot block, since the server answers in
// order. So the figure is the number of replies the program stopped for, the
// same as the replies a protocol trace of it shows (less those it only
// polled with xcb_poll_for_reply or threw away unread).
//
// Contract with the measuring script: PQ_ROUND_TRIP_COUNTER names a regular
// file of at least 16 zero bytes. Word 0 is the count; word 1 is the id of
// the process that counts. The first process that waits on the server claims
// the file; every other one (a forked child, a helper started with this
// library inherited through LD_PRELOAD) counts nothing, so the figure is the
// measured program's alone. The script reads word 0 whenever it likes: the
// page is shared, and every update is one atomic add.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

struct counter_page {
    uint64_t round_trips;
    uint64_t owner_pid;
};

// Set once by claim_counter; NULL when there is no file, when another
// process owns it, and in a forked child.
static struct counter_page* counter = NULL;
static pthread_once_t counter_claimed = PTHREAD_ONCE_INIT;

static void forget_counter_in_child(void) { counter = NULL; }

static struct counter_page* map_counter_file(const char* path)
{
    const int fd = open(path, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        perror("round trip counter: open");
        return NULL;
    }
    struct stat info = {0};
    void* page = MAP_FAILED;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        info.st_size >= (off_t)sizeof(struct counter_page))
        page = mmap(NULL, sizeof(struct counter_page), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    else
        fprintf(stderr, "round trip counter: %s is not a counter file\n", path);
    close(fd);
    return page == MAP_FAILED ? NULL : page;
}

static void claim_counter(void)
{
    const char* path = getenv("PQ_ROUND_TRIP_COUNTER");
    if (path == NULL || path[0] == '\0') return;
    struct counter_page* page = map_counter_file(path);
    if (page == NULL) return;
    uint64_t unowned = 0;
    if (!__atomic_compare_exchange_n(&page->owner_pid, &unowned, (uint64_t)getpid(), 0,
                                     __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST)) {
        munmap(page, sizeof(struct counter_page));
        return;
    }
    pthread_atfork(NULL, NULL, forget_counter_in_child);
    counter = page;
}

// The newest request each connection has waited on, by the low 32 bits of
// its sequence number (all that xcb_wait_for_reply is given).
struct connection_mark {
    xcb_connection_t* connection;
    uint32_t newest_waited;
};
enum { tracked_connections = 16 };
static struct connection_mark marks[tracked_connections];
static pthread_mutex_t marks_lock = PTHREAD_MUTEX_INITIALIZER;

// True when no wait on this connection has reached the request yet. More
// connections than the table holds are counted on every wait.
static int first_wait_for(xcb_connection_t* connection, uint32_t request)
{
    int first = 1;
    pthread_mutex_lock(&marks_lock);
    struct connection_mark* free_mark = NULL;
    struct connection_mark* mark = NULL;
    for (int i = 0; i < tracked_connections && mark == NULL; ++i) {
        if (marks[i].connection == connection)
            mark = &marks[i];
        else if (marks[i].connection == NULL && free_mark == NULL)
            free_mark = &marks[i];
    }
    if (mark == NULL && free_mark != NULL) {
        free_mark->connection = connection;
        free_mark->newest_waited = request;
    } else if (mark != NULL) {
        first = (int32_t)(request - mark->newest_waited) > 0;
        if (first) mark->newest_waited = request;
    }
    pthread_mutex_unlock(&marks_lock);
    return first;
}

static void forget_connection(xcb_connection_t* connection)
{
    pthread_mutex_lock(&marks_lock);
    for (int i = 0; i < tracked_connections; ++i)
        if (marks[i].connection == connection) marks[i].connection = NULL;
    pthread_mutex_unlock(&marks_lock);
}

static void count_round_trip(xcb_connection_t* connection, uint32_t request)
{
    pthread_once(&counter_claimed, claim_counter);
    if (counter != NULL && first_wait_for(connection, request))
        __atomic_fetch_add(&counter->round_trips, 1, __ATOMIC_RELAXED);
}

// The real function. libxcb may sit in a local scope (loaded with Qt's
// platform plugin), where RTLD_NEXT does not look; ask libxcb itself then.
static void* next_definition(void** cache, const char* name)
{
    void* function = __atomic_load_n(cache, __ATOMIC_ACQUIRE);
    if (function != NULL) return function;
    function = dlsym(RTLD_NEXT, name);
    if (function == NULL) {
        void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
        if (xcb != NULL) function = dlsym(xcb, name);
    }
    if (function == NULL) {
        fprintf(stderr, "round trip counter: %s not found\n", name);
        abort();
    }
    __atomic_store_n(cache, function, __ATOMIC_RELEASE);
    return function;
}

typedef void* wait_for_reply_fn(xcb_connection_t*, unsigned int, xcb_generic_error_t**);
typedef void* wait_for_reply64_fn(xcb_connection_t*, uint64_t, xcb_generic_error_t**);
typedef xcb_generic_error_t* request_check_fn(xcb_connection_t*, xcb_void_cookie_t);
typedef void disconnect_fn(xcb_connection_t*);

static void* real_wait_for_reply = NULL;
static void* real_wait_for_reply64 = NULL;
static void* real_request_check = NULL;
static void* real_disconnect = NULL;

void* xcb_wait_for_reply(xcb_connection_t* c, unsigned int request, xcb_generic_error_t** e)
{
    wait_for_reply_fn* next =
        (wait_for_reply_fn*)next_definition(&real_wait_for_reply, "xcb_wait_for_reply");
    count_round_trip(c, (uint32_t)request);
    return next(c, request, e);
}

void* xcb_wait_for_reply64(xcb_connection_t* c, uint64_t request, xcb_generic_error_t** e)
{
    wait_for_reply64_fn* next =
        (wait_for_reply64_fn*)next_definition(&real_wait_for_reply64, "xcb_wait_for_reply64");
    count_round_trip(c, (uint32_t)request);
    return next(c, request, e);
}

xcb_generic_error_t* xcb_request_check(xcb_connection_t* c, xcb_void_cookie_t cookie)
{
    request_check_fn* next =
        (request_check_fn*)next_definition(&real_request_check, "xcb_request_check");
    count_round_trip(c, cookie.sequence);
    return next(c, cookie);
}

// A later connection may get the same address and start again at 1.
void xcb_disconnect(xcb_connection_t* c)
{
    disconnect_fn* next = (disconnect_fn*)next_definition(&real_disconnect, "xcb_disconnect");
    forget_connection(c);
    next(c);
}
