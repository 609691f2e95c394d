// SPDX-License-Identifier: MIT
#include "ErrorBox.h"

#include "platform/Errors.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

namespace {
ErrorBoxHandler &errorBoxHandler()
{
    // A function-local static is built on first use, so there is no static initialization order to
    // worry about.
    static ErrorBoxHandler handler;
    return handler;
}
} // namespace

void showErrorBox(const QString &message)
{
    // A non-empty handler takes the message in place of the box. Setting an empty function makes
    // this test false and restores the box.
    if (errorBoxHandler()) {
        errorBoxHandler()(message);
        return;
    }
    // The box is modal over the active window, which may be null when no window of the application
    // is active.
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), message);
}

void setErrorBoxHandler(ErrorBoxHandler handler)
{
    errorBoxHandler() = std::move(handler);
}

void runHandler(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const Error &error) {
        showErrorBox(error.message());
    } catch (const std::exception &error) {
        showErrorBox(QString::fromUtf8(error.what()));
    }
}

} // namespace platform
