#include "platform/url_opener.h"

namespace pq {

// Process lifetime: replaced only through setUrlOpener.
static RecordingUrlOpener g_recordingUrlOpener;
static UrlOpener* g_urlOpener = &g_recordingUrlOpener;

UrlOpener& urlOpener() { return *g_urlOpener; }
void setUrlOpener(UrlOpener* opener) { g_urlOpener = opener ? opener : &g_recordingUrlOpener; }

}  // namespace pq
