/*
 * Unpacks an embedded resource pack into one temporary file per entry and maps entry names to
 * those paths. open() walks the pack directory, creating an empty file for each entry, then copies
 * each entry's bytes in turn. Any failure goes through fail(), which deletes every file made so
 * far and records the reason. pathOf() answers only after a complete open.
 */
#include "shell/mg_pack.h"

#include <cerrno>
#include <cstring>

#include "platform/resources.h"
#include "platform/temp_files.h"
#include "shell/multibyte_compare.h"
#include "shell/pack_format.h"

namespace {

constexpr const char* kTempPrefix = "mgr";

std::string folderError(const std::string& dir)
{
    // An empty folder is reported as one too long for the file names.
    if (dir.empty())
        return "the temporary folder (TMPDIR) is too long: the game's file names hold at most " +
               std::to_string(pq::kTempPathMax) + " characters";
    return "temporary folder " + dir + ": " + std::strerror(errno);
}

}  // namespace

CMgPack::~CMgPack() { clear(); }

// Every entry's file is made (empty) before any data are written, then the
// data follow in pack order. An attempt that fails part-way removes the files
// it made for the entries it gave up on.
bool CMgPack::open(uint32_t resourceId)
{
    clear();
    lastError_.clear();
    const auto pack = pq::findResource(pq::kPackResourceType, resourceId);
    if (!pack) return fail("the program carries no resource pack " + std::to_string(resourceId));

    const std::string tempDir = pq::tempDirectory();
    pq::removeDeadProcessFiles(tempDir, kTempPrefix);
    std::string folderProblem;
    auto addEntry = [&](std::string_view name, uint32_t size) {
        std::string path = pq::createTempFile(tempDir, kTempPrefix);
        if (path.empty()) {
            folderProblem = folderError(tempDir);
            return false;
        }
        entries_.push_back(Entry{std::string(name), std::move(path), size});
        return true;
    };
    size_t cursor = 0;
    // A walk that stopped because a file could not be made leaves folderProblem set; otherwise the
    // directory itself is at fault. The cursor then points at the data that follow.
    if (!pq::walkPackDirectory(*pack, addEntry, &cursor))
        return fail(folderProblem.empty() ? "the resource pack's directory is corrupt"
                                          : folderProblem);

    for (const Entry& e : entries_) {
        // Comparing the remaining bytes against the size keeps cursor plus size from overflowing;
        // e.g. 100 bytes left and a 120-byte entry fails.
        if (pack->size() - cursor < e.size) return fail("the resource pack ends inside its data");
        if (!pq::overwriteFile(e.path, pack->data() + cursor, e.size))
            return fail(folderError(tempDir));
        cursor += e.size;
    }
    loaded_ = true;
    return true;
}

bool CMgPack::fail(std::string why)
{
    discardEntries();
    lastError_ = std::move(why);
    return false;
}

const char* CMgPack::pathOf(const char* name) const
{
    if (!loaded_ || !name) return nullptr;
    for (const Entry& e : entries_)
        if (mgEqualsIgnoringCaseMultibyte(e.name, name)) return e.path.c_str();
    return nullptr;
}

void CMgPack::clear()
{
    if (!loaded_) return;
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
