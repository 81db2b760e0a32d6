// Every wait on the print server has a bound. libcups waits a minute for each answer and then
// tries again, and a server that has stopped (or whose network has gone) but whose socket still
// takes connections into its backlog would hold the window thread for minutes. The layer puts a
// bound on the connection that libcups keeps for the window thread, which Qt's print support and
// the layer's own requests share: a call that hears nothing from the server for that long fails,
// and the silence is remembered for the rest of the job, whose later steps then hardly wait for
// the server (Qt's) or do not ask it at all (the layer's).
#pragma once

#include <chrono>

namespace platform::qt {

// The longest silence of the print server that one answer is waited for.
inline constexpr std::chrono::milliseconds PRINT_SERVER_BOUND{30000};

// The bound in force: PRINT_SERVER_BOUND, unless a test has shortened it. Setting it puts it on
// the calling thread's connection at once.
std::chrono::milliseconds print_server_bound();
void set_print_server_bound(std::chrono::milliseconds bound);

// Puts the bound on libcups's connection to the print server for this thread, making the
// connection first where there is none (its connect has a bound of its own, 30 s). Called before
// every step that may talk to the server, as libcups makes a new connection where the server has
// closed the old one.
void bound_print_server_waits();

// A new print job: a silence heard before is forgotten.
void forget_print_server_silence();

// Whether the server has let a call wait past the bound since the job began.
bool print_server_went_silent();

}  // namespace platform::qt
