#pragma once
// Internal: the per-user folder of lock files, opened after checking that it is ours and private.

#include <string>
#include <string_view>

#include "unique_fd.h"

namespace platform::detail {

// Creates the folder when missing and returns it opened; throws std::system_error when it cannot be
// made, is not a folder, or belongs to another user.
UniqueFd OpenLockFolder(std::string* path = nullptr);

// The lock file name of a mutex name: safe characters kept, the others escaped as %XX, so that different
// names never share a file and no name reaches outside the folder. Long names are shortened with a hash.
std::string LockFileName(std::string_view mutexName);

}  // namespace platform::detail
