/*
 * Builds the alert e-mail and sends it, or checks the mail server, through libcurl's SMTP support.
 * SendAlertMail and CheckAlertServer follow the same order. Refusal first vets the settings and
 * the subject before any connection. OpenSmtp then gives a configured SmtpHandle, and Address sets
 * the envelope and headers whenever a message goes out. A single curl_easy_perform does the work,
 * and its failure text comes from the handle's error buffer when libcurl filled it. Each libcurl
 * object sits in a unique_ptr with CurlCleanup, so every return path frees it.
 */
#include "alert/AlertMail.h"

#include <curl/curl.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>

namespace tarvolaqb {

// Only the company file's name, without its folder, goes into the subject. The first arg call
// fills %1 to %3 with the three texts, and the second fills the remaining marker with the exit
// status.
QString AlertSubject(const OperationRecord& record) {
    return QStringLiteral("Tarvola - Reckon link: %1: %2 %3 (exit status %4)")
        .arg(QFileInfo(record.companyFile).fileName(), record.Noun(), record.OutcomeText())
        .arg(record.ExitStatus());
}

QString AlertBody(const OperationRecord& record) {
    // Line order is the subject, a blank line, the summary, the alert lines, a blank line and the
    // report sentence. The lines are joined and ended with CRLF, the line end of mail text.
    QStringList lines{AlertSubject(record), QString(), record.Summary()};
    lines.append(record.AlertLines());
    lines.append(QString());
    lines.append(QStringLiteral("The %1 report is attached.").arg(record.Noun()));
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

namespace {

// One deleter type with an overload for each libcurl type, so each unique_ptr below calls the
// matching free function.
struct CurlCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

QByteArray Angled(const QString& address) {
    return QByteArray("<") + address.toUtf8() + QByteArray(">");
}

// A header value outside ASCII goes as RFC 2047 encoded UTF-8.
QByteArray HeaderText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // Every byte of a multibyte UTF-8 character is 0x80 or more, so any non-ASCII character
    // switches the whole value to one base64 encoded word. Pure ASCII passes unchanged, and
    // control characters never get here because Refusal rejects them first.
    for (const char c : utf8)
        if (static_cast<unsigned char>(c) > 0x7e) return "=?UTF-8?B?" + utf8.toBase64() + "?=";
    return utf8;
}

// Prefix used only by SendAlertMail; CheckAlertServer returns the bare reason.
QString CurlProblem(const char* reason) {
    return QStringLiteral("The alert e-mail could not be sent: ") + QString::fromUtf8(reason);
}

bool HasControlCharacter(const QString& text) {
    // Catches everything below 0x20 (CR, LF and tab included) and DEL; a CR or LF in a header
    // value or address would start a new header or SMTP command line.
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

bool IsThisMachine(const QString& host) {
    // A plain text test with no name lookup. " LocalHost" passes after trimming and lower-casing,
    // as do any 127.x address and ::1 with or without brackets, but the machine's own host name or
    // LAN address does not.
    const QString name = host.trimmed().toLower();
    return name == QLatin1String("localhost") || name.startsWith(QLatin1String("127.")) ||
           name == QLatin1String("::1") || name == QLatin1String("[::1]");
}

// Why the message must not go as the settings and the record have it; empty when it may.
QString Refusal(const AlertSettings& settings, const QString& subject) {
    const auto refused = [](const QString& why) {
        return QStringLiteral("The alert e-mail was not sent: ") + why;
    };
    // The checks run in this order and the first one that fails gives the only reason returned.
    if (HasControlCharacter(settings.from)) return refused(QStringLiteral("From holds a control character"));
    for (const QString& address : settings.to)
        if (HasControlCharacter(address)) return refused(QStringLiteral("To holds a control character"));
    if (HasControlCharacter(subject))
        return refused(QStringLiteral("the subject (the company file's name) holds a control character"));
    if (HasControlCharacter(settings.host)) return refused(QStringLiteral("Host holds a control character"));
    // Without a user no password is sent, so Tls=none without a login is allowed to any host.
    if (settings.tls == AlertSettings::Tls::None && !settings.user.isEmpty() && !IsThisMachine(settings.host))
        return refused(QStringLiteral("a login over Tls=none would send the password unencrypted to %1; "
                                      "set Tls=starttls or Tls=implicit (Tls=none is for a server on this "
                                      "machine)")
                           .arg(settings.host));
    // Callers take an empty string to mean the message may go.
    return {};
}

// A mail library handle for the settings' server: its address, TLS, time-out
// and login (the library keeps copies of the texts); null when the library
// did not start.
struct SmtpHandle {
    std::unique_ptr<CURL, CurlCleanup> curl;
    // Zeroed so that error[0] == 0 means libcurl wrote no reason; OpenSmtp registers it with the
    // handle, and as a member it lives exactly as long as the handle.
    char error[CURL_ERROR_SIZE] = {};
    // libcurl uses these lists through the pointers it is given, so they stay owned here until the
    // handle is gone.
    std::unique_ptr<curl_slist, CurlCleanup> recipients;
    std::unique_ptr<curl_slist, CurlCleanup> headers;

    // The envelope and the headers of a message from the settings' sender
    // to their addresses.
    void Address(const AlertSettings& settings, const QString& subject) {
        const QByteArray from = Angled(settings.from);
        QStringList toHeader;
        for (const QString& address : settings.to) {
            // curl_slist_append takes the old head and returns the new one, so the pointer is
            // released first to keep the unique_ptr from freeing the list that is being extended.
            recipients.reset(curl_slist_append(recipients.release(), Angled(address).constData()));
            toHeader.append(QString::fromUtf8(Angled(address)));
        }
        curl_easy_setopt(curl.get(), CURLOPT_MAIL_FROM, from.constData());
        curl_easy_setopt(curl.get(), CURLOPT_MAIL_RCPT, recipients.get());
        // With a MIME post over SMTP, libcurl sends the CURLOPT_HTTPHEADER list as the top headers
        // of the message. The To header lists every address, comma separated.
        const QList<QByteArray> headerLines{QByteArray("From: ") + from,
                                            QByteArray("To: ") + toHeader.join(QStringLiteral(", ")).toUtf8(),
                                            QByteArray("Subject: ") + HeaderText(subject)};
        for (const QByteArray& header : headerLines)
            headers.reset(curl_slist_append(headers.release(), header.constData()));
        curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    }
};

std::unique_ptr<SmtpHandle> OpenSmtp(const AlertSettings& settings) {
    // A static local, so curl_global_init runs once per process; if it fails, every later call
    // returns null without retrying.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) return nullptr;
    auto smtp = std::make_unique<SmtpHandle>();
    smtp->curl.reset(curl_easy_init());
    if (!smtp->curl) return nullptr;
    CURL* handle = smtp->curl.get();
    const QByteArray scheme = settings.tls == AlertSettings::Tls::Implicit ? "smtps://" : "smtp://";
    const QByteArray url = scheme + settings.host.toUtf8() + ':' + QByteArray::number(settings.port);
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, smtp->error);
    // Keeps libcurl from using signals for its time-outs, which a program with several threads
    // needs.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings.timeoutSeconds));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(settings.timeoutSeconds));
    // CURLUSESSL_ALL makes the transfer fail when the server will not switch to TLS, instead of
    // carrying on in plain text.
    if (settings.tls == AlertSettings::Tls::StartTls)
        curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    // No login is attempted when the user is empty, and the password is then ignored.
    if (!user.isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, password.constData());
    }
    return smtp;
}

}  // namespace

QString SendAlertMail(const AlertSettings& settings, const OperationRecord& record,
                      const QString& reportPath) {
    const QString subject = AlertSubject(record);
    // The refusal comes before any connection, so a refused message never reaches the network.
    if (const QString refusal = Refusal(settings, subject); !refusal.isEmpty()) return refusal;
    const std::unique_ptr<SmtpHandle> smtp = OpenSmtp(settings);
    if (!smtp) return CurlProblem("the mail library did not start");
    CURL* handle = smtp->curl.get();
    const char* error = smtp->error;
    smtp->Address(settings, subject);

    // Declared after smtp, so the MIME tree is freed before the easy handle it was made for.
    std::unique_ptr<curl_mime, CurlCleanup> mime(curl_mime_init(handle));
    const QByteArray body = AlertBody(record).toUtf8();
    curl_mimepart* text = curl_mime_addpart(mime.get());
    curl_mime_data(text, body.constData(), static_cast<size_t>(body.size()));
    curl_mime_type(text, "text/plain; charset=utf-8");
    // Quoted-printable keeps the UTF-8 body within 7-bit mail lines.
    curl_mime_encoder(text, "quoted-printable");
    const QByteArray reportFile = QFile::encodeName(reportPath);
    // The report is attached only if the path is set and the file exists at this moment; otherwise
    // the text goes alone.
    if (!reportPath.isEmpty() && QFileInfo::exists(reportPath)) {
        curl_mimepart* attachment = curl_mime_addpart(mime.get());
        curl_mime_filedata(attachment, reportFile.constData());
        curl_mime_type(attachment, "text/html; charset=utf-8");
        curl_mime_encoder(attachment, "base64");
    }
    curl_easy_setopt(handle, CURLOPT_MIMEPOST, mime.get());

    const CURLcode result = curl_easy_perform(handle);
    if (result == CURLE_OK) return {};
    // libcurl's detailed reason is preferred; the generic text for the code is the fallback.
    return CurlProblem(error[0] ? error : curl_easy_strerror(result));
}

// Goes through Refusal even though its subject is fixed, so Tls=none logins and control characters
// in From, To or Host are refused here too.
QString CheckAlertServer(const AlertSettings& settings, bool sendTest) {
    const QString subject = QString::fromLatin1(kTestAlertSubject);
    if (const QString refusal = Refusal(settings, subject); !refusal.isEmpty()) return refusal;
    const std::unique_ptr<SmtpHandle> smtp = OpenSmtp(settings);
    if (!smtp) return QStringLiteral("the mail library did not start");
    CURL* handle = smtp->curl.get();
    const char* error = smtp->error;
    // Declared outside the branch so the test message's MIME tree lives until curl_easy_perform
    // has run.
    std::unique_ptr<curl_mime, CurlCleanup> mime;
    const QByteArray body = QByteArray(
        "This test message was sent by tarvolaqb DOCTOR MAIL: the alert of the unattended runs "
        "reaches these addresses.\r\n");
    if (sendTest) {
        smtp->Address(settings, subject);
        mime.reset(curl_mime_init(handle));
        curl_mimepart* text = curl_mime_addpart(mime.get());
        curl_mime_data(text, body.constData(), static_cast<size_t>(body.size()));
        curl_mime_type(text, "text/plain; charset=utf-8");
        curl_easy_setopt(handle, CURLOPT_MIMEPOST, mime.get());
    } else {
        // The greeting, TLS and the login happen before any command; NOOP
        // then asks nothing of the server.
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "NOOP");
        curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    }
    const CURLcode result = curl_easy_perform(handle);
    if (result == CURLE_OK) return {};
    // Unlike SendAlertMail, the reason comes back without the sentence prefix.
    return QString::fromUtf8(error[0] ? error : curl_easy_strerror(result));
}

}  // namespace tarvolaqb
