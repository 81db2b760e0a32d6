#include "platform/qt/print_server.h"

#include <cups/cups.h>

#include <atomic>

// libcups's own connection for CUPS_HTTP_DEFAULT on the calling thread, made or made again as
// needed: the one that Qt's print support uses. libcups exports it without declaring it in its
// headers; no declared function gives that connection.
extern "C" http_t* _cupsConnect(void);

namespace platform::qt {

namespace {

std::atomic<long long> bound_ms{PRINT_SERVER_BOUND.count()};
std::atomic<bool> went_silent{false};

// Once the server has kept silent in a job, the job's later calls (Qt's own among them, such as
// those of a print dialog confirmed after the silence) wait no longer than this for it.
constexpr double AFTER_SILENCE_SECONDS = 0.1;

extern "C" int end_the_wait(http_t* http, void* data);

void set_timeout(http_t* http, double seconds) {
    httpSetTimeout(http, seconds, end_the_wait, nullptr);
}

// libcups calls this when the server has said nothing for the connection's timeout: the call
// fails rather than waiting on, and later calls hardly wait.
extern "C" int end_the_wait(http_t* http, void* /*data*/) {
    went_silent = true;
    set_timeout(http, AFTER_SILENCE_SECONDS);
    return 0;
}

}  // namespace

std::chrono::milliseconds print_server_bound() {
    return std::chrono::milliseconds(bound_ms.load());
}

void set_print_server_bound(std::chrono::milliseconds bound) {
    bound_ms = bound.count();
    bound_print_server_waits();
}

void bound_print_server_waits() {
    if (http_t* http = _cupsConnect()) {
        set_timeout(http, went_silent ? AFTER_SILENCE_SECONDS
                                      : static_cast<double>(bound_ms.load()) / 1000.0);
    }
}

void forget_print_server_silence() {
    went_silent = false;
}

bool print_server_went_silent() {
    return went_silent.load();
}

}  // namespace platform::qt
