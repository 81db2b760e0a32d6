// The Qt layer's pens, drawing surfaces (printer pages and metafile recordings) and finished
// metafiles, by handle.
#pragma once

#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "platform/emf_recorder.h"
#include "platform/replacing_file.h"

namespace platform::qt {

struct PrinterSurface {
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPainter> painter;  // active from the first page to the end of the document
    QString job_name;
    bool document_started = false;  // by start_doc, until end_doc or a start that failed
    int jobs_before = 0;            // the queue's newest job before this document's
    bool page_open = false;
    bool failure_told = false;  // the user has been told that this job could not print
    // Printing to a file: the file, written under a temporary name while the painter is active.
    std::unique_ptr<ReplacingFile> file;
    QPoint position;
    QPen pen;
};

using SurfaceEntry = std::variant<PrinterSurface, EmfRecording>;

Surface add_surface(SurfaceEntry entry);

QPen to_qpen(const PenSpec& pen);

// The pen on a printer of this resolution: the dashes and dots of the monochrome styles keep
// the lengths a screen shows them with (in 1/96 inch), so that they stay apart on paper.
QPen printer_qpen(const PenSpec& pen, int dots_per_inch);

}  // namespace platform::qt
