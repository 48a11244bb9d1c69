#include "core/profile_store.h"

namespace lum {

void ProfileStore::SetUp(const std::string& folder, const std::string& extension, const std::string& autoName) {
  folder_ = folder;
  extension_ = extension;
  autoName_ = autoName;
}

bool ProfileStore::Rescan() { return !folder_.empty(); }

bool ProfileStore::SaveProfile(const std::string& /*name*/) {
  ++saves_;
  return false;
}

bool ProfileStore::LoadProfile(const std::string& /*name*/) {
  ++loads_;
  return false;
}

}  // namespace lum
