// SPDX-License-Identifier: MIT
#pragma once

class QAbstractButton;

namespace platform {

// Gives a push button outside a dialog the keys of a Windows button: Enter, on the main keys or the
// keypad, clicks it while it has the focus, as Space does. (Qt's buttons take Enter in dialogs only.)
void clickOnEnter(QAbstractButton &button);

} // namespace platform
