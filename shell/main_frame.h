#pragma once

// MAIN, the main procedure of the donor register: loads the named parameters, reads the
// connection settings (and has the user complete them), builds the connection string, binds
// the tables, opens the frame "VUZ Solvara ..." and runs the login; then the frame's menu and
// toolbar start every other window, as a rule each on a thread of its own. Returns when the
// frame closes, or at once when the login closed without a user.
void MAIN();

namespace shell {

// Start-up steps of MAIN before the frame opens (parameters, settings, connection string,
// table binding), apart for tests.
void prepareStartUp();

} // namespace shell
