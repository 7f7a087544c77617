#include "core/RunHelpers.h"

namespace tarvolaqb {

QString BatchNumberFromFileName(const QString& fileName) {
    const qsizetype underscore = fileName.indexOf(QLatin1Char('_'));  // -1 when there is none
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const qsizetype extension = dot < 0 ? 0 : fileName.size() - dot;
    return fileName.mid(underscore + 1, fileName.size() - (underscore + 1) - extension);
}

QString BatchPrefixFromFileName(const QString& fileName) {
    const qsizetype underscore = fileName.indexOf(QLatin1Char('_'));
    return underscore <= 0 ? QString() : fileName.left(underscore);
}

}  // namespace tarvolaqb
