#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/PreflightFinding.h"
#include "core/UserInterface.h"

namespace tarvolaqb {

class CompanyListSource;
class Gateway;
class RunStore;
class SettingsStore;

// What an operation works with, as the link has it once started up: the
// settings, the accounting gateway, the run's store on the staging database
// (both null when they are not open), the user's face, the program folder, the clock and the
// background log (null in the window). The link hands it to an operation;
// nothing in an operation reaches back for the link itself.
struct LinkParts {
    SettingsStore& settings;
    Gateway* gateway = nullptr;
    RunStore* store = nullptr;
    UserInterface& ui;
    QString programFolder;  // with a trailing separator
    std::function<QDateTime()> clock;
    QStringList* log = nullptr;

    QString ReportsFolder() const { return programFolder + QStringLiteral("Background_Logs"); }
    // Throws the one stop every operation words alike when the database or
    // the gateway is missing.
    void RequireDatabase() const;
};

// The pre-flight check of a staged batch against these company lists, with
// the settings and mappings of the parts.
std::function<QList<PreflightFinding>(const QStringList&)> PreflightOf(const LinkParts& parts,
                                                                       CompanyListSource& lists);

}  // namespace tarvolaqb
