/*
 * Chooses the request processor from the company file name: the sandbox processor for anything not
 * ending in .qbw, otherwise a COM processor over the routes found on this machine.
 */
#include "gateway/RequestProcessorFactory.h"

#include <QCoreApplication>

#include "core/LinkError.h"
#include "gateway/com/ComRequestProcessor.h"
#include "sandbox/SandboxRequestProcessor.h"

namespace tarvolaqb {

bool IsReckonCompanyFile(const QString& companyFile) {
    // Surrounding blanks are ignored, so " Books.QBW " counts as a Reckon file.
    return companyFile.trimmed().endsWith(QLatin1String(".qbw"), Qt::CaseInsensitive);
}

std::unique_ptr<RequestProcessor> CreateRequestProcessor(const QString& companyFile,
                                                         int replyTimeoutSeconds) {
    if (!IsReckonCompanyFile(companyFile)) return std::make_unique<sandbox::SandboxRequestProcessor>();
    std::vector<std::unique_ptr<com::ProcessorRoute>> routes =
        com::RoutesOfThisMachine(QCoreApplication::applicationDirPath(), replyTimeoutSeconds);
    // With no route found the COM processor cannot be built, so the error names the file and
    // points to the sandbox.
    if (routes.empty())
        throw LinkError(
            QStringLiteral(
                "The Reckon company file %1 can only be opened on Windows, where Reckon and its request "
                "processor are installed. On this machine choose a sandbox company file.")
                .arg(companyFile));
    return std::make_unique<com::ComRequestProcessor>(std::move(routes));
}

}  // namespace tarvolaqb
