#pragma once

#include "framework/Exception.h"

#include <string>

namespace dayfile {

// A failure of the day-file dataset or of the text it reads; the message is UTF-8 text for
// the operator, already in its final form.
class DataSetError : public framework::Exception {
public:
    using Exception::Exception;
};

// A fault in the field definitions or in a value that the dataset reports with its file name
// in front ("<file>: <message>"); the code that parses does not know the file, so the dataset
// adds it.
class DefinitionError : public DataSetError {
public:
    using DataSetError::DataSetError;
};

} // namespace dayfile
