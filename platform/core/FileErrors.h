#pragma once

#include "PlatformExceptions.h"

// A file that could not be opened for reading: "Cannot open file "%s". %s",
// with the full path and the system's reason.
class EFOpenError : public QnException
{
public:
    EFOpenError(const QString &fileName, const QString &reason);
};

// A file that was opened but cannot be read as what it was opened for: "Cannot read file "%s". %s".
class EReadError : public QnException
{
public:
    EReadError(const QString &fileName, const QString &reason);
};

// A file that could not be created or written: "Cannot create file "%s". %s".
class EFCreateError : public QnException
{
public:
    EFCreateError(const QString &fileName, const QString &reason);
};

// The full path of a file name as the errors show it (relative names are
// taken from the current folder).
QString FullFileName(const QString &fileName);
