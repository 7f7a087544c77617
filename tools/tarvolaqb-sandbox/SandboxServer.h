#pragma once

#include <QStringList>
#include <QTextStream>

namespace tarvolaqb::sandbox {

// `serve PORT [--drop-on TEXT]`: the sandbox company behind the request
// processor's frame protocol (gateway/com/BrokerProtocol.h) on 127.0.0.1, one
// connection at a time, for the test request processor that stands in for
// the package's COM server. PORT 0 picks a free port; the first line written
// is "Listening on 127.0.0.1:<port>". A connection that ends takes its
// session with it. --drop-on TEXT drops the connection instead of answering
// the first ProcessRequest whose document contains TEXT (for instance
// "<JournalEntryAddRq"), leaving the session open for the client's next
// connection. Runs until it is stopped.
int ServeCommand(const QStringList& args, QTextStream& out);

}  // namespace tarvolaqb::sandbox
