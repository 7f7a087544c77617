/*
 * Gives each test a new company file in its own temporary folder, with a connection and a session
 * already open on it, so a test only has to send requests. SetUp calls OpenConnection2 before
 * BeginSession and keeps the returned ticket, because ProcessRequest needs that ticket. Send wraps
 * request elements in a stop-on-error envelope, parses the reply, and copies the status of the
 * first response element into an Answer. AddAndRead builds on Send: it also expects status code 0
 * and returns one value from the reply.
 */
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <pugixml.hpp>

#include "sandbox/ListImport.h"
#include "sandbox/SandboxRequestProcessor.h"

namespace tarvolaqb::sandbox::testing {

// The status attributes of the first response element of a response.
struct Answer {
    QString code;
    QString severity;
    QString message;
    pugi::xml_document document;

    // Finds the first child of QBXMLMsgsRs. If the reply has no such element, pugixml returns a
    // null node, so the status attributes and Value come back as empty strings rather than
    // failing.
    pugi::xml_node Rs() const { return document.child("QBXML").child("QBXMLMsgsRs").first_child(); }
    // Reads the text of `child` inside the element named `ret` in the first response. For example,
    // Value("AccountRet", "Name") gives the name of the account just added.
    QString Value(const char* ret, const char* child) const {
        return QString::fromUtf8(Rs().child(ret).child(child).text().get());
    }
};

// The two-argument arg fills %1 and %2 in a single pass, so a '%' inside the request text is not
// substituted a second time.
inline QString Envelope(const QString& requests, const QString& onError = QStringLiteral("stopOnError")) {
    return QStringLiteral(
               "<?xml version=\"1.0\" ?>\n<?qbxml version=\"6.1\"?>\n<QBXML>\n<QBXMLMsgsRq "
               "onError=\"%1\">\n%2\n"
               "</QBXMLMsgsRq>\n</QBXML>\n")
        .arg(onError, requests);
}

// A demo company in a temporary folder with an open session on it.
class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("company.sbx"));
        CreateCompany(path_, true);
        processor_.OpenConnection2(QString(), QStringLiteral("test"), ConnectionPreference::Local);
        ticket_ = processor_.BeginSession(path_, 2);
    }

    QString Raw(const QString& document) { return processor_.ProcessRequest(ticket_, document); }

    Answer Send(const QString& requests) {
        Answer answer;
        const QString text = Raw(Envelope(requests));
        // This uses EXPECT rather than ASSERT because the function returns a value. After a parse
        // failure the test goes on with empty status fields, and the raw reply text is shown in
        // the failure message.
        EXPECT_TRUE(answer.document.load_string(text.toStdString().c_str())) << text.toStdString();
        const pugi::xml_node rs = answer.Rs();
        answer.code = QString::fromUtf8(rs.attribute("statusCode").value());
        answer.severity = QString::fromUtf8(rs.attribute("statusSeverity").value());
        answer.message = QString::fromUtf8(rs.attribute("statusMessage").value());
        return answer;
    }

    // Sends a request that must succeed and returns the named Ret child.
    QString AddAndRead(const QString& request, const char* ret, const char* child) {
        const Answer answer = Send(request);
        EXPECT_EQ(answer.code, QStringLiteral("0")) << answer.message.toStdString();
        return answer.Value(ret, child);
    }

    // dir_ is declared before processor_, so it is destroyed after it: the processor is gone
    // before the temporary folder and company file are removed.
    QTemporaryDir dir_;
    QString path_;
    SandboxRequestProcessor processor_{SandboxOptions{}};
    QString ticket_;
};

}  // namespace tarvolaqb::sandbox::testing
