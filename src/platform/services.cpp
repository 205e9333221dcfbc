// The slots of the platform services (see services.h). Each default back end
// is made on first use and lives for the process.
#include "platform/services.h"

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/headless/fixed_work_area.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/no_image_loader.h"
#include "platform/headless/recording_url_opener.h"

namespace pq {

#define PQ_DEFINE_SERVICE(Interface, getter, setter, DefaultBackEnd) \
    namespace {                                                      \
    Interface* installed_##getter = nullptr;                         \
    }                                                                \
    Interface& getter()                                              \
    {                                                                \
        static DefaultBackEnd fallback;                              \
        return installed_##getter ? *installed_##getter : fallback;  \
    }                                                                \
    void setter(Interface* backEnd) { installed_##getter = backEnd; }
PQ_PLATFORM_SERVICES(PQ_DEFINE_SERVICE)
#undef PQ_DEFINE_SERVICE

}  // namespace pq
