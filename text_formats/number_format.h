#pragma once
// How a spreadsheet shows a number stored in a cell: the cell's number format (built in by its
// id, or the workbook's own code) sorted into the kinds a reader must tell apart, and the
// digits the General format shows. Spreadsheets keep 15 significant digits of what is typed;
// a number beyond them (or so large or small that General shows it in scientific form) has
// digits that cannot be known. No I/O.

#include <cstddef>
#include <string>
#include <string_view>

namespace text_formats {

enum class NumberLook { Plain, Date, Time, DateAndTime, Percentage, Currency, Styled };

struct NumberFormat {
    NumberLook look = NumberLook::Plain;  // Plain: General, or text ("@")
    std::string code = {};                // "0.00%", "[$zł-415] #,##0.00"
};

// The format of a built-in id ("0.00" for 2, "mm-dd-yy" for 14); ids without a code of their
// own (a locale's) are styled alike.
NumberFormat builtInNumberFormat(std::size_t id);
NumberLook lookOfFormatCode(std::string_view code);

struct GeneralNumber {
    bool isNumber = false;  // the text is a finite number at all
    bool known = false;     // its digits are all shown: see above
    // "12", "0.5", "-0.001", never with an exponent; when not known, the shortest form that
    // reads back as the same number ("1.2345678901234567e+20").
    std::string digits;
    double value = 0;
};

// A number as a spreadsheet writes it in a cell ("12", "4.294967295E9", "0.30000000000000004").
GeneralNumber generalNumber(std::string_view written);

// What a cell of that kind shows, as near as it can be told without the format's details:
// "2026-01-02", "12:30", "2026-01-02 12:30", "50%"; the General digits for the other kinds.
// A date counts days from 1900 (as Excel, keeping its 29 February 1900) or, for a workbook
// that says so, from 1904.
std::string shownNumber(const GeneralNumber& number, NumberLook look, bool from1904);

// "a date (2026-01-02)", "a percentage (50%)"; "a number in the format \"0.00\"" (what such
// a format shows is not worked out).
std::string describeNumberLook(const NumberFormat& format, std::string_view shown);

}  // namespace text_formats
