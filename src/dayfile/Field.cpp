/*
 * Reads and writes one column of the owning dataset's current row as a typed value. valueIn
 * decodes the column text by the column type held in columnDef_. The As getters coerce that Value
 * to the requested type or throw through failAccess and failConversion. The setters build a Value
 * by the declared kind and pass it to store, which formats it with columnTextOf and writes it into
 * the owner's writable row. Reading thus follows the column type, while setting follows the
 * declared kind.
 */
#include "dayfile/Field.h"

#include "dayfile/CsvDataSet.h"
#include "dayfile/DataSetError.h"
#include "dayfile/NumberFormat.h"
#include "framework/AsciiText.h"
#include "framework/Cp1250.h"
#include "framework/FormatSettings.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace dayfile {

namespace {

// Text exchanged with the caller (AsString, DisplayText, SetAsString) uses this process-wide
// separator, while column text goes through the owner's style.
char processDecimalSeparator() {
    return framework::formatSettings().decimalSeparator;
}

// Only blanks are cut, not tabs, and an all-blank text becomes empty.
std::string_view trimSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Accepts one leading '+', which from_chars does not, and needs the whole trimmed text to read: "
// +42 " gives 42, while "4.0" and "" give none.
std::optional<std::int64_t> parseWhole(std::string_view text) {
    text = trimSpaces(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A double rounded to a whole number (halfway to even), when it is one that fits.
std::optional<std::int64_t> roundedWhole(double value) {
    const double rounded = std::nearbyint(value);
    // The negated test also rejects NaN. Because 9.0e18 stays below the int64 limit of about
    // 9.22e18, the cast below is defined.
    if (!(std::fabs(rounded) < 9.0e18))
        return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

} // namespace

const char* fieldKindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::String:
        return "String";
    case FieldKind::Integer:
        return "Integer";
    case FieldKind::Float:
        return "Float";
    case FieldKind::Boolean:
        return "Boolean";
    case FieldKind::Date:
        return "Date";
    case FieldKind::Time:
        return "Time";
    case FieldKind::DateTime:
        return "DateTime";
    case FieldKind::WideString:
        return "WideString";
    }
    return "";
}

// The three date-and-time column types all give DateTime, so the kind alone cannot tell '@' from
// '#' or '-'.
FieldKind fieldKindOf(ColumnType type) {
    switch (type) {
    case ColumnType::Text:
        return FieldKind::String;
    case ColumnType::Integer:
        return FieldKind::Integer;
    case ColumnType::Float:
        return FieldKind::Float;
    case ColumnType::Boolean:
        return FieldKind::Boolean;
    case ColumnType::Date:
        return FieldKind::Date;
    case ColumnType::Time:
        return FieldKind::Time;
    case ColumnType::DateTime:
    case ColumnType::UnixTime:
    case ColumnType::UnixTimeLocal:
        return FieldKind::DateTime;
    case ColumnType::WideText:
        return FieldKind::WideString;
    }
    return FieldKind::String;
}

TField::TField(TCsvDataSet& owner, FieldDeclaration declaration)
    : owner_(owner), declaration_(std::move(declaration)) {
    // columnDef_ starts as a text column with the declared name and size. valueIn and columnTextOf
    // follow whatever type it holds, not declaration_.kind.
    columnDef_ = {declaration_.name, ColumnType::Text, declaration_.size};
}

TField::Value TField::valueIn(const CsvRow& row) const {
    const std::string_view column = row.column(column_);
    const CsvStyle& style = owner_.Style();
    switch (columnDef_.type) {
    case ColumnType::Text:
    case ColumnType::WideText: {
        std::string text = columnDef_.type == ColumnType::Text
                               ? readText(column, columnDef_.size, style)
                               : readWideText(column, columnDef_.size, style);
        // An empty text column is no value, so IsNull is true for it and AsString gives empty
        // text.
        if (text.empty())
            return std::monostate{};
        return text;
    }
    case ColumnType::Integer:
        if (const auto number = readInteger(column))
            return *number;
        return std::monostate{};
    case ColumnType::Float:
        if (const auto number = readFloat(column, style))
            return *number;
        return std::monostate{};
    case ColumnType::Boolean:
        if (const auto flag = readBoolean(column))
            return *flag;
        return std::monostate{};
    // Date, Time, DateTime and both Unix types are read here, each by its own column type.
    default:
        if (const auto moment = readDateTime(column, columnDef_.type, style))
            return *moment;
        return std::monostate{};
    }
}

TField::Value TField::currentValue() const {
    const CsvRow* row = owner_.currentRow();
    // Without a current row, or while column_ is still -1 as the constructor leaves it, every
    // getter sees no value.
    if (!row || column_ < 0)
        return std::monostate{};
    return valueIn(*row);
}

bool TField::IsNull() const {
    return std::holds_alternative<std::monostate>(currentValue());
}

std::string TField::AsString() const {
    const Value value = currentValue();
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    // A double comes back in the general format with the process separator, so 87.5 is "87,5" when
    // that separator is a comma.
    if (const auto* number = std::get_if<double>(&value))
        return formatGeneral(*number, processDecimalSeparator());
    if (const auto* flag = std::get_if<bool>(&value))
        return *flag ? "True" : "False";
    if (std::holds_alternative<std::monostate>(value))
        return {};
    // Integers and date-times end here and take their column-text form.
    return columnTextOf(value);
}

std::int32_t TField::AsInteger() const {
    const Value value = currentValue();
    if (const auto* number = std::get_if<std::int32_t>(&value))
        return *number;
    if (const auto* number = std::get_if<double>(&value)) {
        // A double rounds half to even before the int32 range check, so 2.5 gives 2, and 3e9 fails
        // as "'3000000000' is not a valid integer value".
        const auto whole = roundedWhole(*number);
        if (!whole || *whole < std::numeric_limits<std::int32_t>::min() ||
            *whole > std::numeric_limits<std::int32_t>::max())
            failConversion(formatGeneral(*number, processDecimalSeparator()), "integer");
        return static_cast<std::int32_t>(*whole);
    }
    if (const auto* flag = std::get_if<bool>(&value))
        return *flag ? 1 : 0;
    if (const auto* text = std::get_if<std::string>(&value)) {
        // Text must be a whole number, so " 12 " gives 12 but "12.0" fails.
        const auto whole = parseWhole(*text);
        if (!whole || *whole < std::numeric_limits<std::int32_t>::min() ||
            *whole > std::numeric_limits<std::int32_t>::max())
            failConversion(*text, "integer");
        return static_cast<std::int32_t>(*whole);
    }
    if (std::holds_alternative<std::monostate>(value))
        return 0;
    // Only a DateTime value reaches this point.
    failAccess("Integer");
}

double TField::AsFloat() const {
    const Value value = currentValue();
    if (const auto* number = std::get_if<double>(&value))
        return *number;
    if (const auto* number = std::get_if<std::int32_t>(&value))
        return *number;
    if (const auto* text = std::get_if<std::string>(&value)) {
        // Text parses with the process separator, so "1,5" reads only when that separator is a
        // comma. Booleans and date-times fail below.
        const auto number = parseDecimal(*text, processDecimalSeparator());
        if (!number)
            failConversion(*text, "floating point");
        return *number;
    }
    if (std::holds_alternative<std::monostate>(value))
        return 0;
    failAccess("Float");
}

bool TField::AsBoolean() const {
    const Value value = currentValue();
    if (const auto* flag = std::get_if<bool>(&value))
        return *flag;
    // Only bool, int32 and no value convert, so text such as "True" and any double fail the
    // access.
    if (const auto* number = std::get_if<std::int32_t>(&value))
        return *number != 0;
    if (std::holds_alternative<std::monostate>(value))
        return false;
    failAccess("Boolean");
}

framework::DateTime TField::AsDateTime() const {
    const Value value = currentValue();
    if (const auto* moment = std::get_if<framework::DateTime>(&value))
        return *moment;
    // No value reads as the null date rather than failing.
    if (std::holds_alternative<std::monostate>(value))
        return framework::DateTime{framework::kNullDate};
    failAccess("DateTime");
}

// The display format applies only to doubles. An int32 is printed with to_string whatever the
// format, and a date-time takes its column-text form.
std::string TField::displayTextOf(const Value& value) const {
    if (std::holds_alternative<std::monostate>(value))
        return {};
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* number = std::get_if<std::int32_t>(&value))
        return std::to_string(*number);
    if (const auto* number = std::get_if<double>(&value))
        return declaration_.displayFormat.empty()
                   ? formatGeneral(*number, processDecimalSeparator())
                   : formatWithPattern(*number, declaration_.displayFormat,
                                       processDecimalSeparator());
    if (const auto* flag = std::get_if<bool>(&value))
        return *flag ? "True" : "False";
    return columnTextOf(value);
}

std::string TField::DisplayText() const {
    return displayTextOf(currentValue());
}

std::string TField::columnTextOf(const Value& value) const {
    const CsvStyle& style = owner_.Style();
    if (std::holds_alternative<std::monostate>(value))
        return {};
    // The column type, not the value's alternative, picks wide or plain text writing, and the
    // column's size is passed on.
    if (const auto* text = std::get_if<std::string>(&value))
        return columnDef_.type == ColumnType::WideText
                   ? writeWideText(*text, columnDef_.size, style)
                   : writeText(*text, columnDef_.size, style);
    if (const auto* number = std::get_if<std::int32_t>(&value))
        return writeInteger(*number);
    if (const auto* number = std::get_if<double>(&value))
        return writeFloat(*number, style);
    if (const auto* flag = std::get_if<bool>(&value))
        return writeBoolean(*flag);
    // Every other alternative returned above, so what remains is a DateTime.
    return writeDateTime(std::get<framework::DateTime>(value), columnDef_.type, style);
}

void TField::store(const Value& value) {
    // Every setter and Clear end here. The value enters the row only as column text, so a later
    // read parses that text again.
    CsvRow& row = owner_.writableRow(*this);
    row.setColumn(column_, columnTextOf(value), owner_.Separator());
}

void TField::failConversion(std::string_view text, const char* kindName) const {
    // The text is Windows-1250 bytes and the message is UTF-8, hence the conversion, e.g. "'abc'
    // is not a valid integer value for field 'VAGSORSZ'".
    throw DataSetError("'" + framework::cp1250ToUtf8(text) + "' is not a valid " + kindName +
                       " value for field '" + FieldName() + "'");
}

void TField::failAccess(const char* kindName) const {
    throw DataSetError("Cannot access field '" + FieldName() + "' as type " + kindName);
}

// Goes by the declared kind, and empty text clears the value for every kind.
void TField::SetAsString(std::string_view text) {
    switch (declaration_.kind) {
    case FieldKind::String:
    case FieldKind::WideString:
        store(text.empty() ? Value{} : Value{std::string(text)});
        return;
    case FieldKind::Integer: {
        if (text.empty())
            return store(Value{});
        const auto whole = parseWhole(text);
        if (!whole)
            failConversion(text, "integer");
        // Going through SetAsInteger applies its int32 range check, so "3000000000" fails there
        // with the allowed range.
        return SetAsInteger(*whole);
    }
    case FieldKind::Float: {
        if (text.empty())
            return store(Value{});
        // With a comma as process separator, "87,5" stores 87.5 and "87.5" fails.
        const auto number = parseDecimal(text, processDecimalSeparator());
        if (!number)
            failConversion(text, "floating point");
        return store(Value{*number});
    }
    case FieldKind::Boolean: {
        if (text.empty())
            return store(Value{});
        // True and False match in any ASCII case. Otherwise a whole number is read and any
        // non-zero one is true, so "tRuE" and "2" both store true, while "yes" fails.
        if (framework::equalsIgnoringAsciiCase(text, "True") ||
            framework::equalsIgnoringAsciiCase(text, "False"))
            return store(Value{framework::equalsIgnoringAsciiCase(text, "True")});
        const auto whole = parseWhole(text);
        if (!whole)
            failConversion(text, "boolean");
        return store(Value{*whole != 0});
    }
    default: {
        if (text.empty())
            return store(Value{});
        // After blanks are trimmed, the text is read as the column itself is read, by its column
        // type and the owner's style rather than the process settings.
        const std::string written(trimSpaces(text));
        const auto moment = readDateTime(written, columnDef_.type, owner_.Style());
        if (!moment)
            failConversion(text, "date and time");
        return store(Value{*moment});
    }
    }
}

void TField::SetAsFloat(double value) {
    switch (declaration_.kind) {
    case FieldKind::Float:
        return store(Value{value});
    case FieldKind::Integer:
        // Rounds half to even under the default rounding mode, so 2.5 stores 2. NaN or a magnitude
        // of 9.0e18 or more fails here, and SetAsInteger then checks the int32 range.
        if (const auto whole = roundedWhole(value))
            return SetAsInteger(*whole);
        // failConversion does not return, so control never falls into the String case.
        failConversion(formatGeneral(value, processDecimalSeparator()), "integer");
    case FieldKind::String:
    case FieldKind::WideString:
        return store(Value{formatGeneral(value, processDecimalSeparator())});
    default:
        failAccess("Float");
    }
}

void TField::SetAsInteger(std::int64_t value) {
    switch (declaration_.kind) {
    case FieldKind::Integer: {
        constexpr auto low = std::numeric_limits<std::int32_t>::min();
        constexpr auto high = std::numeric_limits<std::int32_t>::max();
        // The message names the value and both bounds, -2147483648 to 2147483647.
        if (value < low || value > high)
            throw DataSetError(std::to_string(value) + " is not a valid value for field '" +
                               FieldName() + "'. The allowed range is " + std::to_string(low) +
                               " to " + std::to_string(high));
        return store(Value{static_cast<std::int32_t>(value)});
    }
    case FieldKind::Float:
        return store(Value{static_cast<double>(value)});
    case FieldKind::Boolean:
        // A Boolean field stores true for any non-zero value.
        return store(Value{value != 0});
    case FieldKind::String:
    case FieldKind::WideString:
        return store(Value{std::to_string(value)});
    default:
        failAccess("Integer");
    }
}

void TField::SetAsBoolean(bool value) {
    // Only a Boolean field takes a bool, and text, number and date kinds fail the access.
    if (declaration_.kind != FieldKind::Boolean)
        failAccess("Boolean");
    store(Value{value});
}

void TField::SetAsDateTime(const framework::DateTime& value) {
    const auto kind = declaration_.kind;
    // Any of the three date kinds takes the value, and the column type then decides how it is
    // written.
    if (kind != FieldKind::Date && kind != FieldKind::Time && kind != FieldKind::DateTime)
        failAccess("DateTime");
    store(Value{value});
}

void TField::Clear() {
    // No value is written as empty column text.
    store(Value{});
}

} // namespace dayfile
