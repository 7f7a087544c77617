/*
 * Rewrites named parameters such as :FLT into positional ? markers in one left-to-right scan,
 * copying quoted runs and comments verbatim so colons inside them are left alone.
 */
#include "store/firebird/NamedParameters.h"

namespace tarvolaqb::firebird {

namespace {

bool IsNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Index just past a quoted run that starts at i with the quote character q
// (a doubled quote stays inside the run).
qsizetype SkipQuoted(const QString& sql, qsizetype i, QChar q) {
    for (++i; i < sql.size(); ++i) {
        if (sql[i] != q) continue;
        // A doubled quote is an escaped quote, so the run goes on: in 'it''s' the scan steps over
        // both quotes.
        if (i + 1 < sql.size() && sql[i + 1] == q) {
            ++i;
            continue;
        }
        return i + 1;
    }
    // An unclosed quote runs to the end of the text.
    return sql.size();
}

}  // namespace

PositionalSql ToPositional(const QString& sql) {
    PositionalSql out;
    out.sql.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        qsizetype end = i + 1;
        if (c == u'\'' || c == u'"') {
            end = SkipQuoted(sql, i, c);
        } else if (c == u'-' && sql.mid(i, 2) == u"--") {
            // The line break itself is not skipped; it is copied as the next character.
            end = sql.indexOf(u'\n', i);
            if (end < 0) end = sql.size();
        } else if (c == u'/' && sql.mid(i, 2) == u"/*") {
            end = sql.indexOf(u"*/", i + 2);
            end = end < 0 ? sql.size() : end + 2;
        } else if (c == u':' && i + 1 < sql.size() && IsNameChar(sql[i + 1])) {
            end = i + 1;
            while (end < sql.size() && IsNameChar(sql[end])) ++end;
            out.names.append(sql.mid(i + 1, end - i - 1).toUpper());
            out.sql += u'?';
            i = end;
            continue;
        }
        out.sql += QStringView(sql).mid(i, end - i);
        i = end;
    }
    return out;
}

}  // namespace tarvolaqb::firebird
