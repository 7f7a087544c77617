/*
 * Helpers shared by the update tests. TestLocale fixes US English. ProgramBytes builds a program
 * file with a version record inside padding, and WriteProgramFile writes it into a folder.
 * EnsureApplication creates the one application object on its first call.
 */
#include "UpdatesFixtures.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#include "updates/FileVersion.h"

#ifdef TARVOLAQB_WIDGETS_APP
#include <QApplication>
#else
#include <QCoreApplication>
#endif

QLocale TestLocale() {
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

QByteArray ProgramBytes(const QByteArray& version) {
    // The 300 bytes before and after put the record inside other bytes rather than at either end
    // of the file.
    return QByteArray(300, '\x90') + TARVOLAQB_VERSION_RECORD_MARKER + version +
           TARVOLAQB_VERSION_RECORD_END + QByteArray(300, '\0');
}

QString WriteProgramFile(const QString& folder, const QByteArray& bytes) {
    const QString path = QDir(folder).filePath(tarvolaqb::ProgramFileName());
    QFile file(path);
    // A failed open and a short write both abort the test run through qFatal.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void EnsureApplication() {
    // Static because the application object keeps referring to argc and argv for as long as it
    // exists.
    static int argc = 1;
    static char name[] = "updates_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own statics (input devices the key clicks create)
    // must not outlive the application object at exit.
#ifdef TARVOLAQB_WIDGETS_APP
    static const auto* application = new QApplication(argc, argv);
#else
    static const auto* application = new QCoreApplication(argc, argv);
#endif
    (void)application;
}
