/*
 * Prepares a dataset for the station's day file. It sets the field-definition string, no header
 * row and TAB between columns, then adds eleven field objects in the column order of that string.
 */
#include "dayfile/DayFile.h"

namespace dayfile {

void configureDayFileDataSet(TCsvDataSet& dataSet) {
    dataSet.SetCsvFieldDef(std::string(kDayFileFieldDef));
    dataSet.SetHasHeaderRow(false);
    dataSet.SetSeparator('\t');
    dataSet.SetUseSystemDecimalSeparator(true);
    // Only two floats carry the "#0.0" display format, so 87.25 shows as 87.3 with the process
    // separator. The other floats show in the general format.
    const FieldDeclaration fields[] = {
        {"VAGDAT", FieldKind::String, 10, {}},         {"VAGSORSZ", FieldKind::Integer, 0, {}},
        {"HASITOTTSULY", FieldKind::Float, 0, "#0.0"}, {"SZALONNA", FieldKind::Float, 0, {}},
        {"KARAJIZOM", FieldKind::Float, 0, {}},        {"SZINHUS_SZ", FieldKind::Float, 0, "#0.0"},
        {"EUROP", FieldKind::String, 2, {}},           {"MINIDOPONT", FieldKind::String, 20, {}},
        {"MINENGSZ", FieldKind::String, 3, {}},        {"MUSZGYSZ", FieldKind::String, 6, {}},
        {"VHTENYKOD", FieldKind::String, 7, {}},
    };
    for (const FieldDeclaration& field : fields)
        dataSet.AddField(field);
}

} // namespace dayfile
