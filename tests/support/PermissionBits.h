// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

// While it lives, the permission bits of files and folders stop the calling thread, and the threads it
// starts, even when the test runs as root: the two capabilities that let root pass them by are taken
// out of the thread's effective set, and given back at the end. So a test can take a folder's access
// away with chmod whoever runs it.
class PermissionBitsHonoured {
public:
    PermissionBitsHonoured();
    ~PermissionBitsHonoured();
    PermissionBitsHonoured(const PermissionBitsHonoured &) = delete;
    PermissionBitsHonoured &operator=(const PermissionBitsHonoured &) = delete;

    // Whether the bits stop this thread now; false when the capabilities could not be set aside.
    bool holds() const { return m_holds; }

private:
    quint32 m_savedEffective = 0;
    bool m_lowered = false;
    bool m_holds = false;
};
