// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>
#include <utility>

namespace platform {

// The application's standard error box: a modal message box with the error's message.
void showErrorBox(const QString &message);

// Tests record the messages instead of showing a box; an empty function restores the box.
using ErrorBoxHandler = std::function<void(const QString &message)>;
void setErrorBoxHandler(ErrorBoxHandler handler);

// Runs one event handler; an error escaping it ends the handler and is shown in the error box, as
// Qt must not see an exception unwind through its event loop.
void runHandler(const std::function<void()> &handler);

// A slot that runs the handler through runHandler; connect every event of a window through it.
template <typename Handler>
auto guarded(Handler handler)
{
    return [handler = std::move(handler)](auto &&...) { runHandler(handler); };
}

} // namespace platform
