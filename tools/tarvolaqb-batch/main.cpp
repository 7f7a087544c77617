// tarvolaqb-batch: inspect and make batch, lookup and memory-table files.
#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <cstdio>

#include "BatchDescription.h"
#include "BatchDump.h"
#include "JsonText.h"
#include "core/LinkError.h"
#include "store/WholeFile.h"

using namespace tarvolaqb;

namespace {

const char* const kUsage =
    "usage: tarvolaqb-batch dump FILE\n"
    "       tarvolaqb-batch memtable FILE\n"
    "       tarvolaqb-batch make DESCRIPTION.json OUT.dat\n"
    "       tarvolaqb-batch make-lookup DESCRIPTION.json FOLDER\n"
    "The description format is in docs/batch-files.md.\n";

void Print(const QString& text) {
    // The output is UTF-8 plus a newline, written as raw bytes to stdout.
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, bytes.size(), stdout);
}

int Run(const QStringList& args) {
    const QString command = args.value(1);
    // Errors while dumping become a JSON object on stdout with exit code 1, so the output can
    // still be parsed.
    if ((command == "dump" || command == "memtable") && args.size() == 3) {
        // Reading errors are part of the output: support staff pipe it on.
        try {
            Print(command == "dump" ? DumpBatchFile(args[2]) : DumpMemTableFile(args[2]));
            return 0;
        } catch (const LinkError& error) {
            Print(QStringLiteral("{\"error\":%1}").arg(JsonString(error.message())));
            return 1;
        }
    }
    // Errors from make and make-lookup are not caught here; they reach main, which prints them to
    // stderr.
    if (command == "make" && args.size() == 4) {
        WriteWholeFile(args[3], MakeBatchFile(ReadDescription(args[2])));
        return 0;
    }
    if (command == "make-lookup" && args.size() == 4) {
        // The output folder and any missing parents are created first, because the lookup files
        // are saved straight into it.
        QDir().mkpath(args[3]);
        MakeLookupFiles(ReadDescription(args[2]), args[3]);
        return 0;
    }
    // Any other command or argument count prints the usage and exits with 2.
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        return Run(app.arguments());
    } catch (const LinkError& error) {
        std::fprintf(stderr, "tarvolaqb-batch: %s\n", error.message().toLocal8Bit().constData());
        return 1;
    }
}
