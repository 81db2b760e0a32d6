// Prints how many gravity stations per second tarvek reduces on one core: it writes 1,000,000
// station records into a scratch folder, runs the real program there (without and with the
// station listing, console output discarded), and times each run. It also times reduce_station
// alone.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "gravity/gravity_corrections.h"
#include "program_run.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int STATIONS = 1000000;

// A station record of 249 columns; number, position and height vary from line to line.
std::string station_line(int n) {
    char line[300];
    const int lat_minutes = n % 600000;  // 0.0000 to 59.9999 minutes, implied decimals
    const int lon_minutes = (n * 7) % 600000;
    const int height = n % 2000000 - 500000;  // -500.000 to 1499.999 m, implied decimals
    std::snprintf(line, sizeof line,
                  "%7d 35%7d 139%7d%9d%-3s%8.1f%8.1f%11.3f%11.3f%5d%2d%2d%6d%7.3f%7.3f%8.3f"
                  "%7.3f%7.3f%7.3f%7.3f%7.3f%7.3f%7.3f%7.3f%7.3f%7.3f%7.3f%8.3f%8.3f%7.2f%-6s"
                  "%-4s%-4s%-4s%-4s%-4s%-4s%-4s",
                  n % 10000000, lat_minutes, lon_minutes, height, "STA", 120.0, 0.0,
                  979800.0 + (n % 1000) * 0.01, 979700.0, n % 10000, n % 100, 7, 0, 0.0, 0.0, 1.0,
                  0.5, 0.25, 0.125, 0.5, 0.25, 0.0, 0.5, 0.5, 0.5, 0.5, 0.0, 1.0, 2.0, 99.99, "SRC",
                  "W1", "KANT", "O   ", "SEA ", "RCH ", "W6", "W7");
    return line;
}

// Runs tarvek in dir with the station listing on or off; the seconds the run took.
double run_seconds(const testsupport::ScratchDir& dir, int LIST) {
    dir.write("input/tarvek.par", "rate\r\nrate\r\nrate\r\n2.67 0 1 " + std::to_string(LIST) +
                                      "\r\n3500 13900 3600 14000 3600 13950\r\n");
    const auto start = Clock::now();
    const auto result = testsupport::run_program("tarvek", dir, "\n0\n\n", 3600);
    const std::chrono::duration<double> seconds = Clock::now() - start;
    if (result.status != 0) std::fprintf(stderr, "run failed\n");
    return seconds.count();
}

void time_corrections() {
    gravity::CorrectionFields T{};
    T[1] = 1.0f;
    T[14] = 99.99f;
    double sink = 0.0;
    const auto start = Clock::now();
    for (int n = 0; n < STATIONS; ++n) {
        const float h = static_cast<float>(n % 2000) - 500.0f;
        const auto c =
            gravity::reduce_station(h, 0.0f, 979800.0, 35.0 + (n % 100) * 0.01, T, 2.67f, 1, 0);
        sink += c.value;
    }
    const std::chrono::duration<double> seconds = Clock::now() - start;
    std::printf("%-36s %12.0f per second (checksum %g)\n", "reduce_station",
                STATIONS / seconds.count(), sink);
}

}  // namespace

int main() {
    const testsupport::ScratchDir dir;
    {
        std::ofstream origin(dir.path() / "origin.dat", std::ios::binary);
        std::string buffer;
        for (int n = 1; n <= STATIONS; ++n) {
            buffer += station_line(n);
            buffer += "\r\n";
            if (buffer.size() > (1 << 20)) {
                origin << buffer;
                buffer.clear();
            }
        }
        origin << buffer;
    }
    time_corrections();
    for (int LIST : {0, 1}) {
        const double seconds = run_seconds(dir, LIST);
        std::printf("%-36s %12.0f per second (%d stations, %.2f s)\n",
                    LIST == 1 ? "tarvek, stations listed" : "tarvek, no listing",
                    STATIONS / seconds, STATIONS, seconds);
    }
}
