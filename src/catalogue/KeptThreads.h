// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace catalogue {

// Runs helperWork on `helpers` threads besides the calling thread, which runs callerWork meanwhile,
// and returns (or passes on callerWork's exception) once callerWork has ended and every helper that
// started has finished. A helper that has not started by then is not started at all.
//
// The threads are kept for the next call: starting and joining one costs hundreds of microseconds
// on a virtual machine, as much as reading dozens of files, and the buffers a reader keeps for its
// thread stay warm. helperWork must not throw. A thread that cannot start throws std::system_error
// before any of the work has begun.
void runWithHelpers(int helpers, const std::function<void()> &helperWork, const std::function<void()> &callerWork);

} // namespace catalogue
