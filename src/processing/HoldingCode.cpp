/*
 * Checks a holding code's length, digits and weighted check digit, tells the operator about the
 * first fault found, and returns that fault's result code.
 */
#include "processing/HoldingCode.h"

namespace processing {

namespace {

// Weights of the first six digits, read as characters: position 0 weighs 3 and position 5 weighs
// 9.
constexpr const char* kWeights = "391739";

int report(framework::Operator& person, int result, const char* message) {
    person.LocalizedMessageDlg(message, framework::MessageKind::Error, framework::OK);
    return result;
}

} // namespace

int CheckHoldingCode(const std::string& code, framework::Operator& person) {
    if (code.size() != 6 && code.size() != 7)
        return report(person, HoldingCodeWrongLength, "A tenyészetkód 6 vagy 7 számjegyből áll!");
    // A six-character code is padded in front, so "123456" is checked as "0123456", and its last
    // character, 6, becomes the check digit.
    const std::string working = code.size() == 6 ? "0" + code : code;

    int sum = 0;
    for (int position = 0; position < 6; ++position) {
        const char digit = working[static_cast<std::size_t>(position)];
        if (digit < '0' || digit > '9')
            return report(person, HoldingCodeNotDigits,
                          "A tenyészetkód csak számjegyekből állhat!");
        sum += (digit - '0') * (kWeights[position] - '0');
    }

    // Compared as text, so a non-digit in the last place is simply a wrong check digit.
    if (working[6] != static_cast<char>('0' + sum % 10))
        return report(person, HoldingCodeWrongCheckDigit, "A tenyészetkód CDV hibás!");
    return HoldingCodeValid;
}

} // namespace processing
