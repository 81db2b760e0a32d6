// The common dialogs on Qt: open file, print and print setup, colour.
#include "platform/common_dialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <map>

#include "platform/qt/frame_window.h"
#include "platform/qt/gui_thread.h"
#include "platform/qt/layer_state.h"
#include "platform/qt/print_server.h"
#include "platform/qt/print_target.h"
#include "platform/qt/surfaces.h"

namespace platform::qt {

namespace {

QString from_utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// What a print or print-setup dialog chose: the printer (device names) and its page (device
// mode), held until the receiver releases the handle.
struct DeviceSettings {
    QString printer_name;
    QPageLayout page_layout;
    QPrinter::ColorMode colour_mode = QPrinter::Color;
};

std::map<int, DeviceSettings>& device_settings() {
    static std::map<int, DeviceSettings> settings;
    return settings;
}

DeviceHandle keep_settings(const QPrinter& printer) {
    static int next = 1;
    const DeviceHandle handle{next++};
    device_settings()[handle.id] = {printer.printerName(), printer.pageLayout(),
                                    printer.colorMode()};
    return handle;
}

void apply_settings(QPrinter& printer, DeviceHandle mode, DeviceHandle names) {
    if (const auto found = device_settings().find(names.id); found != device_settings().end()) {
        printer.setPrinterName(found->second.printer_name);
    }
    if (const auto found = device_settings().find(mode.id); found != device_settings().end()) {
        printer.setPageLayout(found->second.page_layout);
        printer.setColorMode(found->second.colour_mode);
    }
}

// The dialog's filter entries; "*.*" means every file, as users of these filters expect.
QStringList name_filters(std::string_view filter) {
    QStringList filters;
    for (const FileFilter& entry : parse_filter_list(filter)) {
        QString pattern = from_utf8(entry.pattern).replace(QLatin1Char(';'), QLatin1Char(' '));
        if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
        filters.append(from_utf8(entry.description) + QStringLiteral(" (") + pattern +
                       QLatin1Char(')'));
    }
    return filters;
}

// The file that printing to a file proposes: the document's name in the current folder, beside
// the metafile that the user opened.
QString proposed_file_name(const QString& document_name) {
    const QString name = document_name.isEmpty() ? QStringLiteral("print") : document_name;
    return QDir::current().absoluteFilePath(name + QStringLiteral(".pdf"));
}

void hide_child(QPrintDialog& dialog, const QString& name) {
    if (auto* widget = dialog.findChild<QWidget*>(name)) widget->hide();
}

// Tidies Qt's own print dialog once it shows: the page range group goes when there are no pages
// to choose, and so does reverse order, which the caller's pages, printed in the order drawn,
// never take; printing to a file proposes a real file rather than a bare folder.
void prepare_print_dialog(QPrintDialog& dialog, bool page_range, const QString& file_name) {
    if (!page_range) hide_child(dialog, QStringLiteral("gbPrintRange"));
    hide_child(dialog, QStringLiteral("reverse"));
    // Qt proposes the home folder, or a name cut at the document name's first dot.
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (edit != nullptr && dialog.printer()->outputFileName().isEmpty()) edit->setText(file_name);
}

// A file named as a folder (the user emptied the proposal) gets the document's name inside it.
void complete_output_file(QPrinter& printer) {
    const QString chosen = printer.outputFileName();
    if (chosen.isEmpty()) return;
    if (chosen.endsWith(QLatin1Char('/')) || QFileInfo(chosen).isDir()) {
        printer.setOutputFileName(QDir(chosen).absoluteFilePath(
            QFileInfo(proposed_file_name(printer.docName())).fileName()));
    }
}

}  // namespace

}  // namespace platform::qt

namespace platform {

using qt::on_gui;

std::optional<std::string> get_open_file_name(const OpenFileRequest& request) {
    return on_gui([&request]() -> std::optional<std::string> {
        QFileDialog dialog(qt::layer().frame, qt::from_utf8(request.title), QDir::currentPath());
        // The same dialog on every desktop, which tests can also drive.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setFileMode((request.flags & OPEN_FILE_MUST_EXIST) != 0 ? QFileDialog::ExistingFile
                                                                       : QFileDialog::AnyFile);
        const QStringList filters = qt::name_filters(request.filter);
        dialog.setNameFilters(filters);
        if (request.filter_index >= 1 && request.filter_index <= filters.size()) {
            dialog.selectNameFilter(filters[request.filter_index - 1]);
        }
        dialog.setDefaultSuffix(qt::from_utf8(request.default_extension));
        // The name box starts with the caller's text, a pattern such as "*.vkm" included.
        dialog.selectFile(qt::from_utf8(request.file_name));
        dialog.setWindowModality(Qt::ApplicationModal);
        if (qt::exec_modal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        const QFileInfo chosen(dialog.selectedFiles().front());
        if ((request.flags & OPEN_NO_CHANGE_DIR) == 0) QDir::setCurrent(chosen.absolutePath());
        return chosen.absoluteFilePath().toStdString();
    });
}

bool print_dialog(PrintDialogRecord& record) {
    return on_gui([&record] {
        // A new job: the printers that the dialog lists are asked within the bound.
        qt::forget_print_server_silence();
        qt::bound_print_server_waits();
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        qt::apply_settings(*printer, record.device_mode, record.device_names);
        if (record.copies > 0) printer->setCopyCount(record.copies);
        // Named before the dialog shows, so that printing to a file proposes a file of that name.
        printer->setDocName(qt::from_utf8(record.document_name));
        // No owner window: the dialog stands alone, but stays modal, so that no second command
        // can start while a print job waits for it.
        bool confirmed = false;
        if ((record.flags & PRINT_PRINT_SETUP) != 0) {
            QPageSetupDialog dialog(printer.get(), nullptr);
            dialog.setWindowModality(Qt::ApplicationModal);
            qt::bound_print_server_waits();
            confirmed = qt::exec_modal(dialog) == QDialog::Accepted;
        } else {
            QPrintDialog dialog(printer.get(), nullptr);
            // Only what the caller honours: it prints its own pages, each copy whole, so there
            // is no current page, no collating, and a page range only with pages to choose from.
            QAbstractPrintDialog::PrintDialogOptions options =
                QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize;
            if ((record.flags & PRINT_NO_SELECTION) == 0) {
                options |= QAbstractPrintDialog::PrintSelection;
            }
            const bool page_range = record.min_page < record.max_page;
            if (page_range) {
                options |= QAbstractPrintDialog::PrintPageRange;
                dialog.setMinMax(record.min_page, record.max_page);
            }
            dialog.setOptions(options);
            dialog.setWindowModality(Qt::ApplicationModal);
            const QString file_name = qt::proposed_file_name(printer->docName());
            QTimer::singleShot(0, &dialog, [&dialog, page_range, file_name] {
                qt::prepare_print_dialog(dialog, page_range, file_name);
            });
            qt::bound_print_server_waits();
            confirmed = qt::exec_modal(dialog) == QDialog::Accepted;
        }
        if (!confirmed) return false;
        qt::complete_output_file(*printer);
        // A queue that does not take jobs, or a file that cannot be written, fails the dialog:
        // the user is told why, and nothing starts.
        if ((record.flags & PRINT_PRINT_SETUP) == 0) {
            if (const std::optional<QString> refusal = qt::target_refusal(*printer)) {
                qt::tell_print_failure(*printer, refusal);
                return false;
            }
        }
        record.copies = printer->copyCount();
        // The caller prints each copy as a pass of its own.
        printer->setCopyCount(1);
        printer->setCollateCopies(false);
        record.device_mode = qt::keep_settings(*printer);
        record.device_names = qt::keep_settings(*printer);
        record.dc = no_surface;
        if ((record.flags & PRINT_RETURN_DC) != 0) {
            qt::PrinterSurface surface;
            surface.printer = std::move(printer);
            record.dc = qt::add_surface(std::move(surface));
        }
        return true;
    });
}

void release_device_handle(DeviceHandle& handle) {
    on_gui([&handle] { qt::device_settings().erase(handle.id); });
    handle = no_device_handle;
}

bool choose_colour_dialog(ColourDialogRecord& record) {
    return on_gui([&record] {
        // Qt keeps one custom-colour table for the process; it shows the record's table.
        if (record.custom != nullptr) {
            for (int i = 0; i < 16; ++i) {
                const Rgb colour = (*record.custom)[static_cast<std::size_t>(i)];
                QColorDialog::setCustomColor(i, QColor(colour.red, colour.green, colour.blue));
            }
        }
        QColorDialog dialog(nullptr);
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        if ((record.flags & COLOUR_RGB_INIT) != 0) {
            dialog.setCurrentColor(
                QColor(record.result.red, record.result.green, record.result.blue));
        }
        dialog.setWindowModality(Qt::ApplicationModal);
        const bool confirmed = qt::exec_modal(dialog) == QDialog::Accepted;
        if (record.custom != nullptr) {
            for (int i = 0; i < 16; ++i) {
                const QColor colour = QColorDialog::customColor(i);
                (*record.custom)[static_cast<std::size_t>(i)] =
                    Rgb{static_cast<std::uint8_t>(colour.red()),
                        static_cast<std::uint8_t>(colour.green()),
                        static_cast<std::uint8_t>(colour.blue())};
            }
        }
        if (confirmed) {
            const QColor chosen = dialog.selectedColor();
            record.result = Rgb{static_cast<std::uint8_t>(chosen.red()),
                                static_cast<std::uint8_t>(chosen.green()),
                                static_cast<std::uint8_t>(chosen.blue())};
        }
        return confirmed;
    });
}

}  // namespace platform
