/*
 * Implements TCsvDataSet, a CSV file held in memory as rows with named, typed fields. Open takes
 * the column definition from CsvFieldDef or the header line, reads and splits the file, binds each
 * TField to its column and enters Browse. Append and Edit copy a row into buffer_; field writes go
 * through writableRow; Post or Cancel ends the edit. Close writes the file back when something
 * changed and saving is on. Setting the definition, separator, file name or fields is refused
 * while open.
 */
#include "dayfile/CsvDataSet.h"

#include "dayfile/DataSetError.h"
#include "framework/AsciiText.h"
#include "framework/Exception.h"
#include "framework/FormatSettings.h"
#include "framework/NativePath.h"
#include "framework/SafeFile.h"

#include <filesystem>

namespace dayfile {

namespace {

// The column as an entry of a definition string, such as "VAGDAT:$10" or "VAGSORSZ:%".
std::string definitionEntryOf(const ColumnDef& column) {
    // Indexed by the ColumnType value, so its order must follow the enumerators of ColumnType.
    static constexpr char kTypeCharacters[] = {'$', '%', '&', '!', '/', '*', '@', '#', '-', '~'};
    std::string entry = column.name;
    entry += ':';
    entry += kTypeCharacters[static_cast<int>(column.type)];
    // Only the two text types append their size; the other types end at the type character.
    if (column.type == ColumnType::Text || column.type == ColumnType::WideText)
        entry += std::to_string(column.size);
    return entry;
}

void createFoldersOf(const std::string& path) {
    const auto folder = framework::nativePath(path).parent_path();
    // A bare file name has no parent folder, so there is nothing to create.
    if (folder.empty())
        return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Something in the way of a folder is reported by the write itself, with its own reason.
    if (error && error != std::errc::file_exists)
        throw framework::FileError("Cannot create file \"" + path + "\". " + error.message());
}

} // namespace

TCsvDataSet::TCsvDataSet() = default;
TCsvDataSet::~TCsvDataSet() = default;

void TCsvDataSet::fail(const std::string& message) const {
    throw DataSetError(fileName_ + ": " + message);
}

void TCsvDataSet::requireClosed() const {
    if (Active())
        fail("Cannot perform this operation on an open dataset");
}

void TCsvDataSet::requireOpen() const {
    if (!Active())
        fail("Cannot perform this operation on a closed dataset");
}

void TCsvDataSet::notify() const {
    if (onDataChange_)
        onDataChange_();
}

void TCsvDataSet::SetCsvFieldDef(std::string definition) {
    requireClosed();
    csvFieldDef_ = std::move(definition);
}

void TCsvDataSet::SetSeparator(char separator) {
    requireClosed();
    style_.separator = separator;
}

void TCsvDataSet::SetUseSystemDecimalSeparator(bool value) {
    useSystemDecimalSeparator_ = value;
    // Applied at once, unlike the separator, and again on Open and Close so that a changed system
    // setting is picked up.
    refreshDecimalSeparator();
}

void TCsvDataSet::refreshDecimalSeparator() {
    style_.decimalSeparator =
        useSystemDecimalSeparator_ ? framework::formatSettings().decimalSeparator : '.';
}

void TCsvDataSet::SetFileName(std::string fileName) {
    requireClosed();
    fileName_ = std::move(fileName);
}

TField& TCsvDataSet::AddField(FieldDeclaration declaration) {
    requireClosed();
    fields_.push_back(std::make_unique<TField>(*this, std::move(declaration)));
    return *fields_.back();
}

// Names match regardless of ASCII case, and the first match wins.
TField* TCsvDataSet::FindField(std::string_view name) const {
    for (const auto& field : fields_)
        if (framework::equalsIgnoringAsciiCase(field->FieldName(), name))
            return field.get();
    return nullptr;
}

TField& TCsvDataSet::FieldByName(std::string_view name) const {
    if (TField* field = FindField(name))
        return *field;
    fail("Field '" + std::string(name) + "' not found");
}

std::vector<ColumnDef> TCsvDataSet::parseDefinitions(std::string_view definition) const {
    try {
        return parseFieldDefs(definition, style_.separator);
    } catch (const DefinitionError& error) {
        // Turns a definition error into a DataSetError that names the file.
        fail(error.what());
    }
}

void TCsvDataSet::bindFields(const std::vector<ColumnDef>& columns) {
    // When no fields were declared beforehand, one field per column is made; fieldsMadeOnOpen_
    // marks them for removal on Close or on a failed Open.
    if (fields_.empty()) {
        for (const ColumnDef& column : columns)
            fields_.push_back(std::make_unique<TField>(
                *this, FieldDeclaration{column.name, fieldKindOf(column.type), column.size, {}}));
        fieldsMadeOnOpen_ = true;
    }
    // Each field, declared or just made, is matched to its column by name regardless of ASCII
    // case. The kind must match, and so must the size for the two string kinds.
    for (const auto& field : fields_) {
        int index = 0;
        while (index < static_cast<int>(columns.size()) &&
               !framework::equalsIgnoringAsciiCase(columns[static_cast<std::size_t>(index)].name,
                                                   field->FieldName()))
            ++index;
        if (index == static_cast<int>(columns.size()))
            fail("Field '" + field->FieldName() + "' not found");
        const ColumnDef& column = columns[static_cast<std::size_t>(index)];
        const FieldKind needed = fieldKindOf(column.type);
        if (field->Kind() != needed)
            fail("Type mismatch for field '" + field->FieldName() + "', expecting: " +
                 fieldKindName(field->Kind()) + " actual: " + fieldKindName(needed));
        const bool sized = needed == FieldKind::String || needed == FieldKind::WideString;
        if (sized && field->Size() != column.size)
            fail("Size mismatch for field '" + field->FieldName() + "', expecting: " +
                 std::to_string(field->Size()) + " actual: " + std::to_string(column.size));
        // A column_ of -1 marks an unbound field, for which DisplayText gives empty text.
        field->column_ = index;
        field->columnDef_ = column;
    }
}

void TCsvDataSet::Open() {
    if (Active())
        return;
    refreshDecimalSeparator();
    std::vector<ColumnDef> columns = parseDefinitions(csvFieldDef_);
    const std::string openName = framework::narrowPath(
        std::filesystem::absolute(framework::nativePath(fileName_)).lexically_normal());

    std::vector<std::string> lines;
    // A missing file opens as an empty data set instead of failing, as long as the columns are
    // defined somewhere.
    if (loadsFromFile_ && framework::fileExists(openName))
        lines = splitCsvLines(framework::readWholeFile(openName));
    if (hasHeaderRow_ && !lines.empty()) {
        // The header line serves as the definition only when CsvFieldDef gave none; either way, it
        // is not a data row.
        if (columns.empty())
            columns = parseDefinitions(lines.front());
        lines.erase(lines.begin());
    }
    // Reached when CsvFieldDef is empty and there is no header line to use, for example with an
    // empty or missing file.
    if (columns.empty())
        fail("Field Definition Error. CsvFieldDef, FieldDefs, and file contents must match");

    std::vector<CsvRow> rows;
    rows.reserve(lines.size());
    for (std::string& line : lines)
        rows.push_back(CsvRow::parse(std::move(line), style_.separator, style_.backslashEscapes));

    // Rows are parsed before binding, and the data set's state changes only after binding
    // succeeds; a failure removes only the fields this Open made.
    try {
        bindFields(columns);
    } catch (...) {
        if (fieldsMadeOnOpen_)
            fields_.clear();
        fieldsMadeOnOpen_ = false;
        throw;
    }
    columns_ = std::move(columns);
    rows_ = std::move(rows);
    openFileName_ = openName;
    state_ = DataSetState::Browse;
    changed_ = false;
    First();
    notify();
}

void TCsvDataSet::Close() {
    if (!Active())
        return;
    // An edit that was not posted is dropped, not saved.
    Cancel();
    if (changed_ && savesChanges_)
        framework::replaceFileSafely(openFileName_, fileText());
    rows_.clear();
    columns_.clear();
    // Declared fields survive Close and are unbound; fields made from the file are dropped, so the
    // next Open can rebuild them from another definition.
    if (fieldsMadeOnOpen_)
        fields_.clear();
    for (const auto& field : fields_)
        field->column_ = -1;
    fieldsMadeOnOpen_ = false;
    state_ = DataSetState::Inactive;
    changed_ = false;
    recordIndex_ = 0;
    eof_ = true;
    refreshDecimalSeparator();
    notify();
}

void TCsvDataSet::DeleteAllRows() {
    Cancel();
    while (!rows_.empty())
        rows_.pop_back();
    First();
    // Only while open, the file is removed at once rather than rewritten, and a failure to remove
    // it is ignored.
    if (Active() && savesChanges_) {
        std::error_code ignored;
        std::filesystem::remove(framework::nativePath(openFileName_), ignored);
    }
    notify();
}

void TCsvDataSet::finishPendingRow() {
    if (state_ != DataSetState::Insert && state_ != DataSetState::Edit)
        return;
    // A pending row with no field written is dropped instead of posted, so moving on after Append
    // without writes adds no empty line.
    if (bufferTouched_)
        Post();
    else
        Cancel();
}

void TCsvDataSet::Append() {
    finishPendingRow();
    requireOpen();
    buffer_ = CsvRow::empty(static_cast<int>(columns_.size()), style_.separator);
    bufferTouched_ = false;
    state_ = DataSetState::Insert;
}

void TCsvDataSet::Edit() {
    requireOpen();
    if (state_ != DataSetState::Browse)
        return;
    // Editing an empty data set turns into Append.
    if (rows_.empty())
        return Append();
    buffer_ = rows_[static_cast<std::size_t>(recordIndex_)];
    bufferTouched_ = false;
    state_ = DataSetState::Edit;
}

void TCsvDataSet::Post() {
    if (state_ == DataSetState::Insert) {
        rows_.push_back(std::move(*buffer_));
        recordIndex_ = static_cast<int>(rows_.size()) - 1;
        eof_ = false;
    } else if (state_ == DataSetState::Edit) {
        rows_[static_cast<std::size_t>(recordIndex_)] = std::move(*buffer_);
    } else {
        return;
    }
    buffer_.reset();
    state_ = DataSetState::Browse;
    // changed_ is what makes Close write the file.
    changed_ = true;
    notify();
}

void TCsvDataSet::Cancel() {
    if (state_ != DataSetState::Insert && state_ != DataSetState::Edit)
        return;
    buffer_.reset();
    state_ = DataSetState::Browse;
}

std::string TCsvDataSet::headerLine() const {
    // With extended header info, the header is the definition text itself, as given or rebuilt
    // from the columns; otherwise it is just the column names.
    if (extendedHeaderInfo_) {
        if (!csvFieldDef_.empty())
            return csvFieldDef_;
        std::string definition;
        for (const ColumnDef& column : columns_) {
            if (!definition.empty())
                definition += style_.separator;
            definition += definitionEntryOf(column);
        }
        return definition;
    }
    std::string names;
    for (const ColumnDef& column : columns_) {
        if (!names.empty())
            names += style_.separator;
        names += column.name;
    }
    return names;
}

std::string TCsvDataSet::fileText() const {
    std::string text;
    if (hasHeaderRow_)
        text += headerLine() + "\r\n";
    for (const CsvRow& row : rows_) {
        std::string_view line = row.line();
        // A stored line may keep its own line ending; it is stripped so that each row ends in
        // exactly one CR LF.
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.remove_suffix(1);
        text += line;
        text += "\r\n";
    }
    return text;
}

void TCsvDataSet::SaveToFile(const std::string& path) const {
    // Unlike Close, this makes the missing folders first and writes even when nothing changed.
    createFoldersOf(path);
    framework::replaceFileSafely(path, fileText());
}

void TCsvDataSet::First() {
    finishPendingRow();
    recordIndex_ = 0;
    eof_ = rows_.empty();
}

void TCsvDataSet::Next() {
    finishPendingRow();
    // At the last row, Next stays on it and only sets eof_.
    if (recordIndex_ + 1 < static_cast<int>(rows_.size()))
        ++recordIndex_;
    else
        eof_ = true;
}

std::string TCsvDataSet::DisplayText(int row, int fieldIndex) const {
    const TField& field = Fields(fieldIndex);
    if (field.column_ < 0)
        return {};
    return field.displayTextOf(field.valueIn(Row(row)));
}

const CsvRow* TCsvDataSet::currentRow() const {
    // While editing, readers see the buffer, not the stored row.
    if (buffer_)
        return &*buffer_;
    if (!Active() || rows_.empty())
        return nullptr;
    return &rows_[static_cast<std::size_t>(recordIndex_)];
}

CsvRow& TCsvDataSet::writableRow(const TField& field) {
    if (state_ != DataSetState::Insert && state_ != DataSetState::Edit)
        fail("Dataset not in edit or insert mode");
    if (field.column_ < 0)
        fail("Field '" + field.FieldName() + "' not found");
    // A write marks both the pending row, so that it is posted, and the data set, so that Close
    // saves it.
    bufferTouched_ = true;
    changed_ = true;
    return *buffer_;
}

} // namespace dayfile
