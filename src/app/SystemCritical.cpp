/*
 * Keeps the busy state and passes only real changes to the platform, when one is given.
 */
#include "app/SystemCritical.h"

namespace app {

void TSystemCritical::SetBusy(bool value) {
    if (value == isBusy_)
        return;
    isBusy_ = value;
    ApplyBusy(value);
}

void TSystemCritical::ApplyBusy(bool busy) {
    if (platform_)
        platform_->request(busy);
}

} // namespace app
