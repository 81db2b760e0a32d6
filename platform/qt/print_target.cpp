#include "platform/qt/print_target.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>
#include <system_error>

#include "platform/code_page.h"
#include "platform/qt/print_server.h"
#include "platform/replacing_file.h"
#include "platform/window_layer.h"

namespace platform::qt {

namespace {

QString system_reason(int error) {
    return QString::fromLocal8Bit(std::system_category().message(error).c_str());
}

// What the file system says against writing the file: a name it cannot hold, a folder that is
// missing or not writable, a folder, a device, a FIFO, a socket or a read-only file in the file's
// place.
std::optional<QString> file_refusal(const QString& file_name) {
    const QFileInfo file(file_name);
    const QByteArray path = QFile::encodeName(file.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(file.absolutePath());
    if (::access(path.constData(), F_OK) != 0 && errno != ENOENT) return system_reason(errno);
    if (::access(folder.constData(), W_OK | X_OK) != 0) return system_reason(errno);
    if (!file.exists()) return std::nullopt;
    if (file.isDir()) return system_reason(EISDIR);
    // Qt would write into the node: a FIFO without a reader would hold the window thread.
    struct stat status {};
    if (::stat(path.constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
        return QString::fromStdString(not_regular_file_reason(status.st_mode));
    }
    if (::access(path.constData(), W_OK) != 0) return system_reason(errno);
    return std::nullopt;
}

bool japanese_menus() {
    return ansi_code_page() == CODE_PAGE_JAPANESE;
}

// An open file descriptor, closed when it goes.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// Whether a PDF file of `size` bytes ends with its trailer's "%%EOF", perhaps followed by a line
// end: Qt writes the trailer last, so a file whose writes failed lacks it.
bool ends_with_trailer(int fd, off_t size) {
    std::array<char, 7> tail{};  // "%%EOF\r\n" at most
    const off_t from = std::max<off_t>(size - static_cast<off_t>(tail.size()), 0);
    const ssize_t read = ::pread(fd, tail.data(), tail.size(), from);
    if (read < 0) return false;
    std::string_view text(tail.data(), static_cast<std::size_t>(read));
    for (const std::string_view line_end : {"\r\n", "\n", "\r"}) {
        if (text.ends_with(line_end)) {
            text.remove_suffix(line_end.size());
            break;
        }
    }
    return text.ends_with("%%EOF");
}

// Under this much room left for the process, a file system counts as full: the write that
// failed may have needed more than the few blocks left.
constexpr unsigned long long FULL_DISK_ROOM = 1024 * 1024;

// Why the file open as `fd`, `size` bytes long, stopped growing, as far as can be told without
// writing to it: it has reached the process's file-size limit, or its file system has no room
// left for the process (the blocks kept for root count for root). Qt's PDF output keeps the error
// of its own writes to itself. Nothing when neither holds (a quota or a failing device, say).
std::optional<QString> growth_refusal(int fd, off_t size) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(size) >= limit.rlim_cur) {
        return system_reason(EFBIG);
    }
    struct statvfs disk {};
    if (::fstatvfs(fd, &disk) != 0 || disk.f_frsize == 0) return std::nullopt;
    const unsigned long long room = ::geteuid() == 0 ? disk.f_bfree : disk.f_bavail;
    if (room < std::max<unsigned long long>(FULL_DISK_ROOM / disk.f_frsize, 1)) {
        return system_reason(ENOSPC);
    }
    return std::nullopt;
}

// Why the PDF file that Qt has just closed is not whole: gone, a folder in its place, or cut
// short; the reason is the file system's, else that the file was incomplete. The file is the
// save's temporary file, which finish_print_file() then removes: removing it here as well would,
// the second time, remove whatever another program had put at its name in the meantime. A device
// or pipe put in the file's place takes the bytes as they come and cannot be read back: nothing
// is said of it.
std::optional<QString> written_file_failure(const QString& file_name) {
    const QByteArray path = QFile::encodeName(QFileInfo(file_name).absoluteFilePath());
    struct stat status {};
    if (::stat(path.constData(), &status) != 0) return system_reason(errno);
    if (S_ISDIR(status.st_mode)) return system_reason(EISDIR);
    if (!S_ISREG(status.st_mode)) return std::nullopt;
    const Descriptor fd(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return system_reason(errno);
    if (ends_with_trailer(fd.get(), status.st_size)) return std::nullopt;
    if (std::optional<QString> reason = growth_refusal(fd.get(), status.st_size)) return reason;
    return japanese_menus() ? QStringLiteral("ファイルが不完全です。")
                            : QStringLiteral("The file is incomplete.");
}

// A printer of Qt's CUPS support; "queue/instance" names an instance of the queue.
bool is_queue(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty();
}

QByteArray queue_name(const QPrinter& printer) {
    return printer.printerName().section(QLatin1Char('/'), 0, 0).toUtf8();
}

bool cups_failed() {
    return cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
}

// The print server as CUPS reaches it: the path of its socket, or its host and port.
QString server_name() {
    const QString host = QString::fromUtf8(cupsServer());
    if (host.startsWith(QLatin1Char('/'))) return host;
    return host + QLatin1Char(':') + QString::number(ippPort());
}

// Whether the print server takes a new connection within five seconds.
bool server_answers() {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                5000, nullptr);
    const bool answered = http != nullptr;
    httpClose(http);
    return answered;
}

QString server_not_answering() {
    return (japanese_menus() ? QStringLiteral("印刷サーバーが応答しません: ")
                             : QStringLiteral("The print server does not answer: ")) +
           server_name();
}

// CUPS's text for the last failure. A failure that left no reason behind leaves errno 0's text
// ("Success"), or none: then the IPP status that the call ended with is named.
QString cups_text() {
    const char* text = cupsLastErrorString();
    if (text != nullptr && *text != '\0' && std::strcmp(text, std::strerror(0)) != 0) {
        return QString::fromUtf8(text);
    }
    return (japanese_menus() ? QStringLiteral("印刷サーバーが理由を示しませんでした: ")
                             : QStringLiteral("The print server gave no reason: ")) +
           QString::fromUtf8(ippErrorString(cupsLastError()));
}

// Why the last CUPS call failed. A server that let a call wait past the bound, or that takes no
// new connection either, is named as not answering: a call that lost its server gives only what
// the last system call said ("Bad file descriptor", "No such file or directory", "Success").
// Otherwise CUPS's own text.
QString cups_reason() {
    if (print_server_went_silent() || !server_answers()) return server_not_answering();
    return cups_text();
}

struct IppDelete {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

// Asks the server for some attributes of a printer or job; no answer when the request failed,
// cupsLastErrorString then saying why.
Ipp ask(ipp_op_t operation, const char* uri_name, const QByteArray& resource,
        const std::initializer_list<const char*>& attributes) {
    // A server that has kept silent once in this job is not asked again.
    if (print_server_went_silent()) return nullptr;
    bound_print_server_waits();
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "%s",
                     resource.constData());
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, uri_name, nullptr, uri);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(attributes.size()), nullptr, attributes.begin());
    Ipp response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));  // frees the request
    if (cups_failed()) response.reset();
    return response;
}

// The values of a text or keyword attribute, joined; the keyword "none" counts as no value.
QString text_of(ipp_t* response, const char* name) {
    ipp_attribute_t* attribute = ippFindAttribute(response, name, IPP_TAG_ZERO);
    QStringList values;
    for (int i = 0; i < ippGetCount(attribute); ++i) {
        const QString value = QString::fromUtf8(ippGetString(attribute, i, nullptr));
        if (!value.isEmpty() && value != QLatin1String("none")) values.append(value);
    }
    return values.join(QStringLiteral(", "));
}

// The queue's own message, else its state reasons, else the attribute that says it all.
QString first_text(ipp_t* response, std::initializer_list<const char*> names,
                   const QString& otherwise) {
    for (const char* name : names) {
        const QString text = text_of(response, name);
        if (!text.isEmpty()) return text;
    }
    return otherwise;
}

std::optional<QString> queue_refusal(const QPrinter& printer) {
    const Ipp response =
        ask(IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", "/printers/" + queue_name(printer),
            {"printer-is-accepting-jobs", "printer-state-message", "printer-state-reasons"});
    if (!response) return cups_reason();
    ipp_attribute_t* accepting =
        ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    if (accepting == nullptr || ippGetBoolean(accepting, 0) != 0) return std::nullopt;
    return first_text(response.get(), {"printer-state-message", "printer-state-reasons"},
                      QStringLiteral("printer-is-accepting-jobs false"));
}

// The newest job of the queue with this title (any title when empty) and a number above `after`;
// 0 when there is none.
int job_after(const QByteArray& queue, const QByteArray& title, int after) {
    if (print_server_went_silent()) return 0;
    bound_print_server_waits();
    cups_job_t* jobs = nullptr;
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.constData(), 0, CUPS_WHICHJOBS_ALL);
    int found = 0;
    for (int i = 0; i < count; ++i) {
        const bool ours = title.isEmpty() || (jobs[i].title != nullptr && title == jobs[i].title);
        if (ours && jobs[i].id > after && jobs[i].id > found) found = jobs[i].id;
    }
    cupsFreeJobs(count, jobs);
    return found;
}

// Whether the server answers a request for the queue's state within the bound.
bool server_answers_request(const QPrinter& printer) {
    ask(IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", "/printers/" + queue_name(printer),
        {"printer-state"});
    return !print_server_went_silent();
}

// Ends the painter with libcups pointed at a socket that no server has, so that Qt's print
// engine, which hands the document over as the painter ends and has no way to drop it, cannot
// hand it to a server that has stopped answering (which would take it when it runs again).
void end_without_server(QPainter& painter) {
    const QByteArray server(cupsServer());
    const int port = ippPort();
    cupsSetServer("/dev/null/no-print-server");
    painter.end();
    cupsSetServer(server.constData());
    ippSetPort(port);
}

}  // namespace

bool end_document(QPainter& painter, const QPrinter& printer) {
    if (!is_queue(printer)) return painter.end();  // a file: no server is asked
    if (!server_answers_request(printer)) {
        end_without_server(painter);
        return false;
    }
    bound_print_server_waits();
    return painter.end();
}

std::optional<QString> start_print_file(QPrinter& printer, std::unique_ptr<ReplacingFile>& file) {
    if (printer.outputFileName().isEmpty()) return std::nullopt;
    file =
        std::make_unique<ReplacingFile>(QFile::encodeName(printer.outputFileName()).toStdString());
    if (file->failed()) {
        const QString reason = QString::fromLocal8Bit(file->failure().c_str());
        file.reset();
        return reason;
    }
    printer.setOutputFileName(QFile::decodeName(file->temporary_name().c_str()));
    return std::nullopt;
}

std::optional<QString> finish_print_file(QPrinter& printer, std::unique_ptr<ReplacingFile>& file,
                                         bool whole) {
    if (file == nullptr) return std::nullopt;
    printer.setOutputFileName(QFile::decodeName(file->name().c_str()));
    std::optional<QString> failure;
    if (whole && !file->commit()) failure = QString::fromLocal8Bit(file->failure().c_str());
    file.reset();  // removes the temporary file unless it is in place
    return failure;
}

std::optional<QString> target_refusal(const QPrinter& printer) {
    if (!printer.outputFileName().isEmpty()) return file_refusal(printer.outputFileName());
    if (is_queue(printer)) return queue_refusal(printer);
    return std::nullopt;
}

int newest_job(const QPrinter& printer) {
    if (!is_queue(printer)) return 0;
    return job_after(queue_name(printer), {}, 0);
}

std::optional<QString> job_failure(const QPrinter& printer, int newest_before) {
    if (!printer.outputFileName().isEmpty()) return written_file_failure(printer.outputFileName());
    if (!is_queue(printer)) return std::nullopt;
    // Qt's print engine has just handed the document over with cupsPrintFile on this thread, so
    // the last status is the queue's answer to it.
    if (cups_failed()) return cups_reason();
    const int job = job_after(queue_name(printer), printer.docName().toUtf8(), newest_before);
    if (job == 0) return std::nullopt;  // taken, and already out of a queue that keeps no history
    const Ipp response =
        ask(IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", "/jobs/" + QByteArray::number(job),
            {"job-state", "job-printer-state-message", "job-state-reasons"});
    if (!response) return std::nullopt;
    ipp_attribute_t* state = ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM);
    const int value = ippGetInteger(state, 0);
    if (value != IPP_JSTATE_STOPPED && value != IPP_JSTATE_CANCELED &&
        value != IPP_JSTATE_ABORTED) {
        return std::nullopt;
    }
    return first_text(response.get(), {"job-printer-state-message", "job-state-reasons"},
                      QString::fromUtf8(ippEnumString("job-state", value)));
}

void tell_print_failure(const QPrinter& printer, const std::optional<QString>& reason) {
    const QString target =
        printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    const bool japanese = japanese_menus();
    QString text = (japanese ? QStringLiteral("印刷できません: ")
                             : QStringLiteral("The document could not be printed: ")) +
                   target;
    if (reason) text += QLatin1Char('\n') + *reason;
    message_box(text.toStdString(), japanese ? "印刷" : "Print", MessageButtons::ok,
                MessageIcon::warning);
}

}  // namespace platform::qt
