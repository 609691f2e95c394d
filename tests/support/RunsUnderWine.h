// SPDX-License-Identifier: MIT
#pragma once

// Windows builds only: whether Wine answers for Windows here, for the few cases where Wine is known
// to differ from Windows.
bool runsUnderWine();
