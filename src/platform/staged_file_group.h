// Several staged files put in place together: all of them or none.
//
// Every file is finished (synced and closed) first, then each takes its
// target's name in turn; when one can't, those already in place get their
// old contents back (a target that was not there is removed again) and the
// rest are discarded, so a failure leaves no new file behind and every old
// one as it was. Only a file system that can't swap two names (RENAME_EXCHANGE)
// keeps a target replaced; the error text then says which.
#pragma once
#include <string>
#include <vector>

#include "platform/staged_file.h"

namespace pq {

// False with `error` naming the first file that failed.
bool commitTogether(const std::vector<StagedFile*>& files, std::string& error);

}  // namespace pq
