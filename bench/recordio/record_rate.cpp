// Prints how many point records per second go through a file on one core: the 37-column
// record (I7,2F10.1,F10.3) and the free-format record, each written and read back.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "recordio/end_run.h"
#include "recordio/free_format.h"
#include "recordio/record_layout.h"
#include "recordio/sequential_file.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int RECORDS = 1'000'000;

struct Record {
    std::int32_t number = 0;
    double x = 0;
    double y = 0;
    float z = 0;
};

// z repeats every 5000 records; for i = 2 the record is 2, 35000.74, -12001.22, 0.026.
Record sample(int i) {
    return {i, 35000.0 + i * 0.37, -12000.0 - i * 0.61, static_cast<float>(i % 5000) * 0.013f};
}

// Times RECORDS steps and then `finish`, which empties the file's buffer.
template <typename Step, typename Finish>
void measure(const char* name, Step step, Finish finish) {
    double sink = 0.0;
    const auto start = Clock::now();
    // Adding each step's value into the printed sink keeps the reads' results in use.
    for (int i = 0; i < RECORDS; ++i) sink += step(i);
    // finish runs inside the timed span, so emptying the buffer counts toward the rate.
    finish();
    const std::chrono::duration<double> seconds = Clock::now() - start;
    std::printf("%-40s %12.0f records per second (checksum %g)\n", name, RECORDS / seconds.count(),
                sink);
}

}  // namespace

int main() {
    namespace fs = std::filesystem;
    std::string dir_name = (fs::temp_directory_path() / "recordio-bench-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so the string's own buffer must be writable;
    // on failure the program ends with status 1.
    if (mkdtemp(dir_name.data()) == nullptr) return 1;
    const fs::path dir(dir_name);

    static const recordio::RecordLayout point_layout("(I7,2F10.1,F10.3)");
    // 37 is the width of the layout below: 7 + 10 + 10 + 10 columns.
    recordio::SequentialFile& fixed = recordio::open_file((dir / "fixed.dat").string(), 37);
    measure(
        "write (I7,2F10.1,F10.3)",
        [&](int i) {
            const Record r = sample(i);
            recordio::write_layout(fixed, point_layout, {r.number, r.x, r.y, r.z});
            return 0.0;
        },
        [&] { recordio::rewind(fixed); });
    measure(
        "read (I7,2F10.1,F10.3)",
        [&](int) {
            Record r;
            recordio::read_layout(fixed, point_layout, {r.number, r.x, r.y, r.z});
            return r.x;
        },
        [] {});

    recordio::SequentialFile& free = recordio::open_file((dir / "free.dat").string());
    measure(
        "write free format (I,D,D,E)",
        [&](int i) {
            const Record r = sample(i);
            recordio::write_free_format(free, {r.number, r.x, r.y, r.z});
            return 0.0;
        },
        [&] { recordio::rewind(free); });
    measure(
        "read free format (I,D,D,E)",
        [&](int) {
            Record r;
            recordio::read_free_format(free, {r.number, r.x, r.y, r.z});
            return r.x;
        },
        [] {});

    // The scratch folder and its two files are removed before end_run, the last call of the
    // program.
    fs::remove_all(dir);
    recordio::end_run();
}
