/*
 * Finishes every file, then places them in order, so that a failure takes back those already
 * placed and discards the rest; settling comes last, once all are in place.
 */
#include "platform/staged_file_group.h"

namespace pq {

namespace {

bool placeAll(const std::vector<StagedFile*>& files, std::string& error)
{
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i]->commitRevocably(error)) continue;
        for (size_t j = 0; j < i; ++j) files[j]->revert(error);
        for (size_t j = i + 1; j < files.size(); ++j) files[j]->discard();
        return false;
    }
    return true;
}

}  // namespace

bool commitTogether(const std::vector<StagedFile*>& files, std::string& error)
{
    for (StagedFile* file : files)
        if (!file->finish(error)) {
            for (StagedFile* other : files) other->discard();
            return false;
        }
    if (!placeAll(files, error)) return false;
    bool settled = true;
    // Every file is settled even after one fails, because the call comes before the && and is
    // never skipped.
    for (StagedFile* file : files) settled = file->settle(error) && settled;
    return settled;
}

}  // namespace pq
