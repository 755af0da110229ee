/*
 * Gives callers the store service installed for the running platform.
 */
#include "platform/store/StoreService.h"

#include "platform/Services.h"

namespace platform::store {

std::shared_ptr<IStoreService> DefaultService() { return Installed<IStoreService>(); }

}  // namespace platform::store
