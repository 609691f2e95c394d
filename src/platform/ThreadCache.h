// SPDX-License-Identifier: MIT
#pragma once

#include <QThreadStorage>

// CHIPSIFT_THREAD_CACHE(Type, name): `Type &name`, an object of the calling thread's own, made at
// its first use in that thread and deleted when the thread ends, for buffers and caches that
// reading threads keep between files. A plain thread_local object everywhere but with mingw-w64,
// whose runtime calls thread_local destructors after the ending thread's storage is freed (the
// reading threads then crash as they end); there Qt's thread storage holds it.
#if defined(__MINGW32__)
#define CHIPSIFT_THREAD_CACHE(Type, name)                                                                              \
    static QThreadStorage<Type *> name##Storage;                                                                       \
    if (!name##Storage.hasLocalData())                                                                                 \
        name##Storage.setLocalData(new Type());                                                                        \
    Type &name = *name##Storage.localData()
#else
#define CHIPSIFT_THREAD_CACHE(Type, name) thread_local Type name
#endif
