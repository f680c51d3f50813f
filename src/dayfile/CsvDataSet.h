#pragma once

#include "dayfile/CsvRow.h"
#include "dayfile/CsvValues.h"
#include "dayfile/Field.h"
#include "dayfile/FieldDefs.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dayfile {

enum class DataSetState { Inactive, Browse, Insert, Edit };

// The in-memory table of a headerless or headed CSV file, row by row as lines of text.
//
// Closed -> Open -> browsing -> Append -> filling a row -> Post -> browsing; Close -> closed.
// Close writes every stored row back to the open file when something changed (SavesChanges);
// SaveToFile writes them anywhere. Files are replaced safely (a temporary file renamed over
// the old one). Errors are exceptions: DataSetError, most of them "<FileName>: <message>", and
// framework::FileError ("Cannot open file ...", "Cannot create file ...") naming the path and
// the system's reason ("<FileName>" is the name as set). Main thread only; no locks.
//
// With HasHeaderRow the file's first line is its header: it names the columns when CsvFieldDef
// is empty (plain names give text columns of 80), otherwise it is skipped. A row's line is kept
// whole, however long. Destroying an open dataset writes nothing: its owner closes it.
class TCsvDataSet {
public:
    TCsvDataSet();
    ~TCsvDataSet();
    TCsvDataSet(const TCsvDataSet&) = delete;
    TCsvDataSet& operator=(const TCsvDataSet&) = delete;

    // Settings. The definitions and the separator change only while the dataset is closed.
    const std::string& CsvFieldDef() const { return csvFieldDef_; }
    void SetCsvFieldDef(std::string definition);
    char Separator() const { return style_.separator; }
    void SetSeparator(char separator);
    bool HasHeaderRow() const { return hasHeaderRow_; }
    void SetHasHeaderRow(bool value) { hasHeaderRow_ = value; }
    bool ExtendedHeaderInfo() const { return extendedHeaderInfo_; }
    void SetExtendedHeaderInfo(bool value) { extendedHeaderInfo_ = value; }
    // The decimal separator is the process-wide one (framework::formatSettings()), taken each
    // time the dataset opens or closes; otherwise ".".
    bool UseSystemDecimalSeparator() const { return useSystemDecimalSeparator_; }
    void SetUseSystemDecimalSeparator(bool value);
    char DecimalSeparator() const { return style_.decimalSeparator; }
    bool LoadsFromFile() const { return loadsFromFile_; }
    void SetLoadsFromFile(bool value) { loadsFromFile_ = value; }
    bool SavesChanges() const { return savesChanges_; }
    void SetSavesChanges(bool value) { savesChanges_ = value; }
    bool EnquoteBackslash() const { return style_.backslashEscapes; }
    void SetEnquoteBackslash(bool value) { style_.backslashEscapes = value; }
    bool AlwaysEnquoteStrings() const { return style_.quoteAllTexts; }
    void SetAlwaysEnquoteStrings(bool value) { style_.quoteAllTexts = value; }
    bool AlwaysEnquoteFloats() const { return style_.quoteAllFloats; }
    void SetAlwaysEnquoteFloats(bool value) { style_.quoteAllFloats = value; }
    std::int64_t TimeZoneCorrection() const { return style_.timeZoneCorrection; }
    void SetTimeZoneCorrection(std::int64_t seconds) { style_.timeZoneCorrection = seconds; }
    const CsvStyle& Style() const { return style_; }

    // Only while closed: "Cannot perform this operation on an open dataset".
    const std::string& FileName() const { return fileName_; }
    void SetFileName(std::string fileName);
    // The absolute form of FileName fixed by Open; write-back and DeleteAllRows use it.
    const std::string& OpenFileName() const { return openFileName_; }

    // The field objects made with the dataset's owner; they are bound to the columns of the
    // same name (letter case aside) when the dataset opens. Without any, Open makes one per
    // column and drops them again on Close.
    TField& AddField(FieldDeclaration declaration);
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField& Fields(int index) const { return *fields_.at(static_cast<std::size_t>(index)); }
    // Ignores letter case; "Field 'x' not found" when there is none.
    TField& FieldByName(std::string_view name) const;
    TField* FindField(std::string_view name) const;
    const std::vector<ColumnDef>& Columns() const { return columns_; }

    // Parses the definitions, binds the fields, fixes the open file name and reads the file
    // when it exists (a missing file is an empty table). Ends on the first row, unchanged.
    // On any failure the dataset stays closed.
    void Open();
    // Writes the stored rows back when changed (and SavesChanges), then drops them. A row
    // being filled is dropped, not written. When the write fails, the dataset stays open with
    // its rows, so nothing is lost.
    void Close();
    bool Active() const { return state_ != DataSetState::Inactive; }
    DataSetState State() const { return state_; }
    bool Changed() const { return changed_; }

    // Drops every row and, with SavesChanges, deletes the open file (a failure is ignored).
    void DeleteAllRows();
    // Posts the row being filled when any field was set (otherwise drops it), then begins a new
    // empty row that Post adds at the end.
    void Append();
    // Takes the current row for editing (begins a new row when there is none).
    void Edit();
    // Stores the row being filled or edited; does nothing in any other state.
    void Post();
    void Cancel();

    // Writes all stored rows to path, creating its missing folders; a row being filled is not
    // included. Changed and the open file name stay as they are.
    void SaveToFile(const std::string& path) const;

    // Position among the stored rows (0-based).
    int RecordCount() const { return static_cast<int>(rows_.size()); }
    int RecordIndex() const { return recordIndex_; }
    void First();
    void Next();
    bool Eof() const { return eof_; }

    // A stored row's field as the grid shows it, without moving the current row.
    std::string DisplayText(int row, int fieldIndex) const;
    const CsvRow& Row(int row) const { return rows_.at(static_cast<std::size_t>(row)); }

    // Called whenever the stored rows or the open state change (the grid refreshes on it).
    void SetOnDataChange(std::function<void()> handler) { onDataChange_ = std::move(handler); }

private:
    friend class TField;

    [[noreturn]] void fail(const std::string& message) const;
    void refreshDecimalSeparator();
    void requireClosed() const;
    void requireOpen() const;
    void finishPendingRow();
    void notify() const;
    std::vector<ColumnDef> parseDefinitions(std::string_view definition) const;
    void bindFields(const std::vector<ColumnDef>& columns);
    std::string fileText() const;
    std::string headerLine() const;

    // Field access from TField.
    const CsvRow* currentRow() const;
    CsvRow& writableRow(const TField& field);

    std::string csvFieldDef_;
    std::string fileName_;
    std::string openFileName_;
    bool hasHeaderRow_ = true;
    bool extendedHeaderInfo_ = false;
    bool useSystemDecimalSeparator_ = false;
    bool loadsFromFile_ = true;
    bool savesChanges_ = true;
    CsvStyle style_{',', '.', false, false, false, 0};

    std::vector<std::unique_ptr<TField>> fields_;
    bool fieldsMadeOnOpen_ = false;
    std::vector<ColumnDef> columns_;
    std::vector<CsvRow> rows_;
    DataSetState state_ = DataSetState::Inactive;
    std::optional<CsvRow> buffer_; // the row being filled or edited
    bool bufferTouched_ = false;
    int recordIndex_ = 0;
    bool eof_ = true;
    bool changed_ = false;
    std::function<void()> onDataChange_;
};

} // namespace dayfile
