// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace platform {

// What tells one file or directory from every other while both exist: its volume and its number on
// it. Two paths (links, other letter case) that reach the same directory have the same identity.
struct FileIdentity {
    quint64 volume = 0;
    quint64 file = 0;
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

// Links followed; nullopt when the path reaches nothing.
std::optional<FileIdentity> fileIdentity(const QString &windowsPath);

} // namespace platform
