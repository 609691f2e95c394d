// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Windows paths on a Linux host, mapped through Wine's drive links.
//
// Every path the program handles is a Windows path ("\" separator, "X:" drive). Drive x is the
// directory that $WINEPREFIX/dosdevices/x: links to (WINEPREFIX defaults to ~/.wine); without such a
// link C: is $WINEPREFIX/drive_c and Z: is "/". Components are found as Windows finds them: the exact
// name first, else the first directory entry equal to it ignoring letter case.
namespace platform {

// $WINEPREFIX, else ~/.wine. The only environment variable the program reads. WinePrefixError when
// it is set to a relative path, which Wine refuses too.
QString winePrefix();
// Throws the error that every path through the drive map would raise (WinePrefixError), so that a
// program can refuse to start before it shows anything.
void checkDriveMap();

// The host path of a Windows path (expanded first). Components that exist are spelled as stored on
// disk; the first missing one and all after it keep the letter case written. Empty for an unmapped drive.
QString hostPath(const QString &windowsPath);
// For a full path naming an entry of the current directory: the host path with the name as written,
// not looked up; empty for any other path. It is the file Windows opens whenever it exists, so a
// caller that tries it first needs hostPath only when it is missing.
QString hostPathAsWritten(const QString &fullPath);

// The Windows path of a host path: the drive with the deepest root that contains it (ties: the
// lowest letter). "/home/u" becomes "Z:\home\u" when Z: is "/".
QString windowsPath(const QString &hostPath);

// A folder as the user writes it in the settings file: a value beginning with "/" is a host path, and
// gives the Windows path of that folder through the drive map (the value itself when no drive reaches
// it); any other value is a Windows path and is returned as it is.
QString configuredPath(const QString &value);

// Windows' full-path expansion, nothing checked on disk: "/" becomes "\", repeated "\" collapse,
// "." components go, ".." removes the one before it but never climbs above the root, "C:\" stays
// "C:\", a trailing "\" is kept, "\foo" takes the current drive, a relative name (also "C:foo")
// joins the current directory ("C:" alone gives it with a trailing "\"). Periods and blanks are
// trimmed: a component followed by "\" loses one final period, and a path that does not end in "\"
// loses its final periods and blanks ("C:\Data.\Ver2." is "C:\Data\Ver2", "..." the current
// directory with "\").
QString expandFileName(const QString &path);

// The path as Windows would expand it were folder (a full path) the current directory: a relative
// name ("defs", "..\defs") joins folder, "\defs" takes folder's drive, "C:defs" joins folder when it
// is on drive C and C:'s root otherwise. A full path ("C:\defs", "\\srv\share") and "" stay as they are.
QString expandFileNameFrom(const QString &folder, const QString &path);

// The process's current directory as a Windows path: no trailing "\" except at a drive root.
QString currentDirectory();
// Makes an existing directory current (the host process's directory follows); otherwise InOutError.
void setCurrentDirectory(const QString &windowsPath);
// The same for a host directory named exactly, as a user names it on a command line: its Windows
// path (windowsPath) becomes current as it is, trailing blanks or periods of its last name kept, and
// paths within it keep that part when they are expanded. InOutError when no drive reaches it.
void setCurrentHostDirectory(const QString &hostPath);

// Links are followed; a directory is not a file and a file is not a directory.
bool directoryExists(const QString &windowsPath);
bool fileExists(const QString &windowsPath);

// The running program file, as a Windows path: the path the program was started by, made absolute
// against the directory it was started in, with a link left as it is (a link to the program is the
// program file in the link's folder, as a copy would be); the running file itself, links resolved,
// when that path was found through PATH or names another file.
QString programFilePath();

struct WindowsVersion {
    int major = 10;
    int minor = 0;
};
// 10.0 unless a test has set another.
WindowsVersion windowsVersion();
void setWindowsVersion(WindowsVersion version);

// Path strings: the file-name part is the text after the last "\" or ":", the directory part the
// text up to and including it; the extension starts at the last "." that follows them.
QString fileNamePart(const QString &path);
QString directoryPart(const QString &path);
QString extensionPart(const QString &path);
// The path with its extension replaced by newExtension (appended when it has none).
QString changeFileExtension(const QString &path, const QString &newExtension);
QString withTrailingDelimiter(const QString &path);    // "" becomes "\"
QString withoutTrailingDelimiter(const QString &path); // "C:\" becomes "C:"

} // namespace platform
