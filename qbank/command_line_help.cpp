/*
 * Holds the help texts as fixed strings, one for the program as a whole and one for each of six
 * commands. There is no logic: each constant is a view of a string literal, which lives as long as
 * the program, so a view can be copied and kept. The texts depend on each other, since the
 * sentence that opens a command's help is repeated word for word in its row of the main help. Each
 * ends with a line end, as CommandLineMessage requires of its text.
 */
#include "qbank/command_line_help.h"

// The tests compare them byte for byte with the reference texts in tests/qbank/help.

namespace qbank {

// Only )help" ends the literal, so quotes, parentheses and line breaks inside need no escapes and
// are printed as they stand. The text starts right after the opening parenthesis; a line break put
// there would print an empty first line. Descriptions start after 30 characters: two blanks,
// "status" and 22 blanks make 30. Re-indenting or wrapping these lines changes the output.
const std::string_view kMainHelp =
    R"help(Inspect, check, restore, export and import the quiz's question bank files (dane<level>.dat) from the command line.
Usage: qbank [OPTIONS] SUBCOMMAND

Options:
  -h,--help                   Print this help message and exit
  --version                   Display program version information and exit

Subcommands:
  status                      One row per prize level: the file, its records, and any damage
  show                        The questions of one file, decoded from Windows-1250
  restore                     Make every question of the levels available again, keeping the records whose Status is 1; stops at the first error
  export                      Every record of a level's file, in file order, as an .xlsx workbook, CSV or JSON that a spreadsheet or a text editor opens; nothing is lost
  import                      Build a level's file from an .xlsx, CSV or JSON file as export writes it; every problem is reported and nothing is written unless there is none
  check                       Check every prize level's file as import would check it: one line per problem

)help";

// The empty line before the closing mark is part of the text. The main help and those of show,
// restore and check end the same way, while export and import close with a paragraph of notes
// instead.
const std::string_view kStatusHelp =
    R"help(One row per prize level: the file, its records, and any damage
Usage: qbank status [OPTIONS]

Options:
  -h,--help                   Print this help message and exit
  --dir DIR                   Folder of the question bank (default: the working folder)
  --json                      Write JSON for scripts

)help";

// "--used Excludes: --available" with its two leading blanks fills all 30 characters of the name
// column, so its description moves to the next line. The exclusion is written at both options; a
// change to one has to be made at the other.
const std::string_view kShowHelp = R"help(The questions of one file, decoded from Windows-1250
Usage: qbank show [OPTIONS] LEVEL|FILE

Positionals:
  LEVEL|FILE TEXT REQUIRED    A prize level (dane<LEVEL>.dat) or the path of a file ending in .dat

Options:
  -h,--help                   Print this help message and exit
  --dir DIR                   Folder of the question bank (default: the working folder)
  --used Excludes: --available
                              Only the questions already used (Available not 1)
  --available Excludes: --used
                              Only the available questions (Available 1)
  --json                      Write JSON for scripts

)help";

// LEVEL is in brackets in the usage line because --all can take its place. Each names the other as
// excluded, so the two entries have to change together.
const std::string_view kRestoreHelp =
    R"help(Make every question of the levels available again, keeping the records whose Status is 1; stops at the first error
Usage: qbank restore [OPTIONS] [LEVEL...]

Positionals:
  LEVEL TEXT ... Excludes: --all
                              Prize levels, restored in this order

Options:
  -h,--help                   Print this help message and exit
  --all Excludes: LEVEL       All fifteen prize levels, 100 to 1000000
  --dir DIR                   Folder of the question bank (default: the working folder)
  --dry-run                   Report what would be kept and dropped, and write nothing

)help";

// The notes after the options are one long source line, because a break added there would be
// printed. They spell out the record layout: offsets count from 0 and the tail ends at 279, which
// makes 280 bytes. In the example, "2=0a01" gives byte 2 as 0a and byte 3 as 01, and "267=ff"
// gives the first byte of the tail. A changed layout needs this text changed too.
const std::string_view kExportHelp =
    R"help(Every record of a level's file, in file order, as an .xlsx workbook, CSV or JSON that a spreadsheet or a text editor opens; nothing is lost
Usage: qbank export [OPTIONS] LEVEL

Positionals:
  LEVEL TEXT REQUIRED         The prize level (dane<LEVEL>.dat)

Options:
  -h,--help                   Print this help message and exit
  --format TEXT:{csv,json,xlsx}
                              csv, json or xlsx (default: from -o, else csv)
  --dir DIR                   Folder of the question bank (default: the working folder)
  -o,--output FILE            Write to FILE instead of standard output (- for standard output)

The rows: status, number, question, answer1..answer4, extra, available, raw. Texts are decoded from Windows-1250 to UTF-8. raw holds every byte that belongs to no field (the gap bytes 2, 3 and 263, the tail 267-279, the bytes of each text field beyond its length) as blank-separated runs OFFSET=HEX (e.g. "2=0a01 267=ff"); it is empty when they are all 0. CSV is UTF-8 with a byte-order mark, commas and CRLF line ends; JSON is {"file": ..., "questions": [...]} with the key names of show --json, plus extra and raw; xlsx is one sheet with the CSV's columns, every text and raw a text cell that a spreadsheet keeps as it is. CSV export warns on standard error about texts that a spreadsheet would change on opening. Importing an export gives the same file, byte for byte. FILE is written whole through a temporary file and a rename, and never under a question bank file's name (dane<LEVEL>.dat); a failed write, to FILE or to standard output, is an error (exit status 1).
)help";

// The limits quoted in the notes are the largest values of unsigned integers: 65535 for 16 bits,
// 4294967295 for 32 and 255 for 8. The --format default names csv for "-" because standard input
// has no file name to take a format from.
const std::string_view kImportHelp =
    R"help(Build a level's file from an .xlsx, CSV or JSON file as export writes it; every problem is reported and nothing is written unless there is none
Usage: qbank import [OPTIONS] LEVEL FILE

Positionals:
  LEVEL TEXT REQUIRED         The prize level (dane<LEVEL>.dat)
  FILE TEXT REQUIRED          The rows, .xlsx, .csv or .json; - for standard input

Options:
  -h,--help                   Print this help message and exit
  --format TEXT:{csv,json,xlsx}
                              csv, json or xlsx (default: from FILE's name; csv for -)
  --dir DIR                   Folder of the question bank (default: the working folder)
  --dry-run                   Check FILE and report, and write nothing
  --encoding TEXT:{utf-8,windows-1250}
                              The file's character set when it has no byte-order mark (default: utf-8)
  --new-level                 LEVEL is none of the fifteen prize levels and has no file yet: make its file
  --other-level               Take a JSON file or a sheet that names another level's file
  --sheet NAME                The sheet of an .xlsx file to read (default: the one named for the level's file, or the only one)

Texts are encoded to Windows-1250 (150 characters for the question, 25 for an answer); status and extra run from 0 to 65535, number from 0 to 4294967295, available from 0 to 255; at most 3500 records. A CSV file may separate its fields with commas, semicolons or tabs (as its header line shows), may be UTF-8, UTF-16 with a byte-order mark, or Windows-1250 with --encoding; blank lines are skipped. An .xlsx file is read from the sheet named for the level's file (dane<LEVEL>.dat), never from a sheet by its place; a place is named by its cell (B7). A number typed into a text column is taken as the digits the spreadsheet shows; a date, time, percentage, amount of money or other formatted number there is refused, as is a number of more than 15 significant digits. A text that is exactly a spreadsheet error value (#N/A, Err:509, ...) is refused. Where an edited text is now longer than it was, it covers the leftover bytes that raw lists for its field: the text is written and those bytes are dropped (import says how many). The level's file is replaced through a temporary file, as a restore does, so a failure never leaves half a file.
)help";

// "As import would check it" points to the limits in the notes of kImportHelp, such as at most
// 3500 records, which are not repeated here.
const std::string_view kCheckHelp =
    R"help(Check every prize level's file as import would check it: one line per problem
Usage: qbank check [OPTIONS]

Options:
  -h,--help                   Print this help message and exit
  --dir DIR                   Folder of the question bank (default: the working folder)

)help";

}  // namespace qbank
