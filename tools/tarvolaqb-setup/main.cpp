// tarvolaqb-setup FOLDER SETUP.json: writes a program folder's settings and
// code mappings from a description (docs/demo.md), as the Configuration
// Settings and Mapping pages would save them.
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <cstdio>

#include "ProgramFolderSetup.h"
#include "core/LinkError.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: tarvolaqb-setup FOLDER SETUP.json\n");
        return 2;
    }
    try {
        QFile file(args[2]);
        if (!file.open(QIODevice::ReadOnly))
            throw tarvolaqb::LinkError(args[2] + QStringLiteral(": ") + file.errorString());
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        if (!document.isObject())
            throw tarvolaqb::LinkError(args[2] + QStringLiteral(": ") + error.errorString());
        tarvolaqb::WriteProgramSetup(document.object(), args[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tarvolaqb-setup: %s\n", tarvolaqb::ErrorText(error).toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
