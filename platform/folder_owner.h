#pragma once

#include <QString>

// A program run as another user (root with the user's HOME, "sudo -E") must not take the user's files:
// the copies it saved would belong to it, and every later save by the user would fail.
//
// Why this process may not write in the folder at root: the folder (or, while it does not exist yet, the
// nearest folder above it that does, unless that one is shared by everybody, like /tmp) belongs to another
// user. Empty when it is this user's own.
QString ForeignFolderProblem(const QString& root);
