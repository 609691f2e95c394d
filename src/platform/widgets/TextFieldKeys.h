// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace platform {

// Gives a text field the keys of a Windows edit control: Alt with a character is a mnemonic, never
// text. A visible, enabled button with that mnemonic takes the key before the field sees it; any
// other Alt+character is dropped, so Alt+S with Save hidden leaves no "s" in the text. Shift+Enter
// breaks the line as Enter does.
void useTextFieldKeys(QWidget &field);

} // namespace platform
