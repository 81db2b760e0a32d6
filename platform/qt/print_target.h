// What the print system says of a print job's target, a CUPS queue or a file, before the job
// starts and after it has been handed over. QPrinter hands a document to CUPS only when it ends
// and keeps quiet about the outcome, so the queue and the job are asked through libcups; nor does
// it tell of a failed write to a file, so the file is read back.
#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "platform/replacing_file.h"

class QPainter;
class QPrinter;

namespace platform::qt {

// Why the printer's target cannot take a job now, in the print system's words: a queue that does
// not accept jobs, has gone or cannot be reached; a file whose folder is missing or cannot be
// written. Nothing when it can.
std::optional<QString> target_refusal(const QPrinter& printer);

// The newest job that the printer's queue knows (0 for a file or a queue without jobs), taken
// before a document starts so that its own job can be told apart afterwards.
int newest_job(const QPrinter& printer);

// For a printer that prints to a file: starts the file as a save does, under a temporary name
// beside it (see ReplacingFile), and points the printer at that name, so that a print that fails
// keeps an older file of the name whole. Why the file cannot be started, if it cannot; nothing
// for a printer that prints to a queue.
std::optional<QString> start_print_file(QPrinter& printer, std::unique_ptr<ReplacingFile>& file);

// Points the printer at the chosen name again and, when `whole`, puts the temporary file in its
// place; otherwise removes it. Why the file could not be put in place, if it could not.
std::optional<QString> finish_print_file(QPrinter& printer, std::unique_ptr<ReplacingFile>& file,
                                         bool whole);

// Ends the painter of a document on `printer`, which hands the document to its queue or closes
// its file; false when the painter cannot end, or when the queue's server no longer answers
// within the bound, in which case the document is dropped, not handed over.
bool end_document(QPainter& painter, const QPrinter& printer);

// Right after the document has been handed over: why the queue did not take it, or why it has
// already given the job up (aborted, cancelled, stopped); for a file, why the PDF written under
// its temporary name is not whole (cut short, by a full disk for one), which finish_print_file()
// then removes. Nothing when the queue holds the job or has printed it, or when the file is whole.
std::optional<QString> job_failure(const QPrinter& printer, int newest_before);

// Tells the user in a message box owned by the frame that the document could not be printed on
// the printer's queue or file, with the reason when one is known.
void tell_print_failure(const QPrinter& printer, const std::optional<QString>& reason);

}  // namespace platform::qt
