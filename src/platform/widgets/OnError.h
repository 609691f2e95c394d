// SPDX-License-Identifier: MIT
#pragma once

#include <exception>
#include <utility>

namespace platform {

// Runs its action when the scope is left by an exception, so a command that hid its button or
// set the hourglass gives them back when a step fails; on the normal way the command runs the
// same action as one of its steps.
template <typename Action>
class OnError {
public:
    explicit OnError(Action action)
        : m_action(std::move(action))
        , m_exceptionsAtEntry(std::uncaught_exceptions())
    {
    }
    ~OnError()
    {
        if (std::uncaught_exceptions() > m_exceptionsAtEntry)
            m_action();
    }
    OnError(const OnError &) = delete;
    OnError &operator=(const OnError &) = delete;

private:
    Action m_action;
    int m_exceptionsAtEntry;
};

} // namespace platform
