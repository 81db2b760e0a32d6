// The dialogue lines that a program shows on the console and repeats in one of its files (the
// work file of the point-file conversion, the gravity listing, a converter's result log).
#pragma once

#include <initializer_list>

#include "recordio/record_layout.h"

namespace recordio {

// Writes the layout's lines with the values on the console, then the same lines into `log`.
void show_and_log(SequentialFile& log, const RecordLayout& layout,
                  std::initializer_list<FieldValue> values = {});

}  // namespace recordio
