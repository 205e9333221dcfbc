// libFuzzer target: any value in the stamp file. Reading it must either keep
// the 16 leading hexadecimal characters or make and write a new stamp of the
// right form.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/clock.h"
#include "platform/headless/profile_store_memory.h"
#include "records/mg_codec.h"
#include "records/mg_stamp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pq::VirtualClock clock;
    clock.set(0xC0FFEE);
    pq::setClock(&clock);
    pq::MemoryProfileStore store;
    const std::string value(reinterpret_cast<const char*>(data), size);
    store.writeFileString(kMgStampFile, kMgStampSection, "PQ210", value);

    MgInfo record{};
    MgReadStamp(store, "PQ210", record);
    const std::string written = *store.readFileString(kMgStampFile, kMgStampSection, "PQ210");
    const std::string stamp = MgHexEncode(reinterpret_cast<const uint8_t*>(&record), 8);
    const bool kept = written == value;
    if (kept ? value.compare(0, 16, stamp) != 0
             : (written != stamp || record.stampTick != 0xC0FFEE))
        std::abort();
    pq::setClock(nullptr);
    return 0;
}
