#pragma once
#include <string>
#include <string_view>

// Numbers in the fields of survey files. Only decimal numbers are read ("inf", "nan",
// hexadecimal forms and values beyond the range of a double are refused), so that nothing read
// here is a NaN or an infinity; "." is the decimal point, "," only where a flag allows it.
namespace kz {

// The Earth's diameter, rounded up: no distance, height or rod reading measured on it is longer.
// A survey file's length beyond it (1.42e191 m) is no observation, however finite the number.
inline constexpr double kLongestSurveyLength = 1.3e7;

// Whether a length read from a survey file is one no instrument gives: beyond kLongestSurveyLength
// either way, or no number at all.
inline bool beyondTheEarth(double metres) {
    return !(metres <= kLongestSurveyLength && metres >= -kLongestSurveyLength);
}

// What a numeric field of a survey file holds, told apart the same way by every reader of survey
// text (surveyReading), so that a reading no instrument gives is refused at its line, never taken
// for an absent one, for 0 or for a header.
enum class Reading {
    Absent,     // an empty field: no number here
    Number,     // a decimal number within kLongestSurveyLength either way
    NotANumber, // anything else: a word, "nan", "inf", "1..1", "1.1a", a hexadecimal form
    OutOfReach, // a decimal number beyond kLongestSurveyLength, or beyond a double ("1e400")
};

// The field, trimmed with trimQuoted (its commas taken as points with decimalComma), as a survey
// number: one whole decimal number, which may be followed by the metre "m" (blanks before it or
// not: "1,52m", "12.5 m"). value gets the number for Number and OutOfReach (an infinity for
// "1e400") and is left alone otherwise.
Reading surveyReading(std::string_view field, double& value, bool decimalComma);

// Whether a number reader would take a number from the start of the text (as strtod does):
// after blanks and a sign, a digit, a point before a digit, "inf" or "nan" in any case. A header's
// words ("Hz", "re", "DI (m)") are not; "nan", "1e400" and "1..1" are.
bool looksLikeNumber(std::string_view field);

// The words of a refused reading: what it is ("distancia"), its refusal when it is no number
// ("distancia invalida") and the unit its value is said in (" m", or empty).
struct ReadingNames {
    std::string_view what, invalid, unit;
};
// "what além do tamanho da Terra (value unit)" for a finite number out of reach, "invalid" for
// anything else that is no number (a number beyond a double's range among them).
std::string readingRefusal(const ReadingNames& names, Reading reading, double value);

// The field read as surveyReading reads it: empty when it gave a number (into value), or when it
// is empty and not required (value then left as it was); else its refusal (readingRefusal, and
// "invalid" for a required field left empty).
std::string surveyFieldFault(std::string_view field, double& value, bool decimalComma, const ReadingNames& names,
                             bool required = false);

// The refusal of a value no survey gives: "what (value unit)", the value to three significant
// digits with the decimal comma ("distancia além do tamanho da Terra (1,42e+191 m)"); unit may be
// empty or begin with its blank.
std::string outOfReachText(std::string_view what, double value, std::string_view unit);

// The text, trimmed with trimQuoted, as one whole decimal number. `value` gets the number the
// text begins with (blanks skipped) also when something follows it, which answers false
// ("12.5m" gives 12.5 and false); it is left alone when the text begins with no finite number.
// With decimalComma every "," counts as ".".
bool numberInText(std::string_view text, double& value, bool decimalComma);

// numberInText with the caller's text replaced first by its trimQuoted form, its commas made
// points when decimalComma is set: " 1,5 " with the flag gives 1.5, true and the text "1.5".
bool parseNumberText(std::string& text, double& value, bool decimalComma);

// The caller's text replaced by its trimField form (commas made points with decimalComma), then
// a number read from its start (blanks skipped): true when the number ends the text or a blank
// follows it ("12.5 m" gives 12.5), false for an empty text, no number or anything else after it.
bool parseFieldNumber(std::string& text, double& value, bool decimalComma);
// The same reading on a view, the text left as it is and no decimal comma: what the fields of
// fixed-layout and tagged field books need.
bool fieldNumber(std::string_view text, double& value);

// The number a field begins with after trimQuoted (decimal comma as above), 0 when it begins
// with none: "1.60m" gives 1.6. False only for a number beyond the range of a double.
bool leadingFieldNumber(std::string_view text, double& value, bool decimalComma);

} // namespace kz
