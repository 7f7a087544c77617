#pragma once

#include <QStringList>
#include <QTextStream>

namespace tarvolaqb::sandbox {

// `serve PORT [options]`: the sandbox company behind the request processor's
// frame protocol (gateway/com/BrokerProtocol.h) on 127.0.0.1, one connection
// at a time, for the test request processor that stands in for the package's
// COM server. PORT 0 picks a free port; the first line written is "Listening
// on 127.0.0.1:<port>". A connection that ends takes its session with it; a
// frame larger than the protocol allows ends the connection. Options:
//   --drop-on TEXT drops the connection instead of answering the first
//     ProcessRequest whose document contains TEXT (for instance
//     "<JournalEntryAddRq"), leaving the session open for the client's next
//     connection (one that opens with OpenConnection2 starts afresh);
//   --end-client-after TEXT answers that request (it commits) but sends the
//     frame {"exit"} instead of the answer, on which the test processor ends
//     the process it lives in (the broker): the package gone right after a
//     commit;
//   --idle-timeout SECONDS lets a client go that sent nothing for that long
//     (default 300), so one idle client does not block the others.
// Runs until it is stopped.
int ServeCommand(const QStringList& args, QTextStream& out);

}  // namespace tarvolaqb::sandbox
