#include "settings/IniText.h"

namespace tarvolaqb {

namespace {

bool Matches(const QByteArray& section, const QByteArray& key, const QList<IniKey>& keys) {
    for (const IniKey& wanted : keys)
        if (QString::fromUtf8(section).compare(wanted.group, Qt::CaseInsensitive) == 0 &&
            QString::fromUtf8(key).compare(wanted.key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

QByteArray WithoutIniKeys(const QByteArray& text, const QList<IniKey>& keys) {
    QByteArray kept;
    kept.reserve(text.size());
    QByteArray section;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        end = end < 0 ? text.size() : end + 1;
        const QByteArray line = text.mid(start, end - start);
        QByteArray content = line.trimmed();
        if (start == 0 && content.startsWith("\xEF\xBB\xBF")) content = content.mid(3).trimmed();
        start = end;
        if (content.startsWith('[') && content.contains(']')) {
            section = content.mid(1, content.indexOf(']') - 1).trimmed();
        } else if (!content.startsWith(';') && !content.startsWith('#') && content.contains('=')) {
            if (Matches(section, content.left(content.indexOf('=')).trimmed(), keys)) continue;
        }
        kept += line;
    }
    return kept;
}

}  // namespace tarvolaqb
