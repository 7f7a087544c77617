/*
 * Reads the alert's SMTP settings from the INI file, writes the subject and plain text of a run's
 * alert from its RunRecord, and sends that text with the run report attached through libcurl.
 * SendAlertMail takes the Load result and builds the same subject and body that AlertSubject and
 * AlertBody give, so the header and text always agree. It needs no other call first: it sets up
 * the mail library itself on its first use, and each send builds and frees its own curl handle,
 * lists and MIME parts.
 */
#include "report/AlertMail.h"

#include <curl/curl.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <memory>

#include "report/OutcomeLines.h"

namespace tarvolaqb {

AlertSettings AlertSettings::Load(const QString& programFolder) {
    // Each key is read from the [Alert] group and trimmed, so a blank or missing key reads as an
    // empty string.
    const QSettings file(QDir(programFolder).filePath(QStringLiteral("aclink.ini")), QSettings::IniFormat);
    const auto value = [&file](const char* key) {
        return file.value(QStringLiteral("Alert/") + QLatin1String(key)).toString().trimmed();
    };
    AlertSettings settings;
    settings.host = value("Host");
    // Any Tls value other than "none" or "implicit", including a blank one, leaves the StartTls
    // default in place.
    const QString tls = value("Tls").toLower();
    if (tls == QLatin1String("none")) settings.tls = Tls::None;
    if (tls == QLatin1String("implicit")) settings.tls = Tls::Implicit;
    // The default port follows the TLS mode (implicit 465, otherwise 25), and a Port from 1 to
    // 65535 overrides it: Tls=implicit with no Port gives 465, and Port=587 gives 587.
    settings.port = settings.tls == Tls::Implicit ? 465 : 25;
    bool ok = false;
    const int port = value("Port").toInt(&ok);
    if (ok && port > 0 && port < 65536) settings.port = port;
    settings.user = value("User");
    // The password is read without trimming, so leading or trailing spaces stay part of it.
    settings.password = file.value(QStringLiteral("Alert/Password")).toString();
    settings.from = value("From");
    // Addresses are split on commas only; each is trimmed, and empty pieces such as the one in
    // "a@x,,b@y" are dropped.
    for (const QString& address : value("To").split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!address.trimmed().isEmpty()) settings.to.append(address.trimmed());
    settings.always = value("When").compare(QLatin1String("always"), Qt::CaseInsensitive) == 0;
    // A TimeoutSeconds that is not a positive integer keeps the default of 30.
    const int timeout = value("TimeoutSeconds").toInt(&ok);
    if (ok && timeout > 0) settings.timeoutSeconds = timeout;
    return settings;
}

QString AlertSubject(const RunRecord& record, int exitStatus) {
    // Only the company file's name goes into the subject, not its folder.
    return QStringLiteral("Tarvola - Reckon link: %1: %2 (exit status %3)")
        .arg(QFileInfo(record.companyFile).fileName(), record.OutcomeText())
        .arg(exitStatus);
}

QString AlertBody(const RunRecord& record, int exitStatus) {
    QStringList lines{AlertSubject(record, exitStatus), QString(), OutcomeLines::Summary(record)};
    for (const QString& problem : record.problems) lines.append(problem);
    for (const BatchOutcome& batch : record.batches) {
        lines.append(QString());
        lines.append(OutcomeLines::BatchLines(batch));
        lines.append(batch.problems);
        for (const RejectedEntry& row : batch.rejectedRows)
            lines.append(QStringLiteral("  %1 %2 row %3: %4\n    What to do: %5")
                             .arg(row.caption, row.key, QString::number(row.sysUniqueId, 'f', 0), row.message,
                                  row.hint));
    }
    lines.append(QString());
    lines.append(QStringLiteral("The run report is attached."));
    // Lines are joined with CRLF, and one more CRLF ends the text.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

namespace {

// One deleter type with an overload for each libcurl handle kind, so every unique_ptr below can
// free its own kind.
struct CurlCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// SMTP envelope addresses must be wrapped in angle brackets.
QByteArray Angled(const QString& address) {
    return QByteArray("<") + address.toUtf8() + QByteArray(">");
}

// A header value outside ASCII goes as RFC 2047 encoded UTF-8.
QByteArray HeaderText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8)
        if (static_cast<unsigned char>(c) > 0x7e) return "=?UTF-8?B?" + utf8.toBase64() + "?=";
    return utf8;
}

QString CurlProblem(const char* reason) {
    return QStringLiteral("The alert e-mail could not be sent: ") + QString::fromUtf8(reason);
}

}  // namespace

QString SendAlertMail(const AlertSettings& settings, const RunRecord& record, int exitStatus,
                      const QString& reportPath) {
    // A function-local static, so the global set-up runs once per process; if it fails, every
    // later send fails at once as well.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) return CurlProblem("the mail library did not start");
    std::unique_ptr<CURL, CurlCleanup> curl(curl_easy_init());
    if (!curl) return CurlProblem("the mail library did not start");
    CURL* handle = curl.get();

    const QByteArray scheme = settings.tls == AlertSettings::Tls::Implicit ? "smtps://" : "smtp://";
    const QByteArray url = scheme + settings.host.toUtf8() + ':' + QByteArray::number(settings.port);
    const QByteArray from = Angled(settings.from);
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
    // Stops libcurl from using signals for its time-outs.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings.timeoutSeconds));
    // The same limit covers both the connection and the whole transfer.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(settings.timeoutSeconds));
    if (settings.tls == AlertSettings::Tls::StartTls)
        curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    // Without a user, no login is tried.
    if (!user.isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.constData());

    std::unique_ptr<curl_slist, CurlCleanup> recipients;
    QStringList toHeader;
    for (const QString& address : settings.to) {
        // release hands the old list to curl_slist_append, and reset takes the new head that it
        // returns.
        recipients.reset(curl_slist_append(recipients.release(), Angled(address).constData()));
        toHeader.append(QString::fromUtf8(Angled(address)));
    }
    // The recipient and header lists stay owned until the function returns, because libcurl reads
    // them during curl_easy_perform.
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());

    std::unique_ptr<curl_slist, CurlCleanup> headers;
    const QList<QByteArray> headerLines{
        QByteArray("From: ") + from, QByteArray("To: ") + toHeader.join(QStringLiteral(", ")).toUtf8(),
        QByteArray("Subject: ") + HeaderText(AlertSubject(record, exitStatus))};
    for (const QByteArray& header : headerLines)
        headers.reset(curl_slist_append(headers.release(), header.constData()));
    // For a MIME mail, libcurl sends these lines as the message's own headers.
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, CurlCleanup> mime(curl_mime_init(handle));
    const QByteArray body = AlertBody(record, exitStatus).toUtf8();
    curl_mimepart* text = curl_mime_addpart(mime.get());
    curl_mime_data(text, body.constData(), static_cast<size_t>(body.size()));
    curl_mime_type(text, "text/plain; charset=utf-8");
    curl_mime_encoder(text, "quoted-printable");
    const QByteArray reportFile = QFile::encodeName(reportPath);
    // When the report path is empty or the file is missing, the text goes out without an
    // attachment.
    if (!reportPath.isEmpty() && QFileInfo::exists(reportPath)) {
        curl_mimepart* attachment = curl_mime_addpart(mime.get());
        curl_mime_filedata(attachment, reportFile.constData());
        curl_mime_type(attachment, "text/html; charset=utf-8");
        curl_mime_encoder(attachment, "base64");
    }
    curl_easy_setopt(handle, CURLOPT_MIMEPOST, mime.get());

    const CURLcode result = curl_easy_perform(handle);
    if (result == CURLE_OK) return {};
    // The error buffer's detail is preferred, and libcurl's generic text for the code is used when
    // the buffer is empty.
    return CurlProblem(error[0] ? error : curl_easy_strerror(result));
}

}  // namespace tarvolaqb
