// tarvolaqb-sandbox: the support tool for sandbox company files.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "SandboxCommands.h"
#include "SandboxServer.h"
#include "core/LinkError.h"

namespace {

// Printed to stderr whenever the first argument matches no command, including when no arguments
// are given.
const char* const kUsage =
    "usage: tarvolaqb-sandbox COMMAND ...\n"
    "  create FILE [--demo]            make a new company file (--demo: with the demo lists)\n"
    "  import FILE LISTS.json          add list elements from a JSON file\n"
    "  list FILE OBJECT [--json]       list an object's elements (Account, Vendor, JournalEntry, ...)\n"
    "  show FILE TXNID                 show one transaction and what it posted\n"
    "  trial-balance FILE [--json]     debits, credits and balance per account\n"
    "  process FILE REQUEST.xml        answer one qbXML request and print the response\n"
    "  closing-date FILE YYYY-MM-DD    set the closing date (\"none\" clears it)\n"
    "  touch FILE TXNID                edit a transaction's memo as a user in the package would\n"
    "  serve PORT [--drop-on TEXT]     answer the request processor's frame protocol on 127.0.0.1\n";

}  // namespace

// The first argument picks a command and the remaining arguments go to it. The command's return
// value becomes the exit status, a LinkError gives 1, and an unknown command gives 2.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Drops the program name, so args[0] is the command word.
    QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    using namespace tarvolaqb::sandbox;
    // value(0) yields an empty string when there are no arguments, so nothing matches and the
    // usage text is printed.
    const QString command = args.value(0);
    args = args.mid(1);
    try {
        if (command == QLatin1String("create")) return CreateCommand(args, out);
        if (command == QLatin1String("import")) return ImportCommand(args, out);
        if (command == QLatin1String("list")) return ListCommand(args, out);
        if (command == QLatin1String("show")) return ShowCommand(args, out);
        if (command == QLatin1String("trial-balance")) return TrialBalanceCommand(args, out);
        if (command == QLatin1String("process")) return ProcessCommand(args, out);
        if (command == QLatin1String("closing-date")) return ClosingDateCommand(args, out);
        if (command == QLatin1String("touch")) return TouchCommand(args, out);
        if (command == QLatin1String("serve")) return ServeCommand(args, out);
    } catch (const tarvolaqb::LinkError& error) {
        // Writes out whatever the command had already buffered on stdout before the error goes to
        // stderr. Only LinkError is caught here; other exceptions leave main uncaught.
        out.flush();
        err << error.message() << Qt::endl;
        return 1;
    }
    // Reached only when no command name matched.
    err << kUsage;
    return 2;
}
