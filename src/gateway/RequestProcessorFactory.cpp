#include "gateway/RequestProcessorFactory.h"

#include "core/LinkError.h"
#include "sandbox/SandboxRequestProcessor.h"
#ifdef Q_OS_WIN
#include "gateway/com/ComRequestProcessor.h"
#endif

namespace tarvolaqb {

bool IsReckonCompanyFile(const QString& companyFile) {
    return companyFile.trimmed().endsWith(QLatin1String(".qbw"), Qt::CaseInsensitive);
}

std::unique_ptr<RequestProcessor> CreateRequestProcessor(const QString& companyFile) {
    if (IsReckonCompanyFile(companyFile)) {
#ifdef Q_OS_WIN
        return std::make_unique<com::ComRequestProcessor>();
#else
        throw LinkError(QStringLiteral(
            "The Reckon company file %1 can only be opened on Windows, where Reckon and its request "
            "processor are installed. On this machine choose a sandbox company file.")
                            .arg(companyFile));
#endif
    }
    return std::make_unique<sandbox::SandboxRequestProcessor>();
}

}  // namespace tarvolaqb
