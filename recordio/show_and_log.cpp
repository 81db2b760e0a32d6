/*
 * Writes a layout's lines with the same values to the console first, then to the given log file.
 */
#include "recordio/show_and_log.h"

#include "recordio/console.h"

namespace recordio {

void show_and_log(SequentialFile& log, const RecordLayout& layout,
                  std::initializer_list<FieldValue> values) {
    write_layout(console_output(), layout, values);
    write_layout(log, layout, values);
}

}  // namespace recordio
