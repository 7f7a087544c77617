/*
 * Wraps a sandbox request processor, passing every call straight through and, for each request,
 * adding its elapsed time, its response size in UTF-8 bytes and one request to the running total
 * and, while `stage` is non-empty, to that stage's entry too. Callers set `stage` before the
 * requests they want grouped and clear it afterwards; the public maps are read and cleared by
 * them. byRequest counts requests by the name of their first element.
 */
#pragma once

#include <QElapsedTimer>
#include <QRegularExpression>
#include <map>
#include <string>

#include "core/RequestProcessor.h"
#include "sandbox/SandboxRequestProcessor.h"

namespace tarvolaqb::bench {

struct Traffic {
    qint64 nanos = 0;
    qint64 bytes = 0;
    int requests = 0;
};

inline double Ms(qint64 nanos) {
    return static_cast<double>(nanos) / 1e6;
}

// The sandbox's processor, metering every request, apart those made while a
// stage is named, and counting requests by their first request element
// ("JournalEntryQueryRq", "TxnDelRq", ...).
class MeteredProcessor : public RequestProcessor {
public:
    void OpenConnection2(const QString& a, const QString& n, ConnectionPreference c) override {
        target_.OpenConnection2(a, n, c);
    }
    QString BeginSession(const QString& f, int m) override { return target_.BeginSession(f, m); }
    QString ProcessRequest(const QString& t, const QString& r) override {
        QElapsedTimer timer;
        timer.start();
        const QString response = target_.ProcessRequest(t, r);
        // The list holds the total and, only when a stage is named, that stage's Traffic, which
        // operator[] creates on first use.
        for (Traffic* traffic : {&all, stage.empty() ? nullptr : &stages[stage]}) {
            if (!traffic) continue;
            traffic->nanos += timer.nsecsElapsed();
            traffic->bytes += response.toUtf8().size();
            ++traffic->requests;
        }
        // Static, so it is compiled once; a request without this shape counts under the empty
        // string.
        static const QRegularExpression firstRequest(QStringLiteral("<QBXMLMsgsRq[^>]*>\\s*<(\\w+)"));
        ++byRequest[firstRequest.match(r).captured(1).toStdString()];
        return response;
    }
    void EndSession(const QString& t) override { target_.EndSession(t); }
    void CloseConnection() override { target_.CloseConnection(); }

    Traffic all;
    std::string stage;
    std::map<std::string, Traffic> stages;
    std::map<std::string, int> byRequest;

private:
    sandbox::SandboxRequestProcessor target_{sandbox::SandboxOptions{}};
};

}  // namespace tarvolaqb::bench
