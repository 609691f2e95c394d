// SPDX-License-Identifier: MIT
#include "PermissionBits.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The capabilities that pass read, write and search permission by; both lie in the first word.
constexpr quint32 PermissionBypass = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// The calling thread's capabilities, through the system calls themselves: glibc offers no wrapper.
bool threadCapabilities(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool setThreadCapabilities(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

PermissionBitsHonoured::PermissionBitsHonoured()
{
    __user_cap_data_struct data[2];
    if (!threadCapabilities(data))
        return;
    m_savedEffective = data[0].effective;
    data[0].effective &= ~PermissionBypass;
    m_lowered = (m_savedEffective & PermissionBypass) != 0 && setThreadCapabilities(data);
    m_holds = threadCapabilities(data) && (data[0].effective & PermissionBypass) == 0;
}

PermissionBitsHonoured::~PermissionBitsHonoured()
{
    __user_cap_data_struct data[2];
    if (m_lowered && threadCapabilities(data)) {
        data[0].effective = m_savedEffective;
        setThreadCapabilities(data);
    }
}
