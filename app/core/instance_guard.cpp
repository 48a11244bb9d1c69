/*
 * Takes the per-user lock through a mutex object created on the first Acquire. If creating it
 * throws, mutex_ stays empty and a later call tries again.
 */
#include "core/instance_guard.h"

#include <system_error>

#include "platform/named_mutex.h"

namespace lum {

namespace {
constexpr int kWaitMilliseconds = 100;
}

InstanceGuard::InstanceGuard() = default;
// Defined here because unique_ptr needs the complete NamedMutex type to destroy it.
InstanceGuard::~InstanceGuard() = default;

InstanceGuard::Result InstanceGuard::Acquire(std::string* error) {
  try {
    if (!mutex_) mutex_ = std::make_unique<platform::NamedMutex>(kInstanceMutexName);
    return mutex_->try_lock_for(kWaitMilliseconds) ? Result::Acquired : Result::AnotherInstance;
  } catch (const std::system_error& failure) {
    if (error != nullptr) *error = failure.what();
    return Result::Failed;
  }
}

}  // namespace lum
