#pragma once

#include <cstddef>
#include <functional>

namespace strategy {

// Runs body(0) ... body(count - 1) on the calling thread and one helper thread (the machines
// the server runs on have two cores or more), and returns when all are done. The calls must not
// depend on each other; each index is done once, on either thread, so results do not depend
// on the split. When the helper is busy with another caller's loop, the caller does all of it.
void parallelFor(std::size_t count, const std::function<void(std::size_t)> &body);

} // namespace strategy
