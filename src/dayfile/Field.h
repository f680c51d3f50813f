#pragma once

#include "dayfile/FieldDefs.h"
#include "framework/Clock.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace dayfile {

class CsvRow;
class TCsvDataSet;

// The kind of value a field object holds; a column's type character decides the kind it needs.
enum class FieldKind { String, Integer, Float, Boolean, Date, Time, DateTime, WideString };

// The kind's name as the mismatch errors give it ("String", "Integer", "Float", ...).
const char* fieldKindName(FieldKind kind);
FieldKind fieldKindOf(ColumnType type);

// What a field object is made of before the dataset opens; display formats apply to numbers.
struct FieldDeclaration {
    std::string name;
    FieldKind kind = FieldKind::String;
    int size = 0; // text fields only
    std::string displayFormat;
};

// One column of the dataset as a value of the current row (the row being filled between Append
// and Post). Nothing is kept in typed form: reading converts the column's text in the row's
// line, setting formats the value into it. Text values are Windows-1250 bytes (UTF-8 in a
// wide-text column); a field without a value reads as empty, 0 or false.
class TField {
public:
    using Value =
        std::variant<std::monostate, std::string, std::int32_t, double, bool, framework::DateTime>;

    TField(TCsvDataSet& owner, FieldDeclaration declaration);

    const std::string& FieldName() const { return declaration_.name; }
    FieldKind Kind() const { return declaration_.kind; }
    int Size() const { return declaration_.size; }
    const std::string& DisplayFormat() const { return declaration_.displayFormat; }
    void SetDisplayFormat(std::string format) { declaration_.displayFormat = std::move(format); }

    bool IsNull() const;
    std::string AsString() const;
    std::int32_t AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;
    framework::DateTime AsDateTime() const;
    // The text the grid shows: numbers by the display format, or in the general format with
    // the process-wide decimal separator; no value is the empty text.
    std::string DisplayText() const;

    // Each setter needs the insert or edit state and marks the dataset changed. Text that does
    // not fit the kind fails ("'x' is not a valid floating point value for field 'F'").
    void SetAsString(std::string_view text);
    void SetAsFloat(double value);
    void SetAsInteger(std::int64_t value);
    void SetAsBoolean(bool value);
    void SetAsDateTime(const framework::DateTime& value);
    void Clear();

private:
    friend class TCsvDataSet;

    Value valueIn(const CsvRow& row) const;
    Value currentValue() const;
    std::string displayTextOf(const Value& value) const;
    std::string columnTextOf(const Value& value) const;
    void store(const Value& value);
    [[noreturn]] void failConversion(std::string_view text, const char* kindName) const;
    [[noreturn]] void failAccess(const char* kindName) const;

    TCsvDataSet& owner_;
    FieldDeclaration declaration_;
    int column_ = -1;
    ColumnDef columnDef_;
};

} // namespace dayfile
