/*
 * Shared test fixtures for gateway tests that run against an in-memory sandbox company.
 * TestMappings stands in for the account, tax and terms lookups. CallLog wraps the sandbox
 * processor and records each session call by name before passing it on. SandboxGateway puts these
 * together: it copies the transformation definitions into a temporary folder, creates a company,
 * builds a Gateway over the folder, mappings and logged processor, and opens a session. Stored and
 * StoredTxn then query the sandbox directly with the gateway's ticket, so tests can check what
 * really got stored without going through the gateway's own reading code.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <memory>

#include "core/LinkError.h"
#include "core/RecordingUserInterface.h"
#include "gateway/Gateway.h"
#include "sandbox/ListImport.h"
#include "sandbox/SandboxRequestProcessor.h"

namespace tarvolaqb::fakes {

// Mapping lookups filled directly by a test; codes compare in any letter case.
class TestMappings : public MappingLookups {
public:
    // Keys are upper-cased both when stored and when looked up. An unmapped code gives an empty
    // QString, because QHash::value returns a default value.
    QString GetAccountCode(const QString& code) const override { return accounts.value(code.toUpper()); }
    QString GetAccountClass(const QString& code) const override { return classes.value(code.toUpper()); }
    QString GetAccountType(const QString& account) const override {
        return accountTypes.value(account.toUpper());
    }
    QString GetTaxCode(const QString& code) const override { return taxCodes.value(code.toUpper()); }
    QString GetSalesTaxItem(const QString& code) const override { return taxItems.value(code.toUpper()); }
    QString GetTermsCode(const QString& code) const override { return terms.value(code.toUpper()); }

    // The account type is keyed by account name, while the account and class are keyed by cost
    // centre. A call without a class stores an empty one for that cost centre.
    void MapAccount(const QString& costCentre, const QString& account, const QString& type,
                    const QString& className = {}) {
        accounts.insert(costCentre.toUpper(), account);
        accountTypes.insert(account.toUpper(), type);
        classes.insert(costCentre.toUpper(), className);
    }

    QHash<QString, QString> accounts, classes, accountTypes, taxCodes, taxItems, terms;
};

// Passes every call on to the sandbox company and notes its name first, so a
// test can see the order of the session calls.
class CallLog : public RequestProcessor {
public:
    // Holds a reference, so the target must outlive the log. Each name is recorded before the call
    // is passed on, so a call that throws still shows in calls.
    explicit CallLog(RequestProcessor& target) : target_(target) {}
    void OpenConnection2(const QString& appID, const QString& appName, ConnectionPreference pref) override {
        calls.append(
            QStringLiteral("OpenConnection2(%1,%2,%3)").arg(appID, appName).arg(static_cast<int>(pref)));
        target_.OpenConnection2(appID, appName, pref);
    }
    QString BeginSession(const QString& file, int mode) override {
        calls.append(QStringLiteral("BeginSession(%1)").arg(mode));
        return target_.BeginSession(file, mode);
    }
    QString ProcessRequest(const QString& ticket, const QString& request) override {
        calls.append(QStringLiteral("ProcessRequest"));
        return target_.ProcessRequest(ticket, request);
    }
    void EndSession(const QString& ticket) override {
        calls.append(QStringLiteral("EndSession"));
        target_.EndSession(ticket);
    }
    void CloseConnection() override {
        calls.append(QStringLiteral("CloseConnection"));
        target_.CloseConnection();
    }
    QStringList calls;

private:
    RequestProcessor& target_;
};

// A program folder with the delivered transformation definitions, a demo
// sandbox company and a gateway with an open session on it.
class SandboxGateway : public ::testing::Test {
protected:
    void SetUp() override { Build({}, true); }

    // The processor is set before the session is opened, so the opening calls go through CallLog.
    // calls is cleared afterwards, so a test sees only the calls it makes itself. Each pause the
    // gateway asks for is recorded in milliseconds instead of being waited out.
    void Build(GatewayMode mode, bool demoCompany) {
        const QDir definitions(QStringLiteral(TARVOLAQB_SOURCE_DIR "/data/transformations"));
        for (const QString& name : definitions.entryList({QStringLiteral("*.xtr")}))
            QFile::copy(definitions.filePath(name), dir.filePath(name));
        companyPath = dir.filePath(QStringLiteral("company.sandbox"));
        sandbox::CreateCompany(companyPath, demoCompany);
        gateway =
            std::make_unique<Gateway>(ui, mode, dir.path(), mappings, [this](int ms) { pauses.append(ms); });
        gateway->SetRequestProcessor(&processor);
        gateway->Session().OpenCompanySession({companyPath, false});
        processor.calls.clear();
    }

    // Sends a query straight to the sandbox, bypassing the gateway, and
    // returns its first Ret element (a null node when there is none).
    pugi::xml_node Stored(const QString& object, const QString& filterXml) {
        const QString request =
            QStringLiteral(
                "<?xml version=\"1.0\"?><?qbxml version=\"6.1\"?><QBXML>"
                "<QBXMLMsgsRq onError=\"stopOnError\"><%1QueryRq requestID=\"99\">%2</%1QueryRq>"
                "</QBXMLMsgsRq></QBXML>")
                .arg(object, filterXml);
        // Goes to the sandbox object itself, not to CallLog, so these checks never show up in
        // processor.calls.
        const QByteArray response =
            sandbox.ProcessRequest(gateway->Channel().SessionTicket(), request).toUtf8();
        // The result is parsed into the shared stored document, so a node returned earlier becomes
        // invalid once Stored is called again.
        stored.load_buffer(response.constData(), response.size());
        return stored.document_element()
            .child("QBXMLMsgsRs")
            .child((object + QStringLiteral("QueryRs")).toUtf8().constData())
            .child((object + QStringLiteral("Ret")).toUtf8().constData());
    }
    // Asks for the line items as well, so tests can look at the lines of a stored transaction by
    // its TxnID.
    pugi::xml_node StoredTxn(const QString& object, const QString& txnID) {
        return Stored(
            object, QStringLiteral("<TxnID>%1</TxnID><IncludeLineItems>true</IncludeLineItems>").arg(txnID));
    }

    // Members are built in this order and destroyed in reverse: processor refers to sandbox, which
    // comes before it, and gateway, declared after everything it is given, is destroyed first.
    QTemporaryDir dir;
    QString companyPath;
    RecordingUserInterface ui;
    sandbox::SandboxRequestProcessor sandbox;
    CallLog processor{sandbox};
    TestMappings mappings;
    QList<int> pauses;
    std::unique_ptr<Gateway> gateway;
    pugi::xml_document stored;
};

// The text of a child element path below a node.
inline QString At(pugi::xml_node node, std::initializer_list<const char*> path) {
    // A missing step gives pugixml's null node, and its children and text are empty, so a missing
    // path gives "" and never throws.
    for (const char* name : path) node = node.child(name);
    return QString::fromUtf8(node.text().get());
}

}  // namespace tarvolaqb::fakes
