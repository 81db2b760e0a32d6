// Pens, drawing surfaces, the metafile recorder, the printer page and the clipboard on Qt.
#include <QClipboard>
#include <QGuiApplication>
#include <QPageLayout>
#include <cmath>

#include "platform/clipboard.h"
#include "platform/drawing.h"
#include "platform/enh_metafile.h"
#include "platform/printer.h"
#include "platform/qt/emf_render.h"
#include "platform/qt/gui_thread.h"
#include "platform/qt/print_target.h"
#include "platform/qt/surfaces.h"

namespace platform::qt {

namespace {

struct DrawingState {
    std::map<int, PenSpec> pens;
    int next_pen = 1;
    std::map<int, SurfaceEntry> surfaces;
    int next_surface = 1;
    std::map<int, std::vector<std::uint8_t>> metafiles;
    int next_metafile = 1;
    bool clipboard_open = false;
};

DrawingState& drawing() {
    static DrawingState state;
    return state;
}

template <typename T>
T* surface_as(Surface surface) {
    const auto found = drawing().surfaces.find(surface.id);
    return found == drawing().surfaces.end() ? nullptr : std::get_if<T>(&found->second);
}

}  // namespace

Surface add_surface(SurfaceEntry entry) {
    const Surface surface{drawing().next_surface++};
    drawing().surfaces.emplace(surface.id, std::move(entry));
    return surface;
}

QPen to_qpen(const PenSpec& pen) {
    static constexpr Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                              Qt::DashDotLine, Qt::DashDotDotLine};
    QPen qpen(QColor(pen.colour.red, pen.colour.green, pen.colour.blue));
    qpen.setStyle(styles[static_cast<int>(pen.style)]);
    qpen.setWidth(std::max(pen.width, 1));
    qpen.setCapStyle(Qt::FlatCap);
    return qpen;
}

QPen printer_qpen(const PenSpec& pen, int dots_per_inch) {
    QPen qpen = to_qpen(pen);
    if (pen.style == PenStyle::solid) {
        // A wide solid pen ends and joins its lines round, so that the corners of a figure drawn
        // line by line are whole.
        if (pen.width > 1) {
            qpen.setCapStyle(Qt::RoundCap);
            qpen.setJoinStyle(Qt::RoundJoin);
        }
        return qpen;
    }
    // The styled pens keep flat ends, so that every dash and gap keeps its length.
    // On and off lengths in 1/96 inch, by style: dash, dot, dash-dot, dash-dot-dot.
    static const QList<qreal> patterns[] = {
        {}, {18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3},
    };
    // Qt measures a dash pattern in pen widths.
    const qreal scale = std::max(dots_per_inch, 1) / 96.0 / qpen.widthF();
    QList<qreal> dashes;
    for (const qreal length : patterns[static_cast<int>(pen.style)]) dashes.append(length * scale);
    qpen.setDashPattern(dashes);
    return qpen;
}

namespace {

// A job that cannot reach its printer or file says so once, with the print system's reason.
void tell_job_failure(PrinterSurface& surface, const std::optional<QString>& reason) {
    if (surface.failure_told) return;
    surface.failure_told = true;
    qt::tell_print_failure(*surface.printer, reason);
}

}  // namespace

}  // namespace platform::qt

namespace platform {

using qt::drawing;
using qt::on_gui;
using qt::PrinterSurface;

Pen create_pen(PenStyle style, int width, Rgb colour) {
    return on_gui([=] {
        const Pen pen{drawing().next_pen++};
        drawing().pens[pen.id] = PenSpec{style, width, colour};
        return pen;
    });
}

void delete_pen(Pen pen) {
    on_gui([pen] { drawing().pens.erase(pen.id); });
}

void select_pen(Surface surface, Pen pen) {
    on_gui([=] {
        const auto found = drawing().pens.find(pen.id);
        if (found == drawing().pens.end()) return;
        if (auto* printer = qt::surface_as<PrinterSurface>(surface)) {
            printer->pen = qt::printer_qpen(found->second, printer->printer->resolution());
        } else if (auto* recording = qt::surface_as<EmfRecording>(surface)) {
            recording->recorder().select_pen(pen.id, found->second);
        }
    });
}

void move_to(Surface surface, int x, int y) {
    on_gui([=] {
        if (auto* printer = qt::surface_as<PrinterSurface>(surface)) {
            printer->position = QPoint(x, y);
        } else if (auto* recording = qt::surface_as<EmfRecording>(surface)) {
            recording->recorder().move_to(x, y);
        }
    });
}

void line_to(Surface surface, int x, int y) {
    on_gui([=] {
        if (auto* printer = qt::surface_as<PrinterSurface>(surface)) {
            if (printer->painter != nullptr && printer->page_open) {
                printer->painter->setPen(printer->pen);
                printer->painter->drawLine(printer->position, QPoint(x, y));
            }
            printer->position = QPoint(x, y);
        } else if (auto* recording = qt::surface_as<EmfRecording>(surface)) {
            recording->recorder().line_to(x, y);
        }
    });
}

// --- Enhanced metafiles ---

RecordingStart create_enh_metafile(const std::optional<std::string>& file_name,
                                   const EmfFrame& frame, std::string_view description) {
    return on_gui([&]() -> RecordingStart {
        EmfRecording recording(file_name, frame, description);
        if (const std::string failure = recording.failure(); !failure.empty()) {
            return {std::nullopt, failure};
        }
        return {qt::add_surface(std::move(recording)), {}};
    });
}

void set_map_mode(Surface recording, MapMode mode) {
    on_gui([=] {
        if (auto* r = qt::surface_as<EmfRecording>(recording)) r->recorder().set_map_mode(mode);
    });
}

void set_background_mode(Surface recording, BackgroundMode mode) {
    on_gui([=] {
        if (auto* r = qt::surface_as<EmfRecording>(recording)) {
            r->recorder().set_background_mode(mode);
        }
    });
}

ClosedRecording close_enh_metafile(Surface recording) {
    return on_gui([=]() -> ClosedRecording {
        auto* r = qt::surface_as<EmfRecording>(recording);
        if (r == nullptr) return {};
        std::vector<std::uint8_t> bytes = r->finish();
        const std::string failure = r->failure();
        drawing().surfaces.erase(recording.id);
        const EnhMetafile metafile{drawing().next_metafile++};
        drawing().metafiles[metafile.id] = std::move(bytes);
        return {metafile, failure};
    });
}

void delete_enh_metafile(EnhMetafile metafile) {
    on_gui([=] { drawing().metafiles.erase(metafile.id); });
}

// --- Printer pages ---

int device_caps(Surface printer, DeviceCap cap) {
    return on_gui([=] {
        auto* p = qt::surface_as<PrinterSurface>(printer);
        if (p == nullptr) return 0;
        const QPageLayout layout = p->printer->pageLayout();
        const QRect pixels = layout.paintRectPixels(p->printer->resolution());
        const QRectF millimetres = layout.paintRect(QPageLayout::Millimeter);
        switch (cap) {
            case DeviceCap::horz_res:
                return pixels.width();
            case DeviceCap::horz_size:  // to the nearest millimetre
                return static_cast<int>(std::lround(millimetres.width()));
            case DeviceCap::vert_res:
                return pixels.height();
            case DeviceCap::vert_size:
                return static_cast<int>(std::lround(millimetres.height()));
        }
        return 0;
    });
}

int start_doc(Surface printer, std::string_view job_name) {
    const QString name =
        QString::fromUtf8(job_name.data(), static_cast<qsizetype>(job_name.size()));
    return on_gui([=] {
        auto* p = qt::surface_as<PrinterSurface>(printer);
        if (p == nullptr || p->document_started || p->painter != nullptr) return 0;
        // The queue or file may have turned the job away since the print dialog.
        if (const std::optional<QString> refusal = qt::target_refusal(*p->printer)) {
            qt::tell_job_failure(*p, refusal);
            return 0;
        }
        p->job_name = name;
        p->document_started = true;
        return 1;
    });
}

int start_page(Surface printer) {
    return on_gui([=] {
        auto* p = qt::surface_as<PrinterSurface>(printer);
        if (p == nullptr || !p->document_started || p->page_open) return 0;
        if (p->painter == nullptr) {
            // The document goes to the printer with its first page, so that a document without
            // pages prints nothing.
            p->printer->setDocName(p->job_name);
            p->jobs_before = qt::newest_job(*p->printer);
            if (const std::optional<QString> refusal = qt::start_print_file(*p->printer, p->file)) {
                p->document_started = false;
                qt::tell_job_failure(*p, refusal);
                return 0;
            }
            p->painter = std::make_unique<QPainter>();
            // A queue that has gone since the dialog is no valid printer any more.
            if (!p->printer->isValid() || !p->painter->begin(p->printer.get())) {
                p->painter.reset();
                p->document_started = false;
                qt::finish_print_file(*p->printer, p->file, false);
                qt::tell_job_failure(*p, qt::target_refusal(*p->printer));
                return 0;
            }
        } else if (!p->printer->newPage()) {
            return 0;
        }
        p->page_open = true;
        return 1;
    });
}

int end_page(Surface printer) {
    return on_gui([=] {
        auto* p = qt::surface_as<PrinterSurface>(printer);
        if (p == nullptr || !p->page_open) return 0;
        p->page_open = false;
        return 1;
    });
}

int end_doc(Surface printer) {
    return on_gui([=] {
        auto* p = qt::surface_as<PrinterSurface>(printer);
        if (p == nullptr) return 0;
        p->page_open = false;
        const bool started = std::exchange(p->document_started, false);
        if (p->painter == nullptr) return started ? 1 : 0;
        // Ending the painter hands the document to its queue or closes its file.
        const bool ended = qt::end_document(*p->painter, *p->printer);
        p->painter.reset();
        // A file is read back under its temporary name, and put in place only when whole.
        std::optional<QString> failure =
            ended ? qt::job_failure(*p->printer, p->jobs_before) : std::nullopt;
        const std::optional<QString> not_in_place =
            qt::finish_print_file(*p->printer, p->file, ended && !failure);
        if (!ended) {
            failure = qt::target_refusal(*p->printer);
        } else if (!failure) {
            failure = not_in_place;
        }
        if (ended && !failure) return 1;
        qt::tell_job_failure(*p, failure);
        return 0;
    });
}

void delete_dc(Surface printer) {
    on_gui([=] {
        if (auto* p = qt::surface_as<PrinterSurface>(printer); p != nullptr && p->painter) {
            p->painter->end();
        }
        drawing().surfaces.erase(printer.id);
    });
}

// --- Clipboard ---

bool open_clipboard(Window /*owner*/) {
    return on_gui([] {
        if (drawing().clipboard_open) return false;
        drawing().clipboard_open = true;
        return true;
    });
}

void empty_clipboard() {
    on_gui([] {
        if (drawing().clipboard_open) QGuiApplication::clipboard()->clear();
    });
}

bool set_clipboard_enh_metafile(EnhMetafile metafile) {
    return on_gui([=] {
        const auto found = drawing().metafiles.find(metafile.id);
        if (!drawing().clipboard_open || found == drawing().metafiles.end()) return false;
        // The EMF bytes under the types that LibreOffice, Inkscape and other readers of EMF ask
        // for, and beside them a PNG rendering, which every program that pastes pictures takes
        // (GIMP among them), as the platform's clipboard offers a bitmap beside a metafile.
        QGuiApplication::clipboard()->setMimeData(qt::emf_clipboard_data(std::move(found->second)));
        drawing().metafiles.erase(found);  // the clipboard owns it now
        return true;
    });
}

void close_clipboard() {
    on_gui([] { drawing().clipboard_open = false; });
}

}  // namespace platform
