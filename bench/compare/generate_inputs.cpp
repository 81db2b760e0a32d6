// Writes the inputs of bench/compare.sh: the same points in the layout one of our programs reads
// and in the plain text the tool beside it reads.
//
//   bench_generate_inputs KIND COUNT FILE
//
// KIND is one of
//   geographic      code 3 point records (I7,2F10.5,F10.3): latitude, longitude, z
//   geographic-lonlat the same points as "longitude latitude z" (what proj reads)
//   plane           code 0 point records (I7,2F10.1,F10.3): easting, northing, z
//   plane-xy        the same points as "easting northing z" (what cs2cs reads)
//   stations        249-column gravity station records
//   metafile        plot metafile records: x, y, pen, code
// Our programs' files end their lines with CR LF, as the programs write them; the plain texts
// for the PROJ tools with LF.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// A small fixed generator, so that every run of the script sees the same data.
class Points {
  public:
    std::uint32_t next(std::uint32_t range) {
        state_ = state_ * 6364136223846793005u + 1442695040888963407u;
        return static_cast<std::uint32_t>((state_ >> 33) % range);
    }

  private:
    std::uint64_t state_ = 88172645463325252u;
};

// A number right-aligned in `width` columns with `decimals` decimals, from a whole number of
// those decimal units (so the text is exact).
void put_units(std::string& line, long long units, int decimals, int width) {
    char text[32];
    char* at = text;
    if (units < 0) *at++ = '-';
    const unsigned long long magnitude = units < 0 ? 0ull - static_cast<unsigned long long>(units)
                                                   : static_cast<unsigned long long>(units);
    unsigned long long scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    at = std::to_chars(at, text + sizeof text, magnitude / scale).ptr;
    if (decimals > 0) {
        *at++ = '.';
        char fraction[24];
        const char* end =
            std::to_chars(fraction, fraction + sizeof fraction, magnitude % scale).ptr;
        const auto digits = static_cast<int>(end - fraction);
        for (int i = digits; i < decimals; ++i) *at++ = '0';
        std::memcpy(at, fraction, static_cast<std::size_t>(digits));
        at += digits;
    }
    const auto length = static_cast<int>(at - text);
    if (width > length) line.append(static_cast<std::size_t>(width - length), ' ');
    line.append(text, at);
}

// One point of the survey area: about two degrees around 36 N, 139 50 E, heights to 2000 m.
struct Point {
    long long number, latitude_units, longitude_units, easting_units, northing_units, z_units;
};

Point make_point(Points& random, long long index) {
    Point p{};
    p.number = index % 9999999 + 1;                      // 1 to 9999999: what seven columns hold
    p.latitude_units = 3500000 + random.next(200000);    // 35.00000 .. 36.99999, 5 decimals
    p.longitude_units = 13883333 + random.next(200000);  // 138.83333 .. 140.83332
    p.easting_units = static_cast<long long>(random.next(2000000)) - 1000000;  // ±100 km, 1 decimal
    p.northing_units = static_cast<long long>(random.next(2000000)) - 1000000;
    p.z_units = random.next(2000000);  // 0.000 .. 1999.999
    return p;
}

void point_line(std::string_view kind, const Point& p, std::string& line) {
    if (kind == "geographic") {
        put_units(line, p.number, 0, 7);
        put_units(line, p.latitude_units, 5, 10);
        put_units(line, p.longitude_units, 5, 10);
        put_units(line, p.z_units, 3, 10);
    } else if (kind == "geographic-lonlat") {
        put_units(line, p.longitude_units, 5, 0);
        line += ' ';
        put_units(line, p.latitude_units, 5, 0);
        line += ' ';
        put_units(line, p.z_units, 3, 0);
    } else if (kind == "plane") {
        put_units(line, p.number, 0, 7);
        put_units(line, p.easting_units, 1, 10);
        put_units(line, p.northing_units, 1, 10);
        put_units(line, p.z_units, 3, 10);
    } else {  // plane-xy
        put_units(line, p.easting_units, 1, 0);
        line += ' ';
        put_units(line, p.northing_units, 1, 0);
        line += ' ';
        put_units(line, p.z_units, 3, 0);
    }
}

// A station inside the window 35..37 N, 138 50..140 50 E, with every numeric field filled.
void station_line(Points& random, long long index, std::string& line) {
    put_units(line, index % 9999999 + 1, 0, 7);
    put_units(line, 35 + random.next(2), 0, 3);   // latitude degrees
    put_units(line, random.next(600000), 4, 7);   // minutes
    put_units(line, 139 + random.next(2), 0, 4);  // longitude degrees
    put_units(line, random.next(500000), 4, 7);   // minutes
    put_units(line, random.next(1000000), 3, 9);  // measured height
    line += "STA";
    put_units(line, random.next(20000), 1, 8);  // ground height
    put_units(line, 0, 1, 8);
    put_units(line, 979600000 + random.next(300000), 3, 11);  // observed gravity
    put_units(line, 979700000, 3, 11);
    put_units(line, random.next(10000), 0, 5);
    put_units(line, random.next(100), 0, 2);
    put_units(line, 7, 0, 2);
    put_units(line, 0, 0, 6);
    put_units(line, 0, 3, 7);
    put_units(line, 0, 3, 7);
    put_units(line, 1000, 3, 8);  // T1
    for (int t = 2; t <= 12; ++t) put_units(line, random.next(2000), 3, 7);
    put_units(line, 1000, 3, 8);
    put_units(line, 2000, 3, 8);
    put_units(line, 9999, 2, 7);  // T15: no correction
    line += "SRC   W1  KANTO   SEA RCH W6  W7  ";
}

void metafile_line(Points& random, long long index, long long count, std::string& line) {
    constexpr long long RECORDS_PER_PAGE = 100000;
    int code = random.next(7) == 0 ? 3 : 2;
    if (index % RECORDS_PER_PAGE == RECORDS_PER_PAGE - 1) code = -3;
    if (index == count - 1) code = 999;
    put_units(line, static_cast<long long>(random.next(400000)) - 20000, 0, 8);
    put_units(line, static_cast<long long>(random.next(280000)) - 20000, 0, 8);
    put_units(line, index % 16 + 1, 0, 4);
    put_units(line, code, 0, 5);
}

bool known_kind(std::string_view kind) {
    for (const char* k :
         {"geographic", "geographic-lonlat", "plane", "plane-xy", "stations", "metafile"}) {
        if (kind == k) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    long long count = 0;
    if (argc == 4) {
        const std::string_view text(argv[2]);
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
        if (ec != std::errc() || end != text.data() + text.size() || count < 0) count = -1;
    }
    if (argc != 4 || !known_kind(argv[1]) || count < 0) {
        std::fprintf(stderr,
                     "usage: %s geographic|geographic-lonlat|plane|plane-xy|stations|"
                     "metafile COUNT FILE\n",
                     argv[0]);
        return 2;
    }
    const std::string_view kind(argv[1]);
    std::FILE* out = std::fopen(argv[3], "wb");
    if (out == nullptr) {
        std::perror(argv[3]);
        return 1;
    }
    Points random;
    std::string chunk;
    for (long long i = 0; i < count; ++i) {
        if (kind == "stations") {
            station_line(random, i, chunk);
        } else if (kind == "metafile") {
            metafile_line(random, i, count, chunk);
        } else {
            point_line(kind, make_point(random, i), chunk);
        }
        chunk += kind.find('-') == std::string_view::npos ? "\r\n" : "\n";
        if (chunk.size() > (1u << 20)) {
            std::fwrite(chunk.data(), 1, chunk.size(), out);
            chunk.clear();
        }
    }
    std::fwrite(chunk.data(), 1, chunk.size(), out);
    if (std::fclose(out) != 0) {
        std::perror(argv[3]);
        return 1;
    }
    return 0;
}
