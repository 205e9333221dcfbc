#include "shell/mg_pack.h"

#include "platform/resources.h"
#include "platform/temp_files.h"
#include "shell/multibyte_compare.h"
#include "shell/pack_format.h"

namespace {

constexpr const char* kTempPrefix = "mgr";

}  // namespace

CMgPack::~CMgPack() { clear(); }

// Every entry's file is made (empty) before any data are written, then the
// data follow in pack order. An attempt that fails part-way removes the files
// it made for the entries it gave up on.
bool CMgPack::open(uint32_t resourceId)
{
    clear();
    const auto pack = pq::findResource(pq::kPackResourceType, resourceId);
    if (!pack)
        return false;

    const std::string tempDir = pq::tempDirectory();
    auto addEntry = [&](std::string_view name, uint32_t size) {
        std::string path = pq::createTempFile(tempDir, kTempPrefix);
        if (path.empty())
            return false;
        entries_.push_back(Entry{std::string(name), std::move(path), size});
        return true;
    };
    size_t cursor = 0;
    if (!pq::walkPackDirectory(*pack, addEntry, &cursor)) {
        discardEntries();
        return false;
    }

    for (const Entry& e : entries_) {
        if (pack->size() - cursor < e.size ||
            !pq::overwriteFile(e.path, pack->data() + cursor, e.size)) {
            discardEntries();
            return false;
        }
        cursor += e.size;
    }
    loaded_ = true;
    return true;
}

const char* CMgPack::pathOf(const char* name) const
{
    if (!loaded_ || !name)
        return nullptr;
    for (const Entry& e : entries_)
        if (pq::equalsIgnoringCaseMultibyte(e.name, name))
            return e.path.c_str();
    return nullptr;
}

void CMgPack::clear()
{
    if (!loaded_)
        return;
    discardEntries();
    loaded_ = false;
}

void CMgPack::discardEntries()
{
    while (!entries_.empty()) {
        pq::removeFile(entries_.front().path);
        entries_.pop_front();
    }
}
