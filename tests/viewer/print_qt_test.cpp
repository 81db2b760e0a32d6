// Printing on the Qt layer as a user prints: the real print dialog, Qt's PDF output, and a CUPS
// server of the test's own with a PDF queue (Debian's cups-daemon and printer-driver-cups-pdf).
// The printed pages are rasterized with poppler's pdftoppm and their pixels checked against where
// to_printer puts each line.
#include <arpa/inet.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPageLayout>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/common_dialogs.h"
#include "platform/drawing.h"
#include "platform/printer.h"
#include "platform/qt/print_server.h"
#include "platform/qt/qt_layer.h"
#include "platform/window_layer.h"
#include "program_run.h"
#include "small_disk.h"
#include "viewer/print_metafile.h"
#include "viewer/scan_metafile.h"
#include "viewer/shell.h"
#include "viewer/viewer_state.h"

namespace {

namespace qt = platform::qt;
namespace fs = std::filesystem;

const QString DATA_DIR = QStringLiteral(VIEWER_TEST_DATA_DIR);
constexpr const char* QUEUE = "VORA_PDF";
constexpr int RASTER_DPI = 150;

std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_text(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Runs a command through the shell; its exit status.
int run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// --- The test's own CUPS server ---
//
// cupsd runs in the foreground with a configuration whose every path lies in a scratch folder
// and listens on a unix socket there and on a TCP port of 127.0.0.1; clients find the socket
// through CUPS_SERVER. The cups-pdf backend always reads /etc/cups/cups-pdf.conf, so cupsd runs
// in a mount namespace of its own where a scratch cups-pdf.conf is bound over that path: the
// system's files stay untouched and the PDFs land in the scratch folder. Filters run as user lp:
// the folder must be searchable by lp and the PDF folder writable by all. The server can be
// stopped and started again; its queue and jobs stay in the folder.

struct PrivateCups {
    fs::path folder;
    int port = 0;            // its TCP port on 127.0.0.1
    int port_reserved = -1;  // the socket that holds the port for it
    pid_t pid = -1;
    std::string failure;  // why the server could not run, if it could not
};

PrivateCups& cups() {
    static PrivateCups server;
    return server;
}

fs::path cups_pdf_folder() {
    return cups().folder / "pdf";
}

fs::path cups_socket() {
    return cups().folder / "cups.sock";
}

// Reserves a TCP port of 127.0.0.1 for the server: a socket bound to a port that the system hands
// out, kept open and never listening, so that no other bind and no outgoing connection takes the
// port, while cupsd, which binds with SO_REUSEADDR as this socket does, may listen on it. The
// socket, or -1.
int reserve_port(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int on = 1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Whether something takes a connection at the address.
bool takes_connection(const sockaddr* address, socklen_t size) {
    const int fd = socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool connected = connect(fd, address, size) == 0;
    close(fd);
    return connected;
}

// Whether the server takes connections on its socket and on its port.
bool cupsd_answers() {
    sockaddr_un local{};
    local.sun_family = AF_UNIX;
    const std::string path = cups_socket().string();
    if (path.size() >= sizeof local.sun_path) return false;
    std::memcpy(local.sun_path, path.c_str(), path.size() + 1);
    sockaddr_in tcp{};
    tcp.sin_family = AF_INET;
    tcp.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    tcp.sin_port = htons(static_cast<std::uint16_t>(cups().port));
    return takes_connection(reinterpret_cast<const sockaddr*>(&local), sizeof local) &&
           takes_connection(reinterpret_cast<const sockaddr*>(&tcp), sizeof tcp);
}

// Starts cupsd on the prepared folder, unless it runs, and waits until it takes connections.
std::string run_cupsd() {
    PrivateCups& server = cups();
    if (server.pid > 0) return {};
    const std::string dir = server.folder.string();
    server.pid = fork();
    if (server.pid < 0) return "fork failed";
    if (server.pid == 0) {
        // The server ends with the test, should the test end abruptly: by SIGKILL, which also
        // ends a server that a test has stopped (SIGSTOP), where SIGTERM would wait, pending,
        // for a SIGCONT that nobody sends any more.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const std::string log = dir + "/log/cupsd.out";
        freopen(log.c_str(), "w", stdout);
        freopen(log.c_str(), "a", stderr);
        const std::string pdf_conf = dir + "/cups-pdf.conf";
        const std::string conf = dir + "/cupsd.conf";
        const std::string files = dir + "/cups-files.conf";
        execl("/usr/bin/unshare", "unshare", "-m", "sh", "-c",
              "mount --bind \"$1\" /etc/cups/cups-pdf.conf && exec /usr/sbin/cupsd -f -c \"$2\" "
              "-s \"$3\"",
              "sh", pdf_conf.c_str(), conf.c_str(), files.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The server answers within a second on these machines; give up after twenty.
    for (int wait = 0; wait < 200 && !cupsd_answers(); ++wait) {
        int status = 0;
        if (waitpid(server.pid, &status, WNOHANG) == server.pid) {
            server.pid = -1;
            return "cupsd ended at once: " + read_text(server.folder / "log" / "cupsd.out") +
                   read_text(server.folder / "log" / "error_log");
        }
        QThread::msleep(100);
    }
    if (!cupsd_answers()) return "cupsd took no connection within 20 s";
    return {};
}

// Stops cupsd and waits until it has ended.
void end_cupsd() {
    PrivateCups& server = cups();
    if (server.pid <= 0) return;
    kill(server.pid, SIGTERM);
    waitpid(server.pid, nullptr, 0);
    server.pid = -1;
}

std::string start_private_cups() {
    if (geteuid() != 0) return "the test does not run as root (cupsd and its bind mount need root)";
    for (const char* program :
         {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/bin/lpstat", "/usr/bin/unshare",
          "/usr/lib/cups/backend/cups-pdf", "/usr/bin/pdftoppm"}) {
        if (!fs::exists(program)) {
            return std::string(program) + " is missing (bash scripts/setup.sh installs it)";
        }
    }
    char name[] = "/tmp/quandel-cups.XXXXXX";
    if (mkdtemp(name) == nullptr) return "no scratch folder for the server";
    PrivateCups& server = cups();
    server.folder = name;
    server.port_reserved = reserve_port(server.port);
    if (server.port_reserved < 0) return "no TCP port for the server";
    const fs::path& f = server.folder;
    for (const char* sub : {"root", "spool", "cache", "state", "log", "pdf", "tmp"}) {
        fs::create_directory(f / sub);
    }
    using fs::perms;
    fs::permissions(f, perms::owner_all | perms::group_read | perms::group_exec |
                           perms::others_read | perms::others_exec);
    fs::permissions(f / "pdf", perms::all | perms::sticky_bit);
    fs::permissions(f / "tmp", perms::all | perms::sticky_bit);
    const std::string dir = f.string();
    write_text(f / "cupsd.conf",
               "Listen " + cups_socket().string() +
                   "\nListen 127.0.0.1:" + std::to_string(server.port) +
                   "\nLogLevel warn\nBrowsing Off\n"
                   "WebInterface No\n<Location />\n  Order allow,deny\n"
                   "  Allow all\n</Location>\n<Policy default>\n  <Limit All>\n"
                   "    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n");
    write_text(f / "cups-files.conf",
               "ServerRoot " + dir + "/root\nRequestRoot " + dir + "/spool\nCacheDir " + dir +
                   "/cache\nStateDir " + dir + "/state\nTempDir " + dir + "/tmp\nErrorLog " + dir +
                   "/log/error_log\nAccessLog " + dir + "/log/access_log\nPageLog " + dir +
                   "/log/page_log\nDataDir /usr/share/cups\nServerBin /usr/lib/cups\n"
                   "User lp\nGroup lp\nSystemGroup root\n");
    write_text(f / "cups-pdf.conf",
               "Out " + dir + "/pdf\nAnonDirName " + dir + "/pdf\nLabel 0\nTitlePref 1\nGrp lp\n");
    setenv("CUPS_SERVER", cups_socket().c_str(), 1);
    if (std::string failure = run_cupsd(); !failure.empty()) return failure;
    const std::string add_queue = std::string("/usr/sbin/lpadmin -p ") + QUEUE +
                                  " -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"
                                  " -o TitlePref=1 2>>" +
                                  dir + "/log/lpadmin.out";
    if (run(add_queue) != 0) {
        return "lpadmin could not add the queue: " + read_text(f / "log" / "lpadmin.out");
    }
    return {};
}

void stop_private_cups() {
    end_cupsd();
    PrivateCups& server = cups();
    if (server.port_reserved >= 0) close(server.port_reserved);
    if (!server.folder.empty()) {
        std::error_code ignored;
        fs::remove_all(server.folder, ignored);
    }
}

// --- Printing through the real dialog ---

// What the dialog offered and what the job printed on.
struct PrintedJob {
    bool dialog_shown = false;
    QStringList printers;
    QString proposed_file;
    QPageLayout layout;
    int resolution = 0;
    QStringList messages;  // message boxes shown during the job
};

// Runs `action`, which shows the print dialog, choosing in the dialog the printer shown as
// `printer_item` and `copies` copies, as a user would, and then doing `before_print` before the
// Print button is pressed; message boxes are noted and closed. For printing to a file the
// proposed name stays.
PrintedJob print_through_dialog(const QString& printer_item, int copies,
                                const std::function<void()>& action,
                                const std::function<void()>& before_print = {}) {
    PrintedJob job;
    qt::set_dialog_hook([&](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            job.messages.append(box->text());
            box->accept();
            return;
        }
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        ASSERT_NE(print, nullptr);
        job.dialog_shown = true;
        auto* printers = print->findChild<QComboBox*>(QStringLiteral("printers"));
        ASSERT_NE(printers, nullptr);
        for (int i = 0; i < printers->count(); ++i) job.printers.append(printers->itemText(i));
        const int chosen = printers->findText(printer_item);
        if (chosen < 0) {
            dialog.reject();
            return;
        }
        printers->setCurrentIndex(chosen);
        if (auto* file = print->findChild<QLineEdit*>(QStringLiteral("filename"))) {
            job.proposed_file = file->text();
        }
        auto* copies_box = print->findChild<QSpinBox*>(QStringLiteral("copies"));
        ASSERT_NE(copies_box, nullptr);
        copies_box->setValue(copies);
        if (before_print) before_print();
        print->accept();  // as the Print button does
        job.layout = print->printer()->pageLayout();
        job.resolution = print->printer()->resolution();
    });
    action();
    qt::set_dialog_hook(nullptr);
    return job;
}

// Prints with print_metafile through the dialog.
PrintedJob print_with(viewer::ViewerState& state, const QString& printer_item, int copies) {
    return print_through_dialog(printer_item, copies, [&] { viewer::print_metafile(state); });
}

// The printable area as the layer reports it: pixels, and millimetres to the nearest one.
viewer::DeviceCaps caps_of(const PrintedJob& job) {
    const QRect pixels = job.layout.paintRectPixels(job.resolution);
    const QRectF millimetres = job.layout.paintRect(QPageLayout::Millimeter);
    return {pixels.width(), static_cast<int>(std::lround(millimetres.width())), pixels.height(),
            static_cast<int>(std::lround(millimetres.height()))};
}

// Where a metafile point lands on a page rasterized at `dpi`.
QPoint raster_point(const viewer::ViewerState& state, const PrintedJob& job, int x, int y,
                    int dpi = RASTER_DPI) {
    const viewer::PrinterPoint p =
        viewer::to_printer(viewer::print_mapping(state, caps_of(job)), x, y);
    const QRect paint = job.layout.paintRectPixels(job.resolution);
    const double scale = static_cast<double>(dpi) / job.resolution;
    return QPoint(static_cast<int>((paint.left() + p.x) * scale),
                  static_cast<int>((paint.top() + p.y) * scale));
}

// The pages of a PDF as images, from poppler's pdftoppm without smoothing, in colour or in grey.
std::vector<QImage> rasterize(const QString& pdf, const fs::path& folder, int dpi = RASTER_DPI,
                              bool grey = false) {
    const fs::path prefix = folder / "page";
    const std::string command = "pdftoppm -r " + std::to_string(dpi) +
                                " -aa no -aaVector no -png " + (grey ? "-gray '" : "'") +
                                pdf.toStdString() + "' '" + prefix.string() + "'";
    std::vector<QImage> pages;
    if (run(command) != 0) return pages;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("page-") && name.ends_with(".png")) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        pages.emplace_back(QString::fromStdString(file.string()));
        fs::remove(file);
    }
    return pages;
}

bool close_to(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Whether a pixel of this colour lies within `radius` pixels of the point.
bool colour_near(const QImage& page, QPoint at, QColor colour, int radius = 3, int tolerance = 60) {
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (page.valid(p) && close_to(page.pixelColor(p), colour, tolerance)) return true;
        }
    }
    return false;
}

const QColor WHITE(255, 255, 255);
const QColor BLACK(0, 0, 0);
const QColor RED(255, 0, 0);
const QColor GREEN(0, 255, 0);
const QColor BLUE(0, 0, 255);
const QColor FRAME(63, 63, 63);

// The two sheets of print_sample.vkm with the frame on: page 1 a red line along y 0, a blue one
// along x 0 and a green diagonal; page 2 a black line along y 1000; the frame runs 10 units
// outside the extent (-1000, -1000) to (6000, 5000). The offsets put the origin 32 mm right of
// the printable area's left edge and 34 mm above its bottom.
void expect_sample_sheets(const viewer::ViewerState& state, const PrintedJob& job,
                          const std::vector<QImage>& pages, int copies) {
    ASSERT_EQ(pages.size(), static_cast<std::size_t>(2 * copies));
    const auto at = [&](int x, int y) { return raster_point(state, job, x, y); };
    for (std::size_t sheet = 0; sheet < pages.size(); ++sheet) {
        SCOPED_TRACE(sheet);
        const QImage& page = pages[sheet];
        EXPECT_TRUE(colour_near(page, at(2500, -1010), FRAME, 2, 40));
        EXPECT_TRUE(colour_near(page, at(-1010, 2000), FRAME, 2, 40));
        EXPECT_TRUE(colour_near(page, at(6010, 2000), FRAME, 2, 40));
        EXPECT_TRUE(colour_near(page, at(2500, 5010), FRAME, 2, 40));
        EXPECT_EQ(page.pixelColor(at(-1500, 2000)), WHITE);  // outside the frame
        EXPECT_EQ(page.pixelColor(at(1000, 3000)), WHITE);   // inside, off every line
        if (sheet % 2 == 0) {
            EXPECT_TRUE(colour_near(page, at(2500, 0), RED));
            EXPECT_TRUE(colour_near(page, at(0, 2000), BLUE));
            EXPECT_TRUE(colour_near(page, at(2500, 2000), GREEN));
            EXPECT_FALSE(colour_near(page, at(2500, 1000), BLACK, 2, 60));
        } else {
            EXPECT_TRUE(colour_near(page, at(2500, 1000), BLACK));
            EXPECT_FALSE(colour_near(page, at(2500, 0), RED));
            EXPECT_FALSE(colour_near(page, at(0, 2000), BLUE));
        }
    }
}

class PrintQt : public ::testing::Test {
  public:
    void SetUp() override {
        unsetenv("LC_ALL");
        setenv("LC_ALL", "C", 1);
        ASSERT_TRUE(viewer::build_menus());
        qt::create_windows();
        viewer::init_viewer(state);
        char name[] = "/tmp/quandel-print.XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        QDir::setCurrent(QString::fromStdString(folder.string()));
    }
    void TearDown() override {
        qt::set_dialog_hook(nullptr);
        for (const platform::Pen pen : state.paper_pens) platform::delete_pen(pen);
        state.metafile.close();
        qt::destroy_windows();
        QDir::setCurrent(folder_before);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        unsetenv("LC_ALL");
    }

    void open(const QString& name) {
        ASSERT_TRUE(state.metafile.open((DATA_DIR + QLatin1Char('/') + name).toStdString()));
        ASSERT_TRUE(viewer::scan_metafile(state));
    }

    viewer::ViewerState state;
    fs::path folder;
    const QString folder_before = QDir::currentPath();
};

const QString TO_FILE = QStringLiteral("Print to File (PDF)");

TEST_F(PrintQt, PrintToFileProposesTheJobNameAndPrintsEachSheetWhole) {
    open(QStringLiteral("print_sample.vkm"));
    state.print_all_pages = true;
    state.print_frame = true;
    state.line_width = 24;  // half a millimetre at 1200 dots per inch
    state.x_offset = state.y_offset = 1500;
    const PrintedJob job = print_with(state, TO_FILE, 2);
    ASSERT_TRUE(job.dialog_shown);
    const QString expected_file = QDir::current().absoluteFilePath("VORA-KX.95 Document.pdf");
    EXPECT_EQ(job.proposed_file, expected_file);
    EXPECT_TRUE(job.messages.isEmpty()) << job.messages.join("; ").toStdString();
    ASSERT_TRUE(QFileInfo::exists(expected_file));
    EXPECT_EQ(job.resolution, 1200);
    // Two copies of two sheets: four PDF pages, each copy printed whole.
    expect_sample_sheets(state, job, rasterize(expected_file, folder), 2);
    const QStringList report = qt::text_window_lines(state.report_window);
    ASSERT_EQ(report.size(), 7);
    EXPECT_EQ(report[2], QStringLiteral("  Copies            2"));
    EXPECT_EQ(report[3], QStringLiteral("  StartPage            1"));
    EXPECT_EQ(report[6], QStringLiteral("  StartPage            2"));
}

TEST_F(PrintQt, AJobWithoutPagesSendsNothing) {
    // No page was shown (search_address 0) and only the shown page is to print: the document
    // starts and ends without a page, so no file is written and the report lists no page.
    open(QStringLiteral("print_sample.vkm"));
    state.search_address = 0;
    const PrintedJob job = print_with(state, TO_FILE, 1);
    ASSERT_TRUE(job.dialog_shown);
    EXPECT_TRUE(job.messages.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(job.proposed_file));
    EXPECT_EQ(qt::text_window_lines(state.report_window).size(), 3);
}

// The run lengths of dark pixels along the row of a horizontal line from x0 to x1, the rows
// around the expected one searched for the line.
std::vector<int> dark_runs(const QImage& page, QPoint from, int x1) {
    int best_row = from.y();
    int best_count = -1;
    for (int y = from.y() - 3; y <= from.y() + 3; ++y) {
        int count = 0;
        for (int x = from.x(); x <= x1; ++x) count += page.pixelColor(x, y).lightness() < 128;
        if (count > best_count) {
            best_count = count;
            best_row = y;
        }
    }
    std::vector<int> runs;
    int run_length = 0;
    for (int x = from.x(); x <= x1 + 1; ++x) {
        const bool dark = x <= x1 && page.pixelColor(x, best_row).lightness() < 128;
        if (dark) {
            ++run_length;
        } else if (run_length > 0) {
            runs.push_back(run_length);
            run_length = 0;
        }
    }
    return runs;
}

// Runs as letters: L for a dash (over 2 mm), S for a dot (under 1.3 mm), ? otherwise; the first
// and last runs, which the line's ends may cut, left out.
std::string run_shape(const std::vector<int>& runs, int dpi) {
    std::string shape;
    for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
        const double mm = runs[i] * 25.4 / dpi;
        shape += mm > 2.0 ? 'L' : (mm < 1.3 ? 'S' : '?');
    }
    return shape;
}

TEST_F(PrintQt, MonochromeStylesDifferOnPaper) {
    open(QStringLiteral("pen_styles.vkm"));
    state.search_address = 1;
    state.print_colour = false;
    state.mono_mode = 2;
    const PrintedJob job = print_with(state, TO_FILE, 1);
    constexpr int dpi = 300;
    const std::vector<QImage> pages = rasterize(job.proposed_file, folder, dpi);
    ASSERT_EQ(pages.size(), 1u);
    std::vector<std::string> shapes;
    for (int pen = 1; pen <= 5; ++pen) {
        const int y = (pen - 1) * 500;
        const QPoint from = raster_point(state, job, 0, y, dpi);
        const QPoint to = raster_point(state, job, 5000, y, dpi);
        const std::vector<int> runs = dark_runs(pages[0], from, to.x());
        SCOPED_TRACE(pen);
        ASSERT_FALSE(runs.empty());
        if (pen == 1) {
            EXPECT_EQ(runs.size(), 1u);
            EXPECT_GE(runs[0], to.x() - from.x() - 2);  // solid: the whole 100 mm
            continue;
        }
        shapes.push_back(run_shape(runs, dpi));
    }
    // Dashes, dots, dash-dot and dash-dot-dot, every period on paper.
    const auto repeats = [](const std::string& shape, const std::string& period) {
        if (shape.size() < 2 * period.size()) return false;
        for (std::size_t i = 0; i < shape.size(); ++i) {
            // The shape may start anywhere in the period.
            if (shape[i] != shape[i % period.size()]) return false;
        }
        std::string doubled = period + period;
        return doubled.find(shape.substr(0, period.size())) != std::string::npos;
    };
    ASSERT_EQ(shapes.size(), 4u);
    EXPECT_TRUE(repeats(shapes[0], "L")) << shapes[0];
    EXPECT_TRUE(repeats(shapes[1], "S")) << shapes[1];
    EXPECT_TRUE(repeats(shapes[2], "LS")) << shapes[2];
    EXPECT_TRUE(repeats(shapes[3], "LSS")) << shapes[3];
}

TEST_F(PrintQt, ThePrintDialogOffersOnlyWhatTheCommandHonours) {
    open(QStringLiteral("print_sample.vkm"));
    bool checked = false;
    qt::set_dialog_hook([&](QDialog& dialog) {
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        ASSERT_NE(print, nullptr);
        EXPECT_EQ(print->printer()->docName(), QStringLiteral("VORA-KX.95 Document"));
        auto* printers = print->findChild<QComboBox*>(QStringLiteral("printers"));
        ASSERT_NE(printers, nullptr);
        // Whichever printer is chosen: the private queue, or printing to a file.
        for (int i = 0; i < printers->count(); ++i) {
            printers->setCurrentIndex(i);
            SCOPED_TRACE(printers->itemText(i).toStdString());
            for (const char* name :
                 {"gbPrintRange", "printCurrentPage", "printSelection", "collate", "reverse"}) {
                auto* widget = print->findChild<QWidget*>(QString::fromLatin1(name));
                ASSERT_NE(widget, nullptr) << name;
                EXPECT_TRUE(widget->isHidden()) << name;
            }
        }
        EXPECT_TRUE(print->isModal());
        checked = true;
        dialog.reject();
    });
    viewer::print_metafile(state);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(state.report_window_open);
}

// Chooses `file` as the output file in the print dialog, past the dialog's own checks, as if the
// file had become unwritable after the dialog checked it; message boxes are noted and closed.
QStringList print_to_file_past_the_dialog(const QString& file,
                                          const std::function<void()>& action) {
    QStringList messages;
    qt::set_dialog_hook([&](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            messages.append(box->text());
            box->accept();
            return;
        }
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        ASSERT_NE(print, nullptr);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(file);
        dialog.done(QDialog::Accepted);
    });
    action();
    qt::set_dialog_hook(nullptr);
    return messages;
}

TEST_F(PrintQt, AFileThatCannotBeWrittenIsToldWithTheSystemsReasonAndNothingStarts) {
    open(QStringLiteral("pens_pages.vkm"));
    state.print_all_pages = true;
    const QString long_name = QString(300, QLatin1Char('n')) + QStringLiteral(".pdf");
    // The reasons as the C library words them (the test runs under LC_ALL=C).
    const struct {
        QString file;
        QString reason;
    } cases[] = {
        {QStringLiteral("/nonexistent-folder/plot.pdf"),
         QStringLiteral("No such file or directory")},
        {QDir::current().absoluteFilePath(long_name), QStringLiteral("File name too long")},
        {QStringLiteral("/etc/hostname/plot.pdf"), QStringLiteral("Not a directory")},
        // Nodes that are not regular files are not written: a FIFO would hold the viewer until
        // something read it (one is held open for reading here all the same, so that a layer
        // that wrote into it would not wait for ever), and /dev/null is no place for a print.
        {QDir::current().absoluteFilePath(QStringLiteral("plot-fifo.pdf")),
         QStringLiteral("A FIFO, not a regular file")},
        {QStringLiteral("/dev/null"), QStringLiteral("A device, not a regular file")},
    };
    const QByteArray fifo = QFile::encodeName(cases[3].file);
    ASSERT_EQ(mkfifo(fifo.constData(), 0644), 0) << std::strerror(errno);
    const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0) << std::strerror(errno);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QStringList messages =
            print_to_file_past_the_dialog(c.file, [&] { viewer::print_metafile(state); });
        EXPECT_EQ(messages, QStringList{QStringLiteral("The document could not be printed: ") +
                                        c.file + QLatin1Char('\n') + c.reason});
        // The dialog failed: no page was started, so the report window lists none.
        EXPECT_FALSE(state.report_window_open);
    }
    char byte = 0;
    EXPECT_EQ(::read(reader, &byte, 1), 0) << "the FIFO was written to";
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo.toStdString())));
}

// Notes what happens to the files of a folder as the kernel reports it (inotify), in order: for
// each file, 'O' for an opening, 'W' for a write, 'C' for the closing of a descriptor open for
// writing and 'R' for that of one open only for reading. Every kind is noted, as the kernel
// merges an event into the one before it when both are the same.
class WriteWatch {
  public:
    explicit WriteWatch(const fs::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        watching_ = fd_ >= 0 &&
                    inotify_add_watch(fd_, folder.c_str(),
                                      IN_OPEN | IN_MODIFY | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) >= 0;
    }
    ~WriteWatch() {
        if (fd_ >= 0) close(fd_);
    }
    WriteWatch(const WriteWatch&) = delete;
    WriteWatch& operator=(const WriteWatch&) = delete;
    bool watching() const { return watching_; }

    // What has happened to the file of this name so far.
    std::string writes(const std::string& name) {
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0) {
                    std::string& file = seen_[event->name];
                    if ((event->mask & IN_OPEN) != 0) file += 'O';
                    if ((event->mask & IN_MODIFY) != 0) file += 'W';
                    if ((event->mask & IN_CLOSE_WRITE) != 0) file += 'C';
                    if ((event->mask & IN_CLOSE_NOWRITE) != 0) file += 'R';
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return seen_[name];
    }

    // What has happened to the temporary files of saves (".saving-<process>-<n>.tmp") so far.
    std::string temporary_writes() {
        writes({});
        std::string all;
        for (const auto& [name, events] : seen_) {
            if (name.starts_with(".saving-")) all += events;
        }
        return all;
    }

  private:
    int fd_;
    bool watching_ = false;
    std::map<std::string, std::string> seen_;
};

// Opens a plot of one sheet of some 60000 lines: a PDF of some 300 KB.
void open_long_plot(PrintQt& test) {
    const fs::path plot = test.folder / "long.vkm";
    write_text(plot, viewer_test::long_plot(60000));
    ASSERT_TRUE(test.state.metafile.open(plot.string()));
    ASSERT_TRUE(viewer::scan_metafile(test.state));
    test.state.search_address = 1;
}

// What printing the open plot to a file showed, and the writes to the PDF file, which is written
// under a temporary name and renamed into place when whole.
struct LongPrint {
    PrintedJob job;
    QString pdf;
    std::string writes;
};

// Prints the open plot to a file in `disk` through the dialog, which proposes the file in the
// current folder.
void print_long_plot(PrintQt& test, const fs::path& disk, LongPrint& printed) {
    WriteWatch watch(disk);
    ASSERT_TRUE(watch.watching()) << std::strerror(errno);
    QDir::setCurrent(QString::fromStdString(disk.string()));
    printed.job = print_with(test.state, TO_FILE, 1);
    QDir::setCurrent(QString::fromStdString(test.folder.string()));
    ASSERT_TRUE(printed.job.dialog_shown);
    printed.pdf = QString::fromStdString((disk / "VORA-KX.95 Document.pdf").string());
    EXPECT_EQ(printed.job.proposed_file, printed.pdf);
    printed.writes = watch.temporary_writes();
    EXPECT_EQ(watch.writes("VORA-KX.95 Document.pdf"), "") << "the PDF was written in place";
    // The page was started, so the report window lists it either way.
    const QStringList report = qt::text_window_lines(test.state.report_window);
    ASSERT_GE(report.size(), 4);
    EXPECT_EQ(report.mid(report.size() - 2),
              (QStringList{QStringLiteral("  Copies            1"),
                           QStringLiteral("  StartPage            1")}));
}

// Whether the file was opened, written and closed once, as Qt's PDF output does, and afterwards
// not written: the layer reads the file back without writing to it, and closes the descriptor it
// made the file with (and wrote nothing through) as it puts the file in place.
bool written_once(const std::string& writes) {
    const std::size_t closed = writes.find('C');
    return writes.starts_with("OW") && closed != std::string::npos &&
           writes.find('W', closed) == std::string::npos;
}

// A PDF file whose disk fills while Qt writes it: Qt says nothing of the failed writes, the layer
// finds the file cut short when the document ends, removes it and tells the user with the file
// system's reason, learnt without writing a byte more. The same plot on a disk with room prints
// whole.
TEST_F(PrintQt, APdfFileCutShortByAFullDiskIsToldAndRemoved) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root, as CI runs";
    ASSERT_NO_FATAL_FAILURE(open_long_plot(*this));
    const struct {
        const char* size;
        bool fits;
        bool older_file;  // a PDF of that name printed before
    } cases[] = {{"size=128k", false, false}, {"size=128k", false, true}, {"size=16m", true, true}};
    constexpr const char* OLDER_PDF = "%PDF- printed before, kept whole\n%%EOF\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << (c.older_file ? ", an older file" : ""));
        const fs::path disk = folder / "disk";
        const viewer_test::SmallDisk small(disk, c.size);
        // A container without the right to mount refuses even root (CI's machines allow it).
        if (!small.mounted() && errno == EPERM) GTEST_SKIP() << "no tmpfs can be mounted here";
        ASSERT_TRUE(small.mounted()) << std::strerror(errno);
        if (c.older_file) write_text(disk / "VORA-KX.95 Document.pdf", OLDER_PDF);
        LongPrint printed;
        ASSERT_NO_FATAL_FAILURE(print_long_plot(*this, disk, printed));
        EXPECT_TRUE(written_once(printed.writes)) << printed.writes;
        if (c.fits) {
            EXPECT_TRUE(printed.job.messages.isEmpty())
                << printed.job.messages.join("; ").toStdString();
            EXPECT_GT(QFileInfo(printed.pdf).size(), 2 * 128 * 1024);
            const std::vector<QImage> pages = rasterize(printed.pdf, folder);
            EXPECT_EQ(pages.size(), 1u);
        } else {
            EXPECT_EQ(printed.job.messages.join(QStringLiteral("; ")).toStdString(),
                      "The document could not be printed: " + printed.pdf.toStdString() +
                          "\nNo space left on device");
            // The broken file is gone, so that nobody takes it for the print, and a file
            // printed before is whole.
            if (c.older_file) {
                EXPECT_EQ(read_text(disk / "VORA-KX.95 Document.pdf"), OLDER_PDF);
            } else {
                EXPECT_FALSE(QFileInfo::exists(printed.pdf));
            }
        }
        // No temporary file is left.
        EXPECT_EQ(testsupport::names_in(disk),
                  (c.fits || c.older_file ? std::set<std::string>{"VORA-KX.95 Document.pdf"}
                                          : std::set<std::string>{}));
    }
}

// The file-size limit (`ulimit -f`) for as long as the object lives, with SIGXFSZ ignored, as the
// viewer's start ignores it: a write past the limit fails with EFBIG instead of ending the
// process.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        signal_before_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signal_before_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool set() const { return set_; }

  private:
    rlimit before_{};
    void (*signal_before_)(int) = SIG_DFL;
    bool set_ = false;
};

// A PDF file cut short by the file-size limit on a disk with room: the reason is the limit's.
TEST_F(PrintQt, APdfFileCutShortByTheFileSizeLimitIsToldAndRemoved) {
    ASSERT_NO_FATAL_FAILURE(open_long_plot(*this));
    const fs::path disk = folder / "limited";
    fs::create_directory(disk);
    LongPrint printed;
    {
        const FileSizeLimit limit(64 * 1024);
        ASSERT_TRUE(limit.set()) << std::strerror(errno);
        ASSERT_NO_FATAL_FAILURE(print_long_plot(*this, disk, printed));
    }
    EXPECT_TRUE(written_once(printed.writes)) << printed.writes;
    EXPECT_EQ(
        printed.job.messages.join(QStringLiteral("; ")).toStdString(),
        "The document could not be printed: " + printed.pdf.toStdString() + "\nFile too large");
    EXPECT_FALSE(QFileInfo::exists(printed.pdf));
}

TEST_F(PrintQt, TheReportWindowComesBackWithItsLinesAfterAClose) {
    open(QStringLiteral("print_sample.vkm"));
    state.search_address = 2;
    const PrintedJob job_of_first = print_with(state, TO_FILE, 1);
    const QStringList first = qt::text_window_lines(state.report_window);
    const viewer::DeviceCaps caps = caps_of(job_of_first);
    EXPECT_EQ(first, (QStringList{
                         QStringLiteral("  HORZ LEN(mm) = %1").arg(caps.horz_size, 12),
                         QStringLiteral("  VERT LEN(mm) = %1").arg(caps.vert_size, 12),
                         QStringLiteral("  Copies            1"),
                         QStringLiteral("  StartPage            2"),
                     }));
    QMdiSubWindow* report = qt::mdi_area()->activeSubWindow();
    ASSERT_NE(report, nullptr);
    ASSERT_NE(report->findChild<QPlainTextEdit*>(), nullptr);
    report->close();  // as the close box does
    QCoreApplication::processEvents();
    EXPECT_FALSE(report->isVisible());

    QFile::remove(QDir::current().absoluteFilePath("VORA-KX.95 Document.pdf"));
    print_with(state, TO_FILE, 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(report->isVisible());
    QPlainTextEdit* text = report->findChild<QPlainTextEdit*>();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    const QStringList both = qt::text_window_lines(state.report_window);
    ASSERT_EQ(both.size(), 8);
    EXPECT_EQ(both.mid(0, 4), first);
    EXPECT_EQ(both.mid(4, 4), first);
    EXPECT_EQ(text->toPlainText().split(QLatin1Char('\n')), both);
}

// The PDFs that the queue has written, by name.
std::vector<fs::path> queue_pdfs() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(cups_pdf_folder())) {
        if (entry.path().extension() == ".pdf") found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Waits until the queue holds no job (every job printed or failed); false after a minute.
bool queue_drained() {
    for (int wait = 0; wait < 600; ++wait) {
        const std::string list = cups().folder.string() + "/log/lpstat.out";
        run(std::string("/usr/bin/lpstat -o ") + QUEUE + " > " + list + " 2>&1");
        if (read_text(list).empty()) return true;
        QThread::msleep(100);
    }
    return false;
}

TEST_F(PrintQt, ThroughAPrivateCupsServerToItsPdfQueue) {
    ASSERT_TRUE(cups().failure.empty()) << "the CUPS server could not run: " << cups().failure;
    open(QStringLiteral("print_sample.vkm"));
    state.print_all_pages = true;
    state.print_frame = true;
    state.line_width = 24;
    state.x_offset = state.y_offset = 1500;
    const PrintedJob job = print_with(state, QString::fromLatin1(QUEUE), 2);
    ASSERT_TRUE(job.printers.contains(QString::fromLatin1(QUEUE)))
        << job.printers.join(", ").toStdString();
    EXPECT_TRUE(job.messages.isEmpty()) << job.messages.join("; ").toStdString();
    ASSERT_TRUE(queue_drained());
    const std::vector<fs::path> pdfs = queue_pdfs();
    ASSERT_EQ(pdfs.size(), 1u) << read_text(cups().folder / "log" / "error_log");
    // cups-pdf names the file after the job's title.
    EXPECT_TRUE(pdfs[0].filename().string().starts_with("VORA-KX.95_Document-job_"))
        << pdfs[0].filename();
    // Two copies, each printed as a whole pass: one PDF page per sheet, four sheets.
    expect_sample_sheets(state, job, rasterize(QString::fromStdString(pdfs[0].string()), folder),
                         2);
}

// The PDF that the queue wrote since `before` listed its folder.
std::optional<fs::path> new_queue_pdf(const std::vector<fs::path>& before) {
    for (const fs::path& pdf : queue_pdfs()) {
        if (std::find(before.begin(), before.end(), pdf) == before.end()) return pdf;
    }
    return std::nullopt;
}

bool dark(const QImage& page, QPointF at) {
    const QPoint p(static_cast<int>(std::lround(at.x())), static_cast<int>(std::lround(at.y())));
    return page.valid(p) && page.pixelColor(p).lightness() < 128;
}

// The centres, in pixels, of the runs of dark pixels along a whole row (or column) of a page.
std::vector<double> dark_centres(const QImage& page, int index, Qt::Orientation along) {
    const int length = along == Qt::Horizontal ? page.width() : page.height();
    std::vector<double> centres;
    int start = -1;
    for (int i = 0; i <= length; ++i) {
        const QPointF at = along == Qt::Horizontal ? QPointF(i, index) : QPointF(index, i);
        const bool on = i < length && dark(page, at);
        if (on && start < 0) start = i;
        if (!on && start >= 0) {
            centres.push_back((start + i - 1) / 2.0);
            start = -1;
        }
    }
    return centres;
}

// rectangle.vkm printed through the queue: its one sheet in grey at RECTANGLE_DPI, and the
// centre lines of the rectangle's sides measured on it, in pixels.
constexpr int RECTANGLE_DPI = 600;

struct PrintedRectangle {
    PrintedJob job;
    QImage page;
    double left = 0, right = 0, top = 0, bottom = 0;
};

// Prints the shown page of rectangle.vkm (a closed 100 x 50 mm rectangle at 100 %) in colour,
// with pens `width` printer dots wide, through the queue, and measures it.
void print_rectangle(PrintQt& test, int width, PrintedRectangle& printed) {
    ASSERT_TRUE(cups().failure.empty()) << "the CUPS server could not run: " << cups().failure;
    test.open(QStringLiteral("rectangle.vkm"));
    test.state.search_address = 1;
    test.state.line_width = width;
    const std::vector<fs::path> before = queue_pdfs();
    printed.job = print_with(test.state, QString::fromLatin1(QUEUE), 1);
    EXPECT_TRUE(printed.job.messages.isEmpty()) << printed.job.messages.join("; ").toStdString();
    EXPECT_EQ(printed.job.resolution, 1200);
    ASSERT_TRUE(queue_drained());
    const std::optional<fs::path> pdf = new_queue_pdf(before);
    ASSERT_TRUE(pdf) << read_text(cups().folder / "log" / "error_log");
    const std::vector<QImage> pages =
        rasterize(QString::fromStdString(pdf->string()), test.folder, RECTANGLE_DPI, true);
    ASSERT_EQ(pages.size(), 1u);
    printed.page = pages[0];
    const QPoint middle = raster_point(test.state, printed.job, 2500, 1250, RECTANGLE_DPI);
    const std::vector<double> across = dark_centres(printed.page, middle.y(), Qt::Horizontal);
    const std::vector<double> down = dark_centres(printed.page, middle.x(), Qt::Vertical);
    ASSERT_EQ(across.size(), 2u);
    ASSERT_EQ(down.size(), 2u);
    printed.left = across[0];
    printed.right = across[1];
    printed.top = down[0];
    printed.bottom = down[1];
}

// A plot at 100 % prints in the ratio of the printable area's true size to the whole millimetres
// that the layer reports for it.
TEST_F(PrintQt, AHundredPercentPrintIsTrueToSizeThroughCups) {
    PrintedRectangle printed;
    ASSERT_NO_FATAL_FAILURE(print_rectangle(*this, 24, printed));
    // The queue's A4 sheet is 595 x 842 points, 9917 x 14033 dots at 1200 dpi, and Qt keeps a
    // margin of 10 points, 167 dots, on every side: the printable area is 9583 x 13699 dots,
    // 202.84 x 289.96 mm. Qt gives it in millimetres as 210 x 297 mm less margins of 3.53 mm,
    // 202.94 x 289.94 mm, which the layer reports as 203 x 290.
    const viewer::DeviceCaps caps = caps_of(printed.job);
    EXPECT_EQ(caps.horz_res, 9583);
    EXPECT_EQ(caps.horz_size, 203);
    EXPECT_EQ(caps.vert_res, 13699);
    EXPECT_EQ(caps.vert_size, 290);
    // 5000 by 2500 metafile units, 50 to the millimetre at 100 %: 100 by 50 mm in the reported
    // millimetres, so 100 x 202.84 / 203 = 99.92 mm across and 50 x 289.96 / 290 = 49.99 mm down.
    const auto dots_in_mm = [&](double dots) { return dots * 25.4 / printed.job.resolution; };
    const double across = 100.0 * dots_in_mm(caps.horz_res) / caps.horz_size;
    const double down = 50.0 * dots_in_mm(caps.vert_res) / caps.vert_size;
    // Each side lies on a whole printer dot, truncated, and its centre is measured to half a
    // pixel of the raster: a length within one dot and one raster pixel.
    const double mm_per_pixel = 25.4 / RECTANGLE_DPI;
    const double slack = dots_in_mm(1) + mm_per_pixel;
    EXPECT_NEAR((printed.right - printed.left) * mm_per_pixel, across, slack);
    EXPECT_NEAR((printed.bottom - printed.top) * mm_per_pixel, down, slack);
}

TEST_F(PrintQt, WideLinesPrintRoundWholeCornersThroughCups) {
    PrintedRectangle printed;
    ASSERT_NO_FATAL_FAILURE(print_rectangle(*this, 150, printed));
    const double width = 150.0 * RECTANGLE_DPI / printed.job.resolution;  // the pen on the raster
    for (const double x : {printed.left, printed.right}) {
        for (const double y : {printed.top, printed.bottom}) {
            const QPointF corner(x, y);
            const QPointF out(x == printed.left ? -width : width,
                              y == printed.top ? -width : width);
            SCOPED_TRACE(testing::Message() << "corner " << x << ", " << y);
            // Within half the width of the corner (0.35 of it here) the lines cover it; a flat
            // end leaves that quarter white.
            EXPECT_TRUE(dark(printed.page, corner + 0.25 * out));
            // Beyond half the width (0.64 of it here) it is white: the corner is round, not square.
            EXPECT_FALSE(dark(printed.page, corner + 0.45 * out));
            // Beside the corner the line is as wide as the pen.
            EXPECT_TRUE(dark(printed.page, corner + QPointF(0.4 * out.x(), -0.4 * out.y())));
            EXPECT_TRUE(dark(printed.page, corner + QPointF(-0.4 * out.x(), 0.4 * out.y())));
        }
    }
}

// Every job that the queue knows, finished ones too, one line each.
std::string queue_jobs() {
    const std::string list = cups().folder.string() + "/log/jobs.out";
    run(std::string("/usr/bin/lpstat -W all -o ") + QUEUE + " > " + list + " 2>&1");
    return read_text(list);
}

// The queue turns jobs away with `reason` until the object goes, as `cupsreject` makes it.
class QueueRefusing {
  public:
    explicit QueueRefusing(const std::string& reason) {
        accepted_ = run("/usr/sbin/cupsreject -r '" + reason + "' " + QUEUE) == 0;
    }
    ~QueueRefusing() { run(std::string("/usr/sbin/cupsaccept ") + QUEUE); }
    QueueRefusing(const QueueRefusing&) = delete;
    QueueRefusing& operator=(const QueueRefusing&) = delete;
    bool set() const { return accepted_; }

  private:
    bool accepted_ = false;
};

const QString QUEUE_FAILURE = QStringLiteral("The document could not be printed: ") +
                              QString::fromLatin1(QUEUE) + QLatin1Char('\n');

TEST_F(PrintQt, AQueueThatRefusesJobsIsToldWithItsReasonAndNothingIsSent) {
    ASSERT_TRUE(cups().failure.empty()) << "the CUPS server could not run: " << cups().failure;
    open(QStringLiteral("pens_pages.vkm"));
    state.print_all_pages = true;
    const std::string jobs_before = queue_jobs();
    PrintedJob job;
    {
        const QueueRefusing refusing("tray out for the test");
        ASSERT_TRUE(refusing.set());
        job = print_with(state, QString::fromLatin1(QUEUE), 1);
    }
    ASSERT_TRUE(job.dialog_shown);
    EXPECT_EQ(job.messages, QStringList{QUEUE_FAILURE + QStringLiteral("tray out for the test")});
    // Nothing started: no page in the report window, no job in the queue.
    EXPECT_FALSE(state.report_window_open);
    EXPECT_EQ(queue_jobs(), jobs_before);
}

// The layer's calls for a job that the queue turns away after the print dialog: before the
// document starts, the document fails to start and so does every page; before it ends, the
// pages print and the end fails, as the queue refuses the document handed to it then.
TEST_F(PrintQt, AJobTurnedAwayAfterTheDialogFailsItsCallsTruthfully) {
    ASSERT_TRUE(cups().failure.empty()) << "the CUPS server could not run: " << cups().failure;
    const struct {
        bool before_start;
        std::vector<int> results;  // start_doc, start_page, end_page, end_doc
        QString reason;
    } cases[] = {
        {true, {0, 0, 0, 0}, QStringLiteral("tray out for the test")},
        // cupsd's own words for a job sent to a queue that does not accept jobs.
        {false,
         {1, 1, 1, 0},
         QStringLiteral("Destination \"%1\" is not accepting jobs.").arg(QUEUE)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before_start);
        const std::string jobs_before = queue_jobs();
        std::vector<int> results;
        std::unique_ptr<QueueRefusing> refusing;
        const auto refuse = [&] {
            refusing = std::make_unique<QueueRefusing>("tray out for the test");
            EXPECT_TRUE(refusing->set());
        };
        const PrintedJob job = print_through_dialog(QString::fromLatin1(QUEUE), 1, [&] {
            platform::PrintDialogRecord record;
            record.flags = platform::PRINT_RETURN_DC | platform::PRINT_NO_SELECTION;
            record.document_name = "VORA-KX.95 Document";
            ASSERT_TRUE(platform::print_dialog(record));
            const platform::Surface dc = record.dc;
            if (c.before_start) refuse();
            results.push_back(platform::start_doc(dc, "VORA-KX.95 Document"));
            results.push_back(platform::start_page(dc));
            platform::move_to(dc, 100, 100);
            platform::line_to(dc, 2000, 2000);
            results.push_back(platform::end_page(dc));
            if (!c.before_start) refuse();
            results.push_back(platform::end_doc(dc));
            platform::delete_dc(dc);
            platform::release_device_handle(record.device_mode);
            platform::release_device_handle(record.device_names);
        });
        refusing.reset();
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(job.messages, QStringList{QUEUE_FAILURE + c.reason});
        EXPECT_EQ(queue_jobs(), jobs_before);
    }
}

// The layer's CUPS calls run on this thread, the GUI thread: while the object lives they reach
// the private server over TCP, not over the socket that CUPS_SERVER names.
class CupsOverTcp {
  public:
    CupsOverTcp() { cupsSetServer(("127.0.0.1:" + std::to_string(cups().port)).c_str()); }
    ~CupsOverTcp() { cupsSetServer(nullptr); }  // CUPS_SERVER again
    CupsOverTcp(const CupsOverTcp&) = delete;
    CupsOverTcp& operator=(const CupsOverTcp&) = delete;
};

// Prints a line through the layer's calls as a program does, the print dialog first: the result
// of each call made (print_dialog, start_doc, start_page, end_page, end_doc), `before_document`
// run once the dialog has closed and `before_end` before the document ends.
std::vector<int> print_a_line(const std::function<void()>& before_document,
                              const std::function<void()>& before_end) {
    std::vector<int> results;
    platform::PrintDialogRecord record;
    record.flags = platform::PRINT_RETURN_DC | platform::PRINT_NO_SELECTION;
    record.document_name = "VORA-KX.95 Document";
    results.push_back(platform::print_dialog(record));
    if (results.back() == 0) return results;
    const platform::Surface dc = record.dc;
    before_document();
    results.push_back(platform::start_doc(dc, "VORA-KX.95 Document"));
    results.push_back(platform::start_page(dc));
    platform::move_to(dc, 100, 100);
    platform::line_to(dc, 2000, 2000);
    results.push_back(platform::end_page(dc));
    before_end();
    results.push_back(platform::end_doc(dc));
    platform::delete_dc(dc);
    platform::release_device_handle(record.device_mode);
    platform::release_device_handle(record.device_names);
    return results;
}

// The moments at which the print server stops once the queue is chosen: in the dialog before the
// Print button, after the dialog before the document starts, or after the pages before the
// document is handed over.
enum class Stop { in_the_dialog, before_the_document, before_its_end };

struct StopCase {
    bool tcp;
    Stop stop;
    std::vector<int> results;  // print_dialog, start_doc, start_page, end_page, end_doc
};

// Over the socket and over TCP, at each moment: the calls fail from the moment the server
// stopped.
const StopCase STOP_CASES[] = {
    {false, Stop::in_the_dialog, {0}},
    {false, Stop::before_the_document, {1, 0, 0, 0, 0}},
    {false, Stop::before_its_end, {1, 1, 1, 1, 0}},
    {true, Stop::in_the_dialog, {0}},
    {true, Stop::before_the_document, {1, 0, 0, 0, 0}},
    {true, Stop::before_its_end, {1, 1, 1, 1, 0}},
};

// Prints a line through the layer's calls, the server stopped by `stop` at each case's moment and
// brought back by `resume` afterwards: the box says that the server does not answer, the calls
// fail from that moment, and no job reaches the queue.
void expect_server_told_as_not_answering(const std::function<void()>& stop,
                                         const std::function<std::string()>& resume) {
    for (const StopCase& c : STOP_CASES) {
        static const char* const moments[] = {"in the dialog", "before the document",
                                              "before its end"};
        SCOPED_TRACE(testing::Message()
                     << (c.tcp ? "TCP, " : "socket, ") << moments[static_cast<int>(c.stop)]);
        const std::string jobs_before = queue_jobs();
        std::optional<CupsOverTcp> over_tcp;
        if (c.tcp) over_tcp.emplace();
        std::vector<int> results;
        const auto stop_at = [&](Stop moment) {
            if (c.stop == moment) stop();
        };
        const PrintedJob job = print_through_dialog(
            QString::fromLatin1(QUEUE), 1,
            [&] {
                results = print_a_line([&] { stop_at(Stop::before_the_document); },
                                       [&] { stop_at(Stop::before_its_end); });
            },
            [&] { stop_at(Stop::in_the_dialog); });
        const std::string resumed = resume();
        ASSERT_TRUE(resumed.empty()) << resumed;
        EXPECT_EQ(results, c.results);
        // The server as the client reaches it: its socket, or its address and port.
        const QString server = c.tcp ? QStringLiteral("127.0.0.1:%1").arg(cups().port)
                                     : QString::fromStdString(cups_socket().string());
        EXPECT_EQ(job.messages.join(QStringLiteral("; ")).toStdString(),
                  (QUEUE_FAILURE + QStringLiteral("The print server does not answer: ") + server)
                      .toStdString());
        EXPECT_EQ(queue_jobs(), jobs_before);
    }
}

// A server that has ended takes no connection: that is told at once.
TEST_F(PrintQt, AServerThatStopsAfterTheQueueIsChosenIsToldAsNotAnswering) {
    ASSERT_TRUE(cups().failure.empty()) << "the CUPS server could not run: " << cups().failure;
    expect_server_told_as_not_answering(end_cupsd, run_cupsd);
}

// The server stopped by SIGSTOP, as one that hangs or whose network has gone: its socket still
// takes connections into its backlog, but nothing answers. Should the layer wait on it for ever,
// the server is let go on after a minute and a half, so that the test ends, and fails.
class StoppedServer {
  public:
    // Only a server that runs is stopped: kill() given no process (-1) would stop every process
    // that the test may signal.
    StoppedServer() : pid_(cups().pid) {
        stopped_ = pid_ > 0 && kill(pid_, SIGSTOP) == 0;
        if (!stopped_) return;
        watch_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            if (!done_.wait_for(lock, std::chrono::seconds(90), [this] { return resumed_; })) {
                kill(pid_, SIGCONT);
            }
        });
    }
    ~StoppedServer() { resume(); }
    StoppedServer(const StoppedServer&) = delete;
    StoppedServer& operator=(const StoppedServer&) = delete;

    bool stopped() const { return stopped_; }
    void resume() {
        {
            const std::lock_guard lock(mutex_);
            resumed_ = true;
        }
        done_.notify_all();
        if (watch_.joinable()) watch_.join();
        if (stopped_) kill(pid_, SIGCONT);
    }

  private:
    const pid_t pid_;
    bool stopped_ = false;
    bool resumed_ = false;
    std::mutex mutex_;
    std::condition_variable done_;
    std::thread watch_;
};

// A shorter bound on the waits for the print server while the object lives.
class ShortServerBound {
  public:
    explicit ShortServerBound(std::chrono::milliseconds bound) {
        qt::set_print_server_bound(bound);
    }
    ~ShortServerBound() { qt::set_print_server_bound(qt::PRINT_SERVER_BOUND); }
    ShortServerBound(const ShortServerBound&) = delete;
    ShortServerBound& operator=(const ShortServerBound&) = delete;
};

// A server that stops answering but still takes connections: every wait for its answer ends at
// the bound, the box says that it does not answer, never errno 0's "Success", and the document is
// not handed over, so that no job appears when the server runs again. The bound is shortened to
// three seconds from the moment the server stops, so that the server's answers before it (on a
// busy machine too) are waited for as ever.
TEST_F(PrintQt, AServerThatHangsAfterTheQueueIsChosenIsToldAsNotAnswering) {
    ASSERT_TRUE(cups().failure.empty()) << "the CUPS server could not run: " << cups().failure;
    std::optional<ShortServerBound> bound;
    std::optional<StoppedServer> stopped;
    expect_server_told_as_not_answering(
        [&] {
            bound.emplace(std::chrono::seconds(3));
            stopped.emplace();
            EXPECT_TRUE(stopped->stopped());
        },
        [&]() -> std::string {
            stopped.reset();
            bound.reset();
            return {};
        });
}

// A print server that takes connections and never answers: a socket that listens and accepts
// nothing, so that each connection made to it waits in its backlog, where it can be counted.
class SilentServer {
  public:
    explicit SilentServer(const fs::path& path) : path_(path.string()) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path_.size() >= sizeof address.sun_path) return;
        std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd_ >= 0 &&
            (bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
             listen(fd_, 16) != 0)) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~SilentServer() {
        if (fd_ >= 0) close(fd_);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    bool listening() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    // How many connections have been made to it since it was last asked.
    int connections() {
        int count = 0;
        for (int fd; (fd = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ++count) close(fd);
        return count;
    }

  private:
    std::string path_;
    int fd_ = -1;
};

// Once a file is chosen in the dialog, printing to it needs no print server: a server that then
// stops answering is not even connected to, so that it cannot hold the end of a PDF that is
// written whole.
TEST_F(PrintQt, PrintingToAFileConnectsToNoPrintServerAfterTheDialog) {
    open(QStringLiteral("pens_pages.vkm"));
    SilentServer silent(folder / "silent.sock");
    ASSERT_TRUE(silent.listening()) << std::strerror(errno);
    const QString pdf = QString::fromStdString((folder / "plot.pdf").string());
    std::vector<int> results;
    int connections = -1;
    const QStringList messages = print_to_file_past_the_dialog(pdf, [&] {
        // Once the dialog has closed, libcups reaches the silent server.
        results = print_a_line([&] { cupsSetServer(silent.path().c_str()); }, [] {});
        connections = silent.connections();
        cupsSetServer(nullptr);  // CUPS_SERVER again
    });
    EXPECT_EQ(results, (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(messages, QStringList{});
    EXPECT_EQ(connections, 0);
    EXPECT_TRUE(read_text(folder / "plot.pdf").starts_with("%PDF-"));
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    // Before anything asks for printers: CUPS clients read CUPS_SERVER once.
    cups().failure = start_private_cups();
    if (!cups().failure.empty()) {
        std::fprintf(stderr, "private CUPS server: %s\n", cups().failure.c_str());
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        // A sheet rasterized at 600 dots per inch is larger than Qt reads by default.
        QImageReader::setAllocationLimit(1024);
        result = RUN_ALL_TESTS();
    }
    stop_private_cups();
    return result;
}
