#pragma once

namespace app {

// The platform request that keeps the computer and its display awake. The guard calls it
// only when its state really changes.
class KeepAwake {
public:
    virtual ~KeepAwake() = default;
    virtual void request(bool busy) = 0;
};

} // namespace app
