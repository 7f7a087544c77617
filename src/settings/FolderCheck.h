#pragma once

#include <QString>
#include <QStringList>

namespace tarvolaqb {

struct SettingsValues;

// Why a folder cannot take the files the link writes there: it is missing,
// not a folder, or a file cannot be made in it. Empty when it can. Tried by
// making a file, as permissions alone do not tell (an administrator writes
// anywhere, a network share answers otherwise).
QString FolderWriteProblem(const QString& folder);

// What is wrong with the folders and company file of settings about to be
// saved, one sentence each: the Pending and Processed folders must exist and
// take files, the company file must exist. Only the values that differ from
// the saved ones are checked (all on the first save).
QStringList SettingsPathProblems(const SettingsValues& values, const SettingsValues* saved);

// The question asked before such settings are saved.
QString SavePathsQuestion(const QStringList& problems);

}  // namespace tarvolaqb
