// The package's answers about itself and the open company file: the host
// query (product, version, country, the qbXML versions it speaks, the file's
// mode) and the company query (the company's name).
#include <QFileInfo>

#include "sandbox/RequestContext.h"
#include "sandbox/Xml.h"

namespace tarvolaqb::sandbox {

namespace {

// Every qbXML version the Australian edition lists up to the one it speaks.
const char* const kSupportedVersions[] = {"1.0", "1.1", "2.0", "2.1", "3.0",
                                          "4.0", "4.1", "5.0", "6.0", "6.1"};

}  // namespace

Status HandleHostQuery(RequestContext&, const pugi::xml_node&, pugi::xml_node response) {
    pugi::xml_node host = response.append_child("HostRet");
    AppendText(host, "ProductName", QStringLiteral("Reckon Accounts (sandbox company)"));
    AppendText(host, "MajorVersion", QStringLiteral("33"));
    AppendText(host, "MinorVersion", QStringLiteral("0"));
    AppendText(host, "Country", QStringLiteral("AU"));
    for (const char* version : kSupportedVersions)
        AppendText(host, "SupportedQBXMLVersion", QString::fromLatin1(version));
    AppendText(host, "IsAutomaticLogin", QStringLiteral("false"));
    // The sandbox shares its file: any number of links may open it at once.
    AppendText(host, "QBFileMode", QStringLiteral("MultiUser"));
    return Status::Ok();
}

Status HandleCompanyQuery(RequestContext& context, const pugi::xml_node& request, pugi::xml_node response) {
    pugi::xml_node company = response.append_child("CompanyRet");
    AppendText(company, "IsSampleCompany", QStringLiteral("false"));
    // The company is named after its file, as a new company file in the package is.
    const QString name = QFileInfo(context.file.path()).completeBaseName();
    AppendText(company, "CompanyName", name);
    AppendText(company, "LegalCompanyName", name);
    ApplyIncludeRetElement(request, response);
    return Status::Ok();
}

}  // namespace tarvolaqb::sandbox
