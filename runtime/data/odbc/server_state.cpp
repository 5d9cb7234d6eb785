// Whether a server that a connection reached after a lost COMMIT reply holds the answer to it.
//
// A station whose server stopped answering goes on on the next server of its list. The COMMIT
// whose reply was lost is then asked about on that server, by its token. On a node of a
// synchronous cluster (Galera) the answer is certain once the read waits for the node's applied
// state (wsrep_sync_wait): the old node committed the transaction only after the cluster had
// ordered it, and a transaction the cluster ordered before the read is applied on this node
// before the read runs. The old node gone from the cluster (stopped, killed), a transaction it
// had not got ordered is never committed anywhere. Without the wait, a node that has not yet
// applied the transaction would answer "not kept" for a kept one. A server that is not such a
// node (a standby of another kind, a server of its own) holds nothing certain of what the
// other server committed: the outcome is then unknown.
#include "runtime/data/odbc/api.h"

namespace rt::data::odbc {

bool Connection::readsTheClustersState() {
    Statement on(shared_from_this());
    Row row;
    bool failed = false;
    const bool node = on.executeDirect("SELECT @@wsrep_on") && on.fetch(row, failed) &&
                      !row.empty() && row[0] == "1";
    on.closeCursor();
    if (!node) {
        return false;
    }
    Diagnostic failure;
    return executeOnce("SET SESSION wsrep_sync_wait = 1", failure);
}

} // namespace rt::data::odbc
