/*
 * Maps the command line's first word, compared upper-cased, to a RunMode; an empty list or an
 * unknown word gives Interactive.
 */
#include "engine/RunMode.h"

namespace tarvolaqb {

RunMode RunModeFromArguments(const QStringList& arguments) {
    if (arguments.isEmpty()) return RunMode::Interactive;
    const QString first = arguments.first().toUpper();
    if (first == QLatin1String("FULLDEBUG")) return RunMode::FullDebug;
    if (first == QLatin1String("LOG")) return RunMode::Log;
    if (first == QLatin1String("BACKGROUND")) return RunMode::Background;
    if (first == QLatin1String("CHECK")) return RunMode::Check;
    if (first == QLatin1String("DOCTOR")) return RunMode::Doctor;
    if (first == QLatin1String("RECONCILE")) return RunMode::Reconcile;
    // For UNDO the third argument decides the dry run, in any letter case; value(2) is empty when
    // it is absent, so UNDO with just a batch number gives Undo.
    if (first == QLatin1String("UNDO"))
        return arguments.value(2).compare(QLatin1String("CHECK"), Qt::CaseInsensitive) == 0
                   ? RunMode::UndoCheck
                   : RunMode::Undo;
    return RunMode::Interactive;
}

}  // namespace tarvolaqb
